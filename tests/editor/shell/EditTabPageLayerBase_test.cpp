// The edit-page base: which browser a sound selector asks for and how the
// press reaches the main window's queue (from a mode page and from its
// sub-page), the two styles of lower tab strip, and the immediate
// resynchronisation when the instrument's bank list changes.

#include "editor/shell/EditTabPageLayerBase.h"

#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/SoundSelectorBrowsers.h"
#include "editor/shell/XECommand.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XELayerBase.h"
#include "tests/editor/shell/FakeSection.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/gui/BmpFixtures.h"

#include <memory>
#include <vector>

namespace {

using shelltest::CFakeSection;

// Kinds 0 to 10 are known. Two kinds may share a browser, as 4 and 5 do, and only 9 and 10 use
// command type 3, so neither number can be worked out from the other.
TEST(SoundSelectorBrowsers, EachSelectorKindOpensItsBrowser) {
  const struct {
    unsigned kind;
    int browser;
    int type;
  } cases[] = {{0, 4, 1}, {1, 3, 1}, {2, 1, 1}, {3, 2, 1}, {4, 0, 1},  {5, 0, 1},
               {6, 5, 1}, {7, 6, 1}, {8, 7, 1}, {9, 8, 3}, {10, 9, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(SoundSelectorBrowserKind(c.kind), c.browser);
    XECommand command{};
    ASSERT_TRUE(SoundSelectorCommand(c.kind, eModeCombiEdit, 0x123, command));
    // The command's fields are, in order, type, browser, mode and parameter id; mode and id are
    // passed through as given.
    EXPECT_EQ(command, (XECommand{c.type, c.browser, eModeCombiEdit, 0x123}));
  }
  // Filled with 7s so that a partial write by the failing call would show. Kind 11 is the first
  // one past the table.
  XECommand untouched{7, 7, 7, 7};
  EXPECT_EQ(SoundSelectorBrowserKind(11), -1);
  EXPECT_FALSE(SoundSelectorCommand(11, eModeCombiEdit, 1, untouched));
  EXPECT_EQ(untouched, (XECommand{7, 7, 7, 7}));
}

// The main window as the pages see it: a layer with a queue.
class CMainWindow : public XELayerBase, public IXECommandSink {
public:
  void PostCommand(const XECommand& command) override { posted.push_back(command); }
  void SelectEditTabPage(int, int, int) override {}
  std::vector<XECommand> posted;
};

// A page that notes each control it synchronises.
class CEditPage : public EditTabPageLayerBase {
public:
  CEditPage(eMode mode) : EditTabPageLayerBase(nullptr, mode) {}
  // Runs once for each control the page synchronises, so the list gives both the set of controls
  // and their order.
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection*, int) override {
    synced.push_back(control);
  }
  using CTabPageLayer::mBackBmp;
  std::vector<CHfcControl*> synced;
};

constexpr int kPageTabW = 60, kPageTabH = 20;

// Builds the chain a press travels: a page sits in modeTabs, modeTabs is a control of main, and
// main is the command sink. A page left out of modeTabs has no way to the queue.
class EditTabPageLayerBaseTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    ASSERT_TRUE(main.Create(0, 0, kWidth, kHeight, &window));
    main.Show(false);
    // With these constants the picture is 3 * 63 + 4 = 193 pixels wide and 40 high, two rows of
    // tab height.
    strip = guitest::Filled(3 * (kPageTabW + 3) + 4, 2 * kPageTabH, 0xFF405060);
    stTabControlCreateParam p{};
    p.x = 0, p.y = 0;
    p.tabWidth = kPageTabW, p.tabHeight = kPageTabH, p.tabSpacing = 3;
    p.tabBmp = strip.get();
    ASSERT_TRUE(modeTabs.Create(p, 80170, 0));
    modeTabs.Enable(false);
    modeTabs.Show(false);
    main.AddControl(&modeTabs, false);
    // Both parameters start at their minimum, 0, and use the section's own converter.
    section.Add(0x40, 0, 127);
    section.Add(0x41, 0, 127);
  }
  void TearDown() override {
    // Taken down from the inside out: pages, then the tab control that lists them, then the main
    // layer that holds the tab control, and the base fixture's window last.
    for (auto& page : pages) page->Destroy();
    modeTabs.Destroy();
    main.Destroy();
    CSkinnedShellTest::TearDown();
  }
  // The vector owns the page, and the returned pointer stays good when more pages are added,
  // because only the unique_ptrs move. A test may use it until TearDown.
  CEditPage* ModePage(eMode mode) {
    pages.push_back(std::make_unique<CEditPage>(mode));
    CEditPage* page = pages.back().get();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(page->Create({300, 200, background.get()}, &window));
    modeTabs.AddTabPageLayer(&window, page);
    return page;
  }
  // A selector of that kind on the page, listened to by it; bound to the
  // section's parameter unless -1.
  XESoundSelector* Selector(CTabPageLayer* page, unsigned kind, int paramId, int x = 20, int y = 20) {
    XESoundSelector* selector = factory.CreateSoundSelector(x, y, kind, 0, 200 + static_cast<int>(kind), 0);
    EXPECT_NE(selector, nullptr);
    // Without a listener a press on the selector would not reach the page's handler, so it is set
    // by hand here.
    selector->mListener = page;
    selector->Show(false);
    page->AddControl(selector, false);
    if (paramId != -1) {
      EXPECT_TRUE(page->LinkControlWithParam(selector, &section, paramId));
    }
    return selector;
  }
  // Sub-pages on the page's lower strip; the page owns them.
  void AddSubPages(CEditPage* page, int count) {
    for (int i = 0; i < count; ++i) {
      auto* sub = new CTabPageLayer(nullptr, "Sub");
      ASSERT_TRUE(sub->Create({200, 40, nullptr}, &window));
      page->mSublevelTab->AddTabPageLayer(&window, sub);
    }
  }
  // A press on the control as the window delivers it.
  void Press(CHfcWindowLayer* page, CHfcControl* control) {
    Down(page->GetRect().left + control->mRect.left + 2, page->GetRect().top + control->mRect.top + 2);
    Up(page->GetRect().left + control->mRect.left + 2, page->GetRect().top + control->mRect.top + 2);
  }

  CMainWindow main;
  std::unique_ptr<CHfcBmp> strip;
  CTabControl modeTabs;
  CFakeSection section;
  // Declared last, so the pages are destructed before the section and tab control they refer to.
  std::vector<std::unique_ptr<CEditPage>> pages;
};

TEST_F(EditTabPageLayerBaseTest, ASelectorPressOnAModePageQueuesItsBrowserInThePagesMode) {
  CEditPage* page = ModePage(eModeCombiEdit);
  XESoundSelector* red = Selector(page, 3, 0x40, 20, 20);
  XESoundSelector* parameter = Selector(page, 9, 0x41, 20, 60);
  Press(page, red);
  Press(page, parameter);
  // Kind 3 gives type 1 and browser 2, kind 9 gives type 3 and browser 8. Comparing the whole
  // queue also proves that one press, button down and up, posts exactly one command.
  EXPECT_EQ(main.posted, (std::vector<XECommand>{{1, 2, eModeCombiEdit, 0x40}, {3, 8, eModeCombiEdit, 0x41}}));
}

TEST_F(EditTabPageLayerBaseTest, AnUnboundSelectorTakesThePressAndAsksForNothing) {
  CEditPage* page = ModePage(eModeProgEdit);
  XESoundSelector* selector = Selector(page, 0, -1);
  // True means the press was handled. The page answers so even though it has no parameter id to
  // put into a command.
  EXPECT_TRUE(page->OnHfcCtrlMouseLButtonDown(selector, 2, 2, 0));
  Press(page, selector);
  EXPECT_TRUE(main.posted.empty());
}

TEST_F(EditTabPageLayerBaseTest, ASubPagesSelectorReachesTheMainWindowThroughItsModePage) {
  CEditPage* page = ModePage(eModeProgEdit);
  page->Show(false);
  ASSERT_TRUE(page->CreateSublevelTab("Tab_Low_InsertFX", 150, 40));
  AddSubPages(page, 1);
  CTabPageLayer* sub = page->mSublevelTab->GetTabPageLayer(0);
  // The sub-page is a plain CTabPageLayer that was given no mode when made; its mode is set to the
  // one the command must carry.
  sub->SetTargetMode(eModeProgEdit);
  page->mSublevelTab->SetActivePageByIndex(0, false);
  sub->Show(false);
  XESoundSelector* selector = Selector(sub, 6, 0x40, 5, 5);
  // Calls the sub-page's handler directly, so what is tested is the way from there up to the queue
  // and not the delivery of the mouse event.
  EXPECT_TRUE(sub->OnHfcCtrlMouseLButtonDown(selector, 2, 2, 0));
  EXPECT_EQ(main.posted, (std::vector<XECommand>{{1, 5, eModeProgEdit, 0x40}}));
}

TEST_F(EditTabPageLayerBaseTest, APageOnNoMainWindowAsksNobody) {
  CEditPage lone(eModeProgEdit);
  ASSERT_TRUE(lone.Create({100, 100, nullptr}, &window));
  XESoundSelector* selector = Selector(&lone, 1, 0x40);
  EXPECT_TRUE(lone.OnHfcCtrlMouseLButtonDown(selector, 2, 2, 0));
  EXPECT_TRUE(main.posted.empty());
  // The page lives on the stack and is not in the fixture's list, so TearDown would not destroy
  // it.
  lone.Destroy();
}

// Plain: at 7 pixels, tabs 5 apart; paged: at 5 pixels, tabs 3 apart, two
// to a group. Either is a disabled, unindexed control of the page that the
// page listens to, and clicks land on the tabs it shows.
TEST_F(EditTabPageLayerBaseTest, TheLowerStripsLieWhereTheirStyleSays) {
  // The stride is the tab width of 40 plus the gap, 45 or 43. The paged strip shows two of the
  // three tabs, so x = 2 * 43 = 86 hits nothing, while the plain one runs out at 3 * 45 = 135.
  const struct {
    bool paged;
    int left;
    int stride;
    int shownTabs;
  } cases[] = {{false, 7, 45, 3}, {true, 5, 43, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paged);
    CEditPage* page = ModePage(eModeProgEdit);
    // There is no strip yet, and that is what the false result reports.
    EXPECT_FALSE(page->SetActiveSublevelTabIndex(0, false));
    ASSERT_TRUE(c.paged ? page->CreateSublevelTabWithPageSelect("Tab_Low_InsertFX", 120, 40, 2)
                        : page->CreateSublevelTab("Tab_Low_InsertFX", 120, 40));
    CTabControl* tab = page->mSublevelTab;
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetParent(), page);
    EXPECT_EQ(tab->mListener, page);
    EXPECT_EQ(tab->mId, -1);
    EXPECT_EQ(tab->mRect.left, c.left);
    EXPECT_EQ(tab->mRect.top, 120);
    EXPECT_LE(tab->GetWidth(), 800);
    AddSubPages(page, 3);
    int index = -1;
    // The gap belongs to the tab on its left: on the plain strip x = 44 is still tab 0 and x = 45
    // is tab 1.
    tab->HitTest(c.stride - 1, 1, index);
    EXPECT_EQ(index, 0);
    tab->HitTest(c.stride, 1, index);
    EXPECT_EQ(index, 1);
    // The index holds 1 from the hit before, so the -1 must have been written by this call.
    tab->HitTest(c.shownTabs * c.stride, 1, index);
    EXPECT_EQ(index, -1);
  }
}

TEST_F(EditTabPageLayerBaseTest, AMissingStripPictureLeavesNoStrip) {
  CEditPage* page = ModePage(eModeProgEdit);
  EXPECT_FALSE(page->CreateSublevelTab("Tab_NoSuchStrip", 120, 40));
  EXPECT_EQ(page->mSublevelTab, nullptr);
  EXPECT_TRUE(page->GetControls().empty());
}

TEST_F(EditTabPageLayerBaseTest, TheActiveSubPageIndexIsClampedAndOneTooFarIsIgnored) {
  CEditPage* page = ModePage(eModeProgEdit);
  page->Show(false);
  ASSERT_TRUE(page->CreateSublevelTab("Tab_Low_InsertFX", 150, 40));
  AddSubPages(page, 4);
  CTabControl* tab = page->mSublevelTab;
  // With four sub-pages the valid indexes are 0 to 3. A negative index is raised to 0, while 4 and
  // above leave the active tab alone; the result is true either way, since a strip exists.
  EXPECT_TRUE(page->SetActiveSublevelTabIndex(2, false));
  EXPECT_EQ(tab->GetActiveIndex(), 2);
  EXPECT_TRUE(page->SetActiveSublevelTabIndex(-5, false));
  EXPECT_EQ(tab->GetActiveIndex(), 0);
  EXPECT_TRUE(page->SetActiveSublevelTabIndex(3, false));
  EXPECT_EQ(tab->GetActiveIndex(), 3);
  EXPECT_TRUE(page->SetActiveSublevelTabIndex(4, false));  // the count: ignored
  EXPECT_EQ(tab->GetActiveIndex(), 3);
  EXPECT_TRUE(page->SetActiveSublevelTabIndex(9, false));
  EXPECT_EQ(tab->GetActiveIndex(), 3);
}

TEST_F(EditTabPageLayerBaseTest, ABankListChangeResynchronisesEveryControlAtOnceShownOrNot) {
  CEditPage* page = ModePage(eModeProgEdit);
  XEKnob* first = factory.CreateKnob(10, 10, 0, 127, 0, false, 3, 300, false);
  XEKnob* second = factory.CreateKnob(60, 10, 0, 127, 0, false, 3, 301, false);
  for (XEKnob* knob : {first, second}) {
    page->AddControl(knob, false);
    ASSERT_TRUE(page->LinkControlWithParam(knob, &section, knob == first ? 0x40 : 0x41));
  }
  page->Hide(false);
  // Written straight into the map, so no sink is told and the knobs can only learn of 33 and 44
  // through the resynchronisation.
  section.params[0x40].value = 33;
  section.params[0x41].value = 44;
  // Drops whatever was noted while the knobs were linked, so that the list below holds only the
  // effect of the bank change.
  page->synced.clear();
  page->OnRemoteSynthBankListChanged(nullptr, eModeProgEdit, Z52407::SSoundIndex{});
  EXPECT_EQ(page->synced, (std::vector<CHfcControl*>{first, second}));
  EXPECT_EQ(first->GetIntValue(), 33);
  EXPECT_EQ(second->GetIntValue(), 44);
}

TEST_F(EditTabPageLayerBaseTest, ARefreshDrawsTheContainersBetweenTheBackgroundAndTheControls) {
  CEditPage* page = ModePage(eModeProgEdit);
  page->Show(false);
  auto* group = new XEControlContainer();
  group->mLayer = page;
  group->mX = 50, group->mY = 50, group->mWidth = 40, group->mHeight = 40;
  group->mBrushColor = 0xFF00C000;
  page->AddContainer(group);
  shelltest::CDrawnControl control(5, 0, 60, 60, 10, 10, 0xFF102030);
  control.Show(false);
  page->AddControl(&control, false);
  page->OnRefresh();
  // Each point lies in one layer's uncovered part: (5, 5) is bare background, (52, 52) is in the
  // container, which starts at 50, but left of the control at 60, and (62, 62) is in the control,
  // which lies over the container.
  EXPECT_EQ(Pixel(*page, 5, 5), 0xFF9AA4B4u);
  EXPECT_EQ(Pixel(*page, 52, 52), 0xFF00C000u);
  EXPECT_EQ(Pixel(*page, 62, 62), 0xFF102030u);
  // A hidden page draws nothing.
  page->Hide(false);
  // A new colour makes a redraw visible: if the hidden page drew, the pixel would no longer be the
  // old green.
  group->mBrushColor = 0xFFC00000;
  page->OnRefresh();
  EXPECT_EQ(Pixel(*page, 52, 52), 0xFF00C000u);
  // The control is a local variable while the page lives until TearDown, so it has to leave the
  // page before it goes out of scope.
  page->RemoveControl(&control, false);
}

}  // namespace

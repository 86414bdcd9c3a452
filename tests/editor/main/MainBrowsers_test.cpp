// The main window hosts the modal browsers: a request queued by a page's
// sound selector opens its picker on the next tick, over a veil that leaves
// the keyboard free under the value pickers; one browser at a time; a
// browser that ended is closed on the following tick; the sound-browser
// switch opens the sound browser, whose audition runs against the simulated
// instrument, and its shared state keeps hearing the instrument between
// browsers; closing the window with any browser open leaves nothing behind.

#include "tests/editor/main/PanelFixture.h"

#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/CategoryBrowsers.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/ValueListBrowsers.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/dialogs/ArpPatternDialogs.h"
#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/dialogs/DrumKitDialogs.h"
#include "editor/dialogs/EffectCopyDialogs.h"
#include "editor/dialogs/GlobalSettingDialogs.h"
#include "editor/dialogs/ProgramPartCopyDialogs.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/ModalLayer.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace paneltest {
namespace {

// The window's size and where the opener places things in it, in window pixels. The tests check
// hosted browsers and aim their clicks with these numbers, so a moved veil, header or keyboard has
// to be followed here.
constexpr int kWindowWidth = 812;
constexpr int kWindowHeight = 600;
constexpr int kKeyboardTop = 528;  // the value pickers' veil ends here
constexpr int kHeaderX = 4;
constexpr int kHeaderY = 83;
// The page begins where the tab row ends: 83 + 31 = 114. A picker page 420 pixels high reaches
// down to 534 and so overlaps the keyboard strip from 528 on, but only from x = 4 rightwards.
// Clicks meant to miss the page are therefore made at x = 2.
constexpr int kPageTop = 114;  // under the header's 31-pixel tab row

constexpr int kOscMode = 0x0000;      // program edit: 2 plays a drum kit
constexpr int kOsc1Sample = 0x0302;   // program edit: multisample
constexpr int kTimbre1Program = 0x0500;  // combination: timbre 1's program
constexpr int kInsertFxType = 0xA01;  // program play
constexpr int kKitSample = 0x000F;    // drum kits
constexpr int kArpPattern = 0x0300;   // program play
constexpr int kRiff = 0x0112;         // program play
constexpr int kBusSelect = 0x0103;    // program play: the oscillators' bus
constexpr int kAmsSource = 0x0108;    // program edit
constexpr int kGlobalArpPattern = 0x5400;
constexpr int kExtChannel = 2;
// The id has its top bit set and does not fit a positive int. The cast keeps the bit pattern and
// makes the id negative, so a check that treats negative ids as absent would wrongly refuse it.
constexpr int kProtectPrograms = static_cast<int>(0x80000205u);

// Each edge is compared on its own, so a failure tells which edge moved and by how much. Right and
// bottom are the first pixels outside: a page 320 wide at x = 4 has its right edge at 324.
void ExpectRect(const tagHfcRect& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(top, r.top);
  EXPECT_EQ(right, r.right);
  EXPECT_EQ(bottom, r.bottom);
}

// Notes the presses on a control of its own in the window's lowest strip.
class CPressRecorder : public CHfcControlListener {
public:
  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) override {
    ++presses;
    return true;
  }
  int presses = 0;
};

// The fixture rests on one baseline, the window's layer count with no browser open. An open
// browser must add exactly two layers to it and a closed one must bring the count back, which is
// how a leaked veil or page shows up.
class MainBrowsersTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(f.synth->Connect(false, false));
    // A known sound is set and its messages are flushed through before anything is measured, so
    // what the connection and the sound change send does not arrive in the middle of a test.
    f.synth->PutCurSound({0, 1});
    f.FlushShortMessages();
    // The mode tabs' pages are made as they are first shown; the browsers
    // change the mode. Made now, they leave the window's layers to what a
    // browser adds and takes away.
    for (int gui = 0; gui < Z52407BackgroundLayer::kGUICount; ++gui) {
      CTabControl* tab = main.GetModeTab(gui);
      // A mode without a tab is passed over by the loop's condition. Asking for each page is
      // enough to have it made; the returned pointer is only checked against null.
      for (int p = 0; tab && p < tab->GetNumberOfPages(); ++p) ASSERT_NE(nullptr, tab->GetTabPageLayer(p));
    }
    Tick();
    // The baseline is counted last, once all mode pages exist and a tick has run. Counted earlier,
    // a page made later would look like a layer that a browser left behind.
    layersClosed = host.window.GetLayerCount();
  }
  void TearDown() override {
    // Only tests that called TestPage have tabs to take down. They leave the main window's control
    // list first, then lose their pages, and are destroyed and deleted last, all before the base
    // fixture takes down the window they lie in.
    if (testTabs) {
      main.RemoveControl(testTabs, false);
      testTabs->DeleteTabPageLayers();
      testTabs->Destroy();
      delete testTabs;
    }
    PanelTest::TearDown();
  }

  CTabPageLayer* Page() const { return main.GetModalPage(); }
  ModalLayer* Veil() const { return main.GetModalLayer(); }
  CTabControl* Header(int id) const {
    // The header is a control of the veil, not of the main window, so it is sought there. The
    // result is null with no veil open and also when the veil carries a header of another id,
    // which one test uses to prove that no second browser opened.
    return Veil() ? dynamic_cast<CTabControl*>(Veil()->GetControlById(id, 0)) : nullptr;
  }
  CHfcControl* BrowserSwitch() { return main.GetControlById(Z52407BackgroundLayer::kSoundBrowserSwitchId, 0); }
  // A request as a page queues it, run by the next tick.
  void Request(const XECommand& command) {
    main.PostCommand(command);
    Tick();
  }
  // The browser has gone, with everything it put into the window.
  void ExpectClosed() {
    EXPECT_FALSE(main.IsModalBrowserOpen());
    EXPECT_EQ(nullptr, Veil());
    EXPECT_EQ(nullptr, Page());
    EXPECT_EQ(layersClosed, host.window.GetLayerCount());
  }
  // The page ends its modal run as its OK or Cancel does; the next tick closes it.
  void EndAndClose() {
    ASSERT_NE(nullptr, Page());
    // Ending the modal run only marks the page as done; it stays in the window until the main
    // window's tick takes it away. Exactly one tick is given, so a close that needed two would
    // fail here.
    Page()->EndModal();
    Tick();
    ExpectClosed();
  }
  // The veil, its header and the page lie where the opener puts them.
  void ExpectHosted(int headerId, int veilHeight, int pageWidth, int pageHeight) {
    // A failed ASSERT leaves only this helper and not the test that called it. Callers that go on
    // to use the page therefore check it for null again themselves.
    ASSERT_NE(nullptr, Veil());
    ASSERT_NE(nullptr, Page());
    // The veil's height is what tells the two styles apart: 528 for the value and parameter
    // pickers, which leaves the keyboard strip uncovered, and 600 for dialogs and the sound
    // browser.
    ExpectRect(Veil()->GetRect(), 0, 0, kWindowWidth, veilHeight);
    EXPECT_TRUE(Veil()->IsVisible());
    CTabControl* header = Header(headerId);
    ASSERT_NE(nullptr, header) << "header " << headerId;
    EXPECT_EQ(kHeaderX, header->mRect.left);
    EXPECT_EQ(kHeaderY, header->mRect.top);
    EXPECT_EQ(Page(), header->GetTabPageLayer(0));
    EXPECT_EQ(1, header->GetNumberOfPages());
    // The main window must be the header's listener, as the header's events would otherwise go
    // elsewhere or nowhere.
    EXPECT_EQ(&main, header->mListener);
    ExpectRect(Page()->GetRect(), kHeaderX, kPageTop, kHeaderX + pageWidth, kPageTop + pageHeight);
    EXPECT_TRUE(Page()->IsModal());
    EXPECT_TRUE(Page()->IsVisible());
    // The two layers are the veil and the page. The header adds none, because it is a control
    // inside the veil.
    EXPECT_EQ(layersClosed + 2, host.window.GetLayerCount());
  }

  // The open page is that picker, for that parameter of that mode.
  void ExpectPicker(const std::type_info& type, eMode mode, int paramId) {
    ASSERT_NE(nullptr, Page());
    const CTabPageLayer& page = *Page();
    // Applied to a reference to a polymorphic object, typeid gives the object's real class. The
    // match is exact, so a class derived from the expected one fails too, where a dynamic_cast
    // would let it pass.
    EXPECT_EQ(type, typeid(page));
    EXPECT_EQ(mode, Page()->GetTargetMode());
    auto* picker = dynamic_cast<ValuePickerFrame*>(Page());
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(paramId, picker->GetParameterId());
  }

  // A program-edit page on a tab of its own in the main window, as a mode
  // page lies there.
  CTabPageLayer* TestPage() {
    // Builds the tabs, puts them into the main window, then makes the page and hands it to the
    // tabs. The fixture keeps the tabs in testTabs for TearDown to delete, so a test may call this
    // once at most; a second call would lose the first tabs.
    stTabControlCreateParam param{};
    param.x = 3;
    param.y = 300;
    param.tabWidth = 76;
    param.tabHeight = 31;
    param.tabBmp = ResourceManager::GetInstance()->LoadImage("Tab_BlueBrowser");
    testTabs = new CTabControl();
    EXPECT_TRUE(testTabs->Create(param, -1, 0));
    testTabs->Enable(false);
    main.AddControl(testTabs, false);
    auto* page = new EditTabPageLayerBase(f.synth.get(), eModeProgEdit);
    EXPECT_TRUE(page->Create({300, 150, nullptr}, &host.window));
    testTabs->AddTabPageLayer(&host.window, page);
    testTabs->Show(false);
    // The new page is itself a layer of the window, so the baseline is taken again. With the old
    // count, every later check for a closed browser would be off by one.
    layersClosed = host.window.GetLayerCount();
    return page;
  }
  // A sound selector of that kind on the page, bound to the parameter.
  XESoundSelector* Selector(CTabPageLayer* page, unsigned kind, int paramId, int y) {
    XEControlCreater factory;
    // The control id is 300 plus the kind, so selectors of different kinds on one page do not
    // collide: kind 3 gets 303 and kind 10 gets 310. Two selectors of the same kind would share an
    // id.
    XESoundSelector* selector = factory.CreateSoundSelector(20, y, kind, 0, 300 + static_cast<int>(kind), 0);
    EXPECT_NE(nullptr, selector);
    // A press on the selector reaches the page through this listener, and the page passes the
    // request on to the queue. The link to a parameter below supplies the parameter id that the
    // picker is opened for.
    selector->mListener = page;
    selector->Show(false);
    page->AddControl(selector, false);
    EXPECT_TRUE(page->LinkControlWithParam(selector, page->GetTargetMode(), paramId));
    return selector;
  }

  int layersClosed = 0;
  CTabControl* testTabs = nullptr;
};

// One row of the picker table: the request as a page would queue it, and the page, title and mode
// that must come of it.
struct SPickerCase {
  int type;  // of the request: 1 a value picker, 3 a parameter picker
  int kind;
  eMode mode;
  int paramId;
  // Held by pointer because type_info objects cannot be copied. They exist until the program ends,
  // so the pointer stays valid.
  const std::type_info* page;
  const char* title;
  // It differs from the requested mode in two rows: the external-control sets asked for from
  // program play, and the global arpeggio parameter asked for in arpeggio pattern mode, whose page
  // addresses the global mode.
  eMode pageMode;  // the mode the page addresses
};

TEST_F(MainBrowsersTest, EachPickerKindOpensItsPageTitledOverAVeilThatLeavesTheKeyboardFree) {
  // Kind 8 alone does not settle the page: the mode does, so the same kind gives four different
  // classes here. Within program play the parameter still decides the title, 0x0300 giving "Select
  // Arpeggio Pattern" and 0x0103 the plain "Select Parameter".
  const SPickerCase cases[] = {
      {1, 0, eModeCombiPlay, kTimbre1Program, &typeid(LoadProgramBrowser), "Select Program", eModeCombiPlay},
      {1, 1, eModeProgPlay, kInsertFxType, &typeid(EffectBrowser), "Select Effect", eModeProgPlay},
      {1, 2, eModeProgEdit, kOsc1Sample, &typeid(MultisampleBrowser), "Select Multisample", eModeProgEdit},
      {1, 3, eModeDrumKit, kKitSample, &typeid(DrumSampleBrowser), "Select DrumSample", eModeDrumKit},
      {1, 4, eModeProgEdit, kOsc1Sample, &typeid(DrumKitBrowser), "Select Drum Kit", eModeProgEdit},
      {1, 5, eModeProgPlay, kArpPattern, &typeid(ArpeggioPatternBrowser), "Load ArpeggioPattern", eModeProgPlay},
      {1, 6, eModeProgPlay, kRiff, &typeid(AuditionRiffBrowser), "Select Audition Riff", eModeProgPlay},
      // The external-control sets have their own mode, whatever the page's.
      {1, 7, eModeProgPlay, 0, &typeid(ExtCtrlBrowser), "Select External Controllers", eModeExtControl},
      {3, 8, eModeProgPlay, kArpPattern, &typeid(ParamBrowser), "Select Arpeggio Pattern", eModeProgPlay},
      {3, 8, eModeProgPlay, kBusSelect, &typeid(ParamBrowser), "Select Parameter", eModeProgPlay},
      {3, 8, eModeArpPattern, kGlobalArpPattern, &typeid(GlobalArpParamBrowser), "User Arpeggio Parameter",
       eModeGlobal},
      {3, 8, eModeExtControl, kExtChannel, &typeid(ExtCtrlParamBrowser), "ExtCtrl Parameter", eModeExtControl},
      {3, 8, eModeGlobal, kProtectPrograms, &typeid(GlobalParamBrowser), "Global Parameter", eModeGlobal},
      {3, 9, eModeProgEdit, kAmsSource, &typeid(ParamBrowserForAMSSource), "Select AMS Source", eModeProgEdit},
  };
  for (const SPickerCase& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " in mode " + std::to_string(c.mode));
    Request({c.type, c.kind, c.mode, c.paramId});
    ExpectPicker(*c.page, c.pageMode, c.paramId);
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(c.title, Page()->mCaption);
    // Value pickers and parameter pickers have headers of different ids, though both lie in the
    // same place and have the same size.
    ExpectHosted(c.type == 1 ? Z52407BackgroundLayer::kModalTabId : Z52407BackgroundLayer::kModalParamTabId,
                 kKeyboardTop, 320, 420);
    // Each row has to close its browser, because an opener does nothing while another one is open
    // and the next row would then find this row's page.
    EndAndClose();
  }
}

// The request is the same in each row, kind 2 for the same parameter; only the oscillator mode
// stored in the program changes what it opens. The drum kit title here, "Select Drumkit", is also
// not that of the kind 4 picker, "Select Drum Kit".
TEST_F(MainBrowsersTest, TheMultisamplePickerOfADrumProgramPicksDrumKits) {
  const struct {
    int oscMode;
    const char* title;
    bool menu;  // the multisample categories; a drum kit has none
  } cases[] = {{0, "Select Multisample", true}, {1, "Select Multisample", true}, {2, "Select Drumkit", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oscMode);
    // The mode is written before the request is made, since the picker's contents are settled when
    // it opens. Changing it afterwards would test something else.
    main.PutParamValue(eModeProgEdit, kOscMode, c.oscMode);
    Request({1, 2, eModeProgEdit, kOsc1Sample});
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(c.title, Page()->mCaption);
    EXPECT_EQ(c.menu, Page()->GetControlById(ValuePickerFrame::kIdCategoryMenu, 0) != nullptr);
    EndAndClose();
  }
}

TEST_F(MainBrowsersTest, AKindWithoutAPickerOpensNothing) {
  // The value pickers have kinds 0 to 7 and the parameter pickers 8 and 9. The requests lie just
  // outside on either side, 8 for the first and 7 and 10 for the second, with -1 and 99 added, so
  // a kind valid for one type is shown to be refused for the other.
  const XECommand requests[] = {{1, -1, eModeProgEdit, kOsc1Sample}, {1, 8, eModeProgEdit, kOsc1Sample},
                                {1, 99, eModeProgEdit, kOsc1Sample}, {3, 7, eModeProgPlay, kArpPattern},
                                {3, 10, eModeProgPlay, kArpPattern}, {3, -1, eModeProgPlay, kArpPattern}};
  for (const XECommand& request : requests) {
    SCOPED_TRACE(std::to_string(request.type) + " " + std::to_string(request.a));
    Request(request);
    ExpectClosed();
  }
  // Rename kinds run from 0 to 2. These calls open directly and not through the queue, so no tick
  // is needed before checking that nothing opened.
  main.OpenRenameBrowser(3);
  main.OpenRenameBrowser(-1);
  ExpectClosed();
}

TEST_F(MainBrowsersTest, TheWriteDialogIsTitledByTheSoundModeAndCoversTheWindow) {
  const struct {
    eMode mode;
    const char* title;
  } cases[] = {{eModeCombiPlay, "Write Combination"}, {eModeProgEdit, "Write Program"}, {eModeMulti, "Write Seq"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The mode change has to go through the instrument and a tick before the dialog opens, as the
    // title is taken from the mode then in force.
    f.synth->PutMode(c.mode);
    f.FlushShortMessages();
    Tick();
    // Cleared only now, after the tick, because the mode change may have asked for a redraw as
    // well. What is found set afterwards can only come from opening the dialog.
    main.mNeedRefresh = false;
    main.OpenWriteBrowser();
    EXPECT_TRUE(main.mNeedRefresh) << "the main window is drawn anew under the dialog";
    ASSERT_NE(nullptr, Page());
    const CTabPageLayer& page = *Page();
    EXPECT_EQ(typeid(WriteBrowser), typeid(page));
    EXPECT_EQ(c.title, Page()->mCaption);
    ExpectHosted(Z52407BackgroundLayer::kModalTabId, kWindowHeight, 320, 420);
    EndAndClose();
  }
}

TEST_F(MainBrowsersTest, TheRenameDialogNamesWhatItRenamesAndCoversTheWindow) {
  const struct {
    int kind;
    const char* title;
  } cases[] = {{0, "Rename Drum Kit"}, {1, "Rename External Setup"}, {2, "Rename Arpeggio Pattern"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    main.OpenRenameBrowser(c.kind);
    ASSERT_NE(nullptr, Page());
    const CTabPageLayer& page = *Page();
    EXPECT_EQ(typeid(RenameBrowser), typeid(page));
    EXPECT_EQ(c.title, Page()->mCaption);
    ExpectHosted(Z52407BackgroundLayer::kModalTabId, kWindowHeight, 320, 420);
    EndAndClose();
  }
}

TEST_F(MainBrowsersTest, AWindowNotInAnyWindowOpensNothing) {
  // This window is constructed but not created, so it has no host window to put layers into. Each
  // opener must notice that and return; the closing check then shows that the fixture's own window
  // was not touched either.
  Z52407BackgroundLayer lone(&effect, f.synth.get());
  lone.OpenRedBrowser(6, eModeProgPlay, kRiff);
  lone.OpenParamBrowser(8, eModeProgPlay, kArpPattern);
  lone.OpenWriteBrowser();
  lone.OpenRenameBrowser(0);
  EXPECT_FALSE(lone.OpenBlueBrowser(-1));
  EXPECT_FALSE(lone.IsModalBrowserOpen());
  lone.CloseModalBrowser();
  ExpectClosed();
}

// A page that cannot be made.
class CRefusingPage : public CTabPageLayer {
public:
  using CTabPageLayer::CTabPageLayer;
  // Returning false makes the page's creation fail, which drives the opener down its failure path
  // after the page object already exists.
  bool OnCreate() override { return false; }
};

// The window with the test's hands on its hosting.
class CHostingWindow : public Z52407BackgroundLayer {
public:
  using Z52407BackgroundLayer::Z52407BackgroundLayer;
  // Hands a page of the test's own straight to the inherited hosting step, going past the openers
  // that pick a page by kind. The result tells whether the page is now open.
  bool Host(CTabPageLayer* page, EModalStyle style) { return OpenModalBrowser(page, style); }
};

TEST_F(MainBrowsersTest, APageThatCannotBeMadeLeavesNothingOpen) {
  CHostingWindow window(&effect, f.synth.get());
  ASSERT_TRUE(window.Create(&host.window));
  window.Show(false);
  // This second window adds layers of its own to the shared host, so the fixture's baseline does
  // not fit and a fresh count is taken once the window is made and shown.
  const int before = host.window.GetLayerCount();
  EXPECT_FALSE(window.Host(new CRefusingPage(f.synth.get(), "Refused"), Z52407BackgroundLayer::EModalStyle::kDialog));
  EXPECT_FALSE(window.Host(nullptr, Z52407BackgroundLayer::EModalStyle::kRedBrowser));
  EXPECT_FALSE(window.IsModalBrowserOpen());
  EXPECT_EQ(nullptr, window.GetModalLayer());
  EXPECT_EQ(before, host.window.GetLayerCount());
  // The next request opens as usual.
  window.OpenRedBrowser(6, eModeProgPlay, kRiff);
  EXPECT_TRUE(window.IsModalBrowserOpen());
  EXPECT_TRUE(window.Destroy());
}

TEST_F(MainBrowsersTest, ASelectorOnAPageOpensItsPickerThroughTheQueue) {
  CTabPageLayer* page = TestPage();
  // Selector kinds are numbered one above the request kinds they lead to: selector 3 opens the
  // multisample picker, which is request kind 2, and selector 10 opens the AMS source picker,
  // request kind 9.
  XESoundSelector* multisample = Selector(page, 3, kOsc1Sample, 20);
  XESoundSelector* parameter = Selector(page, 10, kAmsSource, 60);
  Tick();
  host.ClickControl(multisample);
  EXPECT_FALSE(main.IsModalBrowserOpen()) << "the browser opens out of the press, on the tick";
  Tick();
  ExpectPicker(typeid(MultisampleBrowser), eModeProgEdit, kOsc1Sample);
  EndAndClose();

  host.ClickControl(parameter);
  Tick();
  ExpectPicker(typeid(ParamBrowserForAMSSource), eModeProgEdit, kAmsSource);
  ExpectHosted(Z52407BackgroundLayer::kModalParamTabId, kKeyboardTop, 320, 420);
  EndAndClose();
}

TEST_F(MainBrowsersTest, ASelectorOfAKindBeyondTheTableAsksForNothing) {
  CTabPageLayer* page = TestPage();
  XESoundSelector* beyond = Selector(page, 11, kOsc1Sample, 20);
  XESoundSelector* last = Selector(page, 10, kAmsSource, 60);
  Tick();
  host.ClickControl(beyond);
  Tick();
  ExpectClosed();
  // The second press goes through the same page with the last valid kind. Because it does open a
  // picker, the silence after the first press is due to kind 11 and not to a broken path from page
  // to queue.
  host.ClickControl(last);
  Tick();
  EXPECT_TRUE(main.IsModalBrowserOpen());
}

TEST_F(MainBrowsersTest, WhileOneBrowserIsOpenEveryOpenerDoesNothing) {
  Request({1, 6, eModeProgPlay, kRiff});
  CTabPageLayer* open = Page();
  ASSERT_NE(nullptr, open);
  main.PostCommand({3, 8, eModeProgPlay, kArpPattern});
  main.PostCommand({2, 0, 0, 0});
  main.PostCommand({1, 0, eModeCombiPlay, kTimbre1Program});
  // As many ticks as there are requests, so each would have had its turn even if the queue handed
  // out only one per tick.
  Tick(), Tick(), Tick();
  main.OpenRenameBrowser(0);
  EXPECT_FALSE(main.OpenBlueBrowser(-1));
  EXPECT_EQ(open, Page());
  EXPECT_EQ(layersClosed + 2, host.window.GetLayerCount());
  EXPECT_EQ(nullptr, Header(Z52407BackgroundLayer::kModalParamTabId));
  EXPECT_TRUE(main.GetBlueBrowserData()->mBrowsers.empty());
  EndAndClose();
  // The browser was found closed just before; this further tick shows that the refused requests
  // were dropped. Had they been kept waiting, one of them would open now that the way is free.
  Tick();
  ExpectClosed();
}

TEST_F(MainBrowsersTest, TwoRequestsInOneTickOpenTheFirstAndDropTheSecond) {
  main.PostCommand({1, 4, eModeProgEdit, kOsc1Sample});
  main.PostCommand({1, 6, eModeProgPlay, kRiff});
  Tick();
  ASSERT_NE(nullptr, Page());
  const CTabPageLayer& opened = *Page();
  EXPECT_EQ(typeid(DrumKitBrowser), typeid(opened));
  // The second request must be gone for good and not just put off: on this tick, and on the one
  // after closing, it could still have come up.
  Tick();
  const CTabPageLayer& still = *Page();
  EXPECT_EQ(typeid(DrumKitBrowser), typeid(still));
  EndAndClose();
  Tick();
  ExpectClosed();
}

TEST_F(MainBrowsersTest, ABrowserThatEndedStaysUntilTheNextTickAndResetsTheSoundBrowserSwitch) {
  Request({1, 6, eModeProgPlay, kRiff});
  auto* picker = dynamic_cast<ValuePickerFrame*>(Page());
  ASSERT_NE(nullptr, picker);
  // The switch is lit by hand, though the open browser is a value picker and not the sound
  // browser. Closing any browser puts it back to 0, as the last check shows.
  BrowserSwitch()->SetIntValue(1, false);
  host.ClickControl(picker->GetCancelSwitch(), 20, 8);
  EXPECT_FALSE(picker->IsModal());
  EXPECT_TRUE(Veil()->mDone);
  EXPECT_EQ(picker, Page()) << "still open until the tick";
  main.mNeedRefresh = false;
  Tick();
  ExpectClosed();
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
}

// The counterpart of the test before: with nothing open, closing returns before it resets the
// switch or asks for a redraw, so both keep the values set here.
TEST_F(MainBrowsersTest, ClosingWithNothingOpenChangesNothing) {
  BrowserSwitch()->SetIntValue(1, false);
  main.mNeedRefresh = false;
  main.CloseModalBrowser();
  EXPECT_EQ(1, BrowserSwitch()->GetIntValue());
  EXPECT_FALSE(main.mNeedRefresh);
  ExpectClosed();
}

TEST_F(MainBrowsersTest, UnderAValuePickerTheKeyboardStripStillReachesTheMainWindow) {
  CPressRecorder recorder;
  XEControlCreater factory;
  // The probe's top edge is the first pixel row below the veil, 528. A click on row 528 must reach
  // it and one on row 527 must hit the veil, which pins the border to the pixel.
  CHfcCtrlSwitch* probe = factory.CreateSwitch(0, kKeyboardTop, "Switch_CheckBox", 2, -1, 0);
  ASSERT_NE(nullptr, probe);
  probe->mListener = &recorder;
  probe->Show(false);
  main.AddControl(probe, false);

  Request({1, 6, eModeProgPlay, kRiff});
  ASSERT_NE(nullptr, Page());
  host.Click(2, kKeyboardTop);
  EXPECT_EQ(1, recorder.presses);
  EXPECT_FALSE(Veil()->mDone);
  // The on-screen keyboard plays.
  host.Click(600, kWindowHeight - 20);
  ASSERT_FALSE(effect.played.empty());
  // The low four bits of the status byte are the MIDI channel. Masked off, a note-on of whichever
  // channel reads 0x90, so 0x93 passes as well as 0x90.
  EXPECT_EQ(0x90, effect.played.front()[0] & 0xF0);
  EXPECT_FALSE(Veil()->mDone);
  host.Click(2, kKeyboardTop - 1);  // the veil: the browser ends
  EXPECT_EQ(1, recorder.presses);
  EXPECT_TRUE(Veil()->mDone);
  Tick();
  ExpectClosed();

  // The write dialog covers the whole window.
  Request({2, 0, 0, 0});
  ASSERT_NE(nullptr, Page());
  // The notes of the first half are forgotten, so a single note played through the dialog's veil
  // would show. The same two points are clicked as before, and now both belong to the veil.
  effect.played.clear();
  host.Click(600, kWindowHeight - 20);
  EXPECT_TRUE(effect.played.empty());
  host.Click(2, kKeyboardTop);
  EXPECT_EQ(1, recorder.presses);
  EXPECT_TRUE(Veil()->mDone);
  Tick();
  ExpectClosed();
  // The probe points to a recorder on this function's stack and must be out of the window before
  // the function returns. It also stays the test's to delete, so removing, destroying and deleting
  // follow in that order.
  main.RemoveControl(probe, false);
  probe->Destroy();
  delete probe;
}

// --- The sound browser ---

class SoundBrowserSwitchTest : public MainBrowsersTest {
protected:
  void SetUp() override {
    MainBrowsersTest::SetUp();
    // The sound before browsing is bank 1, program 2, while the auditioned one is bank 0, program
    // 5. Both parts differ, so a restore that brought back only one of them would be caught.
    f.synth->PutCurSound({1, 2});
    f.FlushShortMessages();
    Tick();
    // Earlier notices are thrown away so that the tests can count audition starts and ends from
    // zero.
    f.recorder.notices.clear();
  }
  BigBlueBrowserLayer* Browser() const { return dynamic_cast<BigBlueBrowserLayer*>(Page()); }
  void PressSwitch() { host.ClickControl(BrowserSwitch(), 6, 6); }
  // A click on a shown item of the sound list.
  void ClickItem(int index) {
    CPVQCtrlList* list = Browser()->GetList();
    // The list speaks in item numbers but is clicked by shown rows. An item scrolled or filtered
    // out has no row and gives a negative index, which ends the helper before a click can land on
    // some other item.
    const int view = list->IndexToViewIndex(index);
    ASSERT_GE(view, 0) << "item " << index << " is not shown";
    tagHfcPoint point{};
    list->ViewIndexToPoint(view, &point);
    // The point is relative to the browser page, so the page's origin is added, and a few pixels
    // more bring the click inside the item and off its border.
    host.Click(Browser()->GetRect().left + point.x + 6, Browser()->GetRect().top + point.y + 5);
  }
  int AuditionNotices(int64_t on) {
    int n = 0;
    // An audition notice carries 1 in its first value when the audition starts and 0 when it ends.
    // The comparison adds one for each that matches.
    for (const auto& notice : f.recorder.Of("audition")) n += notice.a == on;
    return n;
  }
  // Opened from the switch, shown on the tick, sound 5 of bank A picked.
  void OpenAndAudition() {
    PressSwitch();
    // The browser is open as soon as the switch is pressed, but its list is filled on the tick.
    // Without it there would be no item 5 to click.
    Tick();
    ASSERT_NE(nullptr, Browser());
    ClickItem(5);
    ASSERT_TRUE(f.synth->GetAuditionState());
    EXPECT_EQ(5, f.InstrumentProgram());
  }
};

TEST_F(SoundBrowserSwitchTest, TheSwitchOpensTheSoundBrowserOverTheWholeWindow) {
  ASSERT_NE(nullptr, BrowserSwitch());
  EXPECT_EQ(365, BrowserSwitch()->mRect.left);
  EXPECT_EQ(67, BrowserSwitch()->mRect.top);
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
  PressSwitch();
  EXPECT_EQ(1, BrowserSwitch()->GetIntValue());
  ASSERT_NE(nullptr, Browser());
  EXPECT_EQ("", Page()->mCaption);
  ExpectHosted(Z52407BackgroundLayer::kSoundBrowserTabId, kWindowHeight, 804, 440);
  BlueBrowserData* data = main.GetBlueBrowserData();
  ASSERT_NE(nullptr, data);
  // The shared data knows the open browser by this list. It must hold exactly this one, and be
  // empty again once the browser has closed.
  EXPECT_EQ(std::vector<BlueBrowserBase*>{Browser()}, data->mBrowsers);
  EXPECT_EQ(-1, data->mRequestedCategory);
  Tick();
  // Programs come in banks of 128, so a complete list is a multiple of that. Zero items would
  // satisfy this too, hence the next check.
  EXPECT_EQ(0, Browser()->GetList()->GetNumItems() % 128) << "every program listed";
  EXPECT_GT(Browser()->GetList()->GetNumItems(), 0);
}

// The browser opened from the LCD's category menu shows what choosing that
// category in a browser opened on "ALL" shows: its switch lit, its sounds.
TEST_F(SoundBrowserSwitchTest, ACategoryChosenInTheLCDsMenuOpensTheSoundBrowserOnIt) {
  const auto listed = [this] {
    std::vector<std::string> captions;
    CPVQCtrlList* list = Browser()->GetList();
    for (int i = 0; i < list->GetNumItems(); ++i) {
      char caption[64] = {};
      captions.push_back(list->GetItem(i)->GetCaption(caption, sizeof caption));
    }
    return captions;
  };
  // Switch 0 is "ALL", so a category's switch stands one place further on: category 3 is switch 4.
  const auto lit = [this](int index) { return Browser()->CategorySwitch(index)->GetIntValue(); };
  CHfcControl* category = main.GetControlById(Z52407BackgroundLayer::kCategorySwitchId, 0);
  ASSERT_NE(nullptr, category);
  host.ChooseInMenus(3);  // the fourth category
  host.ClickControl(category);
  // The prepared menu answer is withdrawn once used, so that a menu opened later in the test is
  // not answered by it.
  host.menus.Play = nullptr;
  ASSERT_NE(nullptr, Browser());
  EXPECT_EQ(3, main.GetBlueBrowserData()->mRequestedCategory);
  ExpectHosted(Z52407BackgroundLayer::kSoundBrowserTabId, kWindowHeight, 804, 440);
  EXPECT_EQ(std::vector<BlueBrowserBase*>{Browser()}, main.GetBlueBrowserData()->mBrowsers);
  Tick();
  EXPECT_EQ(3, main.GetBlueBrowserData()->mCategory);
  EXPECT_EQ(0, lit(0)) << "ALL";
  EXPECT_EQ(1, lit(4));
  // The captions are copied now because this browser is about to close. They are compared later
  // with what a second browser lists after the same category is picked by hand.
  const std::vector<std::string> onCategory = listed();
  host.ClickControl(Browser()->GetCancelSwitch(), 20, 8);
  Tick();
  ExpectClosed();

  PressSwitch();
  Tick();
  ASSERT_NE(nullptr, Browser());
  EXPECT_EQ(1, lit(0)) << "the switch opens on ALL";
  const size_t all = listed().size();
  host.ClickControl(Browser()->CategorySwitch(4), 20, 8);
  Tick();
  EXPECT_EQ(onCategory, listed());
  // Guards against a filter that does nothing in both browsers: the two lists would then agree as
  // well, but with every sound in them.
  EXPECT_LT(onCategory.size(), all);
  host.ClickControl(Browser()->GetCancelSwitch(), 20, 8);
  Tick();
  ExpectClosed();
}

TEST_F(SoundBrowserSwitchTest, TheBrowserOpenedOnACategoryKeepsItForThePage) {
  EXPECT_TRUE(main.OpenBlueBrowser(3));
  EXPECT_EQ(3, main.GetBlueBrowserData()->mRequestedCategory);
  ASSERT_NE(nullptr, Browser());
  EXPECT_FALSE(main.OpenBlueBrowser(4));
  // The refused opener must return before it stores its own category. Otherwise the page already
  // open on category 3 would find 4 in the shared data.
  EXPECT_EQ(3, main.GetBlueBrowserData()->mRequestedCategory);
  EndAndClose();
}

TEST_F(SoundBrowserSwitchTest, OKKeepsTheAuditionedSoundAndTheNextTickClosesTheBrowser) {
  OpenAndAudition();
  host.ClickControl(Browser()->GetOKSwitch(), 20, 8);
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(0, f.synth->GetCurSound(true).bank);
  EXPECT_EQ(5, f.synth->GetCurSound(true).program);
  EXPECT_EQ(1, AuditionNotices(1));
  // One start and one end: OK must close the audition it found and not begin or end another. The
  // current sound is then the auditioned one, and the instrument still plays it after the browser
  // has gone.
  EXPECT_EQ(1, AuditionNotices(0));
  Tick();
  ExpectClosed();
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
  EXPECT_TRUE(main.GetBlueBrowserData()->mBrowsers.empty());
  EXPECT_EQ(5, f.InstrumentProgram());
}

TEST_F(SoundBrowserSwitchTest, CancelBringsBackTheSoundFromBeforeBrowsing) {
  OpenAndAudition();
  host.ClickControl(Browser()->GetCancelSwitch(), 20, 8);
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(1, f.synth->GetCurSound(true).bank);
  EXPECT_EQ(2, f.synth->GetCurSound(true).program);
  // The instrument's own program is checked besides the editor's idea of it, as restoring only the
  // editor's side would leave the instrument on program 5.
  EXPECT_EQ(2, f.InstrumentProgram());
  Tick();
  ExpectClosed();
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
}

TEST_F(SoundBrowserSwitchTest, APressOnTheVeilEndsTheAuditionAndClosesTheBrowser) {
  OpenAndAudition();
  // The click falls at 810, 598. The page ends at 4 + 804 = 808 across and 114 + 440 = 554 down,
  // so only the veil is hit. It counts as Cancel: the sound from before browsing returns.
  host.Click(kWindowWidth - 2, kWindowHeight - 2);  // below the page, beside the keyboard's end
  EXPECT_TRUE(Veil()->mDone);
  Tick();
  ExpectClosed();
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(2, f.synth->GetCurSound(true).program);
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
}

// The shared state was once withdrawn from the instrument whenever a
// browser closed, so a browser opened later no longer heard it: a bank-list
// change went by and the audition kept running.
TEST_F(SoundBrowserSwitchTest, TheSharedStateKeepsHearingTheInstrumentAfterABrowserClosed) {
  PressSwitch();
  Tick();
  host.ClickControl(Browser()->GetCancelSwitch(), 20, 8);
  Tick();
  ExpectClosed();

  // The second browser of the test, opened after the first has closed. It is the one that matters,
  // since a first browser alone would not show whether closing cuts the shared data off from the
  // instrument.
  OpenAndAudition();
  uint32_t status = 0;
  ASSERT_TRUE(f.synth->ExecCommand(5, eModeProgPlay, 3, 100, 0, &status));  // a program written: new bank list
  Tick(), Tick();
  EXPECT_FALSE(f.synth->GetAuditionState());
  // The new bank list also clears the selection, as the chosen item may no longer mean the same
  // sound. The browser itself stays open.
  EXPECT_EQ(BlueBrowserData::kNoSound.bank, main.GetBlueBrowserData()->mSelected.bank);
  EXPECT_EQ(2, f.synth->GetCurSound(true).program);
  EXPECT_TRUE(main.IsModalBrowserOpen());
}

TEST_F(SoundBrowserSwitchTest, TheSwitchOpensNothingWhileASongRuns) {
  f.synth->PutMode(eModeMulti);
  f.FlushShortMessages();
  f.instrument->PanelSend({0xFA});  // the song starts on the instrument
  // The start message comes back from the instrument's side in its own time, so the test waits
  // until the editor knows that the song runs. Pressing the switch earlier would open the browser.
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.synth->GetSongRunning(); }));
  Tick();
  PressSwitch();
  EXPECT_FALSE(main.IsModalBrowserOpen());
  // The press itself lights the switch, so the refusal has to put it back. Left at 1, it would
  // show a browser that is not there.
  EXPECT_EQ(0, BrowserSwitch()->GetIntValue());
}

// --- Closing the editor with a browser open ---

// Every browser and dialog the main window opens, by name, each with the
// way it is opened.
struct SOpener {
  const char* what;
  // The window is a parameter, so the same opener serves both the fixture's main window and one
  // that a test makes and destroys itself.
  std::function<void(Z52407BackgroundLayer&)> open;
};
// Lists the pickers, the write and rename dialogs and the sound browser. The copy, swap, reset and
// step dialogs are tabled in the tests that use them.
std::vector<SOpener> EveryBrowser() {
  using W = Z52407BackgroundLayer;
  return {
      {"program", [](W& w) { w.OpenRedBrowser(0, eModeCombiPlay, kTimbre1Program); }},
      {"effect", [](W& w) { w.OpenRedBrowser(1, eModeProgPlay, kInsertFxType); }},
      {"multisample", [](W& w) { w.OpenRedBrowser(2, eModeProgEdit, kOsc1Sample); }},
      {"drum sample", [](W& w) { w.OpenRedBrowser(3, eModeDrumKit, kKitSample); }},
      {"drum kit", [](W& w) { w.OpenRedBrowser(4, eModeProgEdit, kOsc1Sample); }},
      {"pattern", [](W& w) { w.OpenRedBrowser(5, eModeProgPlay, kArpPattern); }},
      {"riff", [](W& w) { w.OpenRedBrowser(6, eModeProgPlay, kRiff); }},
      {"external sets", [](W& w) { w.OpenRedBrowser(7, eModeProgPlay, 0); }},
      {"parameter", [](W& w) { w.OpenParamBrowser(8, eModeProgPlay, kArpPattern); }},
      {"arpeggio parameter", [](W& w) { w.OpenParamBrowser(8, eModeArpPattern, kGlobalArpPattern); }},
      {"external parameter", [](W& w) { w.OpenParamBrowser(8, eModeExtControl, kExtChannel); }},
      {"global parameter", [](W& w) { w.OpenParamBrowser(8, eModeGlobal, kProtectPrograms); }},
      {"AMS source", [](W& w) { w.OpenParamBrowser(9, eModeProgEdit, kAmsSource); }},
      {"write", [](W& w) { w.OpenWriteBrowser(); }},
      {"rename", [](W& w) { w.OpenRenameBrowser(0); }},
      {"sound browser", [](W& w) { w.OpenBlueBrowser(-1); }},
  };
}

TEST_F(MainBrowsersTest, ClosingTheWindowWithAnyBrowserOpenLeavesNothingBehind) {
  const std::vector<SOpener> cases = EveryBrowser();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = std::make_unique<Z52407BackgroundLayer>(&effect, f.synth.get());
    ASSERT_TRUE(window->Create(&host.window));
    window->Show(false);
    c.open(*window);
    ASSERT_TRUE(window->IsModalBrowserOpen());
    Tick();
    if (auto* sound = dynamic_cast<BigBlueBrowserLayer*>(window->GetModalPage())) {
      // A sound under audition when the window goes.
      ASSERT_NE(nullptr, sound);
      // The audition is started through the shared data and not by a click, because the helpers
      // that click in the list work on the fixture's own window.
      window->GetBlueBrowserData()->SetCurrentSound({0, 5});
      ASSERT_TRUE(f.synth->GetAuditionState());
    }
    EXPECT_TRUE(window->Destroy());
    // The window is destroyed and then freed with its browser still open. Since it was made after
    // the baseline was counted, the layer count must fall back to exactly that number.
    window.reset();
    EXPECT_EQ(layersClosed, host.window.GetLayerCount());
    EXPECT_FALSE(f.synth->GetAuditionState());
    // The instrument's notices after the window went reach nothing of it.
    uint32_t status = 0;
    // The instrument is made to send notices now that the window's memory is gone. A listener left
    // registered would be called on a freed object here.
    ASSERT_TRUE(f.synth->ExecCommand(5, eModeProgPlay, 3, 100, 0, &status));
    f.synth->PutCurSound({0, 3});
    f.FlushShortMessages();
    Tick();
  }
}

TEST_F(MainBrowsersTest, EachUtilityDialogOpensTitledOverTheWholeWindowOneAtATime) {
  using W = Z52407BackgroundLayer;
  const struct {
    void (W::*open)();
    // A reference suffices, as the type_info objects outlive the table. It is compared with the
    // class of the open page exactly, not up to inheritance.
    const std::type_info& page;
    const char* title;
  } cases[] = {
      {&W::OpenCopyOSCBrowser, typeid(CopyOSCBrowser), "Copy Oscillator"},
      {&W::OpenCopyLFOBrowser, typeid(CopyLFOBrowser), "Copy LFO"},
      {&W::OpenCopyEGBrowser, typeid(CopyEGBrowser), "Copy EG"},
      {&W::OpenCopyIFXBrowser, typeid(CopyIFXBrowserLayer), "Copy Insert Effect"},
      {&W::OpenSwapIFXBrowser, typeid(SwapIFXBrowserLayer), "Swap Insert Effect"},
      {&W::OpenCopyMFXBrowser, typeid(CopyMFXBrowserLayer), "Copy Master/Total Effect"},
      {&W::OpenCopyARPBrowser, typeid(CopyARPBrowserLayer), "Copy Arpreggiator"},
      {&W::OpenCopyArpPatternBrowser, typeid(CopyArpPatternBrowserLayer), "Copy Arpeggio Pattern"},
      {&W::OpenCopyDKITBrowser, typeid(CopyDKITBrowserLayer), "Copy Drum Kit"},
      {&W::OpenCopyScaleBrowser, typeid(CopyScaleBrowser), "Copy Scale"},
      {&W::OpenResetCCAsgnBrowser, typeid(ResetCCAsgnBrowser), "Reset Controller MIDI Assign"},
      {&W::OpenCopyFromSongBrowser, typeid(CopyFromSongBrowser), "Copy From Song"},
      {&W::OpenCopyFromCombiBrowser, typeid(CopyFromCombiBrowser), "Copy From Commbi"},
      {&W::OpenCopyFromProgramBrowser, typeid(CopyFromProgramBrowser), "Copy From Program"},
      {&W::OpenInitializeStepsBrowser, typeid(InitializeStepsBrowser), "Initialize Steps"},
      {&W::OpenCopyStepBrowser, typeid(ARPCopyStepsBrowser), "Copy Step"},
      {&W::OpenRotateStepBrowser, typeid(ARPRotateStepsBrowser), "Rotate Steps"},
      {&W::OpenDKitCopyKeySetupBrowser, typeid(CopyKeySetupBrowser), "Copy Key Setup"},
      {&W::OpenDKitSwapKeySetupBrowser, typeid(SwapKeySetupBrowser), "Swap Key Setup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    (main.*c.open)();
    ASSERT_NE(nullptr, Page());
    const CTabPageLayer& page = *Page();
    EXPECT_EQ(c.page, typeid(page));
    EXPECT_EQ(c.title, Page()->mCaption);
    CTabPageLayer* first = Page();
    // Runs through the whole table, the opener of the present dialog included, so that neither a
    // different dialog nor a second copy of the same one can replace the first.
    for (const auto& other : cases) (main.*other.open)();
    EXPECT_EQ(first, Page()) << "an opener makes nothing while a dialog is open";
    ExpectHosted(Z52407BackgroundLayer::kModalTabId, kWindowHeight, 320, 420);
    EndAndClose();
  }
}

// Escape and Return answer every browser and dialog as a click on its
// Cancel and OK switches does: the page ends (or stays, while the switch is
// disabled) and the instrument hears the same, the keys travelling the
// window host's key path to whatever holds the keys once the page is open.
TEST_F(MainBrowsersTest, EscapeAndReturnAnswerEveryBrowserAndDialogAsItsCancelAndOKSwitchesDo) {
  using W = Z52407BackgroundLayer;
  // Turns a member function into an opener of the shape the table holds. The member pointer is
  // captured by value, because the inner function is called long after this one has returned.
  const auto dialog = [](void (W::*open)()) { return [open](W& w) { (w.*open)(); }; };
  std::vector<SOpener> cases = EveryBrowser();
  const SOpener dialogs[] = {
      {"copy oscillator", dialog(&W::OpenCopyOSCBrowser)},
      {"copy insert effect", dialog(&W::OpenCopyIFXBrowser)},
      {"copy arpeggio pattern", dialog(&W::OpenCopyArpPatternBrowser)},
      {"copy scale", dialog(&W::OpenCopyScaleBrowser)},
      {"reset controller assign", dialog(&W::OpenResetCCAsgnBrowser)},
      {"copy from program", dialog(&W::OpenCopyFromProgramBrowser)},
      {"initialize steps", dialog(&W::OpenInitializeStepsBrowser)},
      {"swap key setup", dialog(&W::OpenDKitSwapKeySetupBrowser)},
  };
  cases.insert(cases.end(), std::begin(dialogs), std::end(dialogs));
  // What is compared between click and key: whether the page is still open and the exact messages
  // the instrument received, in order.
  struct SOutcome {
    bool open = false;
    std::vector<std::vector<uint8_t>> heard;
    bool operator==(const SOutcome&) const = default;
  };
  // Opens the page, answers it, and tells what came of it; the page is
  // closed after.
  const auto answer = [&](const std::function<void(W&)>& open, bool ok, bool byKey) {
    SOutcome outcome;
    open(main);
    Tick();
    CTabPageLayer* page = Page();
    if (!page || !page->AnswerSwitch(ok)) {
      // The lambda returns a value, and an ASSERT can only leave a void function. The failure is
      // therefore recorded by hand and an empty outcome returned.
      ADD_FAILURE() << "no page, or no " << (ok ? "OK" : "Cancel") << " switch";
      return outcome;
    }
    // Whatever opening the page sent is flushed through before the count is taken, so that only
    // messages caused by the answer are compared.
    f.FlushShortMessages();
    const size_t before = f.instrument->Received().size();
    if (byKey) {
      host.Key(ok ? 13 : 27, ok ? platform::kHostKeyReturn : platform::kHostKeyEscape);
    } else {
      // Clicked in the middle, so the click lands inside whatever the switch's size in the given
      // dialog.
      const CHfcControl* answer = page->AnswerSwitch(ok);
      host.ClickControl(answer, answer->GetWidth() / 2, answer->GetHeight() / 2);
    }
    Tick();
    f.FlushShortMessages();
    const auto all = f.instrument->Received();
    // Only the messages from position before onwards are kept: with 40 received earlier and 43
    // now, the last three are the answer's.
    outcome.heard.assign(all.begin() + static_cast<long>(before), all.end());
    outcome.open = main.IsModalBrowserOpen();
    // A disabled OK leaves the page open. It is closed here after its state is noted, as the next
    // opener would otherwise be refused and the run would answer the old page.
    if (outcome.open) EndAndClose();
    return outcome;
  };
  for (const auto& c : cases) {
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (ok ? ": Return" : ": Escape"));
      const SOutcome clicked = answer(c.open, ok, false);
      const SOutcome typed = answer(c.open, ok, true);
      EXPECT_EQ(clicked.open, typed.open);
      EXPECT_EQ(clicked.heard, typed.heard);
      // For Return only agreement with the click is asked, since a disabled OK rightly keeps the
      // page. Escape has no such case and must close it outright.
      if (!ok) {
        EXPECT_FALSE(typed.open) << "Escape ends every page";
      }
    }
  }
}

}  // namespace
}  // namespace paneltest

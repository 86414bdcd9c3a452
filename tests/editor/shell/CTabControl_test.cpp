// The tab control over real pages: deferred switches, clicks, paging, the
// refusal of records it cannot work with, removal, nested strips that are
// destroyed with their page, and modal pages over a ModalLayer.

#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XELayerBase.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/support/SectionOwner.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class CTestPage : public CTabPageLayer {
public:
  CTestPage(Log* log, std::string name, Z52407::IRemoteSynth* synth = nullptr)
      : CTabPageLayer(synth, name), mLog(log), mName(std::move(name)) {}
  ~CTestPage() override { Note("deleted"); }
  bool Show(bool redraw) override {
    ++shows;
    if (logShows) Note("show");
    return CTabPageLayer::Show(redraw);
  }
  void OnActivate() override { Note("activate"); }
  void OnDeactivate() override { Note("deactivate"); }
  bool OnDestroy() override {
    Note("destroy");
    return CTabPageLayer::OnDestroy();
  }
  void Note(const std::string& what) {
    if (mLog) mLog->push_back(mName + " " + what);
  }
  int shows = 0;
  bool logShows = false;

private:
  Log* mLog;
  std::string mName;
};

// A control of a page that reports its deletion.
class CNotedControl : public shelltest::CDrawnControl {
public:
  CNotedControl(Log* log, std::string name, int id) : CDrawnControl(id, 0), mLog(log), mName(std::move(name)) {}
  ~CNotedControl() override { mLog->push_back(mName + " deleted"); }

private:
  Log* mLog;
  std::string mName;
};

class CIndexRecorder : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl*, int v) override { reported.push_back(v); }
  std::vector<int> reported;
};

constexpr int kTabW = 76, kTabH = 33, kSpacing = 5, kFirst = 2, kLast = 9;

class CTabControlTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    ASSERT_TRUE(main.Create(0, 0, kWidth, kHeight, &window));
    main.Show(false);
  }
  void TearDown() override {
    for (auto& tab : tabs) tab->Destroy();
    for (auto& page : pages) page->Destroy();
    tabs.clear();
    pages.clear();
    main.Destroy();
    CSkinnedShellTest::TearDown();
  }
  stTabControlCreateParam Record(int pages = 3) {
    stTabControlCreateParam p{};
    p.x = 3, p.y = 90;
    p.tabWidth = kTabW, p.tabHeight = kTabH, p.tabSpacing = kSpacing;
    p.firstTabOffset = kFirst, p.lastTabExtra = kLast;
    p.tabBmp = Strip(pages);
    return p;
  }
  // Two rows of tabs: every pixel says its row (1 active, 2 inactive) and column.
  CHfcBmp* Strip(int count) {
    strips.push_back(guitest::MakeBmp((kTabW + kSpacing) * count + kFirst + kLast, 2 * kTabH,
                                      [](int x, int y) { return guitest::Coded(x % 256, y < kTabH ? 1 : 2); }));
    return strips.back().get();
  }
  // A created tab control on the main layer, listened to, enabled and shown.
  CTabControl* Tabs(const stTabControlCreateParam& p, bool shown = true) {
    tabs.push_back(std::make_unique<CTabControl>());
    CTabControl* tab = tabs.back().get();
    EXPECT_TRUE(tab->Create(p, 80170, 0));
    tab->mListener = &listener;
    tab->Enable(false);
    if (shown) tab->Show(false);
    main.AddControl(tab, false);
    return tab;
  }
  CTestPage* Page(const std::string& name, Z52407::IRemoteSynth* synth = nullptr) {
    pages.push_back(std::make_unique<CTestPage>(&log, name, synth));
    CTestPage* page = pages.back().get();
    EXPECT_TRUE(page->Create({200, 100, nullptr}, &window));
    return page;
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  XELayerBase main;
  Log log;
  CIndexRecorder listener;
  std::vector<std::unique_ptr<CHfcBmp>> strips;
  std::vector<std::unique_ptr<CTabControl>> tabs;
  std::vector<std::unique_ptr<CTestPage>> pages;
};

TEST_F(CTabControlTest, CreateRefusesWhatItCannotWorkWithAndDerivesItsSize) {
  CTabControl unused;
  auto p = Record();
  const struct {
    const char* what;
    std::function<void(stTabControlCreateParam&)> change;
    bool created;
    int width, height;
  } cases[] = {
      {"plain", [](auto&) {}, true, (kTabW + kSpacing) * 3 + kFirst + kLast, kTabH},
      {"no strip", [](auto& r) { r.tabBmp = nullptr; }, false, 0, 0},
      {"stride 0", [](auto& r) { r.tabWidth = 0, r.tabSpacing = 0; }, false, 0, 0},
      {"stride -1", [](auto& r) { r.tabWidth = 4, r.tabSpacing = -5; }, false, 0, 0},
      {"stride 1", [](auto& r) { r.tabWidth = 1, r.tabSpacing = 0; }, true, (kTabW + kSpacing) * 3 + kFirst + kLast, kTabH},
      {"paging, 0 per group", [](auto& r) { r.paging = true, r.tabsPerGroup = 0; }, false, 0, 0},
      {"paging, -1 per group", [](auto& r) { r.paging = true, r.tabsPerGroup = -1; }, false, 0, 0},
      {"paging, 1 per group", [](auto& r) { r.paging = true, r.tabsPerGroup = 1; }, true, kTabW + kSpacing + 64, kTabH},
      {"paging, 4 per group", [](auto& r) { r.paging = true, r.tabsPerGroup = 4; }, true, (kTabW + kSpacing) * 4 + 64, kTabH},
      {"paging bounded", [](auto& r) { r.paging = true, r.tabsPerGroup = 20, r.maxWidth = 800; }, true, 800, kTabH},
      {"bound above", [](auto& r) { r.maxWidth = 1000; }, true, (kTabW + kSpacing) * 3 + kFirst + kLast, kTabH},
      {"given size", [](auto& r) { r.width = 120, r.height = 40, r.maxWidth = 100; }, true, 100, 40},
  };
  for (const auto& c : cases) {
    stTabControlCreateParam r = p;
    c.change(r);
    CTabControl tab;
    EXPECT_EQ(c.created, tab.Create(r, 7, 2)) << c.what;
    EXPECT_EQ(c.created, tab.mCreated) << c.what;
    EXPECT_FALSE(tab.mVisible || tab.mEnabled) << c.what;
    EXPECT_EQ(c.width, tab.GetWidth()) << c.what;
    EXPECT_EQ(c.height, tab.GetHeight()) << c.what;
    EXPECT_EQ(7, tab.mId) << c.what;
    EXPECT_EQ(2, tab.mSubId) << c.what;
  }
}

TEST_F(CTabControlTest, TheFirstPageBecomesActiveAndPagesLieUnderTheTabRow) {
  CTabControl* tab = Tabs(Record());
  CTestPage* a = Page("A");
  CTestPage* b = Page("B");
  // A page just added has drawn nothing: the window shows it at its next
  // flush, not at once.
  const int32_t presents = host.PresentCount();
  tab->AddTabPageLayer(&window, a);
  tab->AddTabPageLayer(&window, b);
  EXPECT_EQ(presents, host.PresentCount());
  window.FlushUpdateRect();
  EXPECT_EQ(presents + 1, host.PresentCount());
  EXPECT_EQ(0, tab->GetActiveIndex());
  EXPECT_EQ(a, tab->GetActivePage());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_EQ(tab, b->mHostTabControl);
  EXPECT_EQ(3, b->GetRect().left);
  EXPECT_EQ(90 + kTabH, b->GetRect().top);
  EXPECT_EQ(1, tab->GetTabPageIndex(b));
  EXPECT_EQ(nullptr, tab->GetTabPageLayer(2));
  EXPECT_EQ(nullptr, tab->GetTabPageLayer(-1));
}

TEST_F(CTabControlTest, AFirstPageAddedWhileTheControlIsHiddenStaysHiddenUntilItIsShown) {
  CTabControl* tab = Tabs(Record(), false);
  CTestPage* a = Page("A");
  tab->AddTabPageLayer(&window, a);
  EXPECT_EQ(0, tab->GetActiveIndex());
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(a->mNeedRefresh);
  tab->Show(false);
  EXPECT_TRUE(a->IsVisible());
  tab->Hide(false);
  EXPECT_FALSE(a->IsVisible());
}

TEST_F(CTabControlTest, TwoSwitchesInOneTickDeactivateTheShownPageAndActivateTheLast) {
  CTabControl* tab = Tabs(Record());
  CTestPage* a = Page("A");
  CTestPage* b = Page("B");
  CTestPage* c = Page("C");
  for (CTestPage* p : {a, b, c}) tab->AddTabPageLayer(&window, p);
  Take();
  tab->SetActivePageByIndex(1, false);
  tab->SetActivePageByIndex(2, false);
  // Until the idle call the old page is still shown.
  EXPECT_EQ(2, tab->GetActiveIndex());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(c->IsVisible());
  EXPECT_TRUE(Take().empty());
  tab->Idle(16);
  EXPECT_EQ((Log{"A deactivate", "C activate"}), Take());  // B was never shown: left alone
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(c->IsVisible());
  EXPECT_TRUE(a->mNeedRefresh && c->mNeedRefresh);
  EXPECT_EQ(-1, tab->GetPendingIndex());
  tab->Idle(16);
  EXPECT_TRUE(Take().empty());

  // Away and back within one tick switches nothing.
  tab->SetActivePageByIndex(0, false);
  tab->SetActivePageByIndex(2, false);
  tab->Idle(16);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(c->IsVisible());
  // Out of range and the active index are ignored.
  for (int index : {-1, 3, 2}) tab->SetActivePageByIndex(index, false);
  EXPECT_EQ(-1, tab->GetPendingIndex());
}

TEST_F(CTabControlTest, ClicksAreConsumedAndReportTheTabAlsoWhenItIsActive) {
  CTabControl* tab = Tabs(Record());
  for (const char* name : {"A", "B", "C"}) tab->AddTabPageLayer(&window, Page(name));
  const int stride = kTabW + kSpacing;
  const struct {
    int x, y;
    std::vector<int> reported;
    int active;
  } cases[] = {
      {3 + 10, 90 + 5, {0}, 0},                 // the active tab again: reported, nothing switches
      {3 + stride, 90 + 5, {1}, 1},             // the first pixel of the second tab
      {3 + stride - 1, 90 + 5, {0}, 0},         // the last pixel of the first
      {3 + 2 * stride + 5, 90 + 32, {2}, 2},    // the lowest row that hits
      {3 + 2 * stride + 5, 90 + 33, {}, 2},     // below 32 pixels: nothing, whatever the tab height
      {3 + 3 * stride, 90 + 5, {}, 2},          // beside the last tab
  };
  for (const auto& c : cases) {
    listener.reported.clear();
    Down(c.x, c.y);
    EXPECT_EQ(c.reported, listener.reported) << c.x << "," << c.y;
    EXPECT_EQ(c.active, tab->GetActiveIndex()) << c.x << "," << c.y;
    tab->Idle(16);
  }
}

TEST_F(CTabControlTest, PagingMovesByGroupsAndMakesTheGroupsFirstTabActive) {
  auto p = Record(5);
  p.paging = true;
  p.tabsPerGroup = 2;
  CTabControl* tab = Tabs(p);
  for (const char* name : {"A", "B", "C", "D", "E"}) tab->AddTabPageLayer(&window, Page(name));
  const int stride = kTabW + kSpacing;
  EXPECT_EQ(3, tab->GetNumberPfPage());
  EXPECT_FALSE(tab->ExistPreviousPage());
  EXPECT_TRUE(tab->ExistNextPage());
  const tagHfcRect none = tab->GetDecPageSwitchRect();
  EXPECT_EQ(0, none.left + none.top + none.right + none.bottom);
  tagHfcRect next = tab->GetIncPageSwitchRect();
  EXPECT_EQ(3 + stride * 2 + 4, next.left);
  EXPECT_EQ(90 + 4, next.top);

  Down(next.left, next.top);  // the switch's top-left pixel
  EXPECT_EQ(1, tab->GetGroupIndex());
  EXPECT_EQ(2, tab->GetActiveIndex());
  EXPECT_EQ(std::vector<int>{2}, listener.reported);
  next = tab->GetIncPageSwitchRect();
  EXPECT_EQ(3 + stride * 2 + 36, next.left);  // after the previous switch
  Down(next.left, next.top);
  EXPECT_EQ(2, tab->GetGroupIndex());
  EXPECT_EQ(4, tab->GetActiveIndex());
  EXPECT_FALSE(tab->ExistNextPage());

  // The last group holds one tab: right of it is no hit.
  int index = 7;
  EXPECT_EQ(1, tab->HitTest(32 + 5, 5, index));
  EXPECT_EQ(4, index);
  EXPECT_EQ(-1, tab->HitTest(32 + stride, 5, index));
  EXPECT_EQ(-1, index);
  EXPECT_EQ(-1, tab->HitTest(31, 5, index));  // under the previous switch's room
  EXPECT_EQ(0, tab->HitTest(40, 33, index));

  const tagHfcRect previous = tab->GetDecPageSwitchRect();
  EXPECT_EQ(3 + 4, previous.left);
  Down(previous.right - 1, previous.bottom - 1);
  EXPECT_EQ(1, tab->GetGroupIndex());
  EXPECT_EQ(2, tab->GetActiveIndex());
  tab->Idle(16);
  EXPECT_TRUE(pages[2]->IsVisible());
  // Switching by index moves the group along.
  tab->SetActivePageByIndex(1, false);
  EXPECT_EQ(0, tab->GetGroupIndex());
}

TEST_F(CTabControlTest, RemovalKeepsTheIndexesOnTheirPages) {
  CTabControl* tab = Tabs(Record());
  CTestPage* a = Page("A");
  CTestPage* b = Page("B");
  CTestPage* c = Page("C");
  for (CTestPage* p : {a, b, c}) tab->AddTabPageLayer(&window, p);
  tab->SetActivePageByIndex(2, false);  // pending: A to C
  tab->RemoveTabPageLayer(1);           // B goes
  EXPECT_EQ(nullptr, b->mHostTabControl);
  EXPECT_EQ(nullptr, b->GetWindow());
  EXPECT_EQ(c, tab->GetActivePage());
  EXPECT_EQ(0, tab->GetPendingIndex());
  tab->RemoveTabPageLayer(a);  // the page to hide goes: nothing pending
  EXPECT_EQ(-1, tab->GetPendingIndex());
  EXPECT_EQ(c, tab->GetActivePage());
  tab->Idle(16);
  tab->RemoveTabPageLayer(c);  // the last page: no active page
  EXPECT_EQ(-1, tab->GetActiveIndex());
  EXPECT_EQ(nullptr, tab->GetActivePage());
  tab->Idle(16);
  tab->RemoveTabPageLayer(5);
  tab->RemoveTabPageLayer(static_cast<CTabPageLayer*>(nullptr));
  // A page not listed still leaves its window and forgets the control.
  CTestPage* d = Page("D");
  d->mHostTabControl = tab;
  tab->RemoveTabPageLayer(d);
  EXPECT_EQ(nullptr, d->mHostTabControl);
  EXPECT_EQ(nullptr, d->GetWindow());

  // The active page removed while shown: the one taking its place is shown.
  CTestPage* e = Page("E");
  CTestPage* f = Page("F");
  tab->AddTabPageLayer(&window, e);
  tab->AddTabPageLayer(&window, f);
  tab->RemoveTabPageLayer(e);
  EXPECT_EQ(f, tab->GetActivePage());
  EXPECT_TRUE(f->IsVisible());

  // Destroying the control lets every page go without showing another.
  CTestPage* g = Page("G");
  tab->AddTabPageLayer(&window, g);
  const int shows = g->shows;
  tab->Destroy();
  EXPECT_EQ(shows, g->shows);
  EXPECT_EQ(0, tab->GetNumberOfPages());
  EXPECT_EQ(nullptr, f->mHostTabControl);
}

// Pages made when first needed: the tab stands in the strip meanwhile; the
// page is made once, when shown or asked for, and lies just above the
// control's layer, beneath the layers that came after the pages (a dialog's).
TEST_F(CTabControlTest, APageToBeMadeIsMadeOnceWhenFirstShownOrAskedForUnderTheLayersAboveThePages) {
  CTabControl* tab = Tabs(Record(), false);
  XELayerBase over;
  ASSERT_TRUE(over.Create(0, 0, 20, 20, &window));
  Log made;
  const auto maker = [&](const std::string& name) {
    return [this, &made, name]() -> CTabPageLayer* {
      made.push_back(name);
      return Page(name);
    };
  };
  for (const char* name : {"A", "B", "C"}) tab->AddTabPageMaker(&window, maker(name));
  EXPECT_EQ(3, tab->GetNumberOfPages());
  EXPECT_EQ(0, tab->GetActiveIndex());
  EXPECT_TRUE(made.empty()) << "the control is hidden: nothing is on show";
  const int layers = window.GetLayerCount();

  tab->Show(false);
  ASSERT_EQ(Log{"A"}, made);
  CTabPageLayer* a = tab->GetMadeTabPageLayer(0);
  ASSERT_NE(nullptr, a);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(a->mNeedRefresh);
  EXPECT_EQ(tab, a->mHostTabControl);
  EXPECT_EQ(90 + kTabH, a->GetRect().top);
  EXPECT_EQ(layers + 1, window.GetLayerCount());
  EXPECT_EQ(main.GetIndex() + 1, a->GetIndex());
  EXPECT_EQ(a->GetIndex() + 1, over.GetIndex());
  EXPECT_EQ(nullptr, tab->GetMadeTabPageLayer(1));
  EXPECT_EQ(nullptr, tab->GetMadeTabPageLayer(3));

  // A switch makes the page it shows at the idle call, under the page made before.
  Take();
  tab->SetActivePageByIndex(2, false);
  EXPECT_EQ(Log{"A"}, made);
  tab->Idle(16);
  EXPECT_EQ((Log{"A", "C"}), made);
  CTabPageLayer* c = tab->GetMadeTabPageLayer(2);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ((Log{"A deactivate", "C activate"}), Take());
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(c->IsVisible());
  EXPECT_EQ(main.GetIndex() + 1, c->GetIndex());
  EXPECT_LT(a->GetIndex(), over.GetIndex());

  // Asked for, a page is made hidden; asked again, it is the same page.
  CTabPageLayer* b = tab->GetTabPageLayer(1);
  ASSERT_NE(nullptr, b);
  EXPECT_FALSE(b->IsVisible());
  EXPECT_EQ(1, tab->GetTabPageIndex(b));
  EXPECT_EQ(b, tab->GetTabPageLayer(1));
  tab->SetActivePageByIndex(0, false);
  tab->Idle(16);
  EXPECT_EQ((Log{"A", "C", "B"}), made);
  EXPECT_EQ(a, tab->GetActivePage());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_EQ(layers + 3, window.GetLayerCount());
  EXPECT_LT(b->GetIndex(), over.GetIndex());
  over.Destroy();
}

// A switch from a page never made leaves nothing to deactivate; a maker that
// cannot make its page leaves the tab empty; removal and deletion make nothing.
TEST_F(CTabControlTest, PagesNeverMadeAreNotMadeToBeLeftRemovedOrDeleted) {
  CTabControl* tab = Tabs(Record(), false);
  Log made;
  const auto maker = [&](const std::string& name) {
    return [this, &made, name]() -> CTabPageLayer* {
      made.push_back(name);
      if (name == "B") return nullptr;
      auto* page = new CTestPage(&log, name);
      EXPECT_TRUE(page->Create({200, 100, nullptr}, &window));
      return page;
    };
  };
  for (const char* name : {"A", "B", "C", "D"}) tab->AddTabPageMaker(&window, maker(name));
  tab->SetActivePageByIndex(2, false);  // pending: A, never made, to C
  tab->Show(false);
  tab->Idle(16);
  EXPECT_EQ(Log{"C"}, made);
  EXPECT_EQ((Log{"C activate"}), Take());
  EXPECT_EQ(nullptr, tab->GetTabPageLayer(1));
  EXPECT_EQ(nullptr, tab->GetTabPageLayer(1)) << "made once only";
  EXPECT_EQ((Log{"C", "B"}), made);
  tab->RemoveTabPageLayer(0);
  EXPECT_EQ(3, tab->GetNumberOfPages());
  EXPECT_EQ(1, tab->GetActiveIndex());
  tab->Hide(false);
  tab->DeleteTabPageLayers();
  EXPECT_EQ(0, tab->GetNumberOfPages());
  EXPECT_EQ((Log{"C", "B"}), made);
  EXPECT_EQ((Log{"C destroy", "C deleted"}), Take());
}

TEST_F(CTabControlTest, DestroyingAPageDestroysItsSubPagesItsStripThenItsControls) {
  CTabControl* top = Tabs(Record(1));
  CTestPage* owner = new CTestPage(&log, "P");
  ASSERT_TRUE(owner->Create({300, 200, nullptr}, &window));
  top->AddTabPageLayer(&window, owner);
  auto* strip = new CTabControl;
  auto sub = Record();
  sub.x = 7, sub.y = 40;
  ASSERT_TRUE(strip->Create(sub, 81000, 0));
  strip->Enable(false);
  strip->Show(false);
  owner->AddControl(strip, false);
  owner->mSublevelTab = strip;
  owner->AddControl(new CNotedControl(&log, "knob", 5), false);
  for (const char* name : {"S1", "S2", "S3"}) {
    auto* page = new CTestPage(&log, name);
    ASSERT_TRUE(page->Create({100, 50, nullptr}, &window));
    strip->AddTabPageLayer(&window, page);
  }
  EXPECT_EQ(7 + owner->GetRect().left, strip->GetTabPageLayer(0)->GetRect().left);
  // The sub-pages follow their page.
  owner->Move(20, 30, false);
  EXPECT_EQ(20 + 7, strip->GetTabPageLayer(2)->GetRect().left);
  EXPECT_EQ(30 + 40 + kTabH, strip->GetTabPageLayer(2)->GetRect().top);
  // And its visibility.
  owner->Hide(false);
  EXPECT_FALSE(strip->GetTabPageLayer(0)->IsVisible());
  owner->Show(false);
  EXPECT_TRUE(strip->GetTabPageLayer(0)->IsVisible());
  EXPECT_FALSE(strip->GetTabPageLayer(1)->IsVisible());
  Take();

  // A page on its way out is never shown in the place of the one before it.
  for (int i = 0; i < 3; ++i) static_cast<CTestPage*>(strip->GetTabPageLayer(i))->logShows = true;
  ASSERT_TRUE(owner->Destroy());
  EXPECT_EQ((Log{"P destroy", "S1 destroy", "S1 deleted", "S2 destroy", "S2 deleted", "S3 destroy", "S3 deleted",
                 "knob deleted"}),
            Take());
  EXPECT_EQ(nullptr, owner->mSublevelTab);
  EXPECT_EQ(nullptr, owner->mHostTabControl);
  EXPECT_EQ(0, top->GetNumberOfPages());
  EXPECT_TRUE(owner->GetControls().empty());
  EXPECT_EQ(1, window.GetLayerCount());  // only the main layer is left
  delete owner;
}

TEST_F(CTabControlTest, ASingleTabDrawsItsPagesCaption) {
  CTabControl* tab = Tabs(Record(2));
  tab->AddTabPageLayer(&window, Page("Browse"));
  auto strippedPixels = [&] {
    // Pixels of the tab area that are not the strip's own.
    tab->Update(true, false);
    int foreign = 0;
    for (int y = 0; y < kTabH; ++y) {
      for (int x = kFirst; x < kTabW; ++x) {
        const uint32_t pixel = Pixel(main, 3 - 1 + x, 90 + y);
        if ((pixel >> 8 & 0xFF) != 1) ++foreign;
      }
    }
    return foreign;
  };
  EXPECT_GT(strippedPixels(), 20);  // the caption's glyphs
  // With two tabs the strip carries the captions.
  tab->AddTabPageLayer(&window, Page("Second"));
  EXPECT_EQ(0, strippedPixels());
  // The active tab is drawn from the upper row, the others from the lower one.
  EXPECT_EQ(1u, Pixel(main, 3 + 10, 95) >> 8 & 0xFF);
  EXPECT_EQ(2u, Pixel(main, 3 + kTabW + kSpacing + 10, 95) >> 8 & 0xFF);
}

class CModalPageTest : public CTabControlTest {};

TEST_F(CModalPageTest, DoModalTwiceShowsOnceAndEndModalMarksTheVeilDone) {
  ModalLayer veil;
  ASSERT_TRUE(veil.Create(0, 0, kWidth, kHeight, &window));
  veil.Show(false);
  auto header = std::make_unique<CTabControl>();
  auto p = Record(1);
  p.x = 4, p.y = 83;
  ASSERT_TRUE(header->Create(p, 80170, 0));
  header->Enable(false);
  veil.AddControl(header.get(), false);
  CTestPage* page = Page("Select Program");
  header->AddTabPageLayer(&window, page);
  EXPECT_FALSE(page->IsVisible());

  page->EndModal();  // not modal: nothing
  EXPECT_FALSE(veil.mDone);
  page->DoModal();
  const int shows = page->shows;
  page->DoModal();
  EXPECT_EQ(shows, page->shows);
  EXPECT_TRUE(page->IsModal());
  EXPECT_TRUE(header->mVisible);
  EXPECT_TRUE(page->IsVisible());
  EXPECT_FALSE(veil.mDone);
  page->EndModal();
  EXPECT_TRUE(veil.mDone);
  EXPECT_FALSE(page->IsModal());
  veil.mDone = false;
  page->EndModal();
  EXPECT_FALSE(veil.mDone);

  header->Destroy();
  veil.Destroy();
}

TEST_F(CTabControlTest, AModalPageOutsideAModalLayerEndsQuietly) {
  CTabControl* tab = Tabs(Record(1));
  CTestPage* page = Page("Dialog");
  tab->AddTabPageLayer(&window, page);
  page->DoModal();
  page->EndModal();
  EXPECT_FALSE(page->IsModal());
  CTestPage* lone = Page("Lone");
  lone->DoModal();  // without a host tab control it is shown alone
  EXPECT_TRUE(lone->IsVisible());
  lone->EndModal();
}

TEST_F(CTabControlTest, APageKeepsPressesOnItsSoundSelectorsOnly) {
  CTestPage* page = Page("P");
  XESoundSelector selector;
  shelltest::CDrawnControl other(1, 0);
  EXPECT_TRUE(page->OnHfcCtrlMouseLButtonDown(&selector, 1, 1, 0));
  EXPECT_FALSE(page->OnHfcCtrlMouseLButtonDown(&other, 1, 1, 0));
  EXPECT_FALSE(page->OnHfcCtrlMouseLButtonDown(nullptr, 1, 1, 0));
}

TEST_F(CTabControlTest, APressOnAPageEndsARunningAuditionWithoutKeepingIt) {
  CSectionOwner synth;
  CTabControl* tab = Tabs(Record(1));
  CTestPage* page = Page("P", &synth);
  tab->AddTabPageLayer(&window, page);
  shelltest::CDrawnControl control(3, 0, 10, 10, 20, 20);
  control.Show(false);
  page->AddControl(&control, false);
  ASSERT_TRUE(synth.BeginAudition(Z52407::eAudCurrentSound));
  ASSERT_TRUE(synth.GetAuditionState());
  Down(3 + 50, 90 + kTabH + 50);
  EXPECT_FALSE(synth.GetAuditionState());
  page->RemoveControl(&control, false);
  page->Destroy();
}

}  // namespace

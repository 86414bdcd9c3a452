// The main window's mode: the four mode tabs and their pages, the modes that
// the panel asks the instrument for, and the tab that follows the mode the
// instrument reports.

#include "editor/shell/EditTabPageLayerBase.h"
#include "gui/HfcBmp.h"
#include "tests/editor/main/MainModeFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using Main = Z52407BackgroundLayer;

// ---- the tabs and their pages

TEST_F(MainModeTest, FourHiddenTabsHoldTheirModesPagesUnderThePanel) {
  const struct {
    int gui;
    int id;
    size_t pages;
    eMode playMode;
    eMode editMode;
  } tabs[] = {
      {Main::kGUICombi, Main::kCombiTabId, 6, eModeCombiPlay, eModeCombiEdit},
      {Main::kGUISeq, Main::kSeqTabId, 6, eModeMulti, eModeMulti},
      {Main::kGUIProg, Main::kProgTabId, 9, eModeProgPlay, eModeProgEdit},
      {Main::kGUIGlobal, Main::kGlobalTabId, 7, eModeGlobal, eModeGlobal},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.gui);
    CTabControl* tab = main.GetModeTab(t.gui);
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(tab, main.GetControlById(t.id, 0));
    EXPECT_EQ(3, tab->mRect.left);
    EXPECT_EQ(90, tab->mRect.top);
    EXPECT_FALSE(tab->mVisible);
    EXPECT_TRUE(tab->mEnabled);
    EXPECT_EQ(&main, tab->mListener);
    ASSERT_EQ(t.pages, static_cast<size_t>(tab->GetNumberOfPages()));
    for (int p = 0; p < tab->GetNumberOfPages(); ++p) {
      auto* page = dynamic_cast<EditTabPageLayerBase*>(tab->GetTabPageLayer(p));
      ASSERT_NE(nullptr, page) << p;
      // The first page plays the sound; a Combination edit page may bind the
      // combination by either of its modes, which own the same sections. The
      // Global pages edit the global settings but for the editor's own setup,
      // the drum kits and the arpeggio patterns.
      const eMode globalModes[] = {eModeSetup, eModeGlobal, eModeGlobal, eModeGlobal, eModeGlobal, eModeDrumKit,
                                   eModeArpPattern};
      if (t.gui == Main::kGUIGlobal) {
        EXPECT_EQ(globalModes[p], page->GetTargetMode()) << p;
      } else if (p == 0) {
        EXPECT_EQ(t.playMode, page->GetTargetMode()) << p;
      } else {
        EXPECT_TRUE(page->GetTargetMode() == t.editMode || page->GetTargetMode() == t.playMode) << p;
      }
      EXPECT_EQ(tab, page->mHostTabControl);
      EXPECT_FALSE(page->IsVisible()) << p;
      // Right under the tab row, over the page's whole background.
      EXPECT_EQ(90 + 33, page->GetRect().top) << p;
      EXPECT_GT(page->GetHeight(), 0) << p;
    }
  }
  EXPECT_EQ(nullptr, main.GetModeTab(-1));
  EXPECT_EQ(nullptr, main.GetModeTab(4));
  EXPECT_FALSE(main.CreatePerfMainTab());
}

// ---- the first tick

struct SFirstTick {
  eMode mode;
  int gui;
  int page;
};

class MainFirstTickTest : public MainModeTest, public ::testing::WithParamInterface<SFirstTick> {
protected:
  // The instrument is in the mode before the window is built.
  void SetUp() override {
    ASSERT_TRUE(f.synth->Connect(false, false));
    const size_t before = ModeNotices();
    f.instrument->PanelModeChange(GetParam().mode);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return ModeNotices() > before; }));
    ASSERT_EQ(GetParam().mode, f.synth->GetMode());
    PanelTest::SetUp();
  }
};

TEST_P(MainFirstTickTest, ShowsTheTabOfTheInstrumentsMode) {
  EXPECT_EQ(-1, ShownTab());
  Tick();
  Tick();
  EXPECT_EQ(GetParam().gui, ShownTab());
  EXPECT_EQ(GetParam().page, ShownPage(GetParam().gui));
  ExpectSwitchesShow(GetParam().gui);
}

INSTANTIATE_TEST_SUITE_P(Modes, MainFirstTickTest,
                         ::testing::Values(SFirstTick{eModeCombiPlay, Main::kGUICombi, 0},
                                           // The edit pages begin after the play page.
                                           SFirstTick{eModeCombiEdit, Main::kGUICombi, 1},
                                           SFirstTick{eModeProgPlay, Main::kGUIProg, 0},
                                           SFirstTick{eModeProgEdit, Main::kGUIProg, 0},
                                           SFirstTick{eModeMulti, Main::kGUISeq, 0},
                                           SFirstTick{eModeGlobal, Main::kGUIGlobal, 0}));

// ---- mode from the panel

class MainModePickTest : public MainModeTest {
protected:
  // Picks each GUI index in turn, each a change from the mode before, and
  // checks the mode asked for and the tab and switches that follow it.
  void PickEachInTurn(const std::function<void(int gui)>& pick) {
    InstrumentSelects(eModeProgPlay);
    const struct {
      int gui;
      eMode mode;
    } picks[] = {{Main::kGUIProg, eModeProgEdit},
                 {Main::kGUIGlobal, eModeGlobal},
                 {Main::kGUISeq, eModeMulti},
                 {Main::kGUICombi, eModeCombiPlay}};
    for (const auto& p : picks) {
      SCOPED_TRACE(p.gui);
      const size_t before = ModeNotices();
      pick(p.gui);
      EXPECT_EQ(p.mode, f.instrument->Mode());
      Settle(before);
      EXPECT_EQ(p.mode, f.synth->GetMode());
      EXPECT_EQ(p.gui, ShownTab());
      ExpectSwitchesShow(p.gui);
    }
  }
};

TEST_F(MainModePickTest, EachGUIIndexAsksItsModeAndTheTabFollowsTheNotice) {
  PickEachInTurn([&](int gui) { main.OnGUIModeChanged(gui); });
}

TEST_F(MainModePickTest, AClickOnEachModeSwitchAsksItsModeAndTheTabFollows) {
  for (int i = 0; i < Main::kGUICount; ++i) {
    if (!main.GetControlById(Main::kModeSelectSwitchId + i, i)) GTEST_SKIP() << "the panel has no mode switches";
  }
  PickEachInTurn([&](int gui) {
    host.ClickControl(main.GetControlById(Main::kModeSelectSwitchId + gui, gui));
    EXPECT_EQ(gui, main.GetGUIMode());
  });
}

TEST_F(MainModeTest, PickingProgramShowsItsFirstPage) {
  InstrumentSelects(eModeGlobal);
  main.GetModeTab(Main::kGUIProg)->SetActivePageByIndex(4, true);
  const size_t before = ModeNotices();
  main.OnGUIModeChanged(Main::kGUIProg);
  Settle(before);
  EXPECT_EQ(eModeProgEdit, f.synth->GetMode());
  EXPECT_EQ(Main::kGUIProg, ShownTab());
  EXPECT_EQ(0, ShownPage(Main::kGUIProg));
}

TEST_F(MainModeTest, PickingTheModeTheInstrumentIsInChangesNoTabOrPage) {
  InstrumentSelects(eModeProgEdit);
  main.GetModeTab(Main::kGUIProg)->SetActivePageByIndex(4, true);
  Tick();
  main.OnGUIModeChanged(Main::kGUIProg);
  Tick();
  EXPECT_EQ(Main::kGUIProg, ShownTab());
  EXPECT_EQ(4, ShownPage(Main::kGUIProg));
}

TEST_F(MainModeTest, AGUIIndexOutsideTheFourAsksForCombination) {
  InstrumentSelects(eModeGlobal);
  const size_t before = ModeNotices();
  main.OnGUIModeChanged(7);
  EXPECT_EQ(eModeCombiPlay, f.instrument->Mode());
  Settle(before);
  EXPECT_EQ(Main::kGUICombi, ShownTab());
}

// ---- mode from the instrument

TEST_F(MainModeTest, TheTabFollowsAModeChangedOnTheInstrument) {
  const struct {
    eMode mode;
    int gui;
  } changes[] = {{eModeMulti, Main::kGUISeq},
                 {eModeGlobal, Main::kGUIGlobal},
                 {eModeProgPlay, Main::kGUIProg},
                 {eModeCombiPlay, Main::kGUICombi}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.mode);
    InstrumentSelects(change.mode);
    EXPECT_EQ(change.gui, ShownTab());
    ExpectSwitchesShow(change.gui);
  }
}

TEST_F(MainModeTest, CombinationEditLeavesThePlayPageButKeepsAnEditPage) {
  const struct {
    int before;
    int after;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    InstrumentSelects(eModeCombiPlay);
    main.GetModeTab(Main::kGUICombi)->SetActivePageByIndex(c.before, true);
    Tick();
    ASSERT_EQ(c.before, ShownPage(Main::kGUICombi));
    InstrumentSelects(eModeCombiEdit);
    EXPECT_EQ(c.after, ShownPage(Main::kGUICombi));
  }
}

TEST_F(MainModeTest, ModesWithAPlayPageShowItAndTheOthersKeepThePage) {
  const struct {
    eMode mode;
    int gui;
    int after;  // the page shown when page 3 was shown before
  } cases[] = {{eModeCombiPlay, Main::kGUICombi, 0},
               {eModeProgPlay, Main::kGUIProg, 0},
               {eModeProgEdit, Main::kGUIProg, 3},
               {eModeMulti, Main::kGUISeq, 0},
               {eModeGlobal, Main::kGUIGlobal, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Another tab in front first, so that the change is one.
    InstrumentSelects(c.gui == Main::kGUICombi ? eModeGlobal : eModeCombiPlay);
    main.GetModeTab(c.gui)->SetActivePageByIndex(3, true);
    Tick();
    InstrumentSelects(c.mode);
    EXPECT_EQ(c.after, ShownPage(c.gui));
  }
}

TEST_F(MainModeTest, GlobalTakesTheSoundControlsAwayAndGivesThemBack) {
  const int ids[] = {Main::kProgramNumberId, Main::kProgramNameId, Main::kProgramUpId, Main::kProgramDownId,
                     Main::kTempoId};
  // The LCD's controls, or stand-ins where the LCD has none.
  for (int id : ids) {
    if (main.GetControlById(id, 0)) continue;
    auto* control = new CHfcControl();
    ASSERT_TRUE(control->Create(600, 10, 10, 10, id));
    control->mSubId = 0;
    control->Enable(false);
    main.AddControl(control, false);
  }
  InstrumentSelects(eModeGlobal);
  for (int id : ids) EXPECT_FALSE(main.GetControlById(id, 0)->mEnabled) << id;
  InstrumentSelects(eModeMulti);
  for (int id : ids) EXPECT_TRUE(main.GetControlById(id, 0)->mEnabled) << id;
}

// ---- page requests

TEST_F(MainModeTest, APageOfAnotherModeIsShownAtOnceAndKeptWhenTheModeArrives) {
  const struct {
    eMode from;
    eMode mode;
    int page;
    int gui;
  } cases[] = {
      {eModeCombiPlay, eModeCombiEdit, 2, Main::kGUICombi},
      // Modes that show their play page on their own show the page asked for instead.
      {eModeCombiPlay, eModeMulti, 3, Main::kGUISeq},
      {eModeCombiPlay, eModeProgPlay, 5, Main::kGUIProg},
      {eModeGlobal, eModeCombiPlay, 4, Main::kGUICombi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    InstrumentSelects(c.from);
    const size_t mark = f.Mark();
    const size_t before = ModeNotices();
    main.SelectEditTabPage(c.mode, c.page, -1);
    EXPECT_EQ(c.mode, f.instrument->Mode());
    EXPECT_EQ(c.page, main.GetModeTab(c.gui)->GetActiveIndex());
    Settle(before);
    EXPECT_EQ(c.gui, ShownTab());
    EXPECT_EQ(c.page, ShownPage(c.gui));
    EXPECT_EQ(std::vector<std::string>{"Mode " + std::to_string(c.mode)}, ModesAskedSince(mark));
  }
}

TEST_F(MainModeTest, APageRequestIsUsedOnce) {
  InstrumentSelects(eModeCombiPlay);
  const size_t before = ModeNotices();
  main.SelectEditTabPage(eModeMulti, 3, -1);
  Settle(before);
  ASSERT_EQ(3, ShownPage(Main::kGUISeq));
  // A later change to the same mode shows the play page again.
  InstrumentSelects(eModeCombiPlay);
  InstrumentSelects(eModeMulti);
  EXPECT_EQ(0, ShownPage(Main::kGUISeq));
}

TEST_F(MainModeTest, APageOfTheCurrentModeAsksTheInstrumentNothing) {
  const struct {
    eMode mode;
    int gui;
  } cases[] = {{eModeMulti, Main::kGUISeq}, {eModeProgPlay, Main::kGUIProg}, {eModeCombiEdit, Main::kGUICombi}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    InstrumentSelects(c.mode);
    const size_t mark = f.Mark();
    main.SelectEditTabPage(c.mode, 4, 0);
    Tick();
    EXPECT_EQ(4, ShownPage(c.gui));
    EXPECT_TRUE(ModesAskedSince(mark).empty());
  }
}

TEST_F(MainModeTest, ARequestForAModeWithoutATabDoesNothing) {
  InstrumentSelects(eModeCombiPlay);
  const size_t mark = f.Mark();
  main.SelectEditTabPage(eModeDrumKit, 2, -1);
  main.SelectEditTabPage(-1, 2, -1);
  Tick();
  EXPECT_TRUE(ModesAskedSince(mark).empty());
  EXPECT_EQ(0, ShownPage(Main::kGUICombi));
}

// ---- page changes on the tabs

TEST_F(MainModeTest, AClickOnATabPageAsksForItsMode) {
  const struct {
    eMode from;
    int gui;
    int page;
    std::vector<std::string> asked;
    eMode to;
  } cases[] = {
      {eModeCombiEdit, Main::kGUICombi, 0, {"Mode 0"}, eModeCombiPlay},
      {eModeCombiPlay, Main::kGUICombi, 2, {"Mode 1"}, eModeCombiEdit},
      // The play page is asked for again even in its own mode; the others only from another mode.
      {eModeCombiPlay, Main::kGUICombi, 0, {"Mode 0"}, eModeCombiPlay},
      {eModeCombiEdit, Main::kGUICombi, 3, {}, eModeCombiEdit},
      {eModeMulti, Main::kGUISeq, 0, {"Mode 4"}, eModeMulti},
      {eModeMulti, Main::kGUISeq, 3, {}, eModeMulti},
      {eModeProgPlay, Main::kGUIProg, 0, {"Mode 3"}, eModeProgEdit},
      {eModeProgPlay, Main::kGUIProg, 4, {"Mode 3"}, eModeProgEdit},
      {eModeProgEdit, Main::kGUIProg, 6, {}, eModeProgEdit},
      {eModeGlobal, Main::kGUIGlobal, 3, {}, eModeGlobal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.gui) + " " + std::to_string(c.page));
    InstrumentSelects(c.from);
    ASSERT_EQ(c.gui, ShownTab());
    const size_t mark = f.Mark();
    ClickTabPage(c.gui, c.page);
    EXPECT_EQ(c.asked, ModesAskedSince(mark));
    EXPECT_EQ(c.to, f.synth->GetMode());
    Tick();
    Tick();
    // The page clicked stays, also after the notice of an edit mode.
    EXPECT_EQ(c.page, ShownPage(c.gui));
    EXPECT_EQ(c.gui, ShownTab());
  }
}

TEST_F(MainModeTest, APageChangeWithNoModeSwitchOnUsesTheTabThatReportedIt) {
  InstrumentSelects(eModeCombiPlay);
  for (int i = 0; i < Main::kGUICount; ++i) {
    if (CHfcControl* modeSwitch = main.GetControlById(Main::kModeSelectSwitchId + i, i)) {
      modeSwitch->SetIntValue(0, false);
    }
  }
  ASSERT_EQ(-1, main.GetGUIMode());
  const size_t mark = f.Mark();
  ClickTabPage(Main::kGUICombi, 2);
  EXPECT_EQ(std::vector<std::string>{"Mode 1"}, ModesAskedSince(mark));
  Tick();
  Tick();
  EXPECT_EQ(2, ShownPage(Main::kGUICombi));
}

// ---- track shift

// The panel has no track-shift switch of its own: a stand-in takes its id.
TEST_F(MainModeTest, TheTrackShiftSwitchShowsTheHalfAndStaysOffTheCombinationPages) {
  auto* trackShift = new CHfcControl();
  ASSERT_TRUE(trackShift->Create(600, 40, 20, 20, Main::kTrackShiftSwitchId));
  trackShift->mSubId = 0;
  trackShift->SetMaxIntValue(1, false);
  trackShift->Enable(false);
  main.AddControl(trackShift, false);

  main.TrackShift(1);
  EXPECT_EQ(0, trackShift->GetIntValue());
  main.TrackShift(0);
  EXPECT_EQ(1, trackShift->GetIntValue());
  // The switch's own change names the half as its maximum less its value.
  main.OnHfcCtrlIntValueChanged(trackShift, 0);
  EXPECT_EQ(0, trackShift->GetIntValue());

  InstrumentSelects(eModeMulti);
  // Shown on the SEQ pages while the SEQ switch is on; enabled on a page
  // that lists its tracks by halves, the play page, and not on the common page.
  ASSERT_EQ(Main::kGUISeq, main.GetGUIMode());
  ASSERT_EQ(0, ShownPage(Main::kGUISeq));
  EXPECT_TRUE(trackShift->mVisible);
  EXPECT_TRUE(trackShift->mEnabled);
  ClickTabPage(Main::kGUISeq, 1);
  Tick();
  EXPECT_TRUE(trackShift->mVisible);
  EXPECT_FALSE(trackShift->mEnabled);
  InstrumentSelects(eModeCombiPlay);
  EXPECT_FALSE(trackShift->mVisible);
  EXPECT_FALSE(trackShift->mEnabled);
}

// ---- drawing

TEST_F(MainModeTest, TheFirstTickDrawsThePanelOverTheBasePicture) {
  Tick();
  const std::vector<uint32_t> shown = host.Snapshot();
  CHfcBmp* base = Main::GetBaseImage();
  ASSERT_EQ(static_cast<size_t>(base->GetWidth() * base->GetHeight()), shown.size());
  // A corner of the panel where no control lies.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{base->GetWidth() - 2, 2}}) {
    EXPECT_EQ(base->GetPixel(x, y) & 0xFFFFFF, shown[static_cast<size_t>(y * base->GetWidth() + x)] & 0xFFFFFF)
        << x << "," << y;
  }
}

}  // namespace
}  // namespace paneltest

// The Filter, Amp and AMS mixer pages in the editor's main window over the
// simulated instrument: each in its place of the Program tab, made when
// first shown while the window keeps the key tracks they show in order, and
// a selector on a page opening its picker through the window.

#include "editor/browsers/ParamBrowsers.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <typeinfo>

namespace {

using namespace progpagetest;
using ProgPagesInWindowTest = ProgPageTest;

TEST_F(ProgPagesInWindowTest, EachPageHasItsPlaceInTheProgramTabAndShowsWhenItsTabIsClicked) {
  ASSERT_NE(nullptr, dynamic_cast<ProgFilterLayer*>(ProgPage(kFilterPage)));
  ASSERT_NE(nullptr, dynamic_cast<ProgAmpLayer*>(ProgPage(kAmpPage)));
  ASSERT_NE(nullptr, dynamic_cast<ProgAMSMixKTrkLayer*>(ProgPage(kAMSPage)));
  for (int index : {kFilterPage, kAmpPage, kAMSPage}) {
    SCOPED_TRACE(index);
    ClickTabPage(Main::kGUIProg, index);
    Tick();
    EXPECT_EQ(index, ShownPage(Main::kGUIProg));
    // The page's first sub-page shows with it.
    CTabControl* lower = ProgPage(index)->mSublevelTab;
    ASSERT_NE(nullptr, lower);
    ASSERT_NE(nullptr, lower->GetTabPageLayer(0));
    EXPECT_TRUE(lower->GetTabPageLayer(0)->IsVisible());
  }
}

// The window makes a page when it is first shown: in Program edit on the
// play page, no other page of any tab is made. A page made later reads the
// instrument as it stands then: a change made on the instrument's panel
// while the page did not exist yet shows on it.
TEST_F(ProgPagesInWindowTest, APageIsMadeWhenFirstShownAndShowsWhatTheInstrumentChangedBefore) {
  ASSERT_EQ(kPlayPage, ShownPage(Main::kGUIProg));
  for (int gui = 0; gui < Main::kGUICount; ++gui) {
    CTabControl* tab = main.GetModeTab(gui);
    ASSERT_NE(nullptr, tab);
    for (int p = 0; p < tab->GetNumberOfPages(); ++p) {
      const bool made = gui == Main::kGUIProg && p == kPlayPage;
      EXPECT_EQ(made, tab->GetMadeTabPageLayer(p) != nullptr) << "tab " << gui << ", page " << p;
    }
  }
  const int wanted = Value(0xF) == 3 ? 4 : 3;
  ASSERT_TRUE(PanelSends(eModeProgEdit, 0xF, wanted));
  Tick();
  CTabControl* tab = main.GetModeTab(Main::kGUIProg);
  ASSERT_EQ(nullptr, tab->GetMadeTabPageLayer(kBasicPage)) << "a change makes no page";
  ClickTabPage(Main::kGUIProg, kBasicPage);
  Tick();
  EXPECT_EQ(kBasicPage, ShownPage(Main::kGUIProg));
  CTabPageLayer* basic = tab->GetMadeTabPageLayer(kBasicPage);
  ASSERT_NE(nullptr, basic);
  ASSERT_NE(nullptr, basic->GetControlById(0xF, 0));
  EXPECT_EQ(wanted, basic->GetControlById(0xF, 0)->GetIntValue());
}

// The break keys of every key track stay in order before the pages that
// show them are made: a key the instrument moves past its neighbour is
// pulled back, in the editor and on the instrument, while none of the
// Filter, Amp and AMS mixer pages exists, and the page made afterwards shows
// the corrected key.
TEST_F(ProgPagesInWindowTest, ABreakKeyTheInstrumentChangesBeforeItsPageIsMadeKeepsTheOrder) {
  CTabControl* tab = main.GetModeTab(Main::kGUIProg);
  ASSERT_NE(nullptr, tab);
  const auto noKeyTrackPage = [&] {
    for (int index : {kFilterPage, kAmpPage, kAMSPage}) {
      if (tab->GetMadeTabPageLayer(index)) return false;
    }
    return true;
  };
  ASSERT_TRUE(noKeyTrackPage());
  ASSERT_TRUE(PanelChange(0, 1));  // OSC2's keys take changes only in Double mode
  // The filter's and the amp's tracks of each oscillator, the two common
  // tracks: each low key, then each high key, moved past the center.
  const int lowKeys[] = {0xB00, 0x1B00, 0xE00, 0x1E00, 0x1200, 0x2200};
  for (int low : lowKeys) {
    SCOPED_TRACE(testing::Message() << std::hex << "track 0x" << low);
    ASSERT_TRUE(PanelChange(low, 0));
    ASSERT_TRUE(PanelChange(low + 2, 127));
    ASSERT_TRUE(PanelChange(low + 1, 60));
    ASSERT_TRUE(PanelChange(low, 40));
    ASSERT_TRUE(PanelChange(low + 2, 80));
    f.instrument->PanelParamChange(eModeProgEdit, low, 70);
    EXPECT_TRUE(Settles(low, 60));
    f.instrument->PanelParamChange(eModeProgEdit, low + 2, 50);
    EXPECT_TRUE(Settles(low + 2, 60));
    EXPECT_EQ(60, Value(low + 1));
  }
  Tick();
  EXPECT_TRUE(noKeyTrackPage()) << "a change makes no page";
  auto* ams = ShowPage<ProgAMSMixKTrkLayer>(kAMSPage);
  ASSERT_NE(nullptr, ams);
  ASSERT_NE(nullptr, ams->mSublevelTab);
  CTabPageLayer* tracks = ams->mSublevelTab->GetTabPageLayer(2);
  ASSERT_NE(nullptr, tracks);
  for (int id : {0x1200, 0x1202, 0x2200, 0x2202}) {
    CHfcControl* key = tracks->GetControlById(id, 0);
    ASSERT_NE(nullptr, key) << std::hex << id;
    EXPECT_EQ(60, key->GetIntValue()) << std::hex << id;
  }
}

TEST_F(ProgPagesInWindowTest, ThePanModulationSelectorOpensTheModulationSourcePicker) {
  ClickTabPage(Main::kGUIProg, kAmpPage);
  Tick();
  CHfcControl* selector = ProgPage(kAmpPage)->GetControlById(ProgAmpLayer::kPanAMSSourceId, 0);
  ASSERT_NE(nullptr, dynamic_cast<XESoundSelector*>(selector));
  host.ClickControl(selector);
  Tick();
  ASSERT_TRUE(main.IsModalBrowserOpen());
  CTabPageLayer* picker = main.GetModalPage();
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ(typeid(ParamBrowserForAMSSource), typeid(*picker));
  EXPECT_EQ(eModeProgEdit, picker->GetTargetMode());
}

}  // namespace

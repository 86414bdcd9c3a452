// The Filter, Amp and AMS mixer pages in the editor's main window over the
// simulated instrument: each in its place of the Program tab, and a selector
// on a page opening its picker through the window.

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
// play page, no other page of any tab is made but the Filter, Amp and AMS
// mixer pages, which correct the key tracks shown or not. A page made later
// reads the instrument as it stands then: a change made on the instrument's
// panel while the page did not exist yet shows on it.
TEST_F(ProgPagesInWindowTest, APageIsMadeWhenFirstShownAndShowsWhatTheInstrumentChangedBefore) {
  ASSERT_EQ(kPlayPage, ShownPage(Main::kGUIProg));
  for (int gui = 0; gui < Main::kGUICount; ++gui) {
    CTabControl* tab = main.GetModeTab(gui);
    ASSERT_NE(nullptr, tab);
    for (int p = 0; p < tab->GetNumberOfPages(); ++p) {
      const bool made = gui == Main::kGUIProg && (p == kPlayPage || p == kFilterPage || p == kAmpPage || p == kAMSPage);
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

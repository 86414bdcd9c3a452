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

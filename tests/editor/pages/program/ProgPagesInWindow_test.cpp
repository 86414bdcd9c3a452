// The Filter, Amp and AMS mixer pages in the editor's main window over the
// simulated instrument: each in its place of the Program tab, a selector on
// a page opening its picker through the window, and the window opened and
// closed several times while the instrument object lives on, its changes
// then reaching no page that is gone.

#include "editor/browsers/ParamBrowsers.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <memory>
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

TEST_F(ProgPagesInWindowTest, InstrumentChangesAfterTheWindowWasClosedReachNoPage) {
  Z52407::ISection* edit = f.synth->GetEditBuffer(eModeProgEdit);
  ASSERT_NE(nullptr, edit);
  // Low break keys above their centers, which the pages correct at once
  // while they listen: the editor and the instrument then hold the center.
  const int lowKeys[] = {0xB00, 0xE00, 0x1200};
  const auto lowKeysAbove = [&](int value) {
    for (int id : lowKeys) f.instrument->PanelParamChange(eModeProgEdit, id, value);
    f.instrument->PanelParamChange(eModeProgEdit, 0x1000, value % 7);
    EXPECT_TRUE(RemoteSynthFixture::Pump([&] { return edit->GetParamI(0x1000) == value % 7; }));
    for (int i = 0; i < 10; ++i) platform::RunPending();
    f.FlushShortMessages();
  };
  lowKeysAbove(127);
  for (int id : lowKeys) {
    const int center = edit->GetParamI(id + 1);
    ASSERT_LT(center, 127);
    EXPECT_EQ(center, edit->GetParamI(id)) << std::hex << id;
    EXPECT_EQ(center, f.instrument->ParamValue(eModeProgEdit, id).value_or(-1)) << std::hex << id;
  }
  main.Destroy();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto window = std::make_unique<Main>(&effect, f.synth.get());
    ASSERT_TRUE(window->Create(&host.window));
    window->Show(false);
    Tick();
    window->Destroy();
  }
  lowKeysAbove(126);
  for (int id : lowKeys) {
    EXPECT_EQ(126, edit->GetParamI(id)) << "nothing corrected by a page that is gone";
    EXPECT_EQ(126, f.instrument->ParamValue(eModeProgEdit, id).value_or(-1));
  }
  ASSERT_TRUE(main.Create(&host.window));
}

}  // namespace

// The insert-effect pages of the Combination and SEQ tabs: the routing
// panel bound to the page's own ids, the lower tab of routing, setup and
// five effect pages, effect pages rebuilt only for type changes of the
// page's own sound, and the utility menu.

#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/modes/CCombiTrackRoutingPageLayer.h"
#include "editor/pages/modes/CombiMultiInsertFXLayer.h"
#include "editor/shell/CTabControl.h"
#include "tests/editor/pages/InsertRoutingFixture.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <typeinfo>
#include <vector>

namespace modestest {
namespace {

using Main = Z52407BackgroundLayer;
using InsertPage = CombiMultiInsertFXLayerBase;

constexpr int kInsertFXPage = 4;
constexpr int kStereoLimiterType = 3;

struct SInsertCase {
  const char* name;
  eMode mode;
  int gui;
  int fxBase;
  int labelBase;
  int otherTimbreId;  // a timbre's or track's parameter with an effect type's number
};

class InsertFXPageTest : public ModesPageTest, public ::testing::WithParamInterface<SInsertCase> {
protected:
  void SetUp() override {
    ModesPageTest::SetUp();
    InstrumentSelects(GetParam().mode);
    ClickTabPage(GetParam().gui, kInsertFXPage);
    Tick();
    Tick();
    ASSERT_NE(nullptr, Page());
    ASSERT_TRUE(Page()->IsVisible());
  }
  InsertPage* Page() { return dynamic_cast<InsertPage*>(main.GetModeTab(GetParam().gui)->GetTabPageLayer(kInsertFXPage)); }
  EffectEditLayer* IFX(int slot) { return Page()->GetIFXEditLayer(slot); }
  std::vector<bool> Requested() {
    std::vector<bool> out;
    for (int slot = 0; slot < InsertPage::kIFXCount; ++slot) out.push_back(IFX(slot)->IsRebuildRequested());
    return out;
  }
  void ClickLowerTab(int index) {
    host.ClickControl(Page()->mSublevelTab, 2 + 81 * index + 38, 16);
    Tick();
    Tick();
  }
  // Every effect page shown once, so none holds a request from its making.
  void Settle() {
    for (int i = 2; i < Page()->mSublevelTab->GetNumberOfPages(); ++i) ClickLowerTab(i);
    ClickLowerTab(0);
  }
  void Put(int id, int value) {
    Z52407::ISection* section = nullptr;
    ASSERT_TRUE(f.synth->GetEditBuffer(GetParam().mode)->FindSectionByPID(id, &section));
    section->PutParamI(id, value);
  }
};

TEST_P(InsertFXPageTest, RoutingPanelAndLowerTab) {
  InsertPage* page = Page();
  for (int k = 0; k < 5; ++k) {
    const int type = GetParam().fxBase + k, onOff = GetParam().fxBase + 5 + k;
    ASSERT_NE(nullptr, page->GetControlById(type, 0)) << k;
    EXPECT_EQ(type, page->GetParameterIdByControl(page->GetControlById(type, 0)).paramId);
    EXPECT_EQ(onOff, page->GetParameterIdByControl(page->GetControlById(onOff, 0)).paramId);
    EXPECT_NE(nullptr, page->GetControlById(GetParam().labelBase + k, 0)) << "label of IFX" << k + 1;
  }
  EXPECT_NE(nullptr, page->GetControlById(page->RoutingGraphId(), 0));
  EXPECT_EQ(1u, page->mFxRoutingGraphManagers.size());

  CTabControl* lower = page->mSublevelTab;
  ASSERT_NE(nullptr, lower);
  EXPECT_EQ(130, lower->mRect.top);
  ASSERT_EQ(7, lower->GetNumberOfPages());
  EXPECT_EQ(0, lower->GetActiveIndex());
  const CTabPageLayer& first = *lower->GetTabPageLayer(0);
  EXPECT_EQ(typeid(CCombiTrackRoutingPageLayer), typeid(first));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetParam().mode, lower->GetTabPageLayer(i)->GetTargetMode());
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(IFX(slot), lower->GetTabPageLayer(2 + slot));
    EXPECT_EQ(slot, IFX(slot)->GetFXSlot());
  }
  // A click on an effect's switch sends it.
  const int onOff = GetParam().fxBase + 5 + 2;
  const int before = EditorValue(GetParam().mode, onOff);
  host.ClickControl(page->GetControlById(onOff, 0));
  Tick();
  EXPECT_EQ(1 - before, InstrumentValue(GetParam().mode, onOff));
}

TEST_P(InsertFXPageTest, OnlyTheOwnSoundsTypeChangesRebuildEffectPages) {
  Settle();
  ASSERT_EQ(std::vector<bool>(5, false), Requested());
  Put(GetParam().fxBase + 1, kStereoLimiterType);
  EXPECT_EQ((std::vector<bool>{false, true, true, false, false}), Requested());
  Settle();
  Put(GetParam().fxBase + 4, kStereoLimiterType);
  EXPECT_EQ((std::vector<bool>{false, false, false, false, true}), Requested());
  Settle();
  // The parameter of a timbre or track with the number of an effect type
  // (the Combination's timbre 16 program is 0x1400) rebuilds nothing.
  Put(GetParam().otherTimbreId, 3);
  EXPECT_EQ(std::vector<bool>(5, false), Requested());
  // Another sound: every page.
  Page()->OnRemoteSynthCurSoundChanged(f.synth.get(), Z52407::SSoundIndex{});
  EXPECT_EQ(std::vector<bool>(5, true), Requested());
}

// The routing as the user meets it after a change of effect type: the
// chained outputs on the IFX Setup tab and the type pickers.
class InsertRoutingTest : public insertrouting::TInsertRoutingTest<InsertFXPageTest> {
protected:
  eMode RoutingMode() const override { return GetParam().mode; }
  int IFXType() const override { return GetParam().fxBase; }
  CTabPageLayer* InsertPage() override { return Page(); }
};

TEST_P(InsertRoutingTest, ADoubleSizeTypeInFrontOfTheTargetFreesTheChainedOutputs) {
  ADoubleSizeTypeInFrontOfTheTargetFreesTheChainedOutputs();
}

TEST_P(InsertRoutingTest, ASingleSizeTypeInFrontOfTheTargetGreysTheChainedOutputs) {
  ASingleSizeTypeInFrontOfTheTargetGreysTheChainedOutputs();
}

TEST_P(InsertRoutingTest, TheTypePickerFollowsTheSizeOfTheEffectBehind) {
  TheTypePickerFollowsTheSizeOfTheEffectBehind();
}

const SInsertCase kInsertCases[] = {
    {"Combination", eModeCombiPlay, Main::kGUICombi, 0x1500, 0x12005, 0x1400},
    {"Multi", eModeMulti, Main::kGUISeq, 0x1400, 0x11F05, 0x1300},
};

INSTANTIATE_TEST_SUITE_P(
    Modes, InsertFXPageTest,
    ::testing::ValuesIn(kInsertCases), [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(
    Modes, InsertRoutingTest, ::testing::ValuesIn(kInsertCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modestest

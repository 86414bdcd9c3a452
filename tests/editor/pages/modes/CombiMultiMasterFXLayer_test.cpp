// The master-effect pages of the Combination and SEQ tabs: every control
// bound in the page's mode to its mode's ids, the chain form and three
// effect pages in the lower tab, and the effect pages rebuilt for their own
// type changes and for another sound.

#include "editor/controls/ResourceManager.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/modes/CombiMultiMasterFXLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"
#include "tests/gui/PictureRecorder.h"

#include <vector>

namespace modestest {
namespace {

using Main = Z52407BackgroundLayer;

constexpr int kMasterFXPage = 5;
constexpr int kDoubleSizeType = 121;  // the first double-size effect

struct SMasterCase {
  const char* name;
  eMode mode;
  int gui;
  int mfx, tfx;
};

class MasterFXPageTest : public ModesPageTest, public ::testing::WithParamInterface<SMasterCase> {
protected:
  void SetUp() override {
    ModesPageTest::SetUp();
    InstrumentSelects(GetParam().mode);
    ClickTabPage(GetParam().gui, kMasterFXPage);
    Tick();
    Tick();
    ASSERT_NE(nullptr, Page());
    ASSERT_TRUE(Page()->IsVisible());
  }
  MasterFXLayerBase* Page() {
    return dynamic_cast<MasterFXLayerBase*>(main.GetModeTab(GetParam().gui)->GetTabPageLayer(kMasterFXPage));
  }
  std::vector<bool> Requested() {
    std::vector<bool> out;
    for (int i = 0; i < MasterFXLayerBase::kEffectPages; ++i) out.push_back(Page()->GetMasterFXEditLayer(i)->IsRebuildRequested());
    return out;
  }
  void Settle() {
    for (int i = 1; i < Page()->mSublevelTab->GetNumberOfPages(); ++i) {
      host.ClickControl(Page()->mSublevelTab, 2 + 81 * i + 38, 16);
      Tick();
      Tick();
    }
  }
  // Whether the page, drawn anew, draws the picture at (x, y) over its
  // background.
  bool Shows(const char* image, int x, int y) {
    Tick();
    CHfcBmp* picture = ResourceManager::LoadImageIfRunning(image);
    guitest::CPictureRecorder drawn(Page()->GetWidth(), Page()->GetHeight());
    Page()->OnPostDrawBackground(&drawn);
    return picture && drawn.Drew(picture, x, y);
  }
  void Put(int id, int value) {
    Z52407::ISection* section = nullptr;
    ASSERT_TRUE(f.synth->GetEditBuffer(GetParam().mode)->FindSectionByPID(id, &section));
    section->PutParamI(id, value);
  }
};

TEST_P(MasterFXPageTest, EveryControlIsBoundToItsModesIds) {
  MasterFXLayerBase* page = Page();
  const int m = GetParam().mfx, t = GetParam().tfx;
  const int ids[] = {m, m + 1, t, m + 2, m + 3, t + 1, m + 4, m + 5, t + 2, m + 6, -1, m + 3 + 0x10B00, m + 5 + 0x10B00};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(ids[i], page->GetParamId(i)) << i;
  EXPECT_EQ(-1, page->GetParamId(-1));
  EXPECT_EQ(-1, page->GetParamId(13));
  for (int i = 0; i < 9; ++i) {
    CHfcControl* control = page->GetControlById(ids[i], 0);
    ASSERT_NE(nullptr, control) << i;
    EXPECT_EQ(ids[i], page->GetParameterIdByControl(control).paramId) << i;
  }
  EXPECT_NE(nullptr, page->GetControlById(ids[12], 0)) << "the Return 2 label";
  // The MFX2 row's label, 70 wide, ends 3 left of the row's check box at
  // (82 + 36, 57 + 2), its top the check box's.
  CHfcControl* mfx2Label = page->GetControlById(ids[11], 0);
  ASSERT_NE(nullptr, mfx2Label) << "the MFX2 label";
  EXPECT_EQ(82 + 36 - 3, mfx2Label->mRect.right);
  EXPECT_EQ(70, mfx2Label->GetWidth());
  EXPECT_EQ(57 + 2, mfx2Label->mRect.top);

  CTabControl* lower = page->mSublevelTab;
  ASSERT_EQ(4, lower->GetNumberOfPages());
  EXPECT_EQ(GetParam().mode, lower->GetTabPageLayer(0)->GetTargetMode());
  EXPECT_FALSE(lower->GetTabPageLayer(0)->GetControls().empty()) << "the chain form";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(5 + i, page->GetMasterFXEditLayer(i)->GetFXSlot());

  // A click on MFX1's switch sends it; a knob follows the panel.
  const int before = EditorValue(GetParam().mode, m + 2);
  host.ClickControl(page->GetControlById(m + 2, 0));
  Tick();
  EXPECT_EQ(1 - before, InstrumentValue(GetParam().mode, m + 2));
  PanelSets(GetParam().mode, t + 2, 77);
  Tick();
  EXPECT_EQ(77, page->GetControlById(t + 2, 0)->GetIntValue());
}

TEST_P(MasterFXPageTest, TypeChangesRebuildTheirEffectPages) {
  Settle();
  ASSERT_EQ(std::vector<bool>(3, false), Requested());
  Put(GetParam().mfx, 3);
  EXPECT_EQ((std::vector<bool>{true, true, false}), Requested());
  Settle();
  Put(GetParam().mfx + 1, 3);
  EXPECT_EQ((std::vector<bool>{false, true, false}), Requested());
  Settle();
  Put(GetParam().tfx, 3);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Requested());
  Settle();
  Page()->OnRemoteSynthCurSoundChanged(f.synth.get(), Z52407::SSoundIndex{});
  EXPECT_EQ(std::vector<bool>(3, true), Requested());
}

TEST_P(MasterFXPageTest, ADoubleSizeMFX1EmptiesMFX2AndHidesItsControls) {
  Put(GetParam().mfx, kDoubleSizeType);
  Settle();
  EXPECT_TRUE(Page()->GetMasterFXEditLayer(1)->GetControls().empty());
  Tick();
  EXPECT_FALSE(Page()->GetControlById(GetParam().mfx + 3, 0)->mVisible) << "MFX2's switch";
  EXPECT_FALSE(Page()->GetControlById(GetParam().mfx + 3 + 0x10B00, 0)->mVisible) << "its label";
  EXPECT_TRUE(Shows("Image_MFX2_Line", 29, 55));
}

TEST_P(MasterFXPageTest, TheChainFormAndTheChainsPicture) {
  // The chain page of the lower tab is the mode's chain form.
  CTabPageLayer* chain = Page()->mSublevelTab->GetTabPageLayer(0);
  CHfcControl* chainSwitch = chain->GetControlById(GetParam().mfx + 6, 0);
  ASSERT_NE(nullptr, chainSwitch);
  EXPECT_EQ(GetParam().mfx + 6, chain->GetParameterIdByControl(chainSwitch).paramId);

  Put(GetParam().mfx, 3);
  Put(GetParam().mfx + 6, 0);
  EXPECT_FALSE(Shows("Image_MFX_Routing_MFX1ToMFX2", 71, 42));
  EXPECT_FALSE(Shows("Image_MFX2_Line", 29, 55));
  Put(GetParam().mfx + 6, 1);
  EXPECT_TRUE(Shows("Image_MFX_Routing_MFX1ToMFX2", 71, 42));
  // A double-size MFX1 draws its line instead.
  Put(GetParam().mfx, kDoubleSizeType);
  EXPECT_TRUE(Shows("Image_MFX2_Line", 29, 55));
}

INSTANTIATE_TEST_SUITE_P(Modes, MasterFXPageTest,
                         ::testing::Values(SMasterCase{"Combination", eModeCombiPlay, Main::kGUICombi, 0x1B00, 0x1E00},
                                           SMasterCase{"Multi", eModeMulti, Main::kGUISeq, 0x1A00, 0x1D00}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modestest

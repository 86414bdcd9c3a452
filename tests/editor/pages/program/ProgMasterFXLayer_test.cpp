// The Program master-effect page in the main window: its controls and their
// binding, the routing overlay, its lower tabs with the effect pages of MFX1,
// MFX2 and TFX, and which of them a change rebuilds.

#include "tests/editor/pages/program/ProgFXPageFixture.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "tests/gui/PictureRecorder.h"

#include <vector>

namespace progfxtest {
namespace {

class ProgMasterFXTest : public ProgFXOwnerTest<ProgMasterFXLayer, ProgFXPageTest::kMasterPage> {
protected:
  EffectEditLayer* EffectPage(int i) const override { return page->GetMasterFXEditLayer(i); }
  EffectEditLayer* FX(int index) { return EffectPage(index); }
  // Whether the page draws the picture at (x, y) over its background.
  bool Shows(const char* image, int x, int y) {
    CHfcBmp* picture = ResourceManager::GetInstance()->LoadImage(image);
    guitest::CPictureRecorder drawn(page->GetWidth(), page->GetHeight());
    page->OnPostDrawBackground(&drawn);
    return picture && drawn.Drew(picture, x, y);
  }
};

TEST_F(ProgMasterFXTest, EachControlLiesAtItsPlaceBoundToItsParameter) {
  const struct {
    int id;
    int left, top;
  } bindings[] = {
      {0xA02, 138, 30}, {0xA00, 153, 30},  // MFX1 row at (102, 28)
      {0xA03, 138, 59}, {0xA01, 153, 59},  // MFX2 row at (102, 57)
      {0xD01, 483, 58}, {0xD00, 498, 58},  // TFX row at (447, 56)
  };
  for (const auto& b : bindings) {
    SCOPED_TRACE(testing::Message() << std::hex << b.id);
    CHfcControl* control = page->GetControlById(b.id, 0);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(b.left, control->mRect.left);
    EXPECT_EQ(b.top, control->mRect.top);
    const SParamIdInfo bound = page->GetParameterIdByControl(control);
    EXPECT_NE(nullptr, bound.section);
    EXPECT_EQ(page->GetParamSection(kPlay, b.id), bound.section);
    EXPECT_EQ(b.id, bound.paramId);
  }
  // The knobs stand centred in their boxes, 13 below the box's top.
  CHfcBmp* box = ResourceManager::GetInstance()->LoadImage("Container_FxKnob");
  ASSERT_NE(nullptr, box);
  const struct {
    int id;
    int boxLeft, boxTop;
  } knobs[] = {{0xA04, 321, 74}, {0xA05, 381, 74}, {0xD02, 668, 38}};
  for (const auto& k : knobs) {
    auto* knob = dynamic_cast<XEKnob*>(page->GetControlById(k.id, 0));
    ASSERT_NE(nullptr, knob) << k.id;
    EXPECT_EQ(k.boxLeft + (box->GetWidth() - 36) / 2, knob->mRect.left);
    EXPECT_EQ(k.boxTop + 13, knob->mRect.top);
    EXPECT_EQ(k.id, page->GetParameterIdByControl(knob).paramId);
  }
  // The labels that come and go with MFX2's switch and the second return.
  for (const auto& [id, text] : {std::pair{0xA03 + kParamLabelIdOffset, "MFX2"},
                                 std::pair{0xA05 + kParamLabelIdOffset, "Return 2"}}) {
    auto* label = dynamic_cast<XEStaticText*>(page->GetControlById(id, 0));
    ASSERT_NE(nullptr, label) << text;
    EXPECT_STREQ(text, static_cast<const char*>(label->GetPtrValue()));
  }
  // The MFX2 row's label, 70 wide, ends 3 left of the row's check box at
  // (102 + 36, 57 + 2), its top the check box's.
  const CHfcControl* mfx2Label = page->GetControlById(0xA03 + kParamLabelIdOffset, 0);
  EXPECT_EQ(102 + 36 - 3, mfx2Label->mRect.right);
  EXPECT_EQ(70, mfx2Label->GetWidth());
  EXPECT_EQ(57 + 2, mfx2Label->mRect.top);
}

TEST_F(ProgMasterFXTest, TheLowerTabHoldsTheChainAndThreeEffectPages) {
  CTabControl* lower = page->mSublevelTab;
  ASSERT_NE(nullptr, lower);
  ASSERT_EQ(4, lower->GetNumberOfPages());
  EXPECT_NE(nullptr, lower->GetTabPageLayer(0)->GetControlById(0xA06, 0)) << "the chain switch";
  const int slots[] = {Z52407::eFX_MFX1, Z52407::eFX_MFX2, Z52407::eFX_TFX};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(FX(i), lower->GetTabPageLayer(1 + i));
    EXPECT_EQ(slots[i], FX(i)->GetFXSlot());
  }
}

TEST_F(ProgMasterFXTest, ATypeChangeRebuildsItsPagesAndMFX1sRedrawsTheOverlay) {
  SettleEffectPages(page, 1, 0);
  ASSERT_EQ(std::vector<bool>(3, false), Requested());
  Tick();
  page->mNeedRefresh = false;
  Put(kPlay, 0xA01, kStereoLimiter);
  EXPECT_EQ((std::vector<bool>{false, true, false}), Requested());
  EXPECT_FALSE(page->mNeedRefresh) << "the overlay stays";
  SettleEffectPages(page, 1, 0);
  page->mNeedRefresh = false;
  Put(kPlay, 0xD00, kStereoLimiter);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Requested());
  EXPECT_FALSE(page->mNeedRefresh);
  SettleEffectPages(page, 1, 0);
  page->mNeedRefresh = false;
  Put(kPlay, 0xA00, kStereoLimiter);
  EXPECT_EQ((std::vector<bool>{true, true, false}), Requested());
  EXPECT_TRUE(page->mNeedRefresh);
  SettleEffectPages(page, 1, 0);
  page->OnRemoteSynthCurSoundChanged(f.synth.get(), Z52407::SSoundIndex{});
  EXPECT_EQ(std::vector<bool>(3, true), Requested());
}

// The chain's arrow while MFX1 is single-size and the chain on; a
// double-size MFX1 draws its line across MFX2's place instead and empties
// MFX2's effect page.
TEST_F(ProgMasterFXTest, TheOverlayShowsTheChainOrADoubleSizeMFX1) {
  Put(kPlay, 0xA00, kStereoLimiter);
  Put(kPlay, 0xA01, kStereoLimiter);
  Put(kPlay, 0xA06, 0);
  Tick();
  EXPECT_FALSE(Shows("Image_MFX_Routing_MFX1ToMFX2", 91, 42));
  EXPECT_FALSE(Shows("Image_MFX2_Line", 49, 55));
  PanelChange(kPlay, 0xA06, 1);
  Tick();
  EXPECT_TRUE(Shows("Image_MFX_Routing_MFX1ToMFX2", 91, 42));
  ClickLowerTab(page, 2);
  ASSERT_FALSE(FX(1)->GetControls().empty());
  Put(kPlay, 0xA00, kDoubleSize);
  Tick();
  EXPECT_TRUE(Shows("Image_MFX2_Line", 49, 55));
  EXPECT_FALSE(Shows("Image_MFX_Routing_MFX1ToMFX2", 91, 42)) << "not while MFX1 takes MFX2's place";
  EXPECT_TRUE(FX(1)->GetControls().empty());
  // MFX2's controls are hidden with their labels while MFX1 takes its place.
  const int mfx2[] = {0xA01, 0xA03, 0xA05, 0xA03 + kParamLabelIdOffset, 0xA05 + kParamLabelIdOffset};
  for (const int id : mfx2) EXPECT_FALSE(page->GetControlById(id, 0)->mVisible) << std::hex << id;
  PanelChange(kPlay, 0xA00, kStereoLimiter);
  Tick();
  for (const int id : mfx2) EXPECT_TRUE(page->GetControlById(id, 0)->mVisible) << std::hex << id;
  EXPECT_FALSE(Shows("Image_MFX2_Line", 49, 55));
  EXPECT_TRUE(Shows("Image_MFX_Routing_MFX1ToMFX2", 91, 42)) << "the chain is on";
  EXPECT_FALSE(FX(1)->GetControls().empty());
  PanelChange(kPlay, 0xA06, 0);
  Tick();
  EXPECT_FALSE(Shows("Image_MFX_Routing_MFX1ToMFX2", 91, 42));
}

TEST_F(ProgMasterFXTest, ClicksSendTheChangeAndThePanelMovesTheControl) {
  ASSERT_NE(nullptr, ExpectClickTurnsOn(page, 0xD01));
  PanelChange(kPlay, 0xD02, 99);
  CHfcControl* master = page->GetControlById(0xD02, 0);
  ASSERT_NE(nullptr, master);
  EXPECT_NE(99, master->GetIntValue());
  Tick();
  EXPECT_EQ(99, master->GetIntValue());
}

TEST_F(ProgMasterFXTest, TheUtilityMenuListsTheMasterEffectCommands) {
  EXPECT_EQ((std::vector<int>{1000, 1034, -1, 1007, 1008, -1, 1009, 1010, -1, 1011, 1012, 1013, 1014, 1017, 1018,
                              1015, 1016}),
            progpagetest::MenuIdsOf(page));
}

}  // namespace
}  // namespace progfxtest

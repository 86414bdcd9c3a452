#include "editor/pages/program/MasterFXLayerBase.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/shell/CTabControl.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "model/ISection.h"
#include "sections/SoundRecords.h"

namespace {

struct SEffectRow {
  const char* name;
  int x, y;  // on the Combination and SEQ pages
  int switchParam, typeParam, labelParam;
};
// The row's name on a plate of its own left of the check box and clear of
// it, the name beside the box; its top as the boxes', which sets its
// letters on the line of the type's.
constexpr int kRowLabelWidth = 70, kRowLabelGap = 3, kRowLabelInset = 2;
constexpr int kRowLabelX = SEffectRowLayout::kSwitchX - kRowLabelGap - kRowLabelWidth;
constexpr int kControlsY = SEffectRowLayout::kControlsY;
// The MFX2 label is hidden and shown with MFX2's switch.
constexpr SEffectRow kEffectRows[] = {
    {"MFX1", 82, 28, MasterFXLayerBase::kMFX1Switch, MasterFXLayerBase::kMFX1Type, -1},
    {"MFX2", 82, 57, MasterFXLayerBase::kMFX2Switch, MasterFXLayerBase::kMFX2Type, MasterFXLayerBase::kMFX2Label},
    {"TFX", 427, 56, MasterFXLayerBase::kTFXSwitch, MasterFXLayerBase::kTFXType, -1},
};

struct SLevelBox {
  const char* name;
  int x, y;
  int param, labelParam;
};
// The returns' boxes 4 apart, so that their names, each nearly as wide as
// its box, stay apart.
constexpr SLevelBox kLevelBoxes[] = {
    {"Return 1", 301, 74, MasterFXLayerBase::kReturn1, -1},
    {"Return 2", 361, 74, MasterFXLayerBase::kReturn2, MasterFXLayerBase::kReturn2Label},
    {"Master", 648, 38, MasterFXLayerBase::kMaster, -1},
};
// A box's name over its knob, its plate ending where the knob's begins and
// a column short of the box's frame on either side.
constexpr int kBoxLabelY = 1, kBoxKnobY = 13, kBoxLabelInset = 2;

constexpr int kSlots[MasterFXLayerBase::kEffectPages] = {Z52407::eFX_MFX1, Z52407::eFX_MFX2, Z52407::eFX_TFX};
constexpr int kTypeParams[MasterFXLayerBase::kEffectPages] = {MasterFXLayerBase::kMFX1Type,
                                                              MasterFXLayerBase::kMFX2Type, MasterFXLayerBase::kTFXType};

}  // namespace

MasterFXLayerBase::MasterFXLayerBase(Z52407::IRemoteSynth* synth, eMode mode, int chainFormId, int shift)
    : EditTabPageLayerBase(synth, mode), mChainFormId(chainFormId), mShift(shift) {}

bool MasterFXLayerBase::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

bool MasterFXLayerBase::OnCreate() {
  const eMode mode = GetTargetMode();
  FXPagePanel title(this, "Container_Horizontal_1", 9, 5);
  PlaceOnPage(this, title.factory.CreateLabel(5, 5, "MFX & TFX Routing", 150, 13, 1, 0, 1, -1));
  FXPagePanel body(this, "Container_Base", 9, 25, 0, 101);
  for (const SEffectRow& r : kEffectRows) {
    FXPagePanel row(this, "Container_FxSel", r.x + mShift, r.y, 200, 17);
    const int switchId = GetParamId(r.switchParam), typeId = GetParamId(r.typeParam);
    // Its plate is cut from the body it stands on, as it reaches out of its row.
    XEStaticText* label = body.factory.CreateLabel(row.x + kRowLabelX - body.x, row.y + kControlsY - body.y, r.name,
                                                   kRowLabelWidth, 0, 2, 2, 0, GetParamId(r.labelParam));
    // The bold letters end with their ink: kept off the plate's end.
    if (label) label->SetXOffset(kRowLabelInset);
    PlaceOnPage(this, label);
    PlaceEffectRowControls(this, row.factory, mode, switchId, typeId);
  }
  for (const SLevelBox& b : kLevelBoxes) {
    FXPagePanel box(this, "Container_FxKnob", b.x + mShift, b.y);
    const int id = GetParamId(b.param);
    PlaceOnPage(this,
                box.factory.CreateLabel(kBoxLabelInset, kBoxLabelY, b.name, box.width - 2 * kBoxLabelInset, 0, 2, 1, 0,
                                        GetParamId(b.labelParam)));
    PlaceBound(this, box.factory.CreateKnob((box.width - 36) / 2, kBoxKnobY, 0, 127, 0, false, 2, id, false), mode,
               id);
  }
  FXPagePanel routing(this, "Container_MasterFX_Routing", 29 + mShift, 17);
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

void MasterFXLayerBase::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_MasterFX", 130, 76)) return;
  const UI_FORMINFO* form =
      UIFormManager::GetInstance() ? UIFormManager::GetInstance()->GetLayerFormInfoById(mChainFormId) : nullptr;
  auto* chain = new CTabPageLayer(mSynth, "");
  chain->SetTargetMode(GetTargetMode());
  if (form && chain->Create(*form, GetWindow(), "")) {
    mSublevelTab->AddTabPageLayer(GetWindow(), chain);
  } else {
    chain->Destroy();
    delete chain;
  }
  for (int i = 0; i < kEffectPages; ++i) {
    mMasterFXEditLayer[i] = EffectEditLayer::AddToSublevelTab(this, GetTargetMode(), kSlots[i]);
  }
}

EffectEditLayer* MasterFXLayerBase::GetMasterFXEditLayer(int index) const {
  return index >= 0 && index < kEffectPages ? mMasterFXEditLayer[index] : nullptr;
}

void MasterFXLayerBase::OnPostDrawBackground(CHfcOffscreenContext* buffer) {
  ResourceManager* resources = ResourceManager::GetInstance();
  if (!buffer || !resources) return;
  auto draw = [&](const char* name, int x, int y) {
    if (CHfcBmp* image = resources->LoadImage(name)) {
      buffer->CopyBmp(x + mShift, y, image->GetWidth(), image->GetHeight(), image, 0, 0);
    }
  };
  if (Z52407::GetFXSize(GetParamValue(GetTargetMode(), GetParamId(kMFX1Type))) == 2) {
    draw("Image_MFX2_Line", 29, 55);
  } else if (GetParamValue(GetTargetMode(), GetParamId(kChain)) == 1) {
    draw("Image_MFX_Routing_MFX1ToMFX2", 71, 42);
  }
}

void MasterFXLayerBase::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  if (section && section == GetParamSection(GetTargetMode(), GetParamId(kMFX1Type))) {
    auto tell = [&](int page, int typeId) {
      if (mMasterFXEditLayer[page]) {
        mMasterFXEditLayer[page]->OnEffectTypeChanged(section->GetParamI_AvoidToCallISectionsPrepareParamDesc(typeId));
      }
    };
    if (id == GetParamId(kMFX1Type)) {
      tell(kMFX1, id);
      tell(kMFX2, GetParamId(kMFX2Type));  // empty behind a double-size MFX1
      mNeedRefresh = true;
    } else if (id == GetParamId(kMFX2Type)) {
      tell(kMFX2, id);
    } else if (id == GetParamId(kTFXType)) {
      tell(kTFX, id);
    } else if (id == GetParamId(kChain)) {
      mNeedRefresh = true;
    }
  }
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void MasterFXLayerBase::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) {
  for (int i = 0; i < kEffectPages; ++i) {
    if (mMasterFXEditLayer[i]) {
      mMasterFXEditLayer[i]->OnEffectTypeChanged(GetParamValue(GetTargetMode(), GetParamId(kTypeParams[i])));
    }
  }
  mNeedRefresh = true;
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

#include "editor/pages/program/ProgMasterFXLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/shell/CTabControl.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "sections/SoundRecords.h"

namespace {


struct SEffectRow {
  const char* name;
  int x, y;
  int switchId, typeId;
  int labelId;
};
// The MFX2 label is hidden and shown with MFX2's switch.
constexpr SEffectRow kEffectRows[] = {
    {"MFX1", 102, 28, 0xA02, ProgMasterFXLayer::kMFX1TypeId, -1},
    {"MFX2", 102, 57, 0xA03, ProgMasterFXLayer::kMFX2TypeId, 0xA03 + kParamLabelIdOffset},
    {"TFX", 447, 56, 0xD01, ProgMasterFXLayer::kTFXTypeId, -1},
};

struct SLevelBox {
  const char* name;
  int x, y;
  int id;
  int labelId;
};
constexpr SLevelBox kLevelBoxes[] = {
    {"Return 1", 323, 74, 0xA04, -1},
    {"Return 2", 374, 74, 0xA05, 0xA05 + kParamLabelIdOffset},
    {"Master", 668, 38, 0xD02, -1},
};

constexpr int kSlots[ProgMasterFXLayer::kEffectPages] = {Z52407::eFX_MFX1, Z52407::eFX_MFX2, Z52407::eFX_TFX};
constexpr int kTypeIds[ProgMasterFXLayer::kEffectPages] = {
    ProgMasterFXLayer::kMFX1TypeId, ProgMasterFXLayer::kMFX2TypeId, ProgMasterFXLayer::kTFXTypeId};

}  // namespace

ProgMasterFXLayer::ProgMasterFXLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgPlay) {}

bool ProgMasterFXLayer::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

bool ProgMasterFXLayer::OnCreate() {
  FXPagePanel title(this, "Container_Horizontal_1", 9, 5);
  PlaceOnPage(this, title.factory.CreateLabel(5, 5, "MFX & TFX Routing", 150, 13, 1, 0, 1, -1));
  FXPagePanel body(this, "Container_Base", 9, 25, 0, 101);
  for (const SEffectRow& r : kEffectRows) {
    FXPagePanel row(this, "Container_FxSel", r.x, r.y, 200, 17);
    PlaceOnPage(this, row.factory.CreateLabel(6, 3, r.name, 70, 0, 2, 0, 0, r.labelId));
    PlaceBound(this, row.factory.CreateSwitch(36, 2, "Switch_CheckBox", 2, r.switchId, 0), eModeProgPlay, r.switchId);
    PlaceBound(this, row.factory.CreateSoundSelector(51, 2, 2, 6, r.typeId, 0), eModeProgPlay, r.typeId);
  }
  for (const SLevelBox& b : kLevelBoxes) {
    FXPagePanel box(this, "Container_FxKnob", b.x, b.y);
    PlaceOnPage(this, box.factory.CreateLabel(0, 2, b.name, box.width, 0, 2, 1, 0, b.labelId));
    PlaceBound(this, box.factory.CreateKnob((box.width - 36) / 2, 13, 0, 127, 0, false, 2, b.id, false),
               eModeProgPlay, b.id);
  }
  FXPagePanel routing(this, "Container_MasterFX_Routing", 49, 17);
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

void ProgMasterFXLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_MasterFX", 130, 76)) return;
  const UI_FORMINFO* form =
      UIFormManager::GetInstance() ? UIFormManager::GetInstance()->GetLayerFormInfoById(kChainFormId) : nullptr;
  auto* chain = new CTabPageLayer(mSynth, "");
  chain->SetTargetMode(eModeProgPlay);
  if (form && chain->Create(*form, GetWindow(), "")) {
    mSublevelTab->AddTabPageLayer(GetWindow(), chain);
  } else {
    chain->Destroy();
    delete chain;
  }
  for (int i = 0; i < kEffectPages; ++i) {
    mMasterFXEditLayer[i] = EffectEditLayer::AddToSublevelTab(this, eModeProgPlay, kSlots[i]);
  }
}

EffectEditLayer* ProgMasterFXLayer::GetMasterFXEditLayer(int index) const {
  return index >= 0 && index < kEffectPages ? mMasterFXEditLayer[index] : nullptr;
}

void ProgMasterFXLayer::OnPostDrawBackground(CHfcOffscreenContext* buffer) {
  ResourceManager* resources = ResourceManager::GetInstance();
  if (!buffer || !resources) return;
  auto draw = [&](const char* name, int x, int y) {
    if (CHfcBmp* image = resources->LoadImage(name)) {
      buffer->CopyBmp(x, y, image->GetWidth(), image->GetHeight(), image, 0, 0);
    }
  };
  if (Z52407::GetFXSize(GetParamValue(eModeProgPlay, kMFX1TypeId)) == 2) {
    draw("Image_MFX2_Line", 49, 55);
  } else if (GetParamValue(eModeProgPlay, kMFXChainId) == 1) {
    draw("Image_MFX_Routing_MFX1ToMFX2", 91, 35);
  }
}

void ProgMasterFXLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  if (section && section == GetParamSection(eModeProgPlay, kMFX1TypeId)) {
    auto tell = [&](int page, int typeId) {
      if (EffectEditLayer* effect = mMasterFXEditLayer[page]) {
        effect->OnEffectTypeChanged(section->GetParamI_AvoidToCallISectionsPrepareParamDesc(typeId));
      }
    };
    switch (id) {
      case kMFX1TypeId:
        tell(kMFX1, kMFX1TypeId);
        tell(kMFX2, kMFX2TypeId);  // empty behind a double-size MFX1
        mNeedRefresh = true;
        break;
      case kMFX2TypeId: tell(kMFX2, kMFX2TypeId); break;
      case kTFXTypeId: tell(kTFX, kTFXTypeId); break;
      case kMFXChainId: mNeedRefresh = true; break;
      default: break;
    }
  }
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void ProgMasterFXLayer::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) {
  for (int i = 0; i < kEffectPages; ++i) {
    if (mMasterFXEditLayer[i]) mMasterFXEditLayer[i]->OnEffectTypeChanged(GetParamValue(eModeProgPlay, kTypeIds[i]));
  }
  mNeedRefresh = true;
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void ProgMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyMFXTFX);
  AppendProgramFileItems(items);
}

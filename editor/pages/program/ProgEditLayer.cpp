#include "editor/pages/program/ProgEditLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/shell/CTabControl.h"

#include <memory>

ProgEditLayer::ProgEditLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgEdit) {}

bool ProgEditLayer::Create(CHfcWindow* window) {
  CHfcBmp* background = ResourceManager::LoadImageIfRunning(kBackgroundName);
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

bool ProgEditLayer::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  UpdateControlStatus();
  return shown;
}

void ProgEditLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  if (id == kOSCModeId) UpdateControlStatus();
}

void ProgEditLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, audition);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {
  UpdateControlStatus();
}

int ProgEditLayer::GetOSCMode() const { return GetParamValue(GetTargetMode(), kOSCModeId); }

bool ProgEditLayer::AddFormSubPage(CTabPageLayer* subPage, int formId, eMode mode) {
  std::unique_ptr<CTabPageLayer> owned(subPage);
  const UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formId) : nullptr;
  if (!owned || !mSublevelTab || !form) return false;
  owned->SetTargetMode(mode);
  if (!owned->Create(*form, GetWindow(), "")) return false;
  mSublevelTab->AddTabPageLayer(GetWindow(), owned.release());
  return true;
}

void ProgEditLayer::AppendMenuTail(std::list<MenuItemInfo>& items) {
  for (const MenuItemInfo* item : {
           &MenuItemInfo::kMenuItemInfo_Separator, &MenuItemInfo::kMenuItemInfo_Load,
           &MenuItemInfo::kMenuItemInfo_Save, &MenuItemInfo::kMenuItemInfo_Separator,
           &MenuItemInfo::kMenuItemInfo_Import, &MenuItemInfo::kMenuItemInfo_Export,
           &MenuItemInfo::kMenuItemInfo_Separator, &MenuItemInfo::kMenuItemInfo_ReceiveAll,
           &MenuItemInfo::kMenuItemInfo_TransmitAll, &MenuItemInfo::kMenuItemInfo_ReceiveProg,
           &MenuItemInfo::kMenuItemInfo_TransmitProg, &MenuItemInfo::kMenuItemInfo_ReceiveBankProg,
           &MenuItemInfo::kMenuItemInfo_TransmitBankProg, &MenuItemInfo::kMenuItemInfo_Receive1Prog,
           &MenuItemInfo::kMenuItemInfo_Transmit1Prog}) {
    items.push_back(*item);
  }
}

#include "editor/pages/program/ProgEditLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"

ProgEditLayer::ProgEditLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgEdit) {}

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

void ProgEditLayer::AppendMenuTail(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Load,
                             MenuItemInfo::kMenuItemInfo_Save, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Import, MenuItemInfo::kMenuItemInfo_Export,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_ReceiveAll,
                             MenuItemInfo::kMenuItemInfo_TransmitAll, MenuItemInfo::kMenuItemInfo_ReceiveProg,
                             MenuItemInfo::kMenuItemInfo_TransmitProg, MenuItemInfo::kMenuItemInfo_ReceiveBankProg,
                             MenuItemInfo::kMenuItemInfo_TransmitBankProg, MenuItemInfo::kMenuItemInfo_Receive1Prog,
                             MenuItemInfo::kMenuItemInfo_Transmit1Prog});
}

int ProgEditLayer::HeaderHeight() {
  ResourceManager* cache = ResourceManager::GetInstance();
  CHfcBmp* header = cache ? cache->LoadImage(kHeaderImage) : nullptr;
  return header ? header->GetHeight() : 0;
}

XEControlContainer* ProgEditLayer::AddGroup(int x, int y, int w, int h, const char* image, XEControlCreater* creater) {
  ResourceManager* cache = ResourceManager::GetInstance();
  auto* group = new XEControlContainer();
  group->mLayer = this;
  group->mX = x;
  group->mY = y;
  group->mWidth = w;
  group->mHeight = h;
  group->mBackBmp = cache ? cache->LoadImage(image) : nullptr;
  AddContainer(group);
  creater->mBackBmp = group->mBackBmp;
  creater->mOriginX = x;
  creater->mOriginY = y;
  return group;
}

void ProgEditLayer::AddHeader(int x, int y, int w, const char* caption, int labelWidth) {
  XEControlCreater creater;
  XEControlContainer* header = AddGroup(x, y, w, HeaderHeight(), kHeaderImage, &creater);
  AddPageControl(creater.CreateLabel(5, 5, caption, labelWidth, 13, 1, 0, 1, -1), header, -1);
}

CHfcControl* ProgEditLayer::AddPageControl(CHfcControl* control, XEControlContainer* group, int paramId,
                                           bool hidden) {
  if (!control) return nullptr;
  AddControl(control, false);
  if (group) group->AddControl(control);
  control->mListener = this;
  if (!hidden) control->Show(false);
  if (paramId != -1 && LinkControlWithParam(control, GetTargetMode(), paramId)) {
    SynchronizeControlWithParam(control, true);
  }
  return control;
}

bool ProgEditLayer::CreateFormSublevelTab(const char* strip, std::span<const SFormPage> pages) {
  if (!EditTabPageLayerBase::CreateSublevelTab(strip, 130, 76)) return false;
  UIFormManager* forms = UIFormManager::GetInstance();
  for (const SFormPage& entry : pages) {
    const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(entry.formId) : nullptr;
    if (!form) continue;
    auto* page = new CTabPageLayer(mSynth, "");
    page->SetTargetMode(entry.mode);
    if (!page->Create(*form, GetWindow(), "")) {
      delete page;
      continue;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page);
  }
  return true;
}

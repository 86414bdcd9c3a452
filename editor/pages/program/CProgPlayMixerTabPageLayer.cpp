#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"

#include "editor/controls/UIFormInfo.h"
#include "editor/controls/UIFormUtils.h"
#include "editor/controls/XEStaticText.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kOSCModeId = 0x0;
}  // namespace

bool CProgPlayMixerTabPageLayer::Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName) {
  // The form's item names no parameter; the page's copy of the form names
  // the riff, so that the box is made, bound and known by it as the form's
  // bound controls are.
  std::vector<UI_FORMINFO> items(form.items, form.items + std::max(form.itemCount, 0));
  for (UI_FORMINFO& item : items) {
    if (item.paramId == -1 && UI_FORM_Utils::GetItemClassInt(item) == UI_FORM_Utils::kClassAudRiffSel) {
      item.paramId = kAuditionRiffId;
    }
  }
  UI_FORMINFO bound = form;
  bound.items = items.data();
  return CTabPageLayer::Create(bound, window, backName);
}

bool CProgPlayMixerTabPageLayer::OnCreate() {
  // The section that owns the oscillator mode in the edit buffer; a page
  // with no edit buffer hears nothing more.
  LinkWithParameter(eModeProgEdit, kOSCModeId);
  return CTabPageLayer::OnCreate();
}

void CProgPlayMixerTabPageLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  if (id == kOSCModeId) UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                                  const Z52407::SSoundIndex& sound) {
  XESynthLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, audition);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*,
                                                                  const Z52407::SSoundIndex&) {
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth*, int32_t) {
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::UpdateTextByOscMode() {
  const int mode = GetParamValue(eModeProgEdit, kOSCModeId);
  auto* caption = dynamic_cast<XEStaticText*>(GetControlById(kOSC1PlayLabelId, 0));
  if (!caption || mode < 0 || mode > 2) return;
  caption->SetPtrValue(const_cast<char*>("OSC 1"), true);
}

#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"

#include "editor/controls/XEStaticText.h"

namespace {
constexpr int kOSCModeId = 0x0;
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

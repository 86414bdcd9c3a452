#include "editor/pages/program/ProgEditLayer.h"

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

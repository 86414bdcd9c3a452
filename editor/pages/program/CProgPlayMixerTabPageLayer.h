#pragma once
// The play page's last tab (audition riff, knob assigns, arpeggiator setup):
// a form page of the program play data that also hears the oscillator
// section of the program edit buffer, so that it follows the oscillator mode.

#include "editor/shell/CTabPageLayer.h"

class CProgPlayMixerTabPageLayer : public CTabPageLayer {
public:
  // The caption of the OSC1 play switch, where a form has one.
  static constexpr int kOSC1PlayLabelId = 0x10D + kParamLabelIdOffset;

  // The program's audition riff, in the program play data (0-383).
  static constexpr int kAuditionRiffId = 0x112;

  CProgPlayMixerTabPageLayer(Z52407::IRemoteSynth* synth, std::string name) : CTabPageLayer(synth, std::move(name)) {}

  // The form's page, its audition riff box bound to the program's riff: the
  // form names no parameter for that box, the page does, so that the box
  // names the riff and a press opens the riffs' picker.
  bool Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName) override;

  // Advised on the oscillator section (left with the page's other sections).
  bool OnCreate() override;

  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                        const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;

  void UpdateTextByOscMode();
};

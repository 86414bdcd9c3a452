#pragma once
// The first sub-page of the Combination and SEQ insert-effect pages, built
// from the timbre (track) routing form: each timbre's bus, effect control
// bus, sends and drum-kit buses. A timbre's "DKit" bus is offered only while
// it plays a drum program, since only a drum kit has bus groups to route.

#include "editor/shell/CTabPageLayer.h"

#include <array>

class CCombiTrackRoutingPageLayer : public CTabPageLayer {
public:
  static constexpr int kTimbres = 16;
  static constexpr int kBusSelectOffset = 0x34;

  CCombiTrackRoutingPageLayer(Z52407::IRemoteSynth* synth, std::string caption);

  // Background and controls, then the Bus Select lists take their flags.
  void OnRefresh() override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                        const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;

  // Gives each Bus Select list that has none its timbre's flag, then
  // updates the flags.
  void InitBusSelectDropdownList();
  // A timbre's "DKit" is enabled unless its section is found and its
  // program is not a drum program.
  void UpdateBusSelectDropdownList();

  // The first parameter id of timbre t in the page's mode; -1 outside the
  // Combination and SEQ modes.
  int FirstParamId(int t) const;
  bool IsDKitBusEnabled(int t) const { return mDKitBusEnable[t]; }

private:
  // The dropdowns keep pointers into this array: it lives as long as the page.
  std::array<bool, kTimbres> mDKitBusEnable;
};

#pragma once
// The play page's "OSC 1" and "OSC 2" tabs: form pages of the program edit
// buffer whose oscillator volume, play and solo controls belong to the
// program play data instead.

#include "editor/shell/CTabPageLayer.h"

class Z52407QuickOSCTabPageLayer : public CTabPageLayer {
public:
  // The program play parameters among the form's: OSC1 and OSC2 volume,
  // play and solo.
  static constexpr int kFirstPlayId = 0x10B;
  static constexpr int kLastPlayId = 0x110;

  Z52407QuickOSCTabPageLayer(Z52407::IRemoteSynth* synth, const std::string& name) : CTabPageLayer(synth, name) {}

protected:
  eMode FormItemMode(int paramId) const override {
    return paramId >= kFirstPlayId && paramId <= kLastPlayId ? eModeProgPlay : GetTargetMode();
  }
};

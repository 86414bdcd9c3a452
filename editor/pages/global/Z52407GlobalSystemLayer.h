#pragma once
// The system page of this instrument: tuning, transpose and curves, the
// arpeggiator switches, the bank map, memory protection, foot switch and
// pedal, and the controller numbers of the arpeggiator's knobs, in nine
// panels built in code.

#include "editor/pages/global/GlobalSystemLayer.h"

class Z52407GlobalSystemLayer : public GlobalSystemLayer {
public:
  explicit Z52407GlobalSystemLayer(Z52407::IRemoteSynth* synth) : GlobalSystemLayer(synth) {}

  // The controls, then the dump switch and the page's own creation.
  bool OnCreate() override;
  bool CreateSetupControls() override;
};

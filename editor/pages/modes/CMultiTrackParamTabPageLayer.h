#pragma once
// A sub-page of the SEQ's track parameters whose controls depend on whether
// the song runs: it synchronises them anew when the sequencer starts or
// stops (while shown, or when next shown).

#include "editor/shell/CTabPageLayer.h"

class CMultiTrackParamTabPageLayer : public CTabPageLayer {
public:
  CMultiTrackParamTabPageLayer(Z52407::IRemoteSynth* synth, std::string caption)
      : CTabPageLayer(synth, std::move(caption)) {}

  void OnIdleRemoteSynthSeqStateChanged(Z52407::IRemoteSynth*, bool) override { Show(true); }
};

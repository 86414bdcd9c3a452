#pragma once
// The test owner with the remote-instrument object's second face: the drum-kit
// list over the image's user kits and the preset kits, and a record of the
// switches sections set.

#include <cstdint>
#include <vector>

#include "model/SpecialConverters.h"
#include "sections/IRemoteSynth.h"
#include "tests/support/TestHostProxy.h"

class TestRemoteSynth : public TestHostProxy, public Z52407::IRemoteSynth {
public:
  explicit TestRemoteSynth(Z52407::IRemoteMIDI* link = nullptr, uint8_t modelId = 0);

  CStringConverterEnumDKit* GetDrumKitName() override { return &mKits; }
  bool GetSongRunning() override { return mSongRunning; }
  void SetSeqCurTrack(int32_t track) override { currentTracks.push_back(track); }
  void SetMIDIOUTtoDAW(bool on) override { midiOutToDaw.push_back(on); }
  void SetPrgChgToGUI(bool on) override { prgChgToGui.push_back(on); }

  void SetSongRunning(bool running) { mSongRunning = running; }

  // Every call, oldest first.
  std::vector<int32_t> currentTracks;
  std::vector<bool> midiOutToDaw;
  std::vector<bool> prgChgToGui;

private:
  CStringConverterEnumDKit mKits;
  bool mSongRunning = false;
};

#pragma once
// What a section may ask of the remote-instrument object beyond IHostProxy.
// The object implements both; a section finds this face with a checked cast of
// its host proxy and does without it when the cast gives nothing.

#include <cstdint>

class CStringConverterEnumDKit;

namespace Z52407 {

class IRemoteSynth {
public:
  virtual ~IRemoteSynth() = default;
  // The one drum-kit list: the user kits of the image, then the GM kits.
  virtual CStringConverterEnumDKit* GetDrumKitName() = 0;
  // True while the instrument's sequencer plays.
  virtual bool GetSongRunning() = 0;
  // Makes track 0-15 the current multi track.
  virtual void SetSeqCurTrack(int32_t track) = 0;
  // Whether the instrument's MIDI is forwarded to the host track.
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  // Whether program changes from the instrument reach the editor.
  virtual void SetPrgChgToGUI(bool on) = 0;
};

}  // namespace Z52407

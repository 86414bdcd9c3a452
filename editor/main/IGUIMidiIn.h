#pragma once
// The plug-in's own MIDI path, as the panel sees it: the notes of the
// on-screen keyboard and All Sound Off's note-offs go in there, in the order
// of everything else the plug-in sends to the instrument. The effect that
// owns the editor implements it; the panel plays nothing without one.

#include <cstdint>

class IGUIMidiIn {
public:
  virtual void MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) = 0;

protected:
  ~IGUIMidiIn() = default;
};

#pragma once
// Whoever wants the MIDI that the editor shows: the main window, and the
// pages it registers for note-ons.

class IMIDIReceiver {
public:
  virtual ~IMIDIReceiver() = default;
  virtual void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) = 0;
};

#pragma once
// The input port from the instrument on the system's MIDI. What arrives is
// framed (MIDIFramer.h) and reported to the callback on the receive thread
// with the input's lock held.

#include <atomic>

#include "foundation/HfcMutex.h"
#include "midilink/IMIDIIn.h"
#include "midilink/MIDIFramer.h"
#include "platform/Midi.h"

class CCoreMIDIIn : public IMIDIIn {
public:
  CCoreMIDIIn();
  CCoreMIDIIn(const CCoreMIDIIn&) = delete;
  CCoreMIDIIn& operator=(const CCoreMIDIIn&) = delete;
  ~CCoreMIDIIn() override;

  void AppendEnumDevices(std::vector<MIDIDevKey>* keys) override;
  bool Open(const MIDIDevKey* key, IMIDIInCallback* callback, int32_t, int32_t) override;
  void Close() override;
  bool IsOpen() override;
  bool Pending() override;

  static void MIDIReadProcStatic(const platform::MidiPacketList& packets, void* readRef, void* connRef);
  void MIDIReadProc(const platform::MidiPacketList& packets);

private:
  platform::MidiRef mClient = 0;
  std::atomic<platform::MidiRef> mPort{0};
  platform::MidiRef mSource = 0;
  IMIDIInCallback* mCallback = nullptr;
  CHfcMutex mMutex;
  CMIDIFramer mFramer;
};

#pragma once
// The output port to the instrument on the system's MIDI.

#include "foundation/XEvent.h"
#include "midilink/IMIDIOut.h"
#include "platform/Midi.h"

class CoreMIDIOut : public IMIDIOut {
public:
  CoreMIDIOut() = default;
  CoreMIDIOut(const CoreMIDIOut&) = delete;
  CoreMIDIOut& operator=(const CoreMIDIOut&) = delete;
  ~CoreMIDIOut() override;

  void AppendEnumDevices(std::vector<MIDIDevKey>* keys) override;
  bool Open(const MIDIDevKey* key, int32_t, int32_t) override;
  void Close() override;
  bool IsOpen() override;
  bool SendShort(const void* bytes, uint32_t length) override;
  bool SendLong(const void* bytes, uint32_t length, uint32_t timeoutMs) override;

  // Runs on the system's thread when a SysEx send has ended.
  static void Completion(platform::MidiSysexRequest* request);

private:
  platform::MidiRef mClient = 0;
  platform::MidiRef mPort = 0;
  platform::MidiRef mDestination = 0;
  XEvent mCompletion;
};

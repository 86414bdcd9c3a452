#pragma once
// An output port to one MIDI destination: short messages and SysEx.

#include <cstdint>
#include <vector>

#include "foundation/MIDIDevKey.h"

class IMIDIOut {
public:
  virtual ~IMIDIOut() = default;
  // Appends a key for every destination that is the instrument's own port.
  virtual void AppendEnumDevices(std::vector<MIDIDevKey>* keys) = 0;
  // The two ints are not used. False when the key names no destination.
  virtual bool Open(const MIDIDevKey* key, int32_t, int32_t) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // At most 4 bytes, sent now.
  virtual bool SendShort(const void* bytes, uint32_t length) = 0;
  // Blocks until the system has sent every byte or timeoutMs has passed
  // (0xFFFFFFFF: no limit); false on a failure, a timeout or when the
  // destination vanished meanwhile.
  virtual bool SendLong(const void* bytes, uint32_t length, uint32_t timeoutMs) = 0;
};

// A new output on the system's MIDI; the caller owns it.
IMIDIOut* MIDIOutCreate();

#pragma once
// An input port from one MIDI source, and the callback that gets what it
// receives, framed into short messages and SysEx.

#include <cstdint>
#include <vector>

#include "foundation/MIDIDevKey.h"

class IMIDIIn;

// Both calls come on the MIDI receive thread, with the input's lock held;
// timeStamp is always 0.
class IMIDIInCallback {
public:
  virtual ~IMIDIInCallback() = default;
  // One complete short message (1 to 3 bytes).
  virtual void OnMIDIShort(IMIDIIn* source, int64_t timeStamp, const void* bytes, uint32_t length) = 0;
  // A SysEx message, whole or in parts: the first part begins with F0 and the
  // part that ends the message ends with F7; parts in between carry more than
  // 4096 bytes each. A part that begins with F0 always starts a new message:
  // a message cut short (by a new F0, or by growing past the largest message
  // of the protocol) is dropped and the rest of it is never reported.
  virtual void OnMIDILong(IMIDIIn* source, int64_t timeStamp, const void* bytes, uint32_t length) = 0;
};

class IMIDIIn {
public:
  virtual ~IMIDIIn() = default;
  // Appends a key for every source that is the instrument's own port.
  virtual void AppendEnumDevices(std::vector<MIDIDevKey>* keys) = 0;
  // The two ints are not used. False when the key names no source.
  virtual bool Open(const MIDIDevKey* key, IMIDIInCallback* callback, int32_t, int32_t) = 0;
  // Once it returns the callback is no longer called.
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // Any thread: whether something that reached the port may still wait for
  // the receive thread to hand it to the callback.
  virtual bool Pending() = 0;
};

// A new input on the system's MIDI; the caller owns it.
IMIDIIn* MIDIInCreate();

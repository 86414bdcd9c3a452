#pragma once
// Received packets on their way from the receive thread to the SysEx
// assembly: a ring of fixed elements, allocated once, that overwrites its
// oldest element when full. Each element keeps the source it came from, so
// that the assembly feeds every packet into that source's own buffer.

#include "platform/Midi.h"

#include <cstdint>
#include <vector>

class MIDIPacketRingBuffer {
public:
  static constexpr int32_t kElementBytes = 256;

  struct Element {
    platform::MidiRef source = 0;
    int64_t timeStamp = 0;
    uint16_t length = 0;
    uint8_t data[kElementBytes] = {};
  };

  explicit MIDIPacketRingBuffer(int32_t capacity);

  // Copies the packet without its clock ticks (0xF8); a packet longer than
  // an element goes on in the next ones. Never allocates. Answers how many
  // elements it took (at least one).
  int32_t Push(platform::MidiRef source, const platform::MidiPacket& packet);
  // The oldest element; throws TQBIfNotException "mLength > 0" when empty.
  const Element& Front() const;
  // The element index places after the oldest; an index outside the ring
  // throws TQBIfNotException.
  const Element& At(int32_t index) const;
  void PopFront();
  int32_t Length() const { return mLength; }
  int32_t Capacity() const { return mCapacity; }

private:
  Element& Append();

  int32_t mCapacity;
  std::vector<Element> mElements;
  int32_t mHead = 0;
  int32_t mLength = 0;
};

/*
 * Stores received packets in fixed elements and gives them back oldest first. Push fills the
 * elements that Append supplies, and a reader takes Front or At and then calls PopFront. All of
 * them work on mHead and mLength without a lock, so callers must keep their calls from
 * overlapping.
 */
#include "host/MidiPacketRingBuffer.h"

#include "foundation/TQBException.h"

MIDIPacketRingBuffer::MIDIPacketRingBuffer(int32_t capacity)
    : mCapacity(capacity), mElements(static_cast<size_t>(capacity)) {}

MIDIPacketRingBuffer::Element& MIDIPacketRingBuffer::Append() {
  // The oldest element gives way: with capacity 4, head 1 and length 4, the head moves to 2 and
  // the new element lands in slot (2 + 3) % 4 = 1.
  if (mLength == mCapacity) {
    mHead = (mHead + 1) % mCapacity;
    --mLength;
  }
  Element& e = mElements[static_cast<size_t>((mHead + mLength) % mCapacity)];
  ++mLength;
  e.length = 0;
  return e;
}

int32_t MIDIPacketRingBuffer::Push(platform::MidiRef source, const platform::MidiPacket& packet) {
  int32_t used = 0;
  Element* e = nullptr;
  for (uint8_t byte : packet.data) {
    if (byte == 0xF8) continue;
    // 600 bytes without ticks take three elements of 256, 256 and 88 bytes, all with the packet's
    // source and time.
    if (e == nullptr || e->length == kElementBytes) {
      e = &Append();
      e->source = source;
      e->timeStamp = packet.timeStamp;
      ++used;
    }
    e->data[e->length++] = byte;
  }
  if (e == nullptr) {
    // A packet of ticks alone still counts as one, empty.
    e = &Append();
    e->source = source;
    e->timeStamp = packet.timeStamp;
    ++used;
  }
  return used;
}

// The reference points into the ring, so a later Push may overwrite what it shows.
const MIDIPacketRingBuffer::Element& MIDIPacketRingBuffer::Front() const {
  if (!(mLength > 0)) throw TQBIfNotException("mLength > 0", nullptr);
  return mElements[static_cast<size_t>(mHead)];
}

const MIDIPacketRingBuffer::Element& MIDIPacketRingBuffer::At(int32_t index) const {
  if (!(0 <= index && index < mLength)) throw TQBIfNotException("0 <= index && index < mLength", nullptr);
  return mElements[static_cast<size_t>((mHead + index) % mCapacity)];
}

void MIDIPacketRingBuffer::PopFront() {
  if (mLength == 0) return;
  mHead = (mHead + 1) % mCapacity;
  --mLength;
}

#pragma once
// A fixed-size ring of short MIDI events between two threads.
//
// One thread pushes and one thread pops at a time. The two sides share no
// lock: the count is an atomic that the producer raises after it wrote a slot
// and the consumer lowers after it read one, so neither side ever waits for
// the other. Pushes from several threads are serialised among themselves by
// the producer lock, pops by the consumer lock; a thread that only pops (the
// audio thread draining the instrument ring) never meets a pushing thread's
// lock, and one that only pushes never meets a popping thread's.

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/HfcCriticalSection.h"

// One event of the rings: status, two data bytes, one spare byte, and the
// frame offset inside the audio block for host events (0 elsewhere).
struct tagMidiData {
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
  uint8_t spare;  // never written by a push: the slot keeps what it held
  uint32_t time;
};
static_assert(sizeof(tagMidiData) == 8);

class CMidiFifo {
public:
  // The largest capacity; asking for more gives this many slots.
  static constexpr uint32_t kMaxCapacity = 1u << 20;

  // The capacity is rounded up to a power of two (at least 1) so that the
  // indexes wrap with a mask.
  explicit CMidiFifo(uint32_t capacity);
  CMidiFifo(const CMidiFifo&) = delete;
  CMidiFifo& operator=(const CMidiFifo&) = delete;
  virtual ~CMidiFifo();

  // False when the ring is full: the event is dropped.
  bool Push(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time);
  // False when the ring is empty. A null destination still consumes the event.
  bool Pop(tagMidiData* event);
  // Empties the ring. Neither side may be in a push or pop meanwhile.
  void Reset();

  // How many events are stored now; a drain reads it once and takes that many.
  uint32_t Count() const { return mCount.load(std::memory_order_acquire); }
  uint32_t Capacity() const { return mCapacity; }

private:
  const uint32_t mCapacity;
  const std::unique_ptr<tagMidiData[]> mEntries;
  uint32_t mRead = 0;   // the consumer's alone
  uint32_t mWrite = 0;  // the producer's alone
  std::atomic<uint32_t> mCount{0};
  CHfcCriticalSection mPushLock;
  CHfcCriticalSection mPopLock;
};

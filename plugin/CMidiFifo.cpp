/*
 * Each side moves its own index under its own lock, and the shared count alone tells a full ring
 * from an empty one, since the indexes are equal in both cases.
 */
#include "plugin/CMidiFifo.h"

namespace {

// 100 gives 128 and 0 gives 1; the limit is itself a power of two, so doubling stops exactly on
// it.
uint32_t RoundUpToPowerOfTwo(uint32_t capacity) {
  uint32_t size = 1;
  while (size < capacity && size < CMidiFifo::kMaxCapacity) size <<= 1;
  return size;
}

}  // namespace

CMidiFifo::CMidiFifo(uint32_t capacity)
    : mCapacity(RoundUpToPowerOfTwo(capacity)), mEntries(new tagMidiData[mCapacity]()) {}

CMidiFifo::~CMidiFifo() = default;

bool CMidiFifo::Push(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time) {
  CHfcCriticalSectionLock guard(mPushLock);
  // Pairs with the release in Pop: a slot counted as free has already been copied out.
  if (mCount.load(std::memory_order_acquire) >= mCapacity) return false;
  tagMidiData& slot = mEntries[mWrite];
  slot.status = status;
  slot.data1 = data1;
  slot.data2 = data2;
  slot.time = time;
  mWrite = (mWrite + 1) & (mCapacity - 1);
  mCount.fetch_add(1, std::memory_order_release);  // publishes the slot to the consumer
  return true;
}

bool CMidiFifo::Pop(tagMidiData* event) {
  CHfcCriticalSectionLock guard(mPopLock);
  if (mCount.load(std::memory_order_acquire) == 0) return false;
  if (event) *event = mEntries[mRead];
  mRead = (mRead + 1) & (mCapacity - 1);
  mCount.fetch_sub(1, std::memory_order_release);  // hands the slot back to the producer
  return true;
}

void CMidiFifo::Reset() {
  // No other method takes both locks, so this order cannot deadlock.
  CHfcCriticalSectionLock push(mPushLock);
  CHfcCriticalSectionLock pop(mPopLock);
  mRead = 0;
  mWrite = 0;
  mCount.store(0, std::memory_order_release);
}

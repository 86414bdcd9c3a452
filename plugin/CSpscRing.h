#pragma once
// A fixed-size ring between one producing and one consuming thread, made
// whole at construction: pushing and popping never allocate, never lock and
// never enter the kernel, so the audio thread may do either.
//
// Each side owns one index and only reads the other's, published with
// release and read with acquire. A full ring refuses the push; the caller
// decides what a refused element costs.

#include <atomic>
#include <cstdint>
#include <memory>

template <class T>
class CSpscRing {
public:
  // The capacity is rounded up to a power of two (at least 2).
  explicit CSpscRing(uint32_t capacity) : mMask(RoundUp(capacity) - 1), mSlots(new T[mMask + 1]()) {}
  CSpscRing(const CSpscRing&) = delete;
  CSpscRing& operator=(const CSpscRing&) = delete;

  // Producer: false when the ring is full.
  bool Push(const T& value) {
    const uint32_t write = mWrite.load(std::memory_order_relaxed);
    if (write - mRead.load(std::memory_order_acquire) > mMask) return false;
    mSlots[write & mMask] = value;
    mWrite.store(write + 1, std::memory_order_release);
    return true;
  }
  // Consumer: the oldest element without taking it; false when empty.
  bool Peek(T* value) const {
    const uint32_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire)) return false;
    *value = mSlots[read & mMask];
    return true;
  }
  // Consumer: takes the oldest element (into value unless null).
  bool Pop(T* value) {
    const uint32_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire)) return false;
    if (value != nullptr) *value = mSlots[read & mMask];
    mRead.store(read + 1, std::memory_order_release);
    return true;
  }
  // Consumer: drops everything stored now.
  void Clear() { mRead.store(mWrite.load(std::memory_order_acquire), std::memory_order_release); }

  // Either side: how many are stored (exact for the consumer).
  uint32_t Count() const {
    return mWrite.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire);
  }
  uint32_t Capacity() const { return mMask + 1; }

private:
  static uint32_t RoundUp(uint32_t n) {
    uint32_t c = 2;
    while (c < n && c < (1u << 30)) c <<= 1;
    return c;
  }

  const uint32_t mMask;
  const std::unique_ptr<T[]> mSlots;
  alignas(64) std::atomic<uint32_t> mWrite{0};
  alignas(64) std::atomic<uint32_t> mRead{0};
};

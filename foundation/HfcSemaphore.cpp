/*
 * Keeps a count of free permits under one mutex. Signal adds a permit and wakes one waiter, and
 * both waits sleep until the count is above zero, then take one before unlocking. A negative
 * initial count makes every later call fail at once.
 */
#include "foundation/HfcSemaphore.h"

#include "platform/Clock.h"

CHfcSemaphore::CHfcSemaphore(int32_t /*policy*/, int32_t initialCount)
    : mCount(initialCount >= 0 ? static_cast<uint64_t>(initialCount) : 0), mCreated(initialCount >= 0) {}

bool CHfcSemaphore::Wait() {
  if (!mCreated) return false;
  std::unique_lock<std::mutex> lock(mMutex);
  mAvailable.wait(lock, [this] { return mCount > 0; });
  --mCount;
  return true;
}

int32_t CHfcSemaphore::Wait(uint32_t ms) {
  if (!mCreated) return -1;
  std::unique_lock<std::mutex> lock(mMutex);
  // Widened to 64 bits before multiplying, since 32 bits would overflow above 4,294,967 ms.
  if (!platform::WaitUntilMicros(mAvailable, lock, platform::MonotonicMicros() + uint64_t{ms} * 1000u,
                                 [this] { return mCount > 0; })) {
    return -1;
  }
  --mCount;
  return 0;
}

bool CHfcSemaphore::Signal() {
  if (!mCreated) return false;
  std::lock_guard<std::mutex> lock(mMutex);
  ++mCount;
  mAvailable.notify_one();
  return true;
}

#pragma once
// A counting semaphore of the framework. Timed waits run on the platform
// clock (platform/Clock.h).

#include <condition_variable>
#include <cstdint>
#include <mutex>

class CHfcSemaphore {
public:
  // The policy is accepted for the framework's signature; waiters are woken
  // in the system's own order. A negative count makes a semaphore that fails.
  CHfcSemaphore(int32_t policy, int32_t initialCount);
  CHfcSemaphore(const CHfcSemaphore&) = delete;
  CHfcSemaphore& operator=(const CHfcSemaphore&) = delete;
  virtual ~CHfcSemaphore() = default;

  // Waits without a limit; true when taken.
  bool Wait();
  // Waits at most ms milliseconds: 0 when taken, -1 on timeout or error.
  int32_t Wait(uint32_t ms);
  bool Signal();

private:
  std::mutex mMutex;
  std::condition_variable mAvailable;
  uint64_t mCount = 0;
  bool mCreated = false;
};

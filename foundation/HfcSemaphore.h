#pragma once
// A counting semaphore of the framework.

#include <cstdint>
#include <semaphore.h>

class CHfcSemaphore {
public:
  // The policy is accepted for the framework's signature; POSIX semaphores wake
  // waiters in the system's own order.
  CHfcSemaphore(int32_t policy, int32_t initialCount);
  CHfcSemaphore(const CHfcSemaphore&) = delete;
  CHfcSemaphore& operator=(const CHfcSemaphore&) = delete;
  virtual ~CHfcSemaphore();

  // Waits without a limit; true when taken.
  bool Wait();
  // Waits at most ms milliseconds: 0 when taken, -1 on timeout or error.
  int32_t Wait(uint32_t ms);
  bool Signal();

private:
  sem_t mSemaphore{};
  bool mCreated = false;
};

/*
 * Implements the event as a flag guarded by a mutex, with a condition variable to wake the waiter.
 * Every form of wait turns its timeout into an absolute deadline and ends in WaitOnClock, which
 * also clears the flag.
 */
#include "foundation/XEvent.h"

#include "platform/Clock.h"

#include <unistd.h>

bool XEvent::Create() {
  Destroy();
  mCreated = true;
  return true;
}

void XEvent::Destroy() { mCreated = false; }

bool XEvent::Set() {
  if (!mCreated) return false;
  // Notified under the lock: the waiter may destroy the event once it sees
  // the flag.
  std::lock_guard<std::mutex> lock(mMutex);
  mSignalled = true;
  mCond.notify_one();
  return true;
}

bool XEvent::Reset() {
  std::lock_guard<std::mutex> lock(mMutex);
  mSignalled = false;
  return true;
}

timespec XEvent::DeadlineAfter(const timespec& now, uint32_t ms) {
  // Computed in 64 bits so the nanoseconds can carry into seconds: 900,000,000 ns plus 250 ms is
  // 1,150,000,000, giving one more second and 150,000,000 ns.
  const uint64_t totalNanos = static_cast<uint64_t>(now.tv_nsec) + uint64_t{ms} * 1000000u;
  timespec deadline;
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(totalNanos / 1000000000u);
  deadline.tv_nsec = static_cast<long>(totalNanos % 1000000000u);
  return deadline;
}

bool XEvent::WaitOnClock(uint64_t deadlineMicros, bool pause) {
  if (!mCreated) return false;
  std::unique_lock<std::mutex> lock(mMutex);
  // Wakes may be spurious: only the flag says whether the event was set.
  const auto set = [this] { return mSignalled; };
  bool signalled;
  // The largest deadline stands for no limit and must not reach the timed waits.
  if (deadlineMicros == UINT64_MAX) {
    mCond.wait(lock, set);
    signalled = true;
  } else if (pause) {
    signalled = platform::PauseUntilMicros(mCond, lock, deadlineMicros, set);
  } else {
    signalled = platform::WaitUntilMicros(mCond, lock, deadlineMicros, set);
  }
  // Cleared while the lock is still held, so a set arriving after this wait is kept for the next
  // one.
  mSignalled = false;
  return signalled;
}

namespace {
uint64_t DeadlineMicros(uint32_t ms) {
  return ms == XEvent::kInfinite ? UINT64_MAX : platform::MonotonicMicros() + uint64_t{ms} * 1000u;
}
}  // namespace

bool XEvent::Wait(uint32_t ms) { return WaitOnClock(DeadlineMicros(ms), false); }

bool XEvent::WaitUntilMicros(uint64_t deadlineMicros) { return WaitOnClock(deadlineMicros, false); }

bool XEvent::Pause(uint32_t ms) { return WaitOnClock(DeadlineMicros(ms), true); }

void SleepCurrentThread(uint32_t ms) {
  if (ms == XEvent::kInfinite) {
    // pause() returns after a handled signal, so only a loop blocks for good.
    for (;;) pause();
  }
  platform::SleepForMicros(uint64_t{ms} * 1000u);
}

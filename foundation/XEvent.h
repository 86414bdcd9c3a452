#pragma once
// An auto-reset event with millisecond timeouts. Sets are not counted: any
// number of sets before a wait make that one wait succeed, and a successful
// wait clears the event. Each event has at most one waiting thread at a time.
// Timed waits run on the platform clock (platform/Clock.h).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <time.h>

class XEvent {
public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  XEvent() = default;
  XEvent(const XEvent&) = delete;
  XEvent& operator=(const XEvent&) = delete;
  ~XEvent() { Destroy(); }

  // Destroys and recreates the event; the signalled flag is left as it was, so
  // callers Reset right after.
  bool Create();
  void Destroy();
  bool Set();
  bool Reset();
  // True when the event was set (and clears it), false on timeout or when the
  // event was never created. kInfinite waits without a limit.
  bool Wait(uint32_t ms);
  // The same until the platform clock reads deadlineMicros.
  bool WaitUntilMicros(uint64_t deadlineMicros);
  // A pause of ms milliseconds that a set cuts short: true when set (and
  // clears it).
  bool Pause(uint32_t ms);

  // The absolute deadline ms milliseconds after now, on the same clock as now.
  static timespec DeadlineAfter(const timespec& now, uint32_t ms);

private:
  bool WaitOnClock(uint64_t deadlineMicros, bool pause);

  std::mutex mMutex;
  std::condition_variable mCond;
  bool mCreated = false;
  bool mSignalled = false;
};

// Pauses the calling thread for ms milliseconds of the platform clock;
// XEvent::kInfinite blocks for good.
void SleepCurrentThread(uint32_t ms);

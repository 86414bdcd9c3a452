#pragma once
// Test time for tests that talk to the simulated instrument. While it lives a
// manual clock, started at the system clock's reading, stands in for the
// system's: the product's pauses pass at once, each only once the virtual MIDI
// system has delivered whatever was due by then, so the instrument answers
// within the same test time as it would in real time. A timeout (a wait for
// an answer that does not come) passes only when the test moves the clock.
// Construct it before the link and the instrument, destroy it after them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Clock.h"
#include "platform/VirtualMidi.h"

namespace testsupport {

class CTestTime {
public:
  CTestTime() : mClock(platform::MonotonicMicros()) {
    mClock.PassPauses([] { platform::VirtualMidi::Instance().WaitSettled(); });
    platform::SetClockForTesting(&mClock);
  }
  ~CTestTime() { platform::SetClockForTesting(nullptr); }
  CTestTime(const CTestTime&) = delete;
  CTestTime& operator=(const CTestTime&) = delete;

  platform::CManualClock& Clock() { return mClock; }

private:
  platform::CManualClock mClock;
};

// While it lives, timeouts pass too, for a test where the instrument keeps
// silent: whenever the virtual MIDI system has delivered everything due, a
// thread of its own moves the clock on to the earliest deadline anyone waits
// for. It looks again every millisecond of real time, which gives the threads
// woken a moment to act before the clock moves on.
class CPassingTimeouts {
public:
  explicit CPassingTimeouts(platform::CManualClock& clock)
      : mThread([this, &clock] {
          while (!mStop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            platform::VirtualMidi::Instance().WaitSettled();
            const uint64_t next = clock.NextDeadline();
            if (next != UINT64_MAX && next > clock.NowMicros()) clock.Set(next);
          }
        }) {}
  ~CPassingTimeouts() {
    mStop = true;
    mThread.join();
  }
  CPassingTimeouts(const CPassingTimeouts&) = delete;
  CPassingTimeouts& operator=(const CPassingTimeouts&) = delete;

private:
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

}  // namespace testsupport

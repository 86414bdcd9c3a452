#pragma once
// Test time for tests that talk to the simulated instrument. While it lives a
// manual clock, started at the system clock's reading, stands in for the
// system's: the product's pauses pass at once, each only once the virtual MIDI
// system has delivered whatever was due by then and every other thread is at
// rest (tests/support/ThreadsAtRest.h), so the instrument answers, and the
// product acts on its answer, within the same test time as it would in real
// time. A timeout (a wait for an answer that does not come) passes only when
// the test moves the clock, or while a CPassingTimeouts lives.
// Construct it before the link and the instrument, destroy it after them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/support/ThreadsAtRest.h"

namespace testsupport {

// Whether nothing is left to happen at the present time: the virtual MIDI
// system has delivered what is due and every other thread waits.
// `longest` bounds the look in real time; the default is reached only by a
// hang, or a thread that never rests.
inline bool NothingDueNow(std::chrono::milliseconds longest = std::chrono::seconds(10)) {
  return platform::VirtualMidi::Instance().WaitSettled(static_cast<uint32_t>(longest.count())) &&
         AwaitOtherThreadsAtRestOrSay(longest);
}

class CTestTime {
public:
  CTestTime() : CTestTime(platform::MonotonicMicros()) {}
  explicit CTestTime(uint64_t startMicros) : mClock(startMicros) {
    mClock.PassPauses([] { NothingDueNow(); });
    platform::SetClockForTesting(&mClock);
  }
  ~CTestTime() { platform::SetClockForTesting(nullptr); }
  CTestTime(const CTestTime&) = delete;
  CTestTime& operator=(const CTestTime&) = delete;

  platform::CManualClock& Clock() { return mClock; }

  // For a test whose start (a connection's pauses) may pass in test time and
  // whose rest runs in real time: started this far behind the system clock,
  // the test time may run that far ahead before the test hands back.
  static constexpr uint64_t kHeadStartMicros = 3'600'000'000;
  static uint64_t BehindTheSystemClock() {
    const uint64_t now = SystemMicros();
    return now > kHeadStartMicros ? now - kHeadStartMicros : 0;
  }
  // Moves the clock on to the system clock's reading, from where the system
  // clock goes on once this object is gone: time never runs backwards.
  // False (and the clock stays) when the test time ran past the system
  // clock; only a start too close to it leads there.
  bool CatchUpWithTheSystemClock() {
    const uint64_t now = SystemMicros();
    if (mClock.NowMicros() > now) return false;
    mClock.Set(now);
    return true;
  }

private:
  // The system's clock whatever clock is installed; the platform's reads it
  // the same way.
  static uint64_t SystemMicros() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }

  platform::CManualClock mClock;
};

// While it lives, timeouts pass too, for a test where the instrument keeps
// silent or the product waits for its own timers: whenever nothing is left to
// happen at the present time, a thread of its own moves the clock on to the
// earliest deadline anyone waits for.
class CPassingTimeouts {
public:
  explicit CPassingTimeouts(platform::CManualClock& clock)
      : mThread([this, &clock] {
          CWatchingThread watching;
          while (!mStop.load()) {
            // Right after a move the clock may move again; with nobody
            // waiting for a deadline it looks again a millisecond later.
            if (!clock.PassToNextDeadline([] { return NothingDueNow(); })) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

// While it lives, time passes as it does for a user who waits: whenever
// nothing is left to happen at the present time, a thread of its own moves
// the clock on by a step, or to the earliest deadline a thread waits for
// when that comes sooner. For waits the clock does not know of: the run
// loop, while it watches a window system's connection, waits on that
// descriptor and measures its timers' delays (a transfer's pauses between
// messages in a progress run) without telling the clock, so after each move
// an event that nobody handles wakes it to look at its timers again.
class CPassingTime {
public:
  explicit CPassingTime(platform::CManualClock& clock, uint64_t stepMicros = 100'000)
      : mThread([this, &clock, stepMicros, wake = platform::NewCustomEventKind()] {
          CWatchingThread watching;
          while (!mStop.load()) {
            // The look at the world and the move are one turn of the clock:
            // a move by CPassingTimeouts between them would start new waits
            // whose deadlines this move would then pass unanswered.
            if (clock.PassToNextDeadline([] { return NothingDueNow(); }, stepMicros)) {
              platform::PostCustomEvent(wake, 0);
            } else {
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
          }
        }) {}
  ~CPassingTime() {
    mStop = true;
    mThread.join();
  }
  CPassingTime(const CPassingTime&) = delete;
  CPassingTime& operator=(const CPassingTime&) = delete;

private:
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

}  // namespace testsupport

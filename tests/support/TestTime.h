#pragma once
// Test time for tests that talk to the simulated instrument. While it lives a
// manual clock, started at the system clock's reading, stands in for the
// system's: the product's pauses pass at once, each only once the virtual MIDI
// system has delivered whatever was due by then, so the instrument answers
// within the same test time as it would in real time. A timeout (a wait for
// an answer that does not come) passes only when the test moves the clock.
// Construct it before the link and the instrument, destroy it after them.

#include <cstdint>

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

}  // namespace testsupport

#pragma once
// The one manual clock of a host test program. The render load's check timer
// is installed once per process and keeps its place on the clock, so every
// test of the program goes on on the same clock rather than a fresh one.

#include "platform/Clock.h"

namespace hosttest {

inline platform::CManualClock& Clock() {
  static platform::CManualClock* clock = [] {
    auto* c = new platform::CManualClock(1'000'000'000);
    platform::SetClockForTesting(c);
    return c;
  }();
  return *clock;
}

}  // namespace hosttest

#pragma once
// The one manual clock of a host test program. The render load's check timer
// is installed once per process and keeps its place on the clock, so every
// test of the program goes on on the same clock rather than a fresh one.
// Pauses (the product's waits for a fade or a device) pass at once, each once
// every other thread (a device's I/O and notification threads) is at rest.

#include "platform/Clock.h"
#include "tests/support/ThreadsAtRest.h"

#include <chrono>

namespace hosttest {

inline platform::CManualClock& Clock() {
  static platform::CManualClock* clock = [] {
    auto* c = new platform::CManualClock(1'000'000'000);
    c->PassPauses([] { testsupport::AwaitOtherThreadsAtRestOrSay(std::chrono::seconds(10)); });
    platform::SetClockForTesting(c);
    return c;
  }();
  return *clock;
}

}  // namespace hosttest

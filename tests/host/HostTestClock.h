#pragma once
// The one manual clock of a host test program. The render load's check timer
// is installed once per process and keeps its place on the clock, so every
// test of the program goes on on the same clock rather than a fresh one.
// Pauses (the product's waits for a fade or a device) pass at once, each once
// every other thread (a device's I/O and notification threads) is at rest.

#include "platform/Clock.h"
#include "tests/support/ThreadsAtRest.h"

#include <chrono>
#include <cstdio>

namespace hosttest {

inline platform::CManualClock& Clock() {
  static platform::CManualClock* clock = [] {
    auto* c = new platform::CManualClock(1'000'000'000);
    c->PassPauses([] {
      if (!testsupport::AwaitOtherThreadsAtRest(std::chrono::seconds(10))) {
        // The clock moves on regardless; a failure that follows reads this first.
        std::fprintf(stderr, "test time: threads still at work after 10 s: %s\n",
                     testsupport::OtherThreadsAtWork().c_str());
      }
    });
    platform::SetClockForTesting(c);
    return c;
  }();
  return *clock;
}

}  // namespace hosttest

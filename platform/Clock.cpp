#include "platform/Clock.h"

#include <atomic>
#include <time.h>

namespace platform {
namespace {
std::atomic<const IClock*> g_clockOverride{nullptr};
}

uint64_t MonotonicMicros() {
  if (const IClock* clock = g_clockOverride.load(std::memory_order_acquire)) {
    return clock->NowMicros();
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void SetClockForTesting(const IClock* clock) {
  g_clockOverride.store(clock, std::memory_order_release);
}

}  // namespace platform

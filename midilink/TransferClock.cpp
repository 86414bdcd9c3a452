/*
 * Reads the platform's monotonic clock in the link's units and turns a wrapping stamp back into
 * full time by its signed distance from now.
 */
#include "midilink/TransferClock.h"

#include "platform/Clock.h"

uint64_t LinkNowMs() { return platform::MonotonicMicros() / 1000; }

int64_t LinkNowMicros() { return static_cast<int64_t>(platform::MonotonicMicros()); }

int64_t LinkTimeStampNow() { return int64_t{static_cast<uint32_t>(LinkNowMs())} * 1000; }

int64_t LinkTimeStampToMicros(int64_t timeStamp) {
  constexpr int64_t kWrap = (int64_t{1} << 32) * 1000;  // one turn of the stamp, in µs
  const uint64_t nowMs = LinkNowMs();
  const int64_t nowStamp = int64_t{static_cast<uint32_t>(nowMs)} * 1000;
  int64_t delta = timeStamp % kWrap;
  // The remainder of a negative stamp is negative, so one turn brings it into range.
  if (delta < 0) {
    delta += kWrap;
  }
  delta -= nowStamp;  // now within one turn either way
  if (delta >= kWrap / 2) {
    delta -= kWrap;
  } else if (delta < -kWrap / 2) {
    // A stamp 10 ms ahead across the wrap lands near -kWrap; adding a turn gives +10,000.
    delta += kWrap;
  }
  return static_cast<int64_t>(nowMs) * 1000 + delta;
}

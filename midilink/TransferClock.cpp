#include "midilink/TransferClock.h"

#include "platform/Clock.h"

#include <algorithm>

namespace {
// The longest real-time slice of a wait: a substitute clock moved by a test is
// noticed within this time.
constexpr uint32_t kSliceMs = 10;
}  // namespace

uint64_t LinkNowMs() { return platform::MonotonicMicros() / 1000; }

int64_t LinkTimeStampNow() { return int64_t{static_cast<uint32_t>(LinkNowMs())} * 1000; }

int64_t LinkTimeStampToMicros(int64_t timeStamp) {
  constexpr int64_t kWrap = (int64_t{1} << 32) * 1000;  // one turn of the stamp, in µs
  const uint64_t nowMs = LinkNowMs();
  const int64_t nowStamp = int64_t{static_cast<uint32_t>(nowMs)} * 1000;
  int64_t delta = timeStamp % kWrap;
  if (delta < 0) {
    delta += kWrap;
  }
  delta -= nowStamp;  // now within one turn either way
  if (delta >= kWrap / 2) {
    delta -= kWrap;
  } else if (delta < -kWrap / 2) {
    delta += kWrap;
  }
  return static_cast<int64_t>(nowMs) * 1000 + delta;
}

bool WaitEventOnClock(XEvent& event, uint32_t ms) {
  if (ms == XEvent::kInfinite) {
    return event.Wait(XEvent::kInfinite);
  }
  const uint64_t deadline = LinkNowMs() + ms;
  for (;;) {
    const uint64_t now = LinkNowMs();
    const uint64_t left = deadline > now ? deadline - now : 0;
    if (WaitEventOnClockSlice(event, static_cast<uint32_t>(std::min<uint64_t>(left, kSliceMs)))) {
      return true;
    }
    if (left == 0) {
      return false;
    }
  }
}

bool WaitEventOnClockSlice(XEvent& event, uint32_t ms) {
  return event.Wait(ms == XEvent::kInfinite ? XEvent::kInfinite : std::min(ms, kSliceMs));
}

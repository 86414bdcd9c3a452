#include "host/MidiClockTempo.h"

#include <algorithm>
#include <cmath>

void MidiClockTempo::Tick(uint64_t micros) {
  if (micros == mLastClockMicros) return;
  mClockIntervals[mClockIntervalIndex] = micros - mLastClockMicros;
  mClockIntervalIndex = (mClockIntervalIndex + 1) % kIntervalCount;
  mLastClockMicros = micros;
}

void MidiClockTempo::Estimate() {
  // Slow tempi average few intervals without smoothing; fast ones average
  // many and follow slowly, where a tick's jitter is a larger share.
  const int32_t c = std::max(static_cast<int32_t>(std::min(Tempo(), 1000.0)), 20);
  const int32_t b = c > 300 ? 280 : c - 20;
  const int32_t n = b * 94 / 280 + 5;
  const int32_t k = b * 9 / 280 + 1;
  double sum = 0.0;
  int32_t at = mClockIntervalIndex;
  for (int32_t i = 0; i < n; ++i) {
    at = (at + kIntervalCount - 1) % kIntervalCount;
    sum += static_cast<double>(mClockIntervals[at]);
  }
  mSmoothedInterval += (sum / n - mSmoothedInterval) / k;
  // Until the window holds real intervals the mean may still be nothing.
  if (mSmoothedInterval > 0.0) mTempo.store(std::floor(2500000.0 / mSmoothedInterval + 0.5), std::memory_order_relaxed);
}

#pragma once
// The tempo of a MIDI clock (24 ticks a beat) from the ticks' time stamps:
// the mean of the last few tick intervals, smoothed, the more the faster the
// tempo. Ticks come on one thread (the receive thread); the tempo may be read
// on any other (the render thread) without a lock.

#include <atomic>
#include <cstdint>

class MidiClockTempo {
public:
  static constexpr int32_t kIntervalCount = 100;

  // One tick at micros. A tick with the stamp of the one before carries no
  // interval and is left out of the estimate.
  void Tick(uint64_t micros);
  // Estimates the tempo once from the intervals recorded so far (after each
  // packet that held ticks).
  void Estimate();
  double Tempo() const { return mTempo.load(std::memory_order_relaxed); }
  double SmoothedInterval() const { return mSmoothedInterval; }

private:
  uint64_t mLastClockMicros = 0;
  uint64_t mClockIntervals[kIntervalCount] = {};
  int32_t mClockIntervalIndex = 0;
  double mSmoothedInterval = 0.0;
  std::atomic<double> mTempo{120.0};
};

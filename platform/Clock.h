#pragma once
// The system clocks: a 64-bit monotonic microsecond count for deadlines and
// time stamps. Tests may substitute a clock they advance by hand.

#include <atomic>
#include <cstdint>

namespace platform {

// Microseconds since an arbitrary start, never going backwards.
uint64_t MonotonicMicros();

// A clock that tests install to make timing deterministic.
class IClock {
public:
  virtual ~IClock() = default;
  virtual uint64_t NowMicros() const = 0;
};

// Installs a substitute clock for the whole process (null restores the system
// clock). Only for tests; the caller keeps the object alive while installed.
void SetClockForTesting(const IClock* clock);

// A substitute clock that only moves when told to.
class CManualClock : public IClock {
public:
  explicit CManualClock(uint64_t startMicros = 0) : mNow(startMicros) {}
  uint64_t NowMicros() const override { return mNow.load(); }
  void Advance(uint64_t micros) { mNow += micros; }
  void Set(uint64_t micros) { mNow = micros; }

private:
  std::atomic<uint64_t> mNow;  // read by worker threads while a test advances it
};

}  // namespace platform

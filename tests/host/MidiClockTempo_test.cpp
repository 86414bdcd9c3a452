#include "host/MidiClockTempo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Ticks(MidiClockTempo& clock, uint64_t& now, uint64_t interval, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    now += interval;
    clock.Tick(now);
    clock.Estimate();
  }
}

TEST(MidiClockTempoTest, TicksEvery20833MicrosecondsGive120) {
  MidiClockTempo clock;
  uint64_t now = 0;
  Ticks(clock, now, 20833, 300);
  EXPECT_EQ(clock.Tempo(), 120.0);
}

TEST(MidiClockTempoTest, SlowAndFastClocksSettle) {
  for (auto [interval, tempo] : {std::pair<uint64_t, double>{125000, 20.0}, {62500, 40.0}, {8333, 300.0}, {5000, 500.0}}) {
    MidiClockTempo clock;
    uint64_t now = 0;
    Ticks(clock, now, interval, 400);
    EXPECT_EQ(clock.Tempo(), tempo) << interval;
  }
}

TEST(MidiClockTempoTest, EqualStampsCarryNoInterval) {
  MidiClockTempo clock;
  // At the start everything is zero: a tick at stamp 0 has no interval, and
  // nothing may be divided by the zero smoothed interval.
  clock.Tick(0);
  clock.Estimate();
  EXPECT_EQ(clock.Tempo(), 120.0);
  EXPECT_EQ(clock.SmoothedInterval(), 0.0);
  uint64_t now = 0;
  for (int32_t i = 0; i < 300; ++i) {
    now += 20833;
    clock.Tick(now);
    clock.Tick(now);  // the same tick stamped twice
    clock.Estimate();
    ASSERT_TRUE(std::isfinite(clock.Tempo())) << i;
  }
  EXPECT_EQ(clock.Tempo(), 120.0);
}

TEST(MidiClockTempoTest, SlowTempoAveragesFiveIntervalsUnsmoothed) {
  MidiClockTempo clock;
  uint64_t now = 0;
  Ticks(clock, now, 125000, 200);  // tempo 20
  ASSERT_EQ(clock.Tempo(), 20.0);
  // Five intervals of a new length replace the mean at once; four do not.
  Ticks(clock, now, 115000, 4);
  EXPECT_EQ(clock.SmoothedInterval(), (4 * 115000.0 + 125000.0) / 5);
  Ticks(clock, now, 115000, 1);
  EXPECT_EQ(clock.SmoothedInterval(), 115000.0);
  EXPECT_EQ(clock.Tempo(), 22.0);
}

}  // namespace

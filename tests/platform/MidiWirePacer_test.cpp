#include "platform/MidiWirePacer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr uint64_t kT0 = 1000000;
constexpr uint64_t kByte = CMidiWirePacer::kMicrosPerByte;
constexpr uint64_t kAhead = CMidiWirePacer::kAhead;

TEST(MidiWirePacer, LetsAFirstBurstGoThenTheRateOfACable) {
  CMidiWirePacer pacer;
  EXPECT_EQ(kT0, pacer.ReadyAt(kT0, kAhead));
  pacer.Sent(kT0, kAhead - 1);
  // One byte more still fits; two wait for one byte's time.
  EXPECT_EQ(kT0, pacer.ReadyAt(kT0, 1));
  EXPECT_EQ(kT0 + kByte, pacer.ReadyAt(kT0, 2));
  pacer.Sent(kT0, 1);
  EXPECT_EQ(kT0 + 256 * kByte, pacer.ReadyAt(kT0, 256));
  // Later, what has drained makes room again.
  EXPECT_EQ(kT0 + 256 * kByte, pacer.ReadyAt(kT0 + 256 * kByte, 256));
  EXPECT_EQ(kT0 + 300 * kByte, pacer.ReadyAt(kT0 + 300 * kByte, 256));
}

TEST(MidiWirePacer, MoreThanTheBufferWaitsForItToEmpty) {
  CMidiWirePacer pacer;
  pacer.Sent(kT0, 10);
  EXPECT_EQ(kT0 + 10 * kByte, pacer.ReadyAt(kT0, kAhead + 1));
  EXPECT_EQ(kT0 + 10 * kByte, pacer.ReadyAt(kT0, kAhead));
  EXPECT_EQ(kT0 + 9 * kByte, pacer.ReadyAt(kT0, kAhead - 1));
}

TEST(MidiWirePacer, ADumpLeavesNoFasterThanTheCable) {
  CMidiWirePacer pacer;
  uint64_t now = kT0;
  for (int i = 0; i < 1000; ++i) {
    now = pacer.ReadyAt(now, 256);
    pacer.Sent(now, 256);
  }
  // The last event leaves when all but what the buffer holds ahead has
  // drained at 3125 bytes a second.
  EXPECT_EQ(kT0 + (256000 - kAhead) * kByte, now);
}

}  // namespace
}  // namespace platform

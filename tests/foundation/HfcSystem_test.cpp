/*
 * Checks the millisecond clock, temporary names, processor queries, the hardware address and debug
 * output. The first two depend on time, so their fixture installs a manual clock and removes it
 * afterwards, which makes the expected numbers exact.
 */
#include "foundation/HfcSystem.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class HfcSystemTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetClockForTesting(&mClock); }
  void TearDown() override { platform::SetClockForTesting(nullptr); }
  platform::CManualClock mClock;
};

TEST_F(HfcSystemTest, MillisecondsWrapWithTheLow32BitsOfMicroseconds) {
  const uint64_t wrap = uint64_t{1} << 32;
  mClock.Set(wrap - 1000);
  // The low 32 bits hold 4294966296 microseconds, and division by 1000 drops the remainder. Past
  // the wrap, 1500 microseconds give 1.
  EXPECT_EQ(HfcGetSystemTimeMs(), 4294966u);
  mClock.Set(wrap - 1);
  EXPECT_EQ(HfcGetSystemTimeMs(), 4294967u);
  mClock.Set(wrap + 1500);
  EXPECT_EQ(HfcGetSystemTimeMs(), 1u);
  mClock.Set(5 * wrap + 2000000);  // only the low 32 bits count
  EXPECT_EQ(HfcGetSystemTimeMs(), 2000u);
}

TEST_F(HfcSystemTest, TempNames) {
  char buffer[64];
  // "/tmp/" takes five characters and a terminator, so 6 is the smallest size that works.
  EXPECT_TRUE(HfcGetTempDirectory(buffer, 6));
  EXPECT_STREQ(buffer, "/tmp/");
  EXPECT_FALSE(HfcGetTempDirectory(buffer, 5));
  EXPECT_FALSE(HfcGetTempDirectory(nullptr, 64));

  // The low bits are 305419896 microseconds, giving 305419 ms, which is 0004a90b in eight hex
  // digits.
  mClock.Set((uint64_t{7} << 32) + 0x12345678);  // 305419 ms after the wrap
  EXPECT_TRUE(HfcCreateTempFileName("pv", buffer, sizeof buffer, ".lock"));
  EXPECT_STREQ(buffer, "/tmp/pv_0004a90b.lock");
  EXPECT_TRUE(HfcCreateTempFileName("pv", buffer, sizeof buffer, nullptr));
  EXPECT_STREQ(buffer, "/tmp/pv_0004a90b");
  // The name has 5 + 2 + 1 + 8 = 16 characters, so 17 bytes are needed with the terminator.
  EXPECT_TRUE(HfcCreateTempFileName("pv", buffer, 17, nullptr));  // exactly fits
  EXPECT_FALSE(HfcCreateTempFileName("pv", buffer, 16, nullptr));
  EXPECT_FALSE(HfcCreateTempFileName(nullptr, buffer, sizeof buffer, nullptr));
  EXPECT_FALSE(HfcCreateTempFileName("pv", nullptr, 64, nullptr));
}

TEST(HfcSystem, ProcessorQueries) {
  EXPECT_EQ(HfcGetCpuType(), 1);
  EXPECT_EQ(HfcGetCpuSupport(), 0x4Du);
#if defined(__x86_64__)
  EXPECT_NE(HfcMacIsAltiVecAvailable(), 0);  // every x86-64 processor has SSE2
#endif
}

TEST(HfcSystem, PrimaryHardwareAddress) {
  uint8_t address[6];
  // A nonzero filling, so an address left untouched on failure would not pass for a zeroed one.
  memset(address, 0xEE, sizeof address);
  const bool found = MacGetPrimaryMacAddress(address);
  bool allZero = true;
  for (uint8_t b : address) allZero = allZero && b == 0;
  EXPECT_NE(found, allZero);  // zero-filled exactly when none was found
  EXPECT_FALSE(MacGetPrimaryMacAddress(nullptr));
}

TEST(HfcSystem, DebugOutput) {
  testing::internal::CaptureStdout();
  // The formatted call leaves nothing on standard output, whereas the plain one adds a line break
  // to its text.
  HfcDebugPrintf("nothing %d", 1);
  HfcDebugStr("line");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "line\n");
}

}  // namespace

/*
 * Pins the conversions between a normalized float and an integer range given as a count and a
 * base, along with the on/off threshold and the linear maps. Out-of-range, infinite and NaN inputs
 * must land inside the range, and each integer must survive the trip to float and back.
 */
#include "foundation/Parameter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Parameter, QuantizeToInt) {
  // With 128 values, 0.5 falls at 63.5 and gives 63; with 101 values from -50 it gives 50 - 50 =
  // 0. NaN gives the base.
  struct Case { float x; int32_t count, base, expected; };
  const Case cases[] = {
      {0.0f, 128, 0, 0}, {1.0f, 128, 0, 127}, {0.5f, 128, 0, 63}, {0.5f, 101, -50, 0},
      {-3.0f, 128, 0, 0}, {7.0f, 128, 0, 127},
      {std::numeric_limits<float>::quiet_NaN(), 128, 5, 5},
      {std::numeric_limits<float>::infinity(), 128, 0, 127},
      {1e30f, 128, 0, 127}, {0.5f, 1, 9, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CParameter::QuantizeToInt(c.x, c.count, c.base), c.expected) << c.x << " " << c.count;
  }
}

TEST(Parameter, Quantize) {
  EXPECT_EQ(CParameter::Quantize(1.0f, 4, 10), 13);
  EXPECT_EQ(CParameter::Quantize(-0.2f, 4, 10), 10);
  EXPECT_EQ(CParameter::Quantize(0.74f, 4, 10), 12);
  EXPECT_EQ(CParameter::Quantize(std::numeric_limits<float>::quiet_NaN(), 4, 10), 10);
  EXPECT_EQ(CParameter::Quantize(-1e30f, 4, 10), 10);
}

TEST(Parameter, RegulateFromInt) {
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(64, 128, 0), 64.0f / 127.0f);
  EXPECT_EQ(CParameter::RegulateFromInt(-5, 128, 0), 0.0f);
  EXPECT_EQ(CParameter::RegulateFromInt(500, 128, 0), 1.0f);
  // The difference between these two does not fit in 32 bits, so a plain int32_t subtraction would
  // overflow.
  EXPECT_EQ(CParameter::RegulateFromInt(INT32_MIN, 128, INT32_MAX), 0.0f);
  EXPECT_EQ(CParameter::RegulateFromInt(3, 1, 3), 0.0f);  // a single-valued range
}

TEST(Parameter, RoundTripForEveryCountUpTo4096) {
  const int32_t base = -100;
  for (int32_t count = 2; count <= 4096; ++count) {
    for (int32_t k = 0; k < count; ++k) {
      const float x = CParameter::RegulateFromInt(base + k, count, base);
      const int32_t back = CParameter::QuantizeToInt(x, count, base);
      // About 8.4 million pairs pass here, so a plain comparison is used and FAIL leaves the test
      // at the first mismatch.
      if (back != base + k) {
        FAIL() << "count " << count << " k " << k << " came back as " << back - base;
      }
    }
  }
}

TEST(Parameter, SwitchOnAndLinearMaps) {
  EXPECT_FALSE(CParameter::SwitchOn(0.4999f));
  EXPECT_TRUE(CParameter::SwitchOn(0.5f));
  // NaN counts as on, which a bare x >= 0.5f would not give.
  EXPECT_TRUE(CParameter::SwitchOn(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(CParameter::Regulate(15.0f, 10.0f, 20.0f), 0.5f);
  EXPECT_FLOAT_EQ(CParameter::Convert(0.25f, -1.0f, 3.0f), 0.0f);
}

}  // namespace

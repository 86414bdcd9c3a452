// Numbers in the words a user reads: a comma before each group of three
// digits from the right, none for three digits or fewer, the sign before
// them all.

#include <gtest/gtest.h>

#include "platform/GroupedDigits.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {

TEST(GroupedDigits, ACommaBeforeEachGroupOfThree) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1001, "1,001"},
      {9464, "9,464"},
      {99999, "99,999"},
      {100000, "100,000"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {2170002, "2,170,002"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-1137, "-1,137"},
      {-100000, "-100,000"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(platform::GroupedDigits(value), text) << value;
}

}  // namespace

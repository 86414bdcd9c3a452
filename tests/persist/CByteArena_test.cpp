// The region a load lays its blocks out in: blocks one after another, zero,
// never past its end, and (under AddressSanitizer) nothing beyond what was
// handed out can be touched.

#include "persist/CByteArena.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CByteArena, HandsOutZeroBlocksOneAfterAnotherUpToItsSize) {
  constexpr size_t kSize = 3 * 100000 + 16;
  CByteArena arena(kSize);
  uint8_t* first = arena.take(100000);
  uint8_t* second = arena.take(100016);
  uint8_t* third = arena.take(100000);
  EXPECT_EQ(second, first + 100000);
  EXPECT_EQ(third, second + 100016);
  size_t nonZero = 0;
  for (size_t i = 0; i < kSize; ++i) nonZero += first[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  first[kSize - 1] = 1;  // the whole size is usable
  EXPECT_THROW(arena.take(1), std::length_error);
}

// A bank's packed blocks come a few per cent short of 2 MB: the region takes
// the whole huge page, which leaves room beyond the size asked for.
TEST(CByteArena, ARegionJustShortOfAHugePageTakesItWhole) {
  constexpr size_t kHuge = size_t{2} << 20;
  CByteArena nearly(kHuge - kHuge / 16);
  nearly.take(kHuge - kHuge / 16);
  EXPECT_NO_THROW(nearly.take(kHuge / 16));
  EXPECT_THROW(nearly.take(1), std::length_error);
  CByteArena farther(kHuge - kHuge / 16 - 1);
  farther.take(kHuge - kHuge / 16 - 1);
  EXPECT_THROW(farther.take(1), std::length_error);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(CByteArena, AWritePastTheBlocksHandedOutIsCaught) {
  EXPECT_DEATH(
      {
        CByteArena arena(1000);
        volatile uint8_t* block = arena.take(100);
        block[100] = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace

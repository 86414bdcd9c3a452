// The initial-record builder's block repetition.

#include "sections/InitChunkBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The count takes in the block already there: bytes 2 to 4 go to 5 to 7 and 8 to 10, two copies
// for a count of 3. The 9 at byte 11 is set first, so a copy running too far would overwrite it.
TEST(InitChunkBuilder, RepeatCopiesTheFirstBlockIntoTheFollowingOnes) {
  const uint8_t first[3] = {1, 2, 3};
  const std::vector<uint8_t> record =
      CInitChunkBuilder(12).Bytes(2, first, 3).Fill(11, 1, 9).Repeat(2, 3, 3).Record();
  EXPECT_EQ(record, (std::vector<uint8_t>{0, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 9}));
}

TEST(InitChunkBuilder, RepeatKeepsToTheRecord) {
  struct Case {
    uint32_t offset, length, count;
    bool fits;
  };
  // Blocks of 4 from byte 2 in a 12-byte record: two fit, three reach past it.
  for (const Case& c : {Case{2, 4, 2, true}, Case{2, 4, 3, false}, Case{0, 4, 3, true},
                        Case{1, 4, 3, false}, Case{0, 12, 1, true}, Case{0, 13, 1, false},
                        Case{2, 4, 0, false}, Case{12, 0, 5, true}}) {
    // A block reaching byte 12 exactly fits (0 + 4 * 3), one byte more throws (1 + 4 * 3 = 13). A
    // count of 0 throws too, but an empty block at the end passes.
    CInitChunkBuilder builder(12);
    if (c.fits) {
      EXPECT_NO_THROW(builder.Repeat(c.offset, c.length, c.count)) << c.offset << " " << c.length << " " << c.count;
    } else {
      EXPECT_THROW(builder.Repeat(c.offset, c.length, c.count), std::out_of_range)
          << c.offset << " " << c.length << " " << c.count;
    }
  }
}

}  // namespace

/*
 * Pins the mapping between slider positions and buffer sizes in frames. Position 0 is the minimum,
 * the last position is the maximum, and the positions between them are the multiples of 64 that
 * lie inside the range.
 */
#include "host/BufferFrameSizeSlider.h"

#include <gtest/gtest.h>

namespace {

struct Range {
  int32_t min;
  int32_t max;
  int32_t lastPosition;
};

TEST(BufferFrameSizeSliderTest, PositionsPerRange) {
  const Range ranges[] = {
      {14, 4096, 64}, {64, 1024, 15}, {32, 100, 2}, {32, 8192, 128}, {64, 64, 0}, {0, 0, 0},
  };
  for (const Range& r : ranges) {
    EXPECT_EQ(BufferFrameSize_GetSliderMaxValue(r.min, r.max), r.lastPosition) << r.min << ".." << r.max;
  }
}

TEST(BufferFrameSizeSliderTest, PositionsMapToFrames) {
  struct Case {
    int32_t min, max, position, frames;
  };
  // The steps do not count from the minimum: 14..4096 goes 14, 64, 128, not 14, 78. Positions 65
  // and -1 are held at the ends.
  const Case cases[] = {
      {14, 4096, 0, 14},   {14, 4096, 1, 64},     {14, 4096, 2, 128},   {14, 4096, 63, 4032},
      {14, 4096, 64, 4096}, {14, 4096, 65, 4096},  {14, 4096, -1, 14},   {64, 1024, 0, 64},
      {64, 1024, 1, 128},  {64, 1024, 14, 960},   {64, 1024, 15, 1024}, {32, 100, 0, 32},
      {32, 100, 1, 64},    {32, 100, 2, 100},     {32, 8192, 0, 32},    {32, 8192, 1, 64},
      {32, 8192, 4, 256},  {32, 8192, 127, 8128}, {32, 8192, 128, 8192},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BufferFrameSize_SliderValueToBufferSize(c.min, c.max, c.position), c.frames)
        << c.min << ".." << c.max << " @" << c.position;
  }
}

TEST(BufferFrameSizeSliderTest, FramesMapToPositions) {
  struct Case {
    int32_t min, max, frames, position;
  };
  // A size between two positions goes up to the next one: in 14..4096 both 65 and 100 give 2, the
  // position of 128.
  const Case cases[] = {
      {14, 4096, 13, 0},   {14, 4096, 14, 0},   {14, 4096, 15, 1},    {14, 4096, 64, 1},
      {14, 4096, 65, 2},   {14, 4096, 100, 2},  {14, 4096, 4095, 64}, {14, 4096, 4096, 64},
      {14, 4096, 4097, 64}, {32, 8192, 256, 4}, {32, 8192, 255, 4},   {32, 8192, 257, 5},
      {32, 100, 33, 1},    {32, 100, 99, 2},    {64, 1024, 1023, 15}, {64, 1024, 65, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BufferFrameSize_BufferSizeToSliderValue(c.min, c.max, c.frames), c.position)
        << c.min << ".." << c.max << " " << c.frames;
  }
}

}  // namespace

// The key and velocity zone rules: the slope tables, the nearest width that
// fits, and each edit trimmed to what the rest of the zone leaves room for.

#include "editor/pages/modes/ZoneRules.h"

#include <gtest/gtest.h>

namespace {

using namespace zonerules;

// Pins the arithmetic that keeps a zone's two slopes between its bottom and top. An index becomes
// a width through a 16-entry table, a wanted width becomes the nearest index that fits the room,
// and ZoneValueFor joins both steps to trim one edit against the other three values of the zone.
// The cases sit on ties and on either side of each limit, so a changed comparison shows up here.
TEST(ZoneRules, SlopeTablesAsTheInstrumentCountsThem) {
  const SlopeTable keys = {0, 1, 2, 3, 4, 6, 8, 10, 12, 18, 24, 30, 36, 48, 60, 72};
  EXPECT_EQ(keys, kParam2SlopeValue);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(8 * i, kVelSlopeValue[i]) << i;
}

// The smallest int is spelled as a subtraction because 2147483648 itself does not fit an int.
TEST(ZoneRules, AnIndexOutsideTheTableReadsAsItsNearestEnd) {
  const struct {
    int index;
    int keys;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {14, 60}, {15, 72}, {16, 72}, {-2147483647 - 1, 0}, {2147483647, 72}};
  for (const auto& c : cases) EXPECT_EQ(c.keys, SlopeWidth(kParam2SlopeValue, c.index)) << c.index;
}

// The room is a hard limit and nearness decides only among the widths within it: 72 wanted in 59
// gives 48, though 60 is nearer. With no room, or a width of zero or less, the answer is index 0,
// whose width is 0.
TEST(ZoneRules, NearestWidthThatFits) {
  const struct {
    int width, room, index;
  } cases[] = {
      {15, 60, 8},    // 12 and 18 both 3 away: the narrower
      {16, 60, 9},    // 18 is nearer
      {14, 60, 8},    // 12 is nearer
      {72, 59, 13},   // one below 60: 48 is the widest that fits
      {72, 60, 14},   // 60 fits exactly
      {72, 71, 14},   // one below 72
      {72, 72, 15},   // the widest
      {100, 1000, 15},
      {5, 0, 0},      // not even one key fits
      {5, -3, 0},
      {0, 60, 0},
      {-4, 60, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.index, GetNearestIndex(kParam2SlopeValue, c.width, c.room)) << c.width << " in " << c.room;
  }
}

struct SZoneCase {
  const char* what;
  // In the order top, bottom, top slope, bottom slope; the slopes are table indexes, not widths.
  SZone zone;
  EZoneValue which;
  int value;
  // Matters for the slopes: true means value is a table index, false that it is the key or
  // velocity a handle was dragged to. A kTop or kBottom value is the key or velocity itself, even
  // with true.
  bool valueIsIndex;
  // What the edit leaves in the zone: an index for a slope, a key or velocity for an end.
  int stored;
};

// A slope's room is top minus bottom minus the other slope's width: 96 - 36 - 48 leaves 12, hence
// index 8. A handle's width is its distance from its own end, so key 80 is 16 below 96 and takes
// 18, index 9. A typed end stops where both slopes still fit: bottom at 60 - 1 - 2 = 57, top at 30
// + 1 + 2 = 33.
TEST(ZoneRules, KeyZoneEdits) {
  const SZone wide{96, 36, 0, 0};
  const SZoneCase cases[] = {
      {"top slope 72 keys into 60 keys of room", wide, kTopSlope, 15, true, 14},
      {"top slope that fits", wide, kTopSlope, 13, true, 13},
      {"index beyond the table", wide, kTopSlope, 40, true, 14},
      {"negative index", wide, kTopSlope, -1, true, 0},
      {"upper handle dragged to key 80", wide, kTopSlope, 80, false, 9},
      {"upper handle dragged to key 81: a tie", wide, kTopSlope, 81, false, 8},
      {"lower handle dragged to key 52", wide, kBottomSlope, 52, false, 9},
      {"lower handle past the top", wide, kBottomSlope, 127, false, 14},
      {"bottom slope beside a 60-key top slope", {96, 36, 14, 0}, kBottomSlope, 15, true, 0},
      {"bottom slope beside a 48-key top slope", {96, 36, 13, 0}, kBottomSlope, 15, true, 8},
      {"typed bottom above the top", {60, 0, 0, 0}, kBottom, 100, true, 60},
      {"typed bottom one below the room", {60, 0, 1, 2}, kBottom, 56, true, 56},
      {"typed bottom at the room", {60, 0, 1, 2}, kBottom, 57, true, 57},
      {"typed bottom one above the room", {60, 0, 1, 2}, kBottom, 58, true, 57},
      {"typed top below bottom and slopes", {96, 30, 1, 2}, kTop, 10, true, 33},
      {"typed top one above", {96, 30, 1, 2}, kTop, 34, true, 34},
      {"typed top at", {96, 30, 1, 2}, kTop, 33, true, 33},
      {"typed top one below", {96, 30, 1, 2}, kTop, 32, true, 33},
      {"slope indexes read without a section", {60, 0, -1, -1}, kTop, 0, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, ZoneValueFor(kParam2SlopeValue, c.zone, c.which, c.value, c.valueIsIndex)) << c.what;
  }
}

// Same rules with steps of 8: 127 - 1 leaves 126, enough for 120, while 120 - 1 leaves 119 and so
// 112, index 14. The bottom stops at 64 - 16 - 8 = 40.
TEST(ZoneRules, VelocityZoneEdits) {
  const SZoneCase cases[] = {
      {"widest slope over the whole range", {127, 1, 0, 0}, kTopSlope, 15, true, 15},
      {"one step short of 120", {120, 1, 0, 0}, kTopSlope, 15, true, 14},
      {"upper handle dragged 21 below the top", {127, 1, 0, 0}, kTopSlope, 106, false, 3},
      {"upper handle dragged 20 below the top: a tie", {127, 1, 0, 0}, kTopSlope, 107, false, 2},
      {"upper handle dragged 12 below the top: a tie", {127, 1, 0, 0}, kTopSlope, 115, false, 1},
      {"lower handle dragged 30 above the bottom", {127, 1, 0, 0}, kBottomSlope, 31, false, 4},
      {"bottom velocity over the top", {64, 1, 2, 1}, kBottom, 100, true, 40},
      {"top velocity under the bottom", {127, 10, 1, 1}, kTop, 5, true, 26},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, ZoneValueFor(kVelSlopeValue, c.zone, c.which, c.value, c.valueIsIndex)) << c.what;
  }
}

}  // namespace

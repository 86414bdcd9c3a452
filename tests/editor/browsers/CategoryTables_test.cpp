// The category tables of the value pickers: names, counts, their sums, and the
// lookup of a value's category at each range's edges.

#include "editor/browsers/CategoryRanges.h"
#include "editor/browsers/DrumSampleCategories.h"
#include "editor/browsers/EffectCategories.h"
#include "editor/browsers/MultisampleCategories.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace {

// Adds up a whole count table, its length deduced from the array itself. As categories lie end to
// end from value 0, the sum is also the first value past the last category.
template <size_t N>
int Sum(const int32_t (&counts)[N]) {
  return std::accumulate(counts, counts + N, 0);
}

template <size_t N>
void ExpectDistinctNames(const char* const (&names)[N]) {
  // Insertion reports false for a name already in the set, which is how a duplicate shows.
  std::set<std::string> seen;
  for (const char* name : names) {
    // Has to stop the helper, not just record a failure: building a std::string from a null
    // pointer is undefined.
    ASSERT_NE(nullptr, name);
    EXPECT_FALSE(std::string(name).empty());
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

TEST(CategoryTables, CountsAddUpAndNamesAreDistinct) {
  // Each total is one more than the last value listed in the range tests below: 483 for drum
  // samples up to 482, 360 for multisamples up to 359, 135 for effects up to 134.
  EXPECT_EQ(483, Sum(dscatnumitems_mono));
  EXPECT_EQ(0, Sum(dscatnumitems_stereo));
  EXPECT_EQ(360, Sum(mscatnumitems_mono));
  EXPECT_EQ(0, Sum(mscatnumitems_stereo));
  EXPECT_EQ(135, Sum(numCategoryItems));
  ExpectDistinctNames(dscatlist);
  ExpectDistinctNames(mscatlist);
  ExpectDistinctNames(sTheFxCatList);
  // A total can be right although one category is empty, so each count is checked too. The stereo
  // tables are left out, as their sums are 0.
  for (int32_t count : dscatnumitems_mono) EXPECT_GT(count, 0);
  for (int32_t count : mscatnumitems_mono) EXPECT_GT(count, 0);
  for (int32_t count : numCategoryItems) EXPECT_GT(count, 0);
}

// Each row: the category, its name, its first and last value.
struct SRange {
  // Serves both as the position in the name table and as the result expected from the lookup.
  int index;
  const char* name;
  // Both ends are inclusive.
  int first, last;
};

// Each range holds its first and last value and not the values beside it.
template <size_t N, size_t M>
void ExpectRanges(const SRange (&rows)[N], const char* const (&names)[M], int32_t (*categoryOf)(int32_t, int32_t)) {
  for (const SRange& r : rows) {
    EXPECT_STREQ(r.name, names[r.index]);
    EXPECT_EQ(r.index, categoryOf(0, r.first)) << r.name;
    EXPECT_EQ(r.index, categoryOf(0, r.last)) << r.name;
    // At the ends of the table the neighbour lies in no category: for the first row, value -1
    // gives -1, which also differs from index 0. Between rows it belongs to the next category, as
    // drum sample 25 does after "BD Normal" ends at 24.
    EXPECT_NE(r.index, categoryOf(0, r.first - 1)) << r.name;
    EXPECT_NE(r.index, categoryOf(0, r.last + 1)) << r.name;
  }
}

TEST(CategoryTables, DrumSampleRangesAsListed) {
  const SRange rows[] = {{0, "BD Normal", 0, 24},      {1, "BD Dance", 25, 56},     {2, "SD Normal", 57, 97},
                         {3, "SD Dance", 98, 141},     {4, "Tom", 142, 177},        {5, "HH Normal", 178, 197},
                         {6, "HH Dance", 198, 227},    {7, "Crash/Ride", 228, 251}, {8, "Orchestral", 252, 258},
                         {9, "Perc. Normal", 259, 351}, {10, "Perc. Dance", 352, 388}, {11, "Industry", 389, 395},
                         {12, "Voice", 396, 424},      {13, "SE", 425, 482}};
  ExpectRanges(rows, dscatlist, getDrumsampleCategory);
  EXPECT_EQ(-1, getDrumsampleCategory(0, -1));
  EXPECT_EQ(-1, getDrumsampleCategory(0, 483));
  // These values all have a category in set 0, so the -1 here comes from the set argument alone.
  for (int v : {0, 57, 482}) {
    EXPECT_EQ(-1, getDrumsampleCategory(1, v)) << "the stereo set has no categories";
    EXPECT_EQ(-1, getDrumsampleCategory(2, v));
    EXPECT_EQ(-1, getDrumsampleCategory(-1, v));
  }
}

TEST(CategoryTables, MultisampleRangesAsListed) {
  const SRange rows[] = {{0, "Keyboard", 0, 23},         {1, "Organ", 24, 47},         {2, "Mallet/Bell", 48, 65},
                         {3, "Woodwind", 66, 89},        {4, "Brass", 90, 100},        {5, "Choir", 101, 110},
                         {6, "String", 111, 118},        {7, "Guitar", 119, 138},      {8, "Bass", 139, 155},
                         {9, "Ethnic Plucked", 156, 164}, {10, "Synth Wave", 165, 204}, {11, "Single Wave", 205, 222},
                         {12, "PXWF", 223, 252},         {13, "SE 1", 253, 288},       {14, "SE 2", 289, 324},
                         {15, "Drum Wave", 325, 359}};
  ExpectRanges(rows, mscatlist, getMultisampleCategory);
  // 360 is the first value past "Drum Wave"; the two lines after it use value 0, valid in set 0,
  // to show that other sets yield -1.
  EXPECT_EQ(-1, getMultisampleCategory(0, 360));
  EXPECT_EQ(-1, getMultisampleCategory(1, 0));
  EXPECT_EQ(-1, getMultisampleCategory(2, 0));
}

TEST(CategoryTables, EffectRangesAsListed) {
  const SRange rows[] = {{0, "Dynamics", 0, 6},
                         {1, "EQ/Filter", 7, 19},
                         {2, "Overdrive/Amp/Mic", 20, 28},
                         {3, "Phaser/Modulation", 29, 42},
                         {4, "Mono - Mono (Dyn/EQ/Phs)", 43, 61},
                         {5, "Organ FX", 62, 63},
                         {6, "Chorus/Flanger/Pitch Mod", 64, 81},
                         {7, "Mono - Mono (Cho/Flng)", 82, 87},
                         {8, "Delay", 88, 104},
                         {9, "Reverb/ER", 105, 113},
                         {10, "Mono-Mono Delay(Delay)", 114, 120},
                         {11, "Double Size", 121, 134}};
  for (const SRange& r : rows) {
    EXPECT_STREQ(r.name, sTheFxCatList[r.index]);
    // The first value is the sum of the counts before the category: "Dynamics" has 7 effects, 0 to
    // 6, so "EQ/Filter" starts at 7.
    EXPECT_EQ(r.first, browsers::FirstValueOfCategory(numCategoryItems, r.index)) << r.name;
    // Shows that no gap or overlap lies between neighbours. For the last row the index passed is
    // 12, one past the table, and the result is the total, 134 + 1 = 135.
    EXPECT_EQ(r.last + 1, browsers::FirstValueOfCategory(numCategoryItems, r.index + 1)) << r.name;
    EXPECT_EQ(r.index, browsers::CategoryOfValue(numCategoryItems, r.first)) << r.name;
    EXPECT_EQ(r.index, browsers::CategoryOfValue(numCategoryItems, r.last)) << r.name;
  }
  // The two lookups treat bad input differently: a value past the end gives -1, while a category
  // index is clamped, so 99 yields the total of 135 and -3 yields 0.
  EXPECT_EQ(-1, browsers::CategoryOfValue(numCategoryItems, 135));
  EXPECT_EQ(135, browsers::FirstValueOfCategory(numCategoryItems, 99));
  EXPECT_EQ(0, browsers::FirstValueOfCategory(numCategoryItems, -3));
}

}  // namespace

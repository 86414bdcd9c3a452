// The AMS sources that each modulation parameter of the program oscillator
// part accepts; the AMS source browser offers only these.

#include <array>
#include <initializer_list>
#include <utility>

#include "sections/ProgEditPcmTable.h"

namespace {

using SourceSet = std::array<uint8_t, AMS_SOURCE_COUNT>;

// 1 for every source of the given inclusive ranges of the AMS source list.
constexpr SourceSet AmsSources(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
  // Starts with every entry 0, so a source that no range names stays refused.
  SourceSet valid{};
  // Both ends are included, so {8, 8} admits one source. Ranges may overlap without harm, but no
  // end may exceed 50, the last index; since the sets below are constexpr, a larger one fails to
  // compile.
  for (const auto& [first, last] : ranges)
    for (uint32_t source = first; source <= last; ++source) valid[source] = 1;
  return valid;
}

// Refuses 3 to 7 and 47 to 50, leaving 42 sources. The sets have static storage, so the pointers
// the table takes from them stay valid for the whole run.
constexpr auto kValid0to2_8to46 = AmsSources({{0, 2}, {8, 46}});
// The widest set without gaps: 47 sources, refusing only 47 to 50.
constexpr auto kValid0to46 = AmsSources({{0, 46}});
// Refuses 1 to 10 as well as 47 to 50; used by three common rows, 0x0205, 0x0209 and 0x020B.
constexpr auto kValid0_11to46 = AmsSources({{0, 0}, {11, 46}});
// The only set that reaches 47 to 50, the end of the source list. It serves the single row 0x0208
// and refuses 1 to 12.
constexpr auto kValid0_13to50 = AmsSources({{0, 0}, {13, 50}});
// Refuses 3, 6, 7 and 9 to 13 below the long range; used by 0x0603 and its oscillator 2 twin
// 0x1603.
constexpr auto kValid0to2_4to5_8_14to46 = AmsSources({{0, 2}, {4, 5}, {8, 8}, {14, 46}});
// Differs from the first set by also admitting 3 to 5, so only 6 and 7 are missing below 47.
constexpr auto kValid0to5_8to46 = AmsSources({{0, 5}, {8, 46}});
// Refuses 3 to 7, 9, 10 and 13 below 47; used by 0x0701 and 0x1701.
constexpr auto kValid0to2_8_11to12_14to46 = AmsSources({{0, 2}, {8, 8}, {11, 12}, {14, 46}});
// Admits 3 and 5 but not 4, and refuses 6 to 10 and 13. The rows at 0x080B, 0x080D, 0x090B and
// 0x090D share it with their oscillator 2 twins.
constexpr auto kValid0to3_5_11to12_14to46 = AmsSources({{0, 3}, {5, 5}, {11, 12}, {14, 46}});
// Leaves out just source 8 below 47; used by 0x0704 and 0x1704.
constexpr auto kValid0to7_9to46 = AmsSources({{0, 7}, {9, 46}});
// Refuses 5 to 7 and 9 to 14, so its long range starts one later than in the sets that begin it at
// 14; used by 0x0C02 and 0x1C02.
constexpr auto kValid0to4_8_15to46 = AmsSources({{0, 4}, {8, 8}, {15, 46}});
// Leaves out just source 6 below 47. The 0x04xx and 0x14xx rows use it, while the matching 0x05xx
// and 0x15xx rows also lose source 7.
constexpr auto kValid0to5_7to46 = AmsSources({{0, 5}, {7, 46}});
// Leaves out source 1 for the mixers at 0x1000 and 0x2000. Keep it apart from the next set, which
// differs only in the source it refuses.
constexpr auto kValid0_2to46 = AmsSources({{0, 0}, {2, 46}});
// Leaves out source 2 instead, for the mixers at 0x1100 and 0x2100.
constexpr auto kValid0to1_3to46 = AmsSources({{0, 1}, {3, 46}});

}  // namespace

namespace Z52407 {

// Common rows first, then oscillator 1's, then oscillator 2's in the same order.
const SAMSSrcValidList TABLE_ValidList[AMS_VALIDLIST_COUNT] = {
    {eModeProgEdit, 0x0108, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x010C, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0110, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0118, kValid0to46.data()},
    {eModeProgEdit, 0x0205, kValid0_11to46.data()},
    {eModeProgEdit, 0x0208, kValid0_13to50.data()},
    {eModeProgEdit, 0x0209, kValid0_11to46.data()},
    {eModeProgEdit, 0x020B, kValid0_11to46.data()},
    {eModeProgEdit, 0x0603, kValid0to2_4to5_8_14to46.data()},
    {eModeProgEdit, 0x0607, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0615, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0617, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0808, kValid0to46.data()},
    {eModeProgEdit, 0x0908, kValid0to46.data()},
    {eModeProgEdit, 0x0804, kValid0to46.data()},
    {eModeProgEdit, 0x0904, kValid0to46.data()},
    {eModeProgEdit, 0x0701, kValid0to2_8_11to12_14to46.data()},
    {eModeProgEdit, 0x080B, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x080D, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x090B, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x090D, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x0702, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0703, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0704, kValid0to7_9to46.data()},
    {eModeProgEdit, 0x0A09, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0A0D, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0A12, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0A17, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0A1C, kValid0to46.data()},
    {eModeProgEdit, 0x0F01, kValid0to46.data()},
    {eModeProgEdit, 0x0C02, kValid0to4_8_15to46.data()},
    {eModeProgEdit, 0x0C06, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0C08, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x0D08, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0D0C, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0D11, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0D16, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x0D1B, kValid0to46.data()},
    {eModeProgEdit, 0x0406, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x040B, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x040D, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x040F, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x0506, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x050B, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x050D, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x050F, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1001, kValid0_2to46.data()},
    {eModeProgEdit, 0x1003, kValid0_2to46.data()},
    {eModeProgEdit, 0x1101, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x1103, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x100C, kValid0_2to46.data()},
    {eModeProgEdit, 0x110C, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x1013, kValid0_2to46.data()},
    {eModeProgEdit, 0x1014, kValid0_2to46.data()},
    {eModeProgEdit, 0x1113, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x1114, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x1603, kValid0to2_4to5_8_14to46.data()},
    {eModeProgEdit, 0x1607, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1615, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1617, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1808, kValid0to46.data()},
    {eModeProgEdit, 0x1908, kValid0to46.data()},
    {eModeProgEdit, 0x1804, kValid0to46.data()},
    {eModeProgEdit, 0x1904, kValid0to46.data()},
    {eModeProgEdit, 0x1701, kValid0to2_8_11to12_14to46.data()},
    {eModeProgEdit, 0x180B, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x180D, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x190B, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x190D, kValid0to3_5_11to12_14to46.data()},
    {eModeProgEdit, 0x1702, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1703, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1704, kValid0to7_9to46.data()},
    {eModeProgEdit, 0x1A09, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1A0D, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1A12, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1A17, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1A1C, kValid0to46.data()},
    {eModeProgEdit, 0x1F01, kValid0to46.data()},
    {eModeProgEdit, 0x1C02, kValid0to4_8_15to46.data()},
    {eModeProgEdit, 0x1C06, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1C08, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x1D08, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1D0C, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1D11, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1D16, kValid0to2_8to46.data()},
    {eModeProgEdit, 0x1D1B, kValid0to46.data()},
    {eModeProgEdit, 0x1406, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x140B, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x140D, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x140F, kValid0to5_7to46.data()},
    {eModeProgEdit, 0x1506, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x150B, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x150D, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x150F, kValid0to5_8to46.data()},
    {eModeProgEdit, 0x2001, kValid0_2to46.data()},
    {eModeProgEdit, 0x2003, kValid0_2to46.data()},
    {eModeProgEdit, 0x2101, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x2103, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x200C, kValid0_2to46.data()},
    {eModeProgEdit, 0x210C, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x2013, kValid0_2to46.data()},
    {eModeProgEdit, 0x2014, kValid0_2to46.data()},
    {eModeProgEdit, 0x2113, kValid0to1_3to46.data()},
    {eModeProgEdit, 0x2114, kValid0to1_3to46.data()},
};

// The result points into the static table, so it stays valid and the caller must not free it. Ids
// are compared in full, without folding oscillator 2 onto oscillator 1: 0x1603 is found through
// its own row, not through 0x0603.
const SAMSSrcValidList* GetAMSSRCList(eMode mode, int32_t id) {
  // Settles the mode once for the whole table, so the loop compares ids alone. Rows for another
  // mode would need row.mode compared there too.
  if (mode != eModeProgEdit) return nullptr;
  // Searches from the front because the rows are not sorted by id: 0x0908 stands before 0x0804, so
  // a binary search would miss entries.
  for (const SAMSSrcValidList& row : TABLE_ValidList)
    if (row.id == id) return &row;
  // Reached for an id that has no row, such as 0x0109; callers must test for null before using the
  // valid array.
  return nullptr;
}

}  // namespace Z52407

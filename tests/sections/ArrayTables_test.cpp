// Integrity of the drum-kit and arpeggio-pattern tables, whose entries repeat
// per key and per step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ParamTable.h"
#include "sections/ArpPatternTable.h"
#include "sections/DrumKitTable.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "tests/support/TableChecks.h"

namespace {

using Z52407::TABLEDESC_ARPPATTERN;
using Z52407::TABLEDESC_DRUMKIT;
using namespace table_checks;

// The count splits into 1 name entry and 128 keys of 69 entries: 1 + 128 * 69 = 8833. It is
// asserted first because the loops below index the raw entries without another bound check.
TEST(DrumKitTable, NameThenSixtyNineEntriesPerKey) {
  ASSERT_EQ(TABLEDESC_DRUMKIT().count, 8833u);
  EXPECT_EQ(TABLEDESC_DRUMKIT().recordSize, DRUMKIT_SIZE);
  EXPECT_EQ(TABLEDESC_DRUMKIT().entries[0].id, kNameParamId);
  EXPECT_EQ(TABLEDESC_DRUMKIT().entries[0].atype, 31);
  for (uint32_t key = 0; key < DRUMKIT_KEY_COUNT; ++key) {
    for (uint32_t sub = 1; sub <= DRUMKIT_SUBS; ++sub) {
      // Subs count from 1 and entry 0 is the name, so key * 69 + sub needs no extra offset: key 1,
      // sub 1 is entry 70, right after key 0's entry 69.
      const SParamDesc& e = TABLEDESC_DRUMKIT().entries[key * DRUMKIT_SUBS + sub];
      const SParamDesc& first = TABLEDESC_DRUMKIT().entries[sub];
      ASSERT_EQ(e.id, static_cast<int32_t>(key * 256 + sub)) << key << " " << sub;
      // Subs 1 and 2 choose the kit and key and are not data of a key. Their entries are repeated
      // for each key but keep key 0's offset, while the other subs advance by one key block per
      // key.
      const bool selector = e.flags & 0x20;
      EXPECT_EQ(selector, sub <= 2);
      ASSERT_EQ(e.offset, first.offset + (selector ? 0 : key * DRUMKIT_KEY_SIZE));
      if (!selector) {
        ASSERT_GE(e.offset, DRUMKIT_KEY_OFFSET + key * DRUMKIT_KEY_SIZE);
        // An entry of atype 25 is taken to reach one byte further, so that second byte must also
        // lie inside the key's own block.
        ASSERT_LT(e.offset + (e.atype == 25 ? 1 : 0),
                  DRUMKIT_KEY_OFFSET + (key + 1) * DRUMKIT_KEY_SIZE);
      }
    }
  }
}

TEST(DrumKitTable, FieldsFitAndNoneShareBits) {
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the faults
  // found.
  EXPECT_EQ(FieldFaults(TABLEDESC_DRUMKIT()), std::vector<std::string>{});
  EXPECT_TRUE(SharedBits(TABLEDESC_DRUMKIT()).empty());
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_DRUMKIT(), 0).empty());
  const CParamTable* completed = CParamTable::GetInstance(TABLEDESC_DRUMKIT(), 0);
  // Key 127's sub 69 is the last entry, 127 * 69 + 69 = 8832. The next two ids miss by one sub and
  // by one key and must give -1, not a neighbour's index.
  EXPECT_EQ(completed->GetIndex(127 * 256 + 69), 8832);
  EXPECT_EQ(completed->GetIndex(127 * 256 + 70), -1);
  EXPECT_EQ(completed->GetIndex(128 * 256 + 1), -1);
}

TEST(DrumKitTable, TheFourthLayerEndsBeforeTheKeysPanAndBuses) {
  // The fourth layer has 12 subs, 58 to 69, where the other layers have 15.
  const std::vector<int32_t> lastLayer{58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
  for (int32_t sub : lastLayer) EXPECT_LT(Entry(TABLEDESC_DRUMKIT(), sub)->offset, 72u) << sub;
  EXPECT_EQ(Entry(TABLEDESC_DRUMKIT(), 10)->offset, 84u);  // pan
  EXPECT_EQ(Entry(TABLEDESC_DRUMKIT(), DRUMKIT_SUB_BUS)->offset, 85u);
  EXPECT_EQ(Entry(TABLEDESC_DRUMKIT(), DRUMKIT_SUB_BUS)->flags, 0x2000u);
  // These are the same field of the first three layers, 12 subs after the switches 13, 28 and 43.
  // The fourth layer stops 11 after its switch, so it has no such entry.
  for (int32_t sub : {25, 40, 55}) {
    EXPECT_EQ(Entry(TABLEDESC_DRUMKIT(), sub)->atype, 2) << sub;
    EXPECT_EQ(Entry(TABLEDESC_DRUMKIT(), sub)->min, 1) << sub;
  }
}

TEST(DrumKitTable, ValuesShowAsThePagesWriteThem) {
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), DRUMKIT_SUB_BUS, 0), "L/R");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), DRUMKIT_SUB_BUS, 6), "Off");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 10, 0), "RND");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 7, 0), "Off");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 14, 1), "Stereo");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 16, 8), "8th");
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 26, 2), "Layer");
  // The id is taken from key 127 to show that the repeated entries format their values as key 0's
  // do.
  EXPECT_EQ(Shown(TABLEDESC_DRUMKIT(), 127 * 256 + 2, 127), "G9");
}

TEST(ArpPatternTable, HeaderThenSeventeenEntriesPerStep) {
  // 19 header entries, one closing entry and 48 steps of 17 entries: 20 + 48 * 17 = 836.
  ASSERT_EQ(TABLEDESC_ARPPATTERN.count, 836u);
  EXPECT_EQ(TABLEDESC_ARPPATTERN.recordSize, ARPPATTERN_SIZE);
  // The order matters, since entries are compared by position. The last twelve ids share the low
  // byte 5 and differ in the high byte, 0 to 11.
  const std::vector<int32_t> header{ARPPATTERN_ID_AB, kNameParamId, 1, 0, 3, 4, 2,
                                    0x005, 0x105, 0x205, 0x305, 0x405, 0x505, 0x605,
                                    0x705, 0x805, 0x905, 0xA05, 0xB05};
  for (uint32_t i = 0; i < header.size(); ++i) EXPECT_EQ(TABLEDESC_ARPPATTERN.entries[i].id, header[i]);
  // An entry with ptype 0 closes the header, and another closes each step below.
  EXPECT_EQ(TABLEDESC_ARPPATTERN.entries[19].ptype, 0);
  EXPECT_EQ(TABLEDESC_ARPPATTERN.entries[0].flags, 0x10u);
  for (uint32_t step = 0; step < ARPPATTERN_STEPS; ++step) {
    // Step 0 starts at entry 20 and step 1 at entry 37.
    const uint32_t first = 20 + 17 * step;
    for (uint32_t j = 0; j < 16; ++j) {
      const SParamDesc& e = TABLEDESC_ARPPATTERN.entries[first + j];
      ASSERT_EQ(e.id, static_cast<int32_t>(step * 256 + 6 + j)) << step;
      // The first four fields have a byte each. The other twelve share two bytes: j 4 to 11 are in
      // byte 4 of the step, j 12 to 15 in byte 5.
      ASSERT_EQ(e.offset, ARPPATTERN_STEP_OFFSET + step * ARPPATTERN_STEP_SIZE + (j < 4 ? j : 4 + (j - 4) / 8));
    }
    ASSERT_EQ(TABLEDESC_ARPPATTERN.entries[first + 16].ptype, 0) << step;
  }
}

TEST(ArpPatternTable, FieldsFitAndNoneShareBits) {
  EXPECT_EQ(FieldFaults(TABLEDESC_ARPPATTERN), std::vector<std::string>{});
  EXPECT_TRUE(SharedBits(TABLEDESC_ARPPATTERN).empty());
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_ARPPATTERN, 0).empty());
  const CParamTable* completed = CParamTable::GetInstance(TABLEDESC_ARPPATTERN, 0);
  // Step 47's sixteenth field is entry 20 + 17 * 47 + 15 = 834. Entry 835 is the closing one, and
  // there is no step 48.
  EXPECT_EQ(completed->GetIndex(47 * 256 + 0x15), 834);
  EXPECT_EQ(completed->GetIndex(48 * 256 + 0x06), -1);
}

TEST(ArpPatternTable, ValuesShowAsThePagesWriteThem) {
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, ARPPATTERN_ID_AB, 1), "B");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0, 3), "Up&Down");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 1, 3), "Parallel");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 2, 48), "48");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x07, 0), "Off");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x07, 100), "100%");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x07, 101), "Legato");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x08, 127), "127");
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x08, 128), "Key");
  // 0x2F15 is step 47 with the low byte 0x15, the last field of the last step.
  EXPECT_EQ(Shown(TABLEDESC_ARPPATTERN, 0x2F15, 1), "ENA");
}

// Written from the header and step 0's rows, the new pattern and the five
// presets are the records that the whole table's rows give.
TEST(ArpPatternTable, NewAndPresetPatternsAreTheRecordsOfTheWholeTable) {
  // A direction of -1 leaves parameter 1 at its table default, as the new pattern needs.
  const auto whole = [](const char* name, int32_t direction) {
    CInitChunkBuilder builder(ARPPATTERN_SIZE);
    builder.Defaults(TABLEDESC_ARPPATTERN).Text(TABLEDESC_ARPPATTERN, kNameParamId, name);
    if (direction >= 0) builder.Value(TABLEDESC_ARPPATTERN, 1, direction);
    return builder.Record();
  };
  const uint8_t* factory = Z52407::INITCHUNK_ARPPATTERN();
  EXPECT_EQ(whole("ArpeggioPat000", -1), std::vector<uint8_t>(factory, factory + ARPPATTERN_SIZE));
  const char* names[] = {"UP", "DOWN", "ALT1", "ALT2", "RANDOM"};
  const int32_t directions[] = {0, 1, 2, 3, 2};
  for (uint32_t p = 0; p < Z52407::ARPPATTERN_PRESETS; ++p) {
    // The presets lie back to back, one record size apart, so preset 2 starts at 2 *
    // ARPPATTERN_SIZE.
    const uint8_t* preset = Z52407::VINITCHUNK_ARPPATTERN_ROM() + p * ARPPATTERN_SIZE;
    EXPECT_EQ(whole(names[p], directions[p]), std::vector<uint8_t>(preset, preset + ARPPATTERN_SIZE)) << p;
  }
}

}  // namespace

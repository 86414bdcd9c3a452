// Integrity of the global and external-control tables and the factory
// external-control sets.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ParamTable.h"
#include "sections/GlobalTables.h"
#include "sections/ParamRows.h"
#include "tests/support/TableChecks.h"

namespace {

using Z52407::TABLEDESC_EXTCONTROL;
using Z52407::TABLEDESC_GLOBAL;
using Z52407::VINITCHUNK_EXTCONTROL;
using namespace table_checks;

TEST(GlobalTable, EveryDescribedEntryOnce) {
  // A blank entry first, 44 settings, 48 octave-scale notes and three blank
  // entries, 132 all-notes notes, the category page and 144 names, 12
  // arpeggiator ids.
  EXPECT_EQ(TABLEDESC_GLOBAL.count, 1u + 44 + 51 + 132 + 145 + 12);
  EXPECT_EQ(TABLEDESC_GLOBAL.recordSize, GLOBAL_RECORD_SIZE);
  const std::vector<int32_t> ids = ValueIds(TABLEDESC_GLOBAL);
  // The set drops duplicates, so equal sizes mean that no id appears twice.
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
  uint32_t blanks = 0;
  // Adds one for each entry of type 0: the leading blank and the three after the octave-scale
  // notes.
  for (uint32_t i = 0; i < TABLEDESC_GLOBAL.count; ++i) blanks += TABLEDESC_GLOBAL.entries[i].ptype == 0;
  EXPECT_EQ(blanks, 4u);
}

TEST(GlobalTable, TheFirstEntryIsABlankLayoutEntry) {
  const SParamDesc& first = TABLEDESC_GLOBAL.entries[0];
  EXPECT_EQ(first.id, 0);
  EXPECT_EQ(first.ptype, 0u);
  EXPECT_EQ(first.atype, 0u);
  EXPECT_STREQ(first.name, " ");
  EXPECT_EQ(TABLEDESC_GLOBAL.entries[1].id, PID(0x80000100));
  // Completed, it is no parameter: disabled and out of the id index.
  CParamTable* table = CParamTable::GetInstance(TABLEDESC_GLOBAL, 0);
  const SParamDesc* done = table->GetAt(0);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->id, -1);
  EXPECT_EQ(done->flags & 1u, 1u);
  EXPECT_EQ(table->GetIndex(0), -1);
  EXPECT_EQ(table->GetIndex(PID(0x80000100)), 1);
}

// Compares the complete set of overlapping pairs, so a new overlap fails just as a missing one
// does. The four expected pairs follow from the layout: note 128 is at 5184 + 128 = 5312, the
// first byte of the name.
TEST(GlobalTable, FieldsFitAndOnlyTheHiddenScaleNotesShareBits) {
  EXPECT_EQ(FieldFaults(TABLEDESC_GLOBAL), std::vector<std::string>{});
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_GLOBAL, 0).empty());
  EXPECT_EQ(CParamTable::GetInstance(TABLEDESC_GLOBAL, 0)->GetCount(), TABLEDESC_GLOBAL.count);
  // Notes 128-131 of the all-notes scale lie on sub-category name 0; they
  // are read-only.
  const std::set<std::pair<int32_t, int32_t>> shared{{PID(0x81000180), PID(0x90000020)},
                                                    {PID(0x81000181), PID(0x90000020)},
                                                    {PID(0x81000182), PID(0x90000020)},
                                                    {PID(0x81000183), PID(0x90000020)}};
  EXPECT_EQ(SharedBits(TABLEDESC_GLOBAL), shared);
  // Starts two notes before the boundary, so that 126 and 127 are seen to be writable and 128 to
  // 131 read-only.
  for (uint32_t n = 126; n < 132; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Entry(TABLEDESC_GLOBAL, PID(0x81000100 + n))->flags & 2u, n >= 128 ? 2u : 0u);
  }
}

// An expected position in the record: the byte, and the first and last bit within it, both
// included.
struct Place {
  uint32_t id;
  uint32_t offset;
  uint16_t firstBit;
  uint16_t lastBit;
};

// The rows pin both ends of each block, so a shifted row shows up. The 48 octave notes fill 5136
// to 5183 and the 128 usable notes 5184 to 5311. Each group of 64 names takes 1536 bytes: the
// first runs from 5312 up to 6848, and the second ends at 8384, where the next settings begin.
// Several settings share byte 8386, which is why bits are checked along with offsets.
TEST(GlobalTable, WhereTheValuesLie) {
  const Place cases[] = {
      {0x80000100, 0, 0, 7},    {0x80000103, 3, 0, 7},     {0x80000104, 4, 0, 0},
      {0x80000204, 4, 7, 7},    {0x8000040B, 5, 6, 6},     {0x8000010D, 8, 0, 7},
      {0x8000051D, 9, 0, 7},    {0x80000521, 13, 0, 7},    {0x80001601, 15, 0, 7},
      {0x80000400, 8384, 0, 7}, {0x80000403, 8386, 1, 3},  {0x80000200, 8386, 4, 4},
      {0x80000412, 8387, 5, 5}, {0x80000401, 8388, 0, 1},  {0x80000208, 8389, 5, 5},
      {0x81000000, 5136, 0, 7}, {0x8100002F, 5183, 0, 7},  {0x81000100, 5184, 0, 7},
      {0x8100017F, 5311, 0, 7}, {0x90000020, 5312, 0, 0},  {0x9000005F, 6824, 0, 0},
      {0x90000120, 6848, 0, 0}, {0x9000015F, 8360, 0, 0},
  };
  for (const Place& p : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << p.id);
    const SParamDesc* e = Entry(TABLEDESC_GLOBAL, PID(p.id));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->offset, p.offset);
    EXPECT_EQ(e->firstBit, p.firstBit);
    EXPECT_EQ(e->lastBit, p.lastBit);
  }
  // The unit is checked separately: both tuning values are in cents, and an ordinary setting has
  // an empty unit, not a missing one.
  EXPECT_STREQ(Entry(TABLEDESC_GLOBAL, PID(0x80000100))->unit, "Cent");
  EXPECT_STREQ(Entry(TABLEDESC_GLOBAL, PID(0x81000100))->unit, "Cent");
  EXPECT_STREQ(Entry(TABLEDESC_GLOBAL, PID(0x80000101))->unit, "");
}

TEST(GlobalTable, SectionValuesAreMarkedSo) {
  // Flag 0x40 marks values that the section keeps itself, such as the category page, and 0x10
  // marks the arpeggiator ids that lead to the current sound. The flags are compared whole, so
  // another bit set by mistake fails too.
  const uint32_t sectionHeld[] = {0x88000000, 0x90000000, 0x90000007, 0x90000100, 0x90000107};
  for (uint32_t id : sectionHeld) EXPECT_EQ(Entry(TABLEDESC_GLOBAL, PID(id))->flags, 0x40u) << id;
  const int32_t arp[] = {0x5400, 0x5401, 0x5402, 0x5406, 0x5407, 0x5408,
                         0x5409, 0x5410, 0x5411, 0x5413, 0x5414, 0x5415};
  for (int32_t id : arp) {
    ASSERT_NE(Entry(TABLEDESC_GLOBAL, id), nullptr) << id;
    EXPECT_EQ(Entry(TABLEDESC_GLOBAL, id)->flags, 0x10u) << id;
  }
  // The arpeggiator ids have gaps. These two must stay absent, as the section gives them no
  // descriptor.
  EXPECT_EQ(Entry(TABLEDESC_GLOBAL, 0x5403), nullptr);
  EXPECT_EQ(Entry(TABLEDESC_GLOBAL, 0x5412), nullptr);
}

// A stored value and the exact text it must show, padding and line breaks included.
struct ShownCase {
  uint32_t id;
  int32_t value;
  const char* text;
};

// Many stored values count from 0 while the text counts from 1, as with channel 15 shown as "16".
// The song list changes its naming on the way: 16 to 31 are U00 to U15, and 32 is the initialised
// song.
TEST(GlobalTable, ValuesShowAsThePagesWriteThem) {
  const ShownCase cases[] = {
      {0x80000100, -50, "-50"},          {0x80000102, 0, "1"},
      {0x80000104, 0, "(-) TAVO Standard"}, {0x8000010E, 0, "On"},
      {0x8000010C, 1, "Foot Switch \r\r(CC#82)  "}, {0x8000010C, 28, "ARP SWING              "},
      {0x8000010D, 1, "Master Volume"},  {0x8000010D, 26, "ARP SWING"},
      {0x8000051D, -1, "Off"},           {0x8000051D, 0, "CC#000"},
      {0x8000051D, 119, "CC#119"},       {0x80001602, 12, "P12:D`n'B"},
      {0x80001602, 16, "U00:"},          {0x80001602, 31, "U15:"},
      {0x80001602, 32, "Initialized Song"}, {0x80000400, 15, "16"},
      {0x80000403, 3, "Auto"},           {0x80000200, 1, "GM(2)"},
      {0x80000401, 2, "Odd"},            {0x88000000, 1, "Combination"},
      {0x5401, 5, "4"},                  {0x5410, 12000, "12000.00"},
  };
  for (const ShownCase& s : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << s.id << std::dec << " " << s.value);
    EXPECT_EQ(Shown(TABLEDESC_GLOBAL, PID(s.id), s.value), s.text);
  }
}

TEST(ExtControlTable, OneSetOfFourKnobs) {
  // The ten entries are the selection, the name, and a channel and a controller for each of four
  // knobs.
  ASSERT_EQ(TABLEDESC_EXTCONTROL.count, 10u);
  EXPECT_EQ(TABLEDESC_EXTCONTROL.recordSize, EXTCONTROL_SET_SIZE);
  EXPECT_EQ(FieldFaults(TABLEDESC_EXTCONTROL), std::vector<std::string>{});
  EXPECT_TRUE(SharedBits(TABLEDESC_EXTCONTROL).empty());
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_EXTCONTROL, 0).empty());
  const SParamDesc& selection = TABLEDESC_EXTCONTROL.entries[0];
  EXPECT_EQ(selection.id, 0);
  EXPECT_EQ(selection.flags, 0x40u);
  // The selection's offset lies in the global record and not within a set, so it is marked as held
  // by the section.
  EXPECT_EQ(selection.offset, EXTCONTROL_SELECTION_OFFSET);
  EXPECT_EQ(TABLEDESC_EXTCONTROL.entries[1].id, kNameParamId);
  for (int32_t knob = 0; knob < 4; ++knob) {
    SCOPED_TRACE(knob);
    // Entries come in pairs but ids do not: channels have ids 2 to 5 and controllers 6 to 9. Knob
    // 1 is at entries 4 and 5, with ids 3 and 7 and bytes 28 and 29.
    const SParamDesc& channel = TABLEDESC_EXTCONTROL.entries[2 + 2 * knob];
    const SParamDesc& controller = TABLEDESC_EXTCONTROL.entries[3 + 2 * knob];
    EXPECT_EQ(channel.id, 2 + knob);
    EXPECT_EQ(channel.offset, 24u + 4 * knob);
    EXPECT_EQ(channel.def, 16);
    EXPECT_EQ(controller.id, 6 + knob);
    EXPECT_EQ(controller.offset, 25u + 4 * knob);
    EXPECT_EQ(controller.def, -1);
  }
  // Channels 0 to 15 show as 1 to 16, which leaves 16 free to mean the global channel.
  EXPECT_EQ(Shown(TABLEDESC_EXTCONTROL, 2, 16), "Global Channel");
  EXPECT_EQ(Shown(TABLEDESC_EXTCONTROL, 2, 0), "1");
  EXPECT_EQ(Shown(TABLEDESC_EXTCONTROL, 6, -1), "Off");
  EXPECT_EQ(Shown(TABLEDESC_EXTCONTROL, 6, 74), "CC#074");
}

// The name is a fixed field of 24 characters with no terminating zero, so its length is given
// explicitly.
std::string SetName(uint32_t set) {
  return std::string(reinterpret_cast<const char*>(&VINITCHUNK_EXTCONTROL[set * EXTCONTROL_SET_SIZE]), 24);
}

// Expected contents of one set. The numbers are signed so that a controller that is off can be
// written as -1, stored as 0xFF.
struct FactorySet {
  uint32_t set;
  const char* name;
  int8_t channels[4];
  int8_t controllers[4];
};

TEST(ExtControlSets, FactorySets) {
  const FactorySet cases[] = {
      {19, "Live [Send]", {0, 1, 2, 3}, {18, 18, 18, 18}},
      {21, "Live [Volume]", {0, 1, 2, 3}, {7, 7, 7, 7}},
      {22, "Lounge Lizard EP-3 [A]", {16, 16, 16, 16}, {44, 45, 46, 47}},
      {42, "Garage Band", {16, 16, 16, 16}, {10, 7, -1, -1}},
      {54, "Digital Performer[Level]", {0, 1, 2, 3}, {7, 7, 7, 7}},
      {59, "Battery", {16, 16, 16, 16}, {0, 1, 2, 3}},
      {96, "EZ Drummer", {16, 16, 16, 16}, {-1, -1, -1, -1}},
      {101, "X-treme FX", {16, 16, 16, 16}, {77, 78, 74, 71}},
      {102, "External Set 102", {16, 16, 16, 16}, {-1, -1, -1, -1}},
      {127, "External Set 127", {16, 16, 16, 16}, {-1, -1, -1, -1}},
  };
  for (const FactorySet& f : cases) {
    SCOPED_TRACE(f.set);
    // The expected name is padded to the full field: "Battery" has 7 letters and needs 17 blanks.
    EXPECT_EQ(SetName(f.set), std::string(f.name) + std::string(24 - strlen(f.name), ' '));
    for (uint32_t k = 0; k < 4; ++k) {
      // Four bytes per knob follow the name, with the channel first and the controller second.
      const uint8_t* knob = &VINITCHUNK_EXTCONTROL[f.set * EXTCONTROL_SET_SIZE + 24 + 4 * k];
      EXPECT_EQ(static_cast<int8_t>(knob[0]), f.channels[k]);
      EXPECT_EQ(static_cast<int8_t>(knob[1]), f.controllers[k]);
    }
  }
}

// Covers what the samples above leave out: each of the sets has a printable name that does not
// start with a blank, and knob values within range.
TEST(ExtControlSets, EverySetIsNamedAndInRange) {
  std::set<std::string> names;
  for (uint32_t set = 0; set < EXTCONTROL_SET_COUNT; ++set) {
    SCOPED_TRACE(set);
    const std::string name = SetName(set);
    EXPECT_NE(name[0], ' ');
    for (char c : name) EXPECT_TRUE(c >= 0x20 && c < 0x7F);
    names.insert(name);
    for (uint32_t k = 0; k < 4; ++k) {
      const uint8_t* knob = &VINITCHUNK_EXTCONTROL[set * EXTCONTROL_SET_SIZE + 24 + 4 * k];
      // The channel is compared unsigned, so a stray 0xFF counts as 255 and fails. The controller
      // is read as signed because -1 is allowed there.
      EXPECT_LE(knob[0], 16);
      EXPECT_GE(static_cast<int8_t>(knob[1]), -1);
      EXPECT_LE(static_cast<int8_t>(knob[1]), 119);
      // The table describes only the first two bytes of a knob, so the other two must be zero.
      EXPECT_EQ(knob[2], 0);
      EXPECT_EQ(knob[3], 0);
    }
  }
  // As many distinct names as sets, so no two sets look alike in a list.
  EXPECT_EQ(names.size(), EXTCONTROL_SET_COUNT);
}

}  // namespace

// Integrity of the program oscillator table and the AMS source lists:
// counts, id groups, the entry order, every field inside the oscillator part,
// which fields share bits, formats that parse, and values the pages show.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ParamTable.h"
#include "model/StringConverter.h"
#include "sections/ParamRows.h"
#include "sections/ProgEditPcmTable.h"
#include "tests/support/TableChecks.h"

namespace {

using Z52407::TABLEDESC_PROGEDITPCM;

// The two oscillator runs are adjacent and end the table: 82 + 299 = 381 and 381 + 299 = 680, the
// entry count. Each oscillator's first multisample is not in its run but at entry 80 or 81.
constexpr uint32_t kOsc1First = 82;
constexpr uint32_t kOsc2First = 381;
constexpr uint32_t kOscRows = 299;

const SParamDesc& At(uint32_t index) { return TABLEDESC_PROGEDITPCM.entries[index]; }

// Scans the raw table in order and returns the first match, or null. Entries with ptype 0 are
// passed over because the blank entry 79 also carries id 0, which belongs to a real row.
const SParamDesc* ById(int32_t id) {
  for (uint32_t i = 0; i < TABLEDESC_PROGEDITPCM.count; ++i)
    if (At(i).id == id && At(i).ptype != 0) return &At(i);
  return nullptr;
}

// Bytes of the container an ATYPE of this table reads.
uint32_t ContainerBytes(ATYPE atype) {
  // An atype not listed here counts as 0 bytes, so the range checks below then test no more than
  // the entry's offset.
  switch (atype) {
    case 2:
    case 7:
      return 1;
    case 17:
    case 25:
    case 26:
      return 2;
    case 31:
      return 24;
    default:
      return 0;
  }
}

// Everything but id and offset, which the oscillator copies shift.
void ExpectSameShape(const SParamDesc& a, const SParamDesc& b) {
  // The order of the arguments matters: name and unit are checked on the first entry only, so
  // callers pass the copy under test first and the model second.
  EXPECT_EQ(a.ptype, b.ptype);
  EXPECT_EQ(a.atype, b.atype);
  EXPECT_EQ(a.firstBit, b.firstBit);
  EXPECT_EQ(a.lastBit, b.lastBit);
  EXPECT_EQ(a.def, b.def);
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
  EXPECT_EQ(a.initial, b.initial);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_STREQ(a.format, b.format);
  EXPECT_STREQ(a.name, " ");
  EXPECT_STREQ(a.unit, "");
}

// Format returns two texts in one string with a zero character between them, and the part before
// it is the long one. With no zero character, find gives npos and the whole string is kept.
std::string LongText(const SParamDesc& completed, int32_t value) {
  const std::string both = completed.converter->Format(value);
  return both.substr(0, both.find('\0'));
}

// Tests that look up by id or format values use this completed table. It differs from the raw one
// in places: the blank entry has id 0 there and -1 here.
CParamTable* Completed() { return CParamTable::GetInstance(TABLEDESC_PROGEDITPCM, 0); }

// The count is made up of the name, 78 common rows, the blank entry, two first multisamples and
// twice 299 oscillator rows: 1 + 78 + 1 + 2 + 598 = 680.
TEST(ProgEditPcmTable, EntriesAndTheirPlaces) {
  ASSERT_EQ(TABLEDESC_PROGEDITPCM.count, 680u);
  EXPECT_EQ(TABLEDESC_PROGEDITPCM.recordSize, PROGEDITPCM_SIZE);
  EXPECT_EQ(PROGEDITPCM_SIZE, 856u);

  EXPECT_EQ(At(0).id, kNameParamId);
  EXPECT_EQ(At(0).ptype, 4);
  EXPECT_EQ(At(0).atype, 31);
  EXPECT_EQ(At(0).offset, 0u);

  EXPECT_EQ(At(79).id, 0);
  EXPECT_EQ(At(79).ptype, 0);
  EXPECT_EQ(At(79).atype, 0);

  // The first multisample of each oscillator: equal but for the drum-kit
  // mapping that only oscillator 1 has.
  EXPECT_EQ(At(80).id, 0x302);
  EXPECT_EQ(At(80).offset, 98u);
  EXPECT_EQ(At(80).atype, 17);
  EXPECT_EQ(At(81).id, 0x1302);
  EXPECT_EQ(At(81).offset, 98u + PROGEDITPCM_OSC2_DISTANCE);
  EXPECT_EQ(At(81).atype, 25);
  // A copy of entry 80 with the one expected difference, the atype, evened out, so that the
  // comparison covers the remaining fields. Id and offset are compared above because
  // ExpectSameShape leaves them out.
  SParamDesc plain = At(80);
  plain.atype = 25;
  ExpectSameShape(At(81), plain);
}

TEST(ProgEditPcmTable, CommonRowsAreTheirIdGroupsInOrder) {
  const std::vector<std::pair<int32_t, int32_t>> groups{
      {0x000, 0x015}, {0x100, 0x119}, {0x200, 0x20F}, {0x1200, 0x1206}, {0x2200, 0x2206}};
  // Entry 0 is the name, so the groups start at 1. Their sizes are 22, 26, 16, 7 and 7, together
  // 78, which leaves the counter at 79, the blank entry. A missing or extra row shifts every later
  // id and fails from there on.
  uint32_t entry = 1;
  for (const auto& [first, last] : groups) {
    for (int32_t id = first; id <= last; ++id, ++entry) {
      SCOPED_TRACE(entry);
      EXPECT_EQ(At(entry).id, id);
      // The common rows end before byte 95. The last one starts at byte 94, so it has room for a
      // single byte.
      EXPECT_LE(At(entry).offset + ContainerBytes(At(entry).atype), 95u);
    }
  }
  EXPECT_EQ(entry, 79u);
  EXPECT_EQ(At(78).offset, 94u);
}

TEST(ProgEditPcmTable, Oscillator1HoldsItsOwnBytes) {
  // Starts with 0x302, which is stored at entry 80 outside the run. A second 0x302 inside the run
  // is then caught as a duplicate, and the final size is 299 + 1.
  std::set<int32_t> ids{At(80).id};
  for (uint32_t i = kOsc1First; i < kOsc2First; ++i) {
    SCOPED_TRACE(i);
    const SParamDesc& e = At(i);
    EXPECT_GE(e.id, 0x300);
    EXPECT_LE(e.id, 0x1114);
    EXPECT_TRUE(ids.insert(e.id).second) << "id twice: " << e.id;
    EXPECT_GE(e.offset, 96u);
    // The end is exclusive: oscillator 1's containers lie in bytes 96 to 475, and a two-byte one
    // may start at 474 at the latest.
    EXPECT_LE(e.offset + ContainerBytes(e.atype), 476u);
  }
  EXPECT_EQ(ids.size(), kOscRows + 1);
  EXPECT_EQ(At(kOsc1First).id, 0x300);
  EXPECT_EQ(At(kOsc2First - 1).id, 0x1114);
}

TEST(ProgEditPcmTable, Oscillator2RepeatsOscillator1) {
  // Pairs rows by position: k = 0 compares entry 82 with 381, k = 298 compares 380 with 679. A row
  // added to one oscillator must therefore be added to the other at the same place.
  for (uint32_t k = 0; k < kOscRows; ++k) {
    const SParamDesc& one = At(kOsc1First + k);
    const SParamDesc& two = At(kOsc2First + k);
    SCOPED_TRACE(testing::Message() << "entry " << kOsc2First + k << " id " << two.id);
    EXPECT_EQ(two.id, one.id + PROGEDITPCM_OSC2_ID_DISTANCE);
    EXPECT_EQ(two.offset, one.offset + PROGEDITPCM_OSC2_DISTANCE);
    ExpectSameShape(two, one);
  }
  EXPECT_EQ(At(679).id, 0x2114);
}

TEST(ProgEditPcmTable, FieldsFitTheirBitsAndThePart) {
  // Comparing with an empty list instead of asking for empty() makes a failure print the faults
  // themselves.
  EXPECT_EQ(table_checks::FieldFaults(TABLEDESC_PROGEDITPCM), std::vector<std::string>{});
  // The last byte of the part is used.
  EXPECT_EQ(ById(0x2112)->offset, PROGEDITPCM_SIZE - 4);
  EXPECT_EQ(Completed()->GetCount(), 680u);
  // The single-bit value of mixer 1's gate group holds 0 and 1.
  EXPECT_EQ(ById(0x100D)->max, 1);
  EXPECT_EQ(ById(0x200D)->max, 1);
}

// Two fields on the same bits are the gate sources of the AMS mixers, which
// reuse source B's byte: Gate Control hides source B. The name entry lies
// over the common rows.
TEST(ProgEditPcmTable, OnlyTheGateSourcesShareBits) {
  std::set<std::pair<int32_t, int32_t>> shared;
  for (const auto& pair : table_checks::SharedBits(TABLEDESC_PROGEDITPCM))
    if (pair.first != kNameParamId) shared.insert(pair);
  // One pair and its three copies: 0x100 further on for mixer 2, 0x1000 further on for oscillator
  // 2. Comparing whole sets fails both on an unplanned overlap and on one of these that has gone.
  const std::set<std::pair<int32_t, int32_t>> gateSources{
      {0x1003, 0x1014}, {0x1103, 0x1114}, {0x2003, 0x2014}, {0x2103, 0x2114}};
  EXPECT_EQ(shared, gateSources);
}

TEST(ProgEditPcmTable, Mixer2RepeatsMixer1) {
  for (int32_t sub = 0; sub <= 0x14; ++sub) {
    SCOPED_TRACE(sub);
    const SParamDesc* one = ById(0x1000 + sub);
    const SParamDesc* two = ById(0x1100 + sub);
    // Assertions, not expectations, since the lines below dereference both pointers.
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->offset, one->offset + 24);
    EXPECT_EQ(two->atype, one->atype);
    EXPECT_EQ(two->firstBit, one->firstBit);
    EXPECT_EQ(two->lastBit, one->lastBit);
    // The switches of the gate group are shown differently in the two mixers.
    if (sub == 0x0D || sub == 0x0F || sub == 0x11) continue;
    // Reached for 18 of the 21 ids. The three switches skip only the checks on how a row is shown;
    // their offset and bits have been compared above like the others.
    EXPECT_EQ(two->ptype, one->ptype);
    EXPECT_STREQ(two->format, one->format);
  }
}

TEST(ProgEditPcmTable, FormatsParseAndCompletionKeepsTheIds) {
  // Must hold before the lookups below mean much: the table is completed from these formats.
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_PROGEDITPCM, 0).empty());
  const CParamTable* table = Completed();
  EXPECT_EQ(table->GetIndex(0x302), 80);
  EXPECT_EQ(table->GetIndex(0x1302), 81);
  EXPECT_EQ(table->GetIndex(0x300), static_cast<int32_t>(kOsc1First));
  EXPECT_EQ(table->GetIndex(0x1300), static_cast<int32_t>(kOsc2First));
  EXPECT_EQ(table->GetIndex(0x2114), 679);
  EXPECT_EQ(table->GetIndex(0), 1);  // the blank entry does not take id 0
  // Completion gives the blank entry an id of its own, so lookup by id cannot land on it. In the
  // raw table ById gets the same effect by its ptype test.
  EXPECT_EQ(table->GetAt(79)->id, -1);
}

// One value of a parameter and the long text expected for it, as LongText cuts it out.
struct Shown {
  int32_t id;
  int32_t value;
  const char* text;
};

TEST(ProgEditPcmTable, ValuesShowAsThePagesWriteThem) {
  // Several cases sit on either side of a change of rule: 0x203 shows steps of 5 (-36 gives -180)
  // until 37 gives RND, and 0x321 goes from 0050 to 0060 between 25 and 26. The literal "\x1A"
  // "3\r" is split because a hex escape would otherwise take the digit 3 with it. The blank at the
  // end of the Random6 text is part of the expected text.
  const Shown cases[] = {
      {0x000, 2, "Drums"},
      {0x00B, 0, "Off"},
      {0x00D, 0, "C-1"},
      {0x00D, 60, "C4"},
      {0x00D, 127, "G9"},
      {0x00F, 14, "User Octave Scale 03"},
      {0x010, 1, "C#"},
      {0x108, 0, "Off"},
      {0x108, 50, "Gate2+Damper"},
      {0x114, 0, "0 (Linear)"},
      {0x114, 10, "10 (Exp/Log)"},
      {0x114, 5, "5"},
      {0x200, 17, "Random6(Continuous) "},
      {0x203, -36, "-180"},
      {0x203, 37, "RND"},
      {0x20E, 9, "\x1E  \r (1/1)"},
      {0x20E, 1, "\x1A" "3\r (1/24)"},
      {0x1203, -100, "-Inf"},
      {0x1203, -99, "-99"},
      {0x1203, 100, "+Inf"},
      {0x302, 7, "007:Multisample 007"},
      {0x304, 8, "8th"},
      {0x319, 0, "Off"},
      {0x321, 25, "0050"},
      {0x321, 26, "0060"},
      {0x321, 97, "KeyOff"},
      {0x600, 0, "32'"},
      {0x600, 2, "8'"},
      {0x602, -1200, "-1200"},
      {0x604, -115, "-12.00"},
      {0x604, 50, "+00.50"},
      {0x605, -10, "-1.0"},
      {0x612, 100, "+10.0"},
      {0xF00, 0, "RND"},
      {0xF00, 64, "C064"},
      {0xF00, 65, "R065"},
      {0x1000, 6, "Gate Control"},
      {0x100F, 1, "AMS"},
  };
  const CParamTable* table = Completed();
  for (const Shown& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    const SParamDesc* e = table->GetAt(static_cast<uint32_t>(table->GetIndex(c.id)));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(LongText(*e, c.value), c.text);
  }
}

struct PcmBounds {
  int32_t id;
  int32_t min;
  int32_t max;
  int32_t def;
};

// Checks the completed entries, so these are the limits after the formats have been parsed.
TEST(ProgEditPcmTable, RangesAndDefaults) {
  const PcmBounds cases[] = {
      {0x000, 0, 2, 0},      {0x008, 2, 6, 2},         {0x00D, 0, 127, 0},
      {0x00F, 0, 14, 0},     {0x108, 0, 50, 0},        {0x200, 0, 17, 0},
      {0x20E, 0, 9, 0},      {0x20F, 1, 32, 1},        {0x302, 0, 999, 0},
      {0x318, 1, 127, 1},    {0x324, 1, 127, 127},     {0x413, 1, 32, 1},
      {0x600, 0, 3, 2},      {0x602, -1200, 1200, 0},  {0x604, -115, 115, 0},
      {0xF00, 0, 127, 64},   {0x1005, -199, 199, 0},   {0x100B, 2, 32, 2},
      {0x100D, 0, 1, 0},     {0x1000, 0, 6, 0},        {0x2114, 0, 50, 0},
  };
  const CParamTable* table = Completed();
  for (const PcmBounds& c : cases) {
    SCOPED_TRACE(c.id);
    const SParamDesc* e = table->GetAt(static_cast<uint32_t>(table->GetIndex(c.id)));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->min, c.min);
    EXPECT_EQ(e->max, c.max);
    EXPECT_EQ(e->def, c.def);
  }
  // Defaults that differ from the value the part starts from.
  EXPECT_EQ(ById(0x008)->initial, 0);
  // The initial 0 lies even below the row's range, which runs from 1 to 32 with default 1. Code
  // that reads a fresh part must not take the minimum for granted.
  EXPECT_EQ(ById(0x20F)->initial, 0);
  EXPECT_EQ(ById(0x100B)->initial, 0);
  EXPECT_EQ(ById(0x318)->initial, 1);
}

TEST(ProgEditPcmValidList, RowsFollowTheAmsSourceEntries) {
  // The order is that of TABLE_ValidList itself. The first eight ids are common rows; the other 48
  // belong to oscillator 1.
  const std::vector<int32_t> firstRows{
      0x108,  0x10C,  0x110,  0x118,  0x205,  0x208,  0x209,  0x20B,  0x603,  0x607,
      0x615,  0x617,  0x808,  0x908,  0x804,  0x904,  0x701,  0x80B,  0x80D,  0x90B,
      0x90D,  0x702,  0x703,  0x704,  0xA09,  0xA0D,  0xA12,  0xA17,  0xA1C,  0xF01,
      0xC02,  0xC06,  0xC08,  0xD08,  0xD0C,  0xD11,  0xD16,  0xD1B,  0x406,  0x40B,
      0x40D,  0x40F,  0x506,  0x50B,  0x50D,  0x50F,  0x1001, 0x1003, 0x1101, 0x1103,
      0x100C, 0x110C, 0x1013, 0x1014, 0x1113, 0x1114};
  ASSERT_EQ(firstRows.size(), 56u);
  std::vector<int32_t> expected = firstRows;
  // Starts at 8 because the common rows exist once. The 48 oscillator rows follow again with
  // 0x1000 added, from 0x1603 at index 56 to 0x2114 at index 103, which makes 104 rows.
  for (size_t i = 8; i < firstRows.size(); ++i) expected.push_back(firstRows[i] + 0x1000);
  ASSERT_EQ(expected.size(), Z52407::AMS_VALIDLIST_COUNT);

  std::set<const uint8_t*> arrays;
  for (uint32_t i = 0; i < Z52407::AMS_VALIDLIST_COUNT; ++i) {
    const Z52407::SAMSSrcValidList& row = Z52407::TABLE_ValidList[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.mode, eModeProgEdit);
    EXPECT_EQ(row.id, expected[i]);
    ASSERT_NE(row.valid, nullptr);
    EXPECT_EQ(row.valid[0], 1) << "Off is always a choice";
    // Collects addresses, not contents: the 104 rows share 13 arrays, so a change to one array
    // affects each row that points to it.
    arrays.insert(row.valid);
  }
  EXPECT_EQ(arrays.size(), 13u);

  // Exactly the entries that choose from the AMS source list have a row.
  const CParamTable* table = Completed();
  std::set<int32_t> amsEntries;
  for (uint32_t i = 0; i < table->GetCount(); ++i) {
    const SParamDesc* e = table->GetAt(i);
    // Type and maximum do not name the source list by themselves, so the text of value 1 decides.
    // It is formatted last, only for entries that passed the two cheaper tests.
    if (e->ptype == 6 && e->max == 50 && LongText(*e, 1) == "AMS Mixer1") amsEntries.insert(e->id);
  }
  EXPECT_EQ(amsEntries, std::set<int32_t>(expected.begin(), expected.end()));
}

// A source number, which indexes the row's valid array, and the 0 or 1 expected there.
struct Source {
  int32_t id;
  uint32_t source;
  uint8_t valid;
};

TEST(ProgEditPcmValidList, EachListEndsWhereItsRangesEnd) {
  // Cases are taken at the edges of a range: for 0x108, sources 3 and 7 are refused while 2 and 8
  // are allowed. The AMS mixers differ in one place: 0x1001 of mixer 1 refuses source 1, AMS
  // Mixer1, which 0x1101 of mixer 2 accepts, refusing source 2 instead.
  const Source cases[] = {
      {0x108, 2, 1},  {0x108, 3, 0},  {0x108, 7, 0},  {0x108, 8, 1},  {0x108, 46, 1},
      {0x108, 47, 0}, {0x118, 46, 1}, {0x118, 47, 0}, {0x205, 1, 0},  {0x205, 10, 0},
      {0x205, 11, 1}, {0x208, 12, 0}, {0x208, 13, 1}, {0x208, 50, 1}, {0x603, 3, 0},
      {0x603, 4, 1},  {0x603, 5, 1},  {0x603, 6, 0},  {0x603, 8, 1},  {0x603, 9, 0},
      {0x603, 13, 0}, {0x603, 14, 1}, {0x80B, 4, 0},  {0x80B, 5, 1},  {0x80B, 6, 0},
      {0x704, 7, 1},  {0x704, 8, 0},  {0x704, 9, 1},  {0xC02, 14, 0}, {0xC02, 15, 1},
      {0x406, 6, 0},  {0x406, 7, 1},  {0x1001, 1, 0}, {0x1001, 2, 1}, {0x1101, 1, 1},
      {0x1101, 2, 0}, {0x1101, 3, 1}, {0x2114, 2, 0}, {0x2114, 46, 1}, {0x2114, 47, 0},
  };
  for (const Source& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " source " << c.source);
    const Z52407::SAMSSrcValidList* row = Z52407::GetAMSSRCList(eModeProgEdit, c.id);
    // An id without a row gives null, so this has to stop the test before the array is read.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valid[c.source], c.valid);
  }
}

TEST(ProgEditPcmValidList, LookupOnlyForProgramEdit) {
  using Z52407::GetAMSSRCList;
  using Z52407::TABLE_ValidList;
  // The lookup hands out the table's own row, not a copy. Index 56 is the first oscillator 2 row
  // and 103 the last of the table.
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x108), &TABLE_ValidList[0]);
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x1603), &TABLE_ValidList[56]);
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x2114), &TABLE_ValidList[103]);
  EXPECT_EQ(GetAMSSRCList(eModeProgPlay, 0x108), nullptr);
  EXPECT_EQ(GetAMSSRCList(eModeMulti, 0x108), nullptr);
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x300), nullptr);
  // This is 0x108 with oscillator 2's distance added, which has no row because the common rows are
  // not repeated.
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x1108), nullptr);
}

}  // namespace

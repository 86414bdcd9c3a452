// Integrity of the timbre and track tables: entries, fields inside the
// 44-byte record, formats, the codes their accessors store, shown values.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "sections/TimbreTables.h"
#include "tests/support/TableChecks.h"

namespace {

using Z52407::TABLEDESC_COMBIPLAYTRK;
using Z52407::TABLEDESC_MULTITRK;
using namespace table_checks;

// The tests of layout run over both tables through this list; those with worked values name their
// table in each case.
const TABLEDESC* const kTables[] = {&TABLEDESC_COMBIPLAYTRK, &TABLEDESC_MULTITRK};

// Looks an entry up by id rather than by position, through the shared CParamTable made for the
// table. The pointer from GetAt is dereferenced unchecked, so id has to be one the table holds.
const SParamDesc& Completed(const TABLEDESC& table, int32_t id) {
  const CParamTable* t = CParamTable::GetInstance(table, 0);
  return *t->GetAt(static_cast<uint32_t>(t->GetIndex(id)));
}

// Writes an editor value through the completed entry into a record.
void Put(const TABLEDESC& table, uint8_t* record, int32_t id, int32_t value) {
  const SParamDesc& e = Completed(table, id);
  // The cast has no run-time check, so an id given here must belong to an entry whose accessor is
  // an IAccessorI. The accessor gets the start of the record and the entry's own offset.
  static_cast<const IAccessorI*>(e.accessor)->Put(record, e.offset, value);
}
// The way back for Put: the same entry, accessor and offset, so a value written by one can be
// compared with what the other reads.
int32_t GetRaw(const TABLEDESC& table, const uint8_t* record, int32_t id) {
  const SParamDesc& e = Completed(table, id);
  return static_cast<const IAccessorI*>(e.accessor)->GetRaw(record, e.offset);
}

TEST(TimbreTables, EntriesAreTheSubsInOrder) {
  for (const TABLEDESC* table : kTables) {
    // Entry 0 has ptype 0 and id 0 and is followed by the subs 0 to 0x44, which are 69, so 1 + 69
    // = 70. This is an ASSERT because the next lines index into entries.
    ASSERT_EQ(table->count, 70u);
    EXPECT_EQ(table->recordSize, TIMBRE_RECORD_SIZE);
    EXPECT_EQ(table->entries[0].ptype, 0);
    EXPECT_EQ(table->entries[0].id, 0);
    std::vector<int32_t> subs;
    for (int32_t sub = 0; sub <= 0x44; ++sub) subs.push_back(sub);
    // Comparing whole vectors also checks the order, so a missing, repeated or swapped sub fails
    // here.
    EXPECT_EQ(ValueIds(*table), subs);
  }
}

TEST(TimbreTables, FieldsFitAndNoneShareBits) {
  for (const TABLEDESC* table : kTables) {
    // Compared with an empty vector instead of asking empty(), so that a failure prints the faults
    // themselves.
    EXPECT_EQ(FieldFaults(*table), std::vector<std::string>{});
    EXPECT_TRUE(SharedBits(*table).empty());
    EXPECT_TRUE(CParamTable::FormatFaults(*table, 0).empty());
    EXPECT_EQ(CParamTable::GetInstance(*table, 0)->GetCount(), 70u);
  }
  // The solo switch is the section's, not the record's.
  EXPECT_EQ(Entry(TABLEDESC_COMBIPLAYTRK, 0x2A)->flags, 0x10u);
}

TEST(TimbreTables, TheTwoDifferOnlyInStatusAndChannel) {
  // Walks both tables by position. The ids are compared first, since the other comparisons mean
  // something only if both positions hold the same entry.
  for (uint32_t i = 0; i < 70; ++i) {
    const SParamDesc& c = TABLEDESC_COMBIPLAYTRK.entries[i];
    const SParamDesc& m = TABLEDESC_MULTITRK.entries[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.id, m.id);
    EXPECT_EQ(c.offset, m.offset);
    EXPECT_EQ(c.firstBit, m.firstBit);
    EXPECT_EQ(c.lastBit, m.lastBit);
    // Ids 3 and 4 leave here after their offset and bits were compared: the two tables may give
    // them other ranges and texts, but must keep them in the same place in the record.
    if (c.id == 3 || c.id == 4) continue;
    EXPECT_EQ(c.ptype, m.ptype);
    EXPECT_EQ(c.atype, m.atype);
    EXPECT_EQ(c.def, m.def);
    EXPECT_EQ(c.min, m.min);
    EXPECT_EQ(c.max, m.max);
    EXPECT_EQ(c.flags, m.flags);
    // Compares the characters, not the pointers; two null formats count as equal.
    EXPECT_STREQ(c.format, m.format);
  }
}

// Detune (sub 0x0C) and sub 0x0D share byte 9: each keeps its own bits.
TEST(TimbreTables, DetuneAndItsNeighbourKeepTheirValues) {
  // Both ends of each range, zero, and the values next to it: going from 0 to -1 flips all the
  // bits of a two's complement field, which shows a wrong mask or a lost sign.
  const int32_t detunes[] = {-1200, -1, 0, 1, 1200};
  const int32_t others[] = {-5, -1, 0, 4, 5};
  for (int32_t detune : detunes) {
    for (int32_t other : others) {
      // A fresh record for each of the 25 pairs, so that no bits of the pair before can hide a
      // fault.
      uint8_t record[TIMBRE_RECORD_SIZE] = {};
      Put(TABLEDESC_COMBIPLAYTRK, record, 0x0C, detune);
      Put(TABLEDESC_COMBIPLAYTRK, record, 0x0D, other);
      EXPECT_EQ(GetRaw(TABLEDESC_COMBIPLAYTRK, record, 0x0C), detune) << other;
      // The first reading showed that writing 0x0D leaves the detune alone. Writing the detune
      // again, now over a filled byte 9, tests the other direction.
      Put(TABLEDESC_COMBIPLAYTRK, record, 0x0C, detune);
      EXPECT_EQ(GetRaw(TABLEDESC_COMBIPLAYTRK, record, 0x0D), other) << detune;
      // Neither field reaches bytes 10 and 7, so a write that spills over shows up as a nonzero
      // byte.
      EXPECT_EQ(record[10], 0);
      EXPECT_EQ(record[7], 0);
    }
  }
}

// One write and its trace: the editor value put under id, and what the record's byte at index byte
// must then hold.
struct Stored {
  const TABLEDESC* table;
  int32_t id;
  int32_t value;
  uint8_t byte;
  uint8_t stored;
};

TEST(TimbreTables, CodesTheAccessorsStore) {
  // Stored codes can differ from editor values. Status 3 of the combi table is stored as code 4 in
  // the bits from 5 up, so byte 2 becomes 4 << 5 = 0x80. The value -25 is stored as 256 - 25 =
  // 0xE7, and 1919 = 14 * 128 + 127 puts 14, or 0x0E, into byte 1.
  const Stored cases[] = {
      {&TABLEDESC_COMBIPLAYTRK, 0x34, 6, 22, 6},   // IFX5
      {&TABLEDESC_COMBIPLAYTRK, 0x34, 7, 22, 13},  // Off
      {&TABLEDESC_COMBIPLAYTRK, 0x38, 5, 17, 5},
      {&TABLEDESC_COMBIPLAYTRK, 0x38, 6, 17, 12},  // Off
      {&TABLEDESC_COMBIPLAYTRK, 0x3C, 6, 21, 12},
      {&TABLEDESC_COMBIPLAYTRK, 0x03, 1, 2, 1 << 5},
      {&TABLEDESC_COMBIPLAYTRK, 0x03, 2, 2, 3 << 5},  // EXT skips code 2
      {&TABLEDESC_COMBIPLAYTRK, 0x03, 3, 2, 4 << 5},
      {&TABLEDESC_MULTITRK, 0x03, 2, 2, 2 << 5},
      {&TABLEDESC_MULTITRK, 0x03, 4, 2, 4 << 5},
      {&TABLEDESC_MULTITRK, 0x04, 15, 2, 15},
      {&TABLEDESC_COMBIPLAYTRK, 0x0E, -25, 6, 0xE7},
      {&TABLEDESC_COMBIPLAYTRK, 0x28, 1, 27, 0x10},
      {&TABLEDESC_COMBIPLAYTRK, 0x14, 1, 25, 0x01},
      {&TABLEDESC_COMBIPLAYTRK, 0x1C, 1, 26, 0x01},
      {&TABLEDESC_COMBIPLAYTRK, 0x00, 1919, 1, 0x0E},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    uint8_t record[TIMBRE_RECORD_SIZE] = {};
    Put(*c.table, record, c.id, c.value);
    // The record began as zeros, so comparing the whole byte also catches bits set outside the
    // field.
    EXPECT_EQ(record[c.byte], c.stored);
  }
}

struct TimbreShownCase {
  const TABLEDESC* table;
  int32_t id;
  int32_t value;
  const char* text;
};

TEST(TimbreTables, ValuesShowAsThePagesWriteThem) {
  const TABLEDESC* c = &TABLEDESC_COMBIPLAYTRK;
  const TABLEDESC* m = &TABLEDESC_MULTITRK;
  // The cases sit where the text changes its form. For id 0, 127 and 128 lie on either side of a
  // bank's end, 511 = 3 * 128 + 127 is the last of D, and from 512 on the numbers start at 001
  // instead of 000.
  const TimbreShownCase cases[] = {
      {c, 0x00, 0, "A000"},      {c, 0x00, 127, "A127"},    {c, 0x00, 128, "B000"},
      {c, 0x00, 511, "D127"},    {c, 0x00, 512, "G001"},    {c, 0x00, 1919, "g(d)128"},
      {c, 0x01, 0, "RND"},       {c, 0x01, 1, "L001"},      {c, 0x01, 64, "C064"},
      {c, 0x03, 3, "EX2"},       {m, 0x03, 2, "BTH"},       {m, 0x03, 4, "EX2"},
      {c, 0x04, 0, "01"},        {c, 0x04, 16, "Global Ch"}, {m, 0x04, 0, "1"},
      {m, 0x04, 15, "16"},       {c, 0x07, 3, "Mono Legato"}, {c, 0x0A, -1, "PRG"},
      {c, 0x0A, 0, "Off"},       {c, 0x0A, 1, "001"},       {c, 0x0C, -1200, "-1200"},
      {c, 0x0D, 5, "+5"},        {c, 0x0E, -25, "PRG"},     {c, 0x0E, -24, "-24"},
      {c, 0x0E, 24, "+24"},      {c, 0x0F, 97, "KeyOff"},   {c, 0x10, 0, "\x19  \r       (1/32)"},
      {c, 0x10, 9, "\x1E  \r       (1/1)"}, {c, 0x14, 1, "ENA"}, {c, 0x2C, 60, "C4"},
      {c, 0x2D, 1, "1 (Semi tone)"}, {c, 0x2D, 15, "72 (6 Oct)"}, {c, 0x31, 15, "120"},
      {c, 0x34, 0, "DKit"},      {c, 0x34, 7, "Off"},       {c, 0x35, 2, "2"},
      {c, 0x38, 0, "L/R"},       {c, 0x38, 6, "Off"},
  };
  for (const TimbreShownCase& s : cases) {
    SCOPED_TRACE(testing::Message() << "id " << s.id << " value " << s.value);
    EXPECT_EQ(Shown(*s.table, s.id, s.value), s.text);
  }
}

struct TimbreBounds {
  int32_t id;
  int32_t min;
  int32_t max;
  int32_t def;
};

TEST(TimbreTables, RangesAndDefaults) {
  // Some ranges reach one step past the plain numbers to hold a special choice: 0x0E starts at
  // -25, shown as PRG, below its lowest number -24, and 0x04 ends at 16, shown as Global Ch, after
  // sixteen channels.
  const TimbreBounds cases[] = {
      {0x00, 0, 1919, 0},  {0x01, 0, 127, 64},     {0x03, 0, 3, 0},   {0x04, 0, 16, 0},
      {0x0A, -1, 127, -1}, {0x0C, -1200, 1200, 0}, {0x0D, -5, 5, 0},  {0x0E, -25, 24, 0},
      {0x0F, 0, 97, 0},    {0x10, 0, 9, 0},        {0x12, 1, 32, 1},  {0x30, 1, 127, 1},
      {0x33, 1, 127, 1},   {0x34, 0, 7, 0},        {0x38, 0, 6, 0},   {0x44, -99, 99, 0},
  };
  for (const TimbreBounds& b : cases) {
    SCOPED_TRACE(b.id);
    const SParamDesc& e = Completed(TABLEDESC_COMBIPLAYTRK, b.id);
    EXPECT_EQ(e.min, b.min);
    EXPECT_EQ(e.max, b.max);
    EXPECT_EQ(e.def, b.def);
  }
  // The multi table has one more status, BTH at 2, which moves EX2 from 3 to 4, and has no Global
  // Ch, so its channels end at 15.
  EXPECT_EQ(Completed(TABLEDESC_MULTITRK, 0x03).max, 4);
  EXPECT_EQ(Completed(TABLEDESC_MULTITRK, 0x04).max, 15);
}

}  // namespace

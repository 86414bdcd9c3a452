// Integrity of the combination and multi tables: counts, layout entries, the
// multi's ids as the combination's translated, fields inside the record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ParamTable.h"
#include "sections/ParamRows.h"
#include "sections/SoundTables.h"
#include "tests/support/TableChecks.h"

namespace {

using Z52407::TABLEDESC_COMBIPLAY;
using Z52407::TABLEDESC_MULTI;
using namespace table_checks;

// The multi id of a combination id; -1 where the multi has no such row.
int32_t MultiId(int32_t id) {
  // The effect pages move down by one page, 0x1533 to 0x1433 for instance, and so do the
  // arpeggiator rows further down.
  if (id >= 0x1500 && id <= 0x1533) return id - 0x100;
  if (id >= 0x1B00 && id <= 0x1B0A) return id - 0x100;
  if (id >= 0x1E00 && id <= 0x1E03) return id - 0x100;
  // This group moves by 0x103 and not by a page, so it starts at zero: 0x10B becomes 0x8. The
  // three ids just before it have no counterpart in the multi.
  if (id >= 0x103 && id <= 0x10B) return id - 0x103;
  if (id >= 0x100 && id <= 0x102) return -1;
  if (id >= 0x200 && id <= 0x205) return id - 0x100;
  if (id >= 0x300 && id <= 0x40E) return id - 0x100;
  // Other ids, such as the name's, are the same in both tables.
  return id;
}

TEST(SoundTables, CountsAndLayoutEntries) {
  ASSERT_EQ(TABLEDESC_COMBIPLAY.count, 119u);
  ASSERT_EQ(TABLEDESC_MULTI.count, 135u);
  EXPECT_EQ(TABLEDESC_COMBIPLAY.recordSize, SOUND_RECORD_SIZE);
  EXPECT_EQ(TABLEDESC_MULTI.recordSize, SOUND_RECORD_SIZE);
  const auto layout = [](const TABLEDESC& t) {
    std::vector<std::pair<uint32_t, std::string>> found;
    for (uint32_t i = 0; i < t.count; ++i)
      if (t.entries[i].ptype == 0) found.push_back({i, t.entries[i].name});
    return found;
  };
  const std::vector<std::pair<uint32_t, std::string>> combi{
      {53, " "}, {80, "ARPEGGIATOR PARAMETERS"}, {87, "ARPEGGIATOR A"}, {103, "ARPEGGIATOR B"}};
  EXPECT_EQ(layout(TABLEDESC_COMBIPLAY), combi);
  // From the second entry on, each place is three lower than in the combination, because the multi
  // lacks the rows 0x100 to 0x102. The blank row at 116 comes before the multi's own rows: sixteen
  // texts, the track and the tempo, which end at 134.
  const std::vector<std::pair<uint32_t, std::string>> multi{
      {53, " "}, {77, "ARPEGGIATOR PARAMETERS"}, {84, "ARPEGGIATOR A"}, {100, "ARPEGGIATOR B"},
      {116, " "}};
  EXPECT_EQ(layout(TABLEDESC_MULTI), multi);
  EXPECT_EQ(TABLEDESC_COMBIPLAY.entries[0].id, kNameParamId);
  EXPECT_EQ(TABLEDESC_MULTI.entries[0].id, kNameParamId);
}

TEST(SoundTables, FieldsFitAndNoneShareBits) {
  for (const TABLEDESC* t : {&TABLEDESC_COMBIPLAY, &TABLEDESC_MULTI}) {
    EXPECT_EQ(FieldFaults(*t), std::vector<std::string>{});
    EXPECT_TRUE(SharedBits(*t).empty());
    EXPECT_TRUE(CParamTable::FormatFaults(*t, 0).empty());
    // Building the lookup table must not lose a row, captions included.
    EXPECT_EQ(CParamTable::GetInstance(*t, 0)->GetCount(), t->count);
  }
}

TEST(SoundTables, MultiRowsAreTheCombinationRowsTranslated) {
  uint32_t translated = 0;
  for (uint32_t i = 0; i < TABLEDESC_COMBIPLAY.count; ++i) {
    const SParamDesc& c = TABLEDESC_COMBIPLAY.entries[i];
    if (c.ptype == 0 || MultiId(c.id) == -1) continue;
    SCOPED_TRACE(testing::Message() << "combination id 0x" << std::hex << c.id);
    const SParamDesc* m = Entry(TABLEDESC_MULTI, MultiId(c.id));
    ASSERT_NE(m, nullptr);
    // Position, bits, accessor type and default have to agree, but the ranges are not compared
    // because they may differ: 0x152F goes up to 17 in the combination, while in the multi 16
    // already means \"All Routed\".
    EXPECT_EQ(m->offset, c.offset);
    EXPECT_EQ(m->firstBit, c.firstBit);
    EXPECT_EQ(m->lastBit, c.lastBit);
    EXPECT_EQ(m->atype, c.atype);
    EXPECT_EQ(m->def, c.def);
    ++translated;
  }
  // Of the 119 rows, 4 are layout and 3 are missing from the multi, which leaves 112. The count
  // also keeps the loop from passing by skipping too much.
  EXPECT_EQ(translated, 119u - 4 - 3);
  // Every multi value entry is a translated row or one of the multi's own.
  EXPECT_EQ(ValueIds(TABLEDESC_MULTI).size(), translated + 16 + 2);
}

TEST(SoundTables, MultiTextsAreReadOnlyAndApart) {
  for (uint32_t k = 0; k < 16; ++k) {
    const SParamDesc& e = TABLEDESC_MULTI.entries[117 + k];
    SCOPED_TRACE(k);
    EXPECT_EQ(e.id, PID(0xFFFF0005u + k));
    EXPECT_EQ(e.ptype, 4);
    EXPECT_EQ(e.atype, 1);  // 16 characters: the distance to the next one
    EXPECT_EQ(e.offset, 960 + 16 * k);
    EXPECT_EQ(e.flags & 2u, 2u);
  }
  const SParamDesc& track = TABLEDESC_MULTI.entries[133];
  EXPECT_EQ(track.id, 0x1F00);
  // Bit 2, which marks the texts above as read-only, is not set here, so the track can be changed
  // by an ordinary put.
  EXPECT_EQ(track.flags, 0x10u);
  const SParamDesc& tempo = TABLEDESC_MULTI.entries[134];
  EXPECT_EQ(tempo.id, 0x1F01);
  EXPECT_EQ(tempo.flags, 0x10u);
  EXPECT_EQ(tempo.def, 12000);
}

struct SoundShownCase {
  const TABLEDESC* table;
  int32_t id;
  int32_t value;
  const char* text;
};

TEST(SoundTables, ValuesShowAsThePagesWriteThem) {
  const TABLEDESC* c = &TABLEDESC_COMBIPLAY;
  const TABLEDESC* m = &TABLEDESC_MULTI;
  // Several values are shown one higher than stored, as channel 15 is shown as \"16\", while a
  // chain target is stored as the slot number itself. Pattern 5 is the first user pattern in the
  // combination's text, whereas the multi's table gives only the number 0 for it; names for the
  // patterns come from the section.
  const SoundShownCase cases[] = {
      {c, 0x1500, 0, "000:No Effect"}, {c, 0x150A, 64, "C064"}, {c, 0x150F, 1, "Off"},
      {c, 0x151E, 2, "2"},             {c, 0x1523, 6, "3/4"},   {c, 0x152C, 2, "IFX2"},
      {c, 0x152E, 5, "IFX5"},          {c, 0x152F, 15, "16"},   {c, 0x152F, 16, "Global Channel"},
      {c, 0x152F, 17, "All Routed"},   {m, 0x142F, 15, "16"},   {m, 0x142F, 16, "All Routed"},
      {c, 0x1B06, 0, "Chain Off"},     {c, 0x1B09, 16, "Global Channel"},
      {c, 0x103, 14, "User Octave Scale 03"}, {m, 0x0, 10, "User All Notes Scale"},
      {c, 0x104, 11, "B"},             {c, 0x300, 4, "P4"},     {c, 0x300, 5, "U000(INT)"},
      {m, 0x200, 5, "0"},              {c, 0x302, 3, "4"},      {c, 0x303, 101, "Step"},
      {c, 0x304, 128, "Key"},          {c, 0x30B, 127, "G9"},   {m, 0x1F00, 0, "1"},
  };
  for (const SoundShownCase& s : cases) {
    SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << s.id << std::dec << " value " << s.value);
    EXPECT_EQ(Shown(*s.table, s.id, s.value), s.text);
  }
}

struct SoundBounds {
  const TABLEDESC* table;
  int32_t id;
  int32_t min;
  int32_t max;
  int32_t def;
};

TEST(SoundTables, RangesAndDefaults) {
  const TABLEDESC* c = &TABLEDESC_COMBIPLAY;
  const TABLEDESC* m = &TABLEDESC_MULTI;
  // The smallest chain target rises from 2 to 4 over the three rows, because a slot can only be
  // chained to one behind it, and the default is that smallest target.
  const SoundBounds cases[] = {
      {c, 0x150A, 0, 127, 64}, {c, 0x152C, 2, 5, 2},        {c, 0x152D, 3, 5, 3},
      {c, 0x152E, 4, 5, 4},    {m, 0x142E, 4, 5, 4},        {c, 0x1523, 0, 6, 0},
      {c, 0x106, 0, 142, 0},   {m, 0x3, 0, 142, 0},         {c, 0x200, 4000, 30000, 12000},
      {m, 0x100, 4000, 30000, 12000}, {c, 0x304, 1, 129, 1},
      {c, 0x305, -100, 100, 0}, {c, 0x30D, 1, 127, 1},      {m, 0x1F00, 0, 15, 0},
      {m, 0x1F01, 4000, 30000, 12000},
  };
  for (const SoundBounds& b : cases) {
    SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << b.id);
    const CParamTable* t = CParamTable::GetInstance(*b.table, 0);
    const SParamDesc* e = t->GetAt(static_cast<uint32_t>(t->GetIndex(b.id)));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->min, b.min);
    EXPECT_EQ(e->max, b.max);
    EXPECT_EQ(e->def, b.def);
  }
  // The section shows the patterns by name; the table's own range is the rule.
  EXPECT_EQ(Entry(TABLEDESC_COMBIPLAY, 0x300)->max, 644);
  // The same id means different rows here: 0x300 is the pattern of arpeggiator A in the
  // combination but of B in the multi, where A has moved to 0x200.
  EXPECT_EQ(Entry(TABLEDESC_MULTI, 0x300)->max, 644);
}

}  // namespace

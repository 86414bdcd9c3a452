// Integrity of the effect catalogue's constant data, independent of table
// completion: counts, ids, fields inside the block, layout entries, the
// common head, and the lookup by type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/FxCatalogue.h"
#include "catalogue/FxFormats.h"
#include "catalogue/FxTypes.h"
#include "tests/catalogue/FxFigures.h"

namespace {

// The kinds of layout entry, all with id -1. Of the four only a frame stores figures in min, max
// and flags; the other three have zeros there.
constexpr PTYPE kLabel = 0;
constexpr PTYPE kSubHeading = 1;
constexpr PTYPE kTitle = 2;
constexpr PTYPE kFrame = 3;

// The bytes of the container each effect accessor kind reads.
uint32_t ContainerBytes(ATYPE atype) {
  switch (atype) {
    case 2:
    case 7:
      return 1;
    case 25:
    case 26:
      return 2;
    case 27:
    case 28:
      return 3;
    // Zero marks a kind that no parameter row may use. It also makes the container check fail for
    // such a row, since no last bit is below 0.
    default:
      return 0;
  }
}

// An id of -1 marks an entry that only shapes the page; parameter ids run from 0 to 30.
bool IsParameter(const SParamDesc& e) { return e.id != -1; }

// Absolute bit numbers of the block that a row covers (little-endian
// containers, so bit b of the container is bit offset*8 + b of the block).
uint32_t FirstBlockBit(const SParamDesc& e) { return e.offset * 8 + e.firstBit; }
// The last bit is inclusive: offset 1 with bits 6 to 13 covers bits 14 to 21 of the block.
uint32_t LastBlockBit(const SParamDesc& e) { return e.offset * 8 + e.lastBit; }

// The pointers lead into the catalogue's own tables, in table order, and layout entries are left
// out. Type 0 gives an empty vector.
std::vector<const SParamDesc*> Rows(uint32_t type) {
  std::vector<const SParamDesc*> rows;
  const TABLEDESC& t = Z52407::TABLEARRAY_FX[type];
  for (uint32_t i = 0; i < t.count; ++i)
    if (IsParameter(t.entries[i])) rows.push_back(&t.entries[i]);
  return rows;
}

// Returns null when the type has no such id. Tests that name a fixed id dereference the result
// directly, so removing that row from the catalogue would crash them instead of reporting a
// failure.
const SParamDesc* RowById(uint32_t type, int32_t id) {
  for (const SParamDesc* r : Rows(type))
    if (r->id == id) return r;
  return nullptr;
}

// Groups the flat list by type and then by id. A type without rows gets no key, so callers test
// for the type before using at().
std::map<uint32_t, std::map<int32_t, int32_t>> RowInitials() {
  std::map<uint32_t, std::map<int32_t, int32_t>> out;
  for (const FxRowInitial& r : FX_ROW_INITIALS) out[r.type][r.id] = r.initial;
  return out;
}

TEST(FxTables, EveryTypeHasTheCountsOfTheTypeList) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    const TABLEDESC& d = Z52407::TABLEARRAY_FX[t];
    // Has to hold before Rows() walks the entries further down.
    ASSERT_NE(d.entries, nullptr);
    EXPECT_EQ(d.count, FX_TYPE_FIGURES[t].entries);
    EXPECT_EQ(d.recordSize, FX_BLOCK_SIZE);
    EXPECT_EQ(Rows(t).size(), FX_TYPE_FIGURES[t].params);
  }
}

TEST(FxTables, CatalogueTotals) {
  // The minima start at 99, above the figures expected, so that the first type visited replaces
  // them.
  uint32_t entries = 0, params = 0, minParams = 99, maxParams = 0, minEntries = 99,
           maxEntries = 0;
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    const uint32_t n = Z52407::TABLEARRAY_FX[t].count;
    const uint32_t p = static_cast<uint32_t>(Rows(t).size());
    entries += n;
    params += p;
    // Type 0 counts towards the totals but not the extremes. With two entries and no rows it would
    // pull the minima down to 2 and 0.
    if (t == 0) continue;
    minParams = std::min(minParams, p);
    maxParams = std::max(maxParams, p);
    minEntries = std::min(minEntries, n);
    maxEntries = std::max(maxEntries, n);
  }
  EXPECT_EQ(entries, 4578u);
  EXPECT_EQ(params, 2164u);
  // What is left after the parameter rows are the layout entries: 4578 - 2164 = 2414.
  EXPECT_EQ(entries - params, 2414u);
  EXPECT_EQ(minParams, 5u);
  EXPECT_EQ(maxParams, 31u);
  EXPECT_EQ(minEntries, 11u);
  EXPECT_EQ(maxEntries, 57u);
  // The list of initial values must have as many items as there are rows. That the ids agree as
  // well is checked by a separate test.
  EXPECT_EQ(std::size(FX_ROW_INITIALS), 2164u);
}

TEST(FxTables, LookupByTypeReachesEachTypesOwnTable) {
  // Array addresses are compared, so a table with equal contents in the wrong slot would still
  // fail. The samples include the first and last types and the neighbours 120 and 121.
  EXPECT_EQ(Z52407::TABLEARRAY_FX[0].entries, TABLE_FXTYPE_nofx_1);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[1].entries, TABLE_FXTYPE_cmp_1);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[71].entries, TABLE_FXTYPE_mrlw6ens_1);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[113].entries, TABLE_FXTYPE_er_1);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[120].entries, TABLE_FXTYPE_rev_gate_1);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[121].entries, TABLE_FXTYPE_blmt_2);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[134].entries, TABLE_FXTYPE_er_2);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[71].count, 12u);
  EXPECT_EQ(Z52407::TABLEARRAY_FX[44].count, 57u);
  std::set<const SParamDesc*> distinct;
  // A set keeps equal pointers once, so a table entered for two types would make it smaller than
  // the number of types.
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) distinct.insert(Z52407::TABLEARRAY_FX[t].entries);
  EXPECT_EQ(distinct.size(), FX_TYPE_COUNT);
}

TEST(FxTables, NoEffectIsAFrameAndItsLabel) {
  const TABLEDESC& d = Z52407::TABLEARRAY_FX[0];
  // The entries are read by fixed index below, so a wrong count ends the test first.
  ASSERT_EQ(d.count, 2u);
  EXPECT_EQ(d.entries[0].ptype, kFrame);
  EXPECT_EQ(d.entries[0].min, 4);
  EXPECT_EQ(d.entries[0].max, 1);
  EXPECT_EQ(d.entries[0].flags, 0u);
  EXPECT_EQ(d.entries[0].id, -1);
  EXPECT_EQ(d.entries[1].ptype, kLabel);
  EXPECT_STREQ(d.entries[1].name, "No Effect");
  EXPECT_EQ(d.entries[1].id, -1);
  for (uint8_t b : VINITCHUNK_FX[0]) EXPECT_EQ(b, 0);
}

TEST(FxTables, EveryTableBeginsWithItsHeadingFrameAndTitle) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    const TABLEDESC& d = Z52407::TABLEARRAY_FX[t];
    ASSERT_GE(d.count, 2u);
    const SParamDesc& frame = d.entries[0];
    EXPECT_EQ(frame.ptype, kFrame);
    // In the heading frame only min varies between types, from 2 to 4, while max is 1 throughout.
    EXPECT_GE(frame.min, 2);
    EXPECT_LE(frame.min, 4);
    EXPECT_EQ(frame.max, 1);
    EXPECT_EQ(frame.flags, 0u);
    const SParamDesc& title = d.entries[1];
    EXPECT_EQ(title.ptype, FX_TYPE_FIGURES[t].titleKind);
    EXPECT_STREQ(title.name, FX_TYPE_FIGURES[t].title);
  }
  uint32_t labels = 0, titles = 0, subHeadings = 0;
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    const PTYPE k = Z52407::TABLEARRAY_FX[t].entries[1].ptype;
    // Each comparison adds 0 or 1. Every type contributes one second entry, so the three sums make
    // 127 + 7 + 1 = 135, type 0 included.
    labels += k == kLabel;
    titles += k == kTitle;
    subHeadings += k == kSubHeading;
  }
  EXPECT_EQ(labels, 127u);
  EXPECT_EQ(titles, 7u);
  EXPECT_EQ(subHeadings, 1u);
}

TEST(FxTables, LayoutEntriesCarryNoValue) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    const TABLEDESC& d = Z52407::TABLEARRAY_FX[t];
    for (uint32_t i = 0; i < d.count; ++i) {
      const SParamDesc& e = d.entries[i];
      if (IsParameter(e)) continue;
      SCOPED_TRACE(testing::Message() << "type " << t << " entry " << i);
      EXPECT_GE(e.ptype, 0);
      EXPECT_LE(e.ptype, 3);
      // The three strings must be non-null before they are compared; an unused unit or format is
      // an empty string, not a null pointer.
      ASSERT_NE(e.name, nullptr);
      ASSERT_NE(e.unit, nullptr);
      ASSERT_NE(e.format, nullptr);
      EXPECT_STREQ(e.unit, "");
      EXPECT_STREQ(e.format, "");
      EXPECT_EQ(e.atype, 0);
      EXPECT_EQ(e.offset, 0u);
      EXPECT_EQ(e.firstBit, 0);
      EXPECT_EQ(e.lastBit, 0);
      EXPECT_EQ(e.def, 0);
      EXPECT_EQ(e.initial, 0);
      EXPECT_EQ(e.accessor, nullptr);
      EXPECT_EQ(e.converter, nullptr);
      EXPECT_EQ(e.data, nullptr);
      // A frame keeps its own figures in min, max and flags, which for a parameter would be its
      // range and options. It therefore gets limits here where the other kinds must hold zeros.
      if (e.ptype == kFrame) {
        EXPECT_STREQ(e.name, "");
        EXPECT_GE(e.min, 1);
        EXPECT_LE(e.min, 4);
        EXPECT_GE(e.max, 1);
        EXPECT_LE(e.max, 10);
        const std::set<uint32_t> styles{0, 2, 3, 4, 5, 7};
        EXPECT_TRUE(styles.count(e.flags)) << e.flags;
      } else {
        EXPECT_EQ(e.min, 0);
        EXPECT_EQ(e.max, 0);
        EXPECT_EQ(e.flags, 0u);
        // Only a label may have an empty name, which is how a spacer is stored.
        if (e.ptype != kLabel) {
          EXPECT_STRNE(e.name, "");
        }
      }
    }
  }
}

TEST(FxTables, ColumnsAfterTheFirstStartWithASpacer) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    const TABLEDESC& d = Z52407::TABLEARRAY_FX[t];
    // The first column needs no opening label, so counting starts at one.
    uint32_t columns = 1;
    for (uint32_t i = 0; i < d.count; ++i) {
      // A label whose whole name is a line feed moves on to the next column.
      if (d.entries[i].ptype != kLabel || std::strcmp(d.entries[i].name, "\n") != 0) continue;
      SCOPED_TRACE(testing::Message() << "type " << t << " entry " << i);
      // Type 94 ends with a next-column label that starts no column.
      if (i + 1 == d.count) continue;
      ++columns;
      // Reading the next entry is possible because the last one has been passed over above.
      EXPECT_EQ(d.entries[i + 1].ptype, kLabel);
      EXPECT_STREQ(d.entries[i + 1].name, "");
    }
    EXPECT_LE(columns, 4u) << t;
  }
}

TEST(FxTables, ParameterRowsUseTheCataloguesVocabulary) {
  const std::set<PTYPE> kinds{5, 6, 7, 8, 9};
  const std::set<std::string> units{"",   "dB", "%",   "Hz",      "ms", "deg",
                                    "bit", "s",  "sec", "1/2tone", "cent"};
  std::map<ATYPE, uint32_t> byAccessor;
  std::map<uint32_t, uint32_t> byFlags;
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    for (const SParamDesc* r : Rows(t)) {
      SCOPED_TRACE(testing::Message() << "type " << t << " id " << r->id);
      ASSERT_NE(r->name, nullptr);
      ASSERT_NE(r->unit, nullptr);
      ASSERT_NE(r->format, nullptr);
      EXPECT_STRNE(r->name, "");
      EXPECT_STRNE(r->format, "");
      EXPECT_TRUE(units.count(r->unit)) << r->unit;
      EXPECT_TRUE(kinds.count(r->ptype)) << r->ptype;
      // A width of zero means that the row uses an accessor kind outside the six known ones.
      EXPECT_NE(ContainerBytes(r->atype), 0u) << r->atype;
      EXPECT_TRUE(r->flags == 0 || r->flags == 0x80) << r->flags;
      // In the constant tables these pointers are still null; accessor and converter are filled in
      // by completion.
      EXPECT_EQ(r->accessor, nullptr);
      EXPECT_EQ(r->converter, nullptr);
      EXPECT_EQ(r->data, nullptr);
      ++byAccessor[r->atype];
      ++byFlags[r->flags];
    }
  }
  // The six counts add up to all 2164 rows, as do the two flag counts, 1194 + 970. Changing one
  // row's accessor kind moves two of these figures.
  EXPECT_EQ(byAccessor[2], 301u);
  EXPECT_EQ(byAccessor[7], 1u);
  EXPECT_EQ(byAccessor[25], 1206u);
  EXPECT_EQ(byAccessor[26], 583u);
  EXPECT_EQ(byAccessor[27], 70u);
  EXPECT_EQ(byAccessor[28], 3u);
  EXPECT_EQ(byFlags[0x80], 1194u);
  EXPECT_EQ(byFlags[0], 970u);
}

TEST(FxTables, IdsAreThoseOfTheRowTables) {
  const auto rows = RowInitials();
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    std::set<int32_t> ids;
    for (const SParamDesc* r : Rows(t)) {
      EXPECT_GE(r->id, 0);
      EXPECT_LE(r->id, 30);
      // The insertion reports false when the id is already in the set, which catches a repeat that
      // the set comparison below would hide.
      EXPECT_TRUE(ids.insert(r->id).second) << "id " << r->id << " repeats";
    }
    std::set<int32_t> expected;
    if (rows.count(t))
      for (const auto& [id, initial] : rows.at(t)) expected.insert(id);
    // Comparing whole sets finds both a row without an initial value and an initial value without
    // a row.
    EXPECT_EQ(ids, expected);
  }
}

TEST(FxTables, FieldsLieInsideTheirContainerAndTheAllowedBytes) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    for (const SParamDesc* r : Rows(t)) {
      SCOPED_TRACE(testing::Message() << "type " << t << " id " << r->id);
      const uint32_t bytes = ContainerBytes(r->atype);
      // Both bits are inclusive, so a one-bit field has them equal.
      EXPECT_LE(r->firstBit, r->lastBit);
      EXPECT_LT(r->lastBit, bytes * 8);
      // The accessor reads its whole container even for a narrow field, so all of the container's
      // bytes must fit in the block, not just the field's own.
      EXPECT_LE(r->offset + bytes, FX_BLOCK_SIZE);
      // Fields reach at most byte 26 of the block.
      EXPECT_LE(LastBlockBit(*r) / 8, 26u);
    }
  }
}

TEST(FxTables, NoTwoRowsOfATypeShareABit) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    std::map<uint32_t, int32_t> owner;
    for (const SParamDesc* r : Rows(t)) {
      for (uint32_t b = FirstBlockBit(*r); b <= LastBlockBit(*r); ++b) {
        // An existing key is left as it is, so on a clash the iterator still names the row that
        // claimed the bit first and the message can give both ids.
        auto [it, fresh] = owner.emplace(b, r->id);
        EXPECT_TRUE(fresh) << "type " << t << ": ids " << it->second << " and " << r->id
                           << " share bit " << b;
      }
    }
  }
}

// What a head row must look like: its position identifies it, and the remaining members are then
// compared.
struct HeadRow {
  const char* name;
  uint32_t offset, firstBit, lastBit;
  ATYPE atype;
  PTYPE ptype;
  const char* format;
};

// Finds the row by offset and bits alone. Once one is found the result is true, even if its name,
// kind or format differs; those differences are reported as failures of their own. False means
// only that no row has this position.
bool MatchesHead(uint32_t type, const HeadRow& h) {
  for (const SParamDesc* r : Rows(type)) {
    if (r->offset == h.offset && r->firstBit == h.firstBit && r->lastBit == h.lastBit) {
      EXPECT_STREQ(r->name, h.name) << "type " << type;
      EXPECT_EQ(r->atype, h.atype) << "type " << type << " " << h.name;
      EXPECT_EQ(r->ptype, h.ptype) << "type " << type << " " << h.name;
      // This compares pointers, not text, so the row must refer to the shared format constant
      // itself. A separate string with the same characters would not pass.
      EXPECT_EQ(r->format, h.format) << "type " << type << " " << h.name;
      return true;
    }
  }
  return false;
}

TEST(FxTables, EveryTypeHasTheCommonHead) {
  // These types have a Wet/Dry that also goes negative. It needs one more bit, which moves the
  // rest of the head up by one.
  const std::set<uint32_t> wide{14, 29, 34, 35, 64, 68, 72, 74, 75, 77, 92, 102};
  const HeadRow narrowHead[] = {
      {"Wet/Dry", 0, 1, 7, 2, 9, FMT_DRYWETSTRING},
      {"Source", 1, 0, 5, 25, 7, FMTSTR_DYNMODSRC},
      {"Amount", 1, 6, 13, 26, 5, FMT_SIGNED},
  };
  // In absolute bits the narrow head is 1-7, 8-13 and 14-21, and the wide one 1-8, 9-14 and 15-22.
  // Eight signed bits hold -100 to 100, which seven could not.
  const HeadRow wideHead[] = {
      {"Wet/Dry", 0, 1, 8, 26, 9, FMT_DRYWETSTRING3},
      {"Source", 1, 1, 6, 25, 7, FMTSTR_DYNMODSRC},
      {"Amount", 1, 7, 14, 26, 5, FMT_SIGNED},
  };
  uint32_t narrowCount = 0, wideCount = 0;
  for (uint32_t t = 1; t < FX_TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    const HeadRow* head = wide.count(t) ? wideHead : narrowHead;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(MatchesHead(t, head[i])) << head[i].name;
    (wide.count(t) ? wideCount : narrowCount)++;
    const SParamDesc* wetDry = nullptr;
    for (const SParamDesc* r : Rows(t)) {
      // Wet/Dry is found by its position, which is the same in both heads.
      if (r->offset == 0 && r->firstBit == 1) wetDry = r;
      // The narrow head ends at bit 21. A row that starts below bit 22 must use offset 0 or 1 as
      // the head rows do, so one placed from offset 2 is reported.
      const bool inHead = FirstBlockBit(*r) < 22;
      if (inHead) {
        EXPECT_LE(r->offset, 1u) << "id " << r->id << " intrudes into the head";
      }
    }
    ASSERT_NE(wetDry, nullptr);
    EXPECT_EQ(wetDry->min, wide.count(t) ? -100 : 0);
    EXPECT_EQ(wetDry->max, 100);
  }
  // Together 134, which is every type except 0.
  EXPECT_EQ(narrowCount, 122u);
  EXPECT_EQ(wideCount, 12u);
}

// Checking the first bit is enough: a field runs upwards from there, so it can cover bit 0 only by
// starting on it.
TEST(FxTables, BitZeroOfTheBlockBelongsToTheInstrument) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t)
    for (const SParamDesc* r : Rows(t)) EXPECT_NE(FirstBlockBit(*r), 0u) << t;
}

TEST(FxTables, EnumeratedRowsStoreARangeFromZero) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    for (const SParamDesc* r : Rows(t)) {
      if (r->ptype < 6 || r->ptype > 8) continue;
      EXPECT_EQ(r->min, 0) << t << " " << r->id;
      // A stored maximum of 0 is accepted, because completion replaces it with the last position
      // of the list.
      EXPECT_GE(r->max, 0) << t << " " << r->id;
    }
  }
  // Stored maxima that the lists do not follow; completion gives the list's range.
  EXPECT_EQ(RowById(44, 15)->max, 100);
  EXPECT_EQ(RowById(61, 1)->max, 2);
}

TEST(FxTables, ConstantRowsHoldTheInitialValuesOfTheRowTables) {
  for (const FxRowInitial& p : FX_ROW_INITIALS) {
    const SParamDesc* r = RowById(p.type, p.id);
    ASSERT_NE(r, nullptr) << p.type << " " << p.id;
    // Compares the descriptor with the list; the completion tests compare the same list with the
    // initial blocks. Changing an initial value therefore means changing all three.
    EXPECT_EQ(r->initial, p.initial) << "type " << p.type << " id " << p.id;
  }
}

TEST(FxTables, QuotedFieldsOfTheFamilies) {
  // A 7-bit signed amount in byte 13, bits 2-8.
  const SParamDesc* amount = RowById(3, 7);
  EXPECT_EQ(amount->atype, 26);
  EXPECT_EQ(amount->offset, 13u);
  // With offset 13 this covers bits 106 to 112, so the field crosses into byte 14 and needs a
  // two-byte container.
  EXPECT_EQ(amount->firstBit, 2);
  EXPECT_EQ(amount->lastBit, 8);
  EXPECT_EQ(amount->min, -63);
  EXPECT_EQ(amount->max, 63);
  // The only signed byte of the catalogue.
  const SParamDesc* xct = RowById(9, 5);
  EXPECT_EQ(xct->atype, 7);
  EXPECT_EQ(xct->offset, 8u);
  EXPECT_EQ(xct->firstBit, 0);
  EXPECT_EQ(xct->lastBit, 7);
  // Signed 24-bit containers.
  EXPECT_EQ(RowById(5, 3)->atype, 28);
  EXPECT_EQ(RowById(5, 4)->atype, 28);
  EXPECT_EQ(RowById(95, 3)->atype, 28);
  // Output mode and routing in neighbouring bits.
  EXPECT_EQ(RowById(50, 9)->offset * 8 + RowById(50, 9)->firstBit, 15u * 8);
  EXPECT_EQ(RowById(50, 10)->offset * 8 + RowById(50, 10)->firstBit, 15u * 8 + 1);
  EXPECT_EQ(FirstBlockBit(*RowById(84, 11)), 17u * 8 + 3);
  EXPECT_EQ(FirstBlockBit(*RowById(84, 12)), 17u * 8 + 4);
  EXPECT_EQ(FirstBlockBit(*RowById(84, 19)), 15u * 8 + 5);
  // Bits 125 to 130: six bits, three in byte 15 and three in byte 16.
  EXPECT_EQ(LastBlockBit(*RowById(84, 19)), 16u * 8 + 2);
  // Type 77: Source at byte 10 bits 1-6, its Amount right after it.
  EXPECT_EQ(FirstBlockBit(*RowById(77, 5)), 10u * 8 + 1);
  EXPECT_EQ(LastBlockBit(*RowById(77, 5)), 10u * 8 + 6);
  // The Source takes bits 81 to 86, so the Amount begins at 87, the top bit of byte 10.
  EXPECT_EQ(FirstBlockBit(*RowById(77, 6)), 10u * 8 + 7);
  // Type 99's Spread and type 101's Spread.
  EXPECT_EQ(FirstBlockBit(*RowById(99, 19)), 17u * 8 + 6);
  // Six bits here, 6 to 11, against eight in type 101, 3 to 10: the two rows share a name but not
  // a width.
  EXPECT_EQ(LastBlockBit(*RowById(99, 19)), 17u * 8 + 11);
  EXPECT_EQ(FirstBlockBit(*RowById(101, 12)), 15u * 8 + 3);
  EXPECT_EQ(LastBlockBit(*RowById(101, 12)), 15u * 8 + 10);
  // Type 103: the two tempo rows.
  EXPECT_EQ(FirstBlockBit(*RowById(103, 23)), 3u * 8 + 5);
  // Fifteen bits that touch three bytes, from bit 5 of byte 3 to bit 3 of byte 5, so a two-byte
  // container would not reach the end. The second tempo row has the same width, from byte 15 to
  // byte 17.
  EXPECT_EQ(LastBlockBit(*RowById(103, 23)), 3u * 8 + 19);
  EXPECT_EQ(FirstBlockBit(*RowById(103, 19)), 15u * 8 + 6);
  EXPECT_EQ(LastBlockBit(*RowById(103, 19)), 15u * 8 + 20);
}

TEST(FxTables, SecondSizeOfAnAlgorithmKeepsItsLayout) {
  // Type 134 is type 113 with a longer ER Time and a shorter caption.
  const TABLEDESC& a = Z52407::TABLEARRAY_FX[113];
  const TABLEDESC& b = Z52407::TABLEARRAY_FX[134];
  // The loop indexes both tables with one counter, so their counts must agree first.
  ASSERT_EQ(a.count, b.count);
  uint32_t differing = 0;
  for (uint32_t i = 0; i < a.count; ++i) {
    const SParamDesc& x = a.entries[i];
    const SParamDesc& y = b.entries[i];
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.ptype, y.ptype);
    EXPECT_EQ(x.offset, y.offset);
    EXPECT_EQ(x.firstBit, y.firstBit);
    EXPECT_EQ(x.lastBit, y.lastBit);
    // An entry counts once however many of the three differ. The longer range and the shorter
    // caption may thus fall on one entry or two, which gives the limits of 1 and 2 below.
    if (std::strcmp(x.name, y.name) != 0 || std::strcmp(x.format, y.format) != 0 ||
        x.max != y.max)
      ++differing;
  }
  EXPECT_GE(differing, 1u);
  EXPECT_LE(differing, 2u);
}

}  // namespace

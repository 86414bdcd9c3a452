// The catalogue as the sections see it: every table completed through the
// table pool, its rows read from the initial blocks through their accessors.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "catalogue/FxCatalogue.h"
#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/StringConverter.h"
#include "tests/catalogue/FxFigures.h"
#include "tests/catalogue/FxRows.h"

namespace {

using fxrows::Completed;
using fxrows::kModel;
using fxrows::Row;

using Block = std::array<uint8_t, FX_BLOCK_SIZE>;

// Returns a private copy, so a test can write rows into it while VINITCHUNK_FX keeps its bytes for
// the next test. The type is used as an index unchecked.
Block InitialBlock(uint32_t type) {
  Block b;
  std::memcpy(b.data(), VINITCHUNK_FX[type], FX_BLOCK_SIZE);
  return b;
}

// Gives null both for a layout entry, which has no accessor, and for an accessor of some other
// class, so one null check covers the two cases.
const IAccessorI* Integer(const SParamDesc& d) { return dynamic_cast<const IAccessorI*>(d.accessor); }

// For these three kinds a value is a position in the converter's list, while the other kinds carry
// a plain number.
bool IsEnumerated(const SParamDesc& d) { return d.ptype >= 6 && d.ptype <= 8; }

// Counts bits from the low end of byte 0: bit 10 is bit 2 of byte 1.
bool BitOf(const Block& b, uint32_t bit) { return (b[bit / 8] >> (bit % 8)) & 1; }

TEST(FxCompletion, EveryTableCompletesWithoutFormatFaults) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    CParamTable* table = nullptr;
    // The assertions end the test here on failure, because the lines below dereference the table.
    ASSERT_NO_THROW(table = Completed(t));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), FX_TYPE_FIGURES[t].entries);
    // The check runs on the constant source table, and each fault it returns becomes its own
    // failure, so one run lists them all.
    for (const std::string& fault : CParamTable::FormatFaults(Z52407::TABLEARRAY_FX[t], kModel))
      ADD_FAILURE() << fault;
  }
}

TEST(FxCompletion, RowsGetAnAccessorAndAConverterAndLayoutEntriesNeither) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    CParamTable* table = Completed(t);
    uint32_t indexed = 0;
    for (uint32_t i = 0; i < table->GetCount(); ++i) {
      const SParamDesc& d = *table->GetAt(i);
      SCOPED_TRACE(testing::Message() << "type " << t << " entry " << i << " id " << d.id);
      if (d.id == -1) {
        EXPECT_EQ(d.accessor, nullptr);
        EXPECT_EQ(d.converter, nullptr);
        // Stored labels have flags of 0, so bit 0x1 can only have been set by completion.
        // Parameter rows must come out without it.
        if (d.ptype == 0) {
          EXPECT_EQ(d.flags & 0x1, 0x1u);
        }
        continue;
      }
      ++indexed;
      EXPECT_NE(Integer(d), nullptr);
      EXPECT_NE(d.converter, nullptr);
      // The lookup must lead back to the same position. Two rows with one id would fail here, as a
      // lookup returns a single index.
      EXPECT_EQ(table->GetIndex(d.id), static_cast<int32_t>(i));
      EXPECT_EQ(d.flags & 0x1, 0u);
    }
    EXPECT_EQ(indexed, FX_TYPE_FIGURES[t].params);
  }
}

TEST(FxCompletion, InitialBlocksHoldTheRowTablesInitialValues) {
  for (const FxRowInitial& p : FX_ROW_INITIALS) {
    const SParamDesc& d = Row(p.type, p.id);
    const IAccessorI* acc = Integer(d);
    ASSERT_NE(acc, nullptr);
    // GetRaw gives the stored code, which for an enumerated row may differ from its list position,
    // so the comparison works for both sorts of row.
    EXPECT_EQ(acc->GetRaw(VINITCHUNK_FX[p.type], d.offset), p.initial)
        << "type " << p.type << " id " << p.id << " \"" << d.name << "\"";
  }
}

TEST(FxCompletion, EnumeratedInitialValuesNameAnItemOfTheirList) {
  for (const FxRowInitial& p : FX_ROW_INITIALS) {
    const SParamDesc& d = Row(p.type, p.id);
    if (!IsEnumerated(d)) continue;
    SCOPED_TRACE(testing::Message() << "type " << p.type << " id " << p.id);
    const auto [lo, hi] = d.converter->Range();
    EXPECT_EQ(d.min, 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(d.max, hi);
    // A list needs at least two items, and kind 8 below exactly two, at positions 0 and 1.
    EXPECT_GE(hi, 1);
    if (d.ptype == 8) {
      EXPECT_EQ(hi, 1);
    }
    // The position the stored code reads as must store that code back.
    Block b = InitialBlock(p.type);
    const IAccessorI* acc = Integer(d);
    const int32_t position = acc->Get(b.data(), d.offset);
    EXPECT_GE(position, lo);
    EXPECT_LE(position, hi);
    acc->Put(b.data(), d.offset, position);
    EXPECT_EQ(acc->GetRaw(b.data(), d.offset), p.initial) << "code not in the list";
    EXPECT_STRNE(d.converter->Format(position).c_str(), "");
  }
}

TEST(FxCompletion, NumericRangesTakeInTheStoredRange) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    const TABLEDESC& src = Z52407::TABLEARRAY_FX[t];
    CParamTable* table = Completed(t);
    for (uint32_t i = 0; i < src.count; ++i) {
      const SParamDesc& stored = src.entries[i];
      // Enumerated rows are left out because their list replaces the stored range and may narrow
      // it: type 44 id 15 goes from 100 down to 2.
      if (stored.id == -1 || IsEnumerated(stored)) continue;
      // The index of the stored entry also finds the completed one, since completion keeps the
      // count and order of the entries.
      const SParamDesc& d = *table->GetAt(i);
      EXPECT_LE(d.min, stored.min) << t << " " << d.id;
      EXPECT_GE(d.max, stored.max) << t << " " << d.id;
      EXPECT_EQ(d.initial, d.def);
    }
  }
}

TEST(FxCompletion, WritingARowChangesOnlyItsOwnBits) {
  // Type 0 has no parameter rows, so the loop begins at 1.
  for (uint32_t t = 1; t < FX_TYPE_COUNT; ++t) {
    CParamTable* table = Completed(t);
    for (uint32_t i = 0; i < table->GetCount(); ++i) {
      const SParamDesc& d = *table->GetAt(i);
      if (d.id == -1) continue;
      // Absolute bit numbers, both inclusive: offset 1 with bits 6 to 13 covers bits 14 to 21 of
      // the block.
      const uint32_t first = d.offset * 8 + d.firstBit;
      const uint32_t last = d.offset * 8 + d.lastBit;
      // Each fill shows one direction of damage: zeros reveal a stray bit being set, ones a stray
      // bit being cleared. Inside the field every bit must flip.
      for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        Block b;
        b.fill(fill);
        const Block before = b;
        // All ones or all zeros in the field, whatever its sign.
        Integer(d)->PutRaw(b.data(), d.offset, fill ? 0 : -1);
        for (uint32_t bit = 0; bit < FX_BLOCK_SIZE * 8; ++bit) {
          const bool inside = bit >= first && bit <= last;
          ASSERT_EQ(BitOf(b, bit), inside ? !BitOf(before, bit) : BitOf(before, bit))
              << "type " << t << " id " << d.id << " bit " << bit;
        }
      }
    }
  }
}

TEST(FxCompletion, TheSameTableIsCompletedOnce) {
  // Pointers are compared, not contents: the same source and model give the pooled table again,
  // and another model number gives a separate one.
  EXPECT_EQ(Completed(44), Completed(44));
  EXPECT_NE(Completed(44), CParamTable::GetInstance(Z52407::TABLEARRAY_FX[44], kModel + 1));
}

TEST(FxCompletion, WritingTheFirstSourceOfType1KeepsItsNeighbours) {
  const SParamDesc& src = Row(1, 7);
  EXPECT_STREQ(src.name, "Source");
  Block b = InitialBlock(1);
  const Block before = b;
  // 37 is 100101 in binary. Its lowest bit lands in bit 7 of byte 7 and the other five, 10010, in
  // bits 0 to 4 of byte 8. The masks at the end therefore keep the low seven bits of byte 7 and
  // the top three of byte 8.
  Integer(src)->PutRaw(b.data(), src.offset, 37);
  EXPECT_EQ(Integer(src)->GetRaw(b.data(), src.offset), 37);
  for (uint32_t i = 0; i < FX_BLOCK_SIZE; ++i) {
    if (i != 7 && i != 8) {
      EXPECT_EQ(b[i], before[i]) << i;
    }
  }
  EXPECT_EQ(b[7] & 0x7F, before[7] & 0x7F);
  EXPECT_EQ(b[8] & 0xE0, before[8] & 0xE0);
}

TEST(FxCompletion, TheOnlySignedByteReadsAndWritesTheWholeByte) {
  const SParamDesc& amount = Row(9, 5);
  Block b = InitialBlock(9);
  // 0xBA is 186 unsigned, and 186 - 256 = -70 as a signed byte.
  b[8] = 0xBA;
  EXPECT_EQ(Integer(amount)->GetRaw(b.data(), amount.offset), -70);
  Block c = InitialBlock(9);
  const Block before = c;
  Integer(amount)->PutRaw(c.data(), amount.offset, -70);
  EXPECT_EQ(c[8], 0xBA);
  for (uint32_t i = 0; i < FX_BLOCK_SIZE; ++i) {
    if (i != 8) {
      EXPECT_EQ(c[i], before[i]) << i;
    }
  }
}

TEST(FxCompletion, Type18SourceSpansTwoBytes) {
  const SParamDesc& src = Row(18, 2);
  Block b{};
  // Six ones: the lowest goes to bit 7 of byte 4 (0x80), the other five to bits 0 to 4 of byte 5
  // (0x1F).
  Integer(src)->PutRaw(b.data(), src.offset, 0x3F);
  for (uint32_t i = 0; i < FX_BLOCK_SIZE; ++i) {
    const uint8_t expected = i == 4 ? 0x80 : i == 5 ? 0x1F : 0;
    EXPECT_EQ(b[i], expected) << i;
  }
  const SParamDesc& amount = Row(18, 3);
  // The Source ends at bit 4 of byte 5, so the next row has to begin at bit 5 without a gap.
  EXPECT_EQ(amount.offset * 8 + amount.firstBit, 5u * 8 + 5);
}

TEST(FxCompletion, EnumeratedRangesFollowTheirLists) {
  // Stored maxima of 100 and 2 give way to the lists' three and five items.
  EXPECT_EQ(Row(44, 15).max, 2);
  EXPECT_EQ(Row(61, 1).max, 4);
  EXPECT_EQ(Row(21, 4).max, 9);    // ten guitar cabinets
  EXPECT_EQ(Row(22, 4).max, 11);   // twelve bass cabinets
  EXPECT_EQ(Row(123, 3).max, 15);  // sixteen guitar amplifiers
  EXPECT_EQ(Row(128, 3).max, 2);   // three bass tube amplifiers
  // A numeric row for contrast: it keeps its stored limits, although seven signed bits could also
  // hold -64.
  EXPECT_EQ(Row(3, 7).min, -63);
  EXPECT_EQ(Row(3, 7).max, 63);
}

}  // namespace

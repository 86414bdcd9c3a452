/*
 * Completed parameter tables are built from constant descriptor arrays and checked field by field:
 * the derived values, the id index, the choice of a format per model, and the refusal of fields
 * that leave their record. GetInstance hands back one object for each pair of descriptor and
 * model, and that object outlives a single test, so descriptors passed to it have static storage
 * and several tests may meet the same instance. The bounds cases call the constructor directly
 * with a local descriptor, so nothing is kept between them. The last test makes first requests
 * from several threads and compares the pointers they got.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/StringConverter.h"

namespace {

// name, unit, id, ptype, atype, offset, firstBit, lastBit, def, min, max, initial, flags, format
const SParamDesc kSmall[] = {
    {" ", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},                         // a label with an id
    {" ", "", 0, 5, 2, 0, 0, 6, 10, 0, 127, 99, 0, "%03.0f,v"},
    {" ", "", 1, 8, 2, 1, 7, 7, 1, 0, 0, 0, 0, "0\tOff\n1\tOn"},
    {" ", "", 2, 5, 2, 1, 0, 6, 0, 0, 127, 0, 0, "%03.0f,v"},                 // bits of entry 1, other byte
    {" ", "", 3, 5, 2, 1, 0, 5, 0, 0, 63, 0, 0, "%03.0f,v"},                  // another last bit
    {" ", "", 2, 5, 25, 2, 0, 15, 0, 0, 999, 0, 0, ""},                       // id 2 again: this one wins
    {"Name", "", 4, 4, 31, 4, 0, 0, 0, 0, 0, 0, 0, ""},
    {"Frame", "", -1, 3, 0, 0, 0, 0, 0, 4, 2, 0, 5, ""},
    {"Later", "", 5, 11, 2, 0, 0, 7, 0, 0, 0, 0, 0, ""},                       // an unknown kind
};
// 28 is the smallest record size that holds the array: the text entry starts at offset 4 and its
// accessor type 31 takes 24 bytes, so it ends at 4 + 24 = 28.
const TABLEDESC kSmallTable{kSmall, sizeof kSmall / sizeof kSmall[0], 28};

TEST(ParamTableTest, SameTableSameObjectOtherModelOtherObject) {
  CParamTable* table = CParamTable::GetInstance(kSmallTable, 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CParamTable::GetInstance(kSmallTable, 0), table);
  CParamTable* other = CParamTable::GetInstance(kSmallTable, 1);
  EXPECT_NE(other, table);
  EXPECT_EQ(other->GetCount(), table->GetCount());
  EXPECT_NE(other->GetAt(1)->accessor, table->GetAt(1)->accessor);  // the model is part of the key
}

TEST(ParamTableTest, CompletesEveryEntry) {
  const CParamTable* table = CParamTable::GetInstance(kSmallTable, 0);
  ASSERT_EQ(table->GetCount(), 9u);
  EXPECT_EQ(table->GetAt(9), nullptr);

  const SParamDesc* label = table->GetAt(0);
  // The array gives this label id 0. Completion changes the copy, not the constant array, and the
  // -1 keeps the label from hiding entry 1 in the id lookup.
  EXPECT_EQ(label->id, -1);
  EXPECT_EQ(label->flags, 0x1u);
  EXPECT_EQ(label->accessor, nullptr);
  EXPECT_EQ(label->converter, nullptr);

  const SParamDesc* level = table->GetAt(1);
  ASSERT_NE(level->accessor, nullptr);
  ASSERT_NE(level->converter, nullptr);
  EXPECT_EQ(level->initial, 10);  // the default, whatever the table held
  // The explicit length is needed because the text contains a zero byte. 8 is 3 digits, a zero, 3
  // digits and the literal's own terminator. The literal is split because "\0005" would be read as
  // an octal escape followed by 5.
  EXPECT_EQ(level->converter->Format(5), std::string("005\0" "005", 8));
  EXPECT_EQ(level->format, kSmall[1].format);

  const SParamDesc* onOff = table->GetAt(2);
  EXPECT_EQ(onOff->min, 0);  // an enumeration's range is its list
  EXPECT_EQ(onOff->max, 1);
  // Entry 2 covers only bit 7 of byte 1, so putting 1 gives 1 << 7 = 0x80 in that byte.
  uint8_t record[28] = {0, 0};
  EXPECT_EQ(static_cast<IAccessorI*>(onOff->accessor)->Put(record, onOff->offset, 1), 1);
  EXPECT_EQ(record[1], 0x80);

  // The offset is an argument of each Put call and not part of the accessor, so entries 1 and 3,
  // both of type 2 with bits 0 to 6, can share one object.
  EXPECT_EQ(table->GetAt(3)->accessor, level->accessor);  // only the offset differs
  EXPECT_NE(table->GetAt(4)->accessor, level->accessor);  // the last bit differs

  const SParamDesc* name = table->GetAt(6);
  EXPECT_NE(dynamic_cast<IAccessorS*>(name->accessor), nullptr);
  EXPECT_EQ(name->max, 0);

  EXPECT_EQ(table->GetAt(7)->min, 4);  // a frame keeps its size and style: it has no converter
  EXPECT_EQ(table->GetAt(7)->max, 2);
  EXPECT_EQ(table->GetAt(7)->flags, 5u);
  // An unknown kind does not make the build fail; the entry stays in the table with both pointers
  // null, so a caller must test them before use.
  EXPECT_EQ(table->GetAt(8)->accessor, nullptr);
  EXPECT_EQ(table->GetAt(8)->converter, nullptr);
}

TEST(ParamTableTest, IdIndex) {
  const CParamTable* table = CParamTable::GetInstance(kSmallTable, 0);
  EXPECT_EQ(table->GetIndex(0), 1);  // the label before it carries id 0 too
  EXPECT_EQ(table->GetIndex(1), 2);
  EXPECT_EQ(table->GetIndex(2), 5);  // the later of two entries
  EXPECT_EQ(table->GetIndex(4), 6);
  EXPECT_EQ(table->GetIndex(5), 8);  // indexed, though its kind has no value
  // -1 is both the id of completed labels and the answer for "not found", so asking for it must
  // not lead to a label.
  EXPECT_EQ(table->GetIndex(-1), -1);
  EXPECT_EQ(table->GetIndex(77), -1);
}

TEST(ParamTableTest, EmptyTable) {
  static const TABLEDESC empty{kSmall, 0, 28};
  const CParamTable* table = CParamTable::GetInstance(empty, 0);
  EXPECT_EQ(table->GetCount(), 0u);
  EXPECT_EQ(table->GetAt(0), nullptr);
  EXPECT_EQ(table->GetIndex(0), -1);
}

TEST(ParamTableTest, FormatVariantsPerModel) {
  // A format without a form feed serves every model. Otherwise the fields alternate between a
  // model number and its text. Numbers may be decimal, hex or octal, so "0x2" is 2 and "010" is 8,
  // and an empty number counts as 0. In the long case the three form feeds after "Two" enclose two
  // empty fields, a pair that gives model 0 an empty text. A number with no text after it, as the
  // 4 in "3\fA\f4", selects nothing.
  struct Case {
    std::string format;
    unsigned char model;
    std::string selected;
  };
  const Case cases[] = {
      {"%.0f,v", 0, "%.0f,v"},
      {"%.0f,v", 9, "%.0f,v"},
      {"", 0, ""},
      {"\f5", 0, "5"},
      {"\f5", 1, ""},
      {"3\fA\f4", 3, "A"},
      {"3\fA\f4", 4, ""},
      {"A\f", 0, "A"},
      {"A\f", 7, "A"},
      {"1\fOne\f0x2\fTwo\f\f\f3\fThree", 2, "Two"},
      {"1\fOne\f0x2\fTwo\f\f\f3\fThree", 0, ""},  // the empty pair
      {"1\fOne\f0x2\fTwo\f\f\f3\fThree", 3, "Three"},
      {"010\fEight", 8, "Eight"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CParamTable::extractformatforpmid(c.format.c_str(), c.model), c.selected)
        << c.format << " for model " << int{c.model};
  EXPECT_EQ(CParamTable::extractformatforpmid(nullptr, 0), "");
}

TEST(ParamTableTest, CompletionUsesTheModelsVariant) {
  static const SParamDesc entries[] = {
      {" ", "", 0, 6, 2, 0, 0, 7, 0, 0, 0, 0, 0, "0\fA\nB\f1\fA\nB\nC"},
  };
  static const TABLEDESC table{entries, 1, 1};
  // An enumeration's maximum is the number of its list lines minus one: "A\nB" gives 1, "A\nB\nC"
  // gives 2, and the empty text chosen for model 2 gives 0 - 1 = -1.
  EXPECT_EQ(CParamTable::GetInstance(table, 0)->GetAt(0)->max, 1);
  EXPECT_EQ(CParamTable::GetInstance(table, 1)->GetAt(0)->max, 2);
  EXPECT_EQ(CParamTable::GetInstance(table, 2)->GetAt(0)->max, -1);  // no variant: an empty list
}

struct BoundsCase {
  const char* what;
  SParamDesc entry;
  uint32_t recordSize;
  bool fits;
};

class ParamTableBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ParamTableBounds, FieldsMustLieInTheirRecord) {
  const BoundsCase& c = GetParam();
  // The descriptor only points at the entry inside the test parameter, which lives longer than the
  // table built from it here.
  const TABLEDESC table{&c.entry, 1, c.recordSize};
  if (c.fits) {
    EXPECT_NO_THROW(CParamTable(table, 0)) << c.what;
    return;
  }
  // A plain EXPECT_THROW could not look at the message, which has to tell the maintainer of a
  // large table which entry is wrong.
  try {
    CParamTable built(table, 0);
    ADD_FAILURE() << c.what << ": no exception";
  } catch (const std::out_of_range& fault) {
    EXPECT_NE(std::string(fault.what()).find("entry 0 (id 7, \"Bad\")"), std::string::npos)
        << fault.what();
  }
}

// The id 7 and the name "Bad" are fixed because the bounds test searches for both in the exception
// text.
SParamDesc Field(ATYPE atype, uint32_t offset, uint16_t first, uint16_t last, PTYPE ptype = 5,
                 uint32_t flags = 0) {
  return {"Bad", "", 7, ptype, atype, offset, first, last, 0, 0, 1, 0, flags, "0\tA\n1\tB"};
}

// A field fits when its offset plus its width does not pass the record size: two bytes at 62 end
// at 64, at 63 they end at 65 and are refused. Types 4 and 5 also touch a copy 264 bytes ahead or
// behind, so offset 0 needs a record of 265 bytes, and offset 263 would reach byte -1. Flags 0x10,
// 0x20, 0x40 and 0x400 and a record size of 0 lift only the offset check, while the bit range is
// still tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamTableBounds,
    testing::Values(
        BoundsCase{"last byte", Field(2, 63, 0, 7), 64, true},
        BoundsCase{"past the end", Field(2, 64, 0, 7), 64, false},
        BoundsCase{"two bytes at the end", Field(25, 62, 0, 15), 64, true},
        BoundsCase{"two bytes over the end", Field(25, 63, 0, 15), 64, false},
        BoundsCase{"three bytes over", Field(27, 62, 0, 23), 64, false},
        BoundsCase{"four bytes", Field(21, 60, 0, 31), 64, true},
        BoundsCase{"last bit outside a byte", Field(2, 0, 0, 8), 64, false},
        BoundsCase{"last bit outside two bytes", Field(18, 0, 4, 16), 64, false},
        BoundsCase{"first bit above last", Field(2, 0, 5, 3), 64, false},
        BoundsCase{"mapped as its kind", Field(28, 62, 0, 7, 6), 64, false},
        BoundsCase{"copy 264 ahead fits", Field(4, 0, 0, 7), 265, true},
        BoundsCase{"copy 264 ahead past the end", Field(4, 1, 0, 7), 265, false},
        BoundsCase{"copy 264 behind", Field(5, 264, 0, 7), 265, true},
        BoundsCase{"copy before the record", Field(5, 263, 0, 7), 600, false},
        BoundsCase{"bank and program ignore bits", Field(24, 62, 9, 0), 64, true},
        BoundsCase{"text of 24", Field(31, 40, 0, 0, 4), 64, true},
        BoundsCase{"text of 24 over the end", Field(31, 41, 0, 0, 4), 64, false},
        BoundsCase{"text of 256", Field(33, 0, 0, 0, 4), 255, false},
        BoundsCase{"value held outside the record", Field(2, 500, 0, 7, 5, 0x10), 64, true},
        BoundsCase{"drum-kit value outside", Field(2, 500, 0, 7, 5, 0x20), 64, true},
        BoundsCase{"global value outside", Field(2, 500, 0, 7, 5, 0x40), 64, true},
        BoundsCase{"edit block value outside", Field(2, 500, 0, 7, 5, 0x400), 64, true},
        BoundsCase{"other flags do not exempt", Field(2, 500, 0, 7, 5, 0x80), 64, false},
        BoundsCase{"no accessor", Field(29, 500, 0, 7), 64, true},
        BoundsCase{"layout entry", Field(2, 500, 9, 0, 1), 64, true},
        BoundsCase{"unchecked table", Field(2, 500, 0, 7), 0, true},
        // The bits must fit the container wherever the record lies.
        BoundsCase{"bits of a value held outside", Field(2, 500, 0, 9, 5, 0x10), 64, false},
        BoundsCase{"first bit above last outside", Field(2, 500, 5, 3, 5, 0x400), 64, false},
        BoundsCase{"bits in an unchecked table", Field(18, 500, 0, 16), 0, false},
        BoundsCase{"first bit above last unchecked", Field(25, 500, 9, 8), 0, false}));

TEST(ParamTableTest, ABadTableIsNotKept) {
  static const SParamDesc entries[] = {
      {"Bad", "", 7, 5, 25, 63, 0, 15, 0, 0, 1, 0, 0, ""},
  };
  static const TABLEDESC table{entries, 1, 64};
  EXPECT_THROW(CParamTable::GetInstance(table, 0), std::out_of_range);
  // Had the failed build stayed in the store, this second request would return it instead of
  // throwing again.
  EXPECT_THROW(CParamTable::GetInstance(table, 0), std::out_of_range);
}

TEST(ParamTableTest, FormatFaultsNameTheEntry) {
  static const SParamDesc entries[] = {
      {" ", "", 0, 5, 2, 0, 0, 7, 0, 0, 127, 0, 0, "%03.0f,v"},
      {"Gain", "", 1, 5, 2, 1, 0, 7, 0, 0, 127, 0, 0, "0\tOff\n1~127\t%d dB,v"},
      {"List", "", 2, 6, 2, 2, 0, 7, 0, 0, 0, 0, 0, "%d\n%s"},
      {"Other", "", 3, 9, 2, 3, 0, 7, 0, 0, 127, 0, 0, "0\f%.0f,v\f1\f%.0f %.0f,v"},
  };
  static const TABLEDESC table{entries, 4, 4};
  // Format faults are returned as a list and do not throw. For model 0 only "Gain" counts, because
  // of its %d; the same characters in "List" are plain item names of an enumeration. Model 1 adds
  // the variant of "Other" with two conversions.
  const std::vector<std::string> model0 = CParamTable::FormatFaults(table, 0);
  ASSERT_EQ(model0.size(), 1u);
  EXPECT_NE(model0[0].find("entry 1 (id 1, \"Gain\")"), std::string::npos) << model0[0];
  EXPECT_NE(model0[0].find("%d"), std::string::npos) << model0[0];
  EXPECT_EQ(CParamTable::FormatFaults(table, 1).size(), 2u);
}

// Tables are requested from the main thread and the MIDI receive thread at
// once; every thread must get the one completed table of each pair.
TEST(ParamTableTest, ConcurrentFirstRequests) {
  constexpr int kTables = 6;
  static SParamDesc entries[kTables][40];
  // The entries keep only the c_str() pointers, so the strings must stay in place for as long as
  // the tables are used.
  static std::string formats[kTables][40];
  static TABLEDESC tables[kTables];
  for (int t = 0; t < kTables; ++t) {
    for (int i = 0; i < 40; ++i) {
      // t * 40 + i is different for each entry, so no two formats are equal, while the last bit
      // repeats every eight entries and makes the threads compete for the same accessors.
      formats[t][i] = "0~" + std::to_string(t * 40 + i) + "\t%.0f,v";
      entries[t][i] = {" ", "", i, 5 + (i % 2), 2, static_cast<uint32_t>(i), 0,
                       static_cast<uint16_t>(i % 8), 0, 0, 127, 0, 0, formats[t][i].c_str()};
    }
    tables[t] = {entries[t], 40, 40};
  }
  constexpr int kThreads = 8;
  std::vector<std::vector<CParamTable*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    // Each thread starts at another table. As kTables is even, k and k + 6 give the same pair, so
    // a thread asks for six pairs twice: thread 0 takes table 0 with model 0, table 1 with model 1
    // and so on, and odd threads take the opposite models. Each thread appends only to its own
    // vector, so no lock is needed.
    threads.emplace_back([n, &seen] {
      for (int k = 0; k < kTables * 2; ++k) {
        const int t = (n + k) % kTables;
        seen[n].push_back(CParamTable::GetInstance(tables[t], static_cast<unsigned char>(k % 2)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < kThreads; ++n) {
    for (int k = 0; k < kTables * 2; ++k) {
      const int t = (n + k) % kTables;
      const unsigned char model = static_cast<unsigned char>(k % 2);
      EXPECT_EQ(seen[n][k], CParamTable::GetInstance(tables[t], model));
      // Entry 3 has type 2 and bits 0 to 3 in all six tables, so its accessor must be shared
      // between tables of one model even when they were built at the same time.
      EXPECT_EQ(seen[n][k]->GetAt(3)->accessor,
                CParamTable::GetInstance(tables[(t + 1) % kTables], model)->GetAt(3)->accessor);
    }
  }
}

}  // namespace

/*
 * Checks how the accessors from CAccessorPool write and read a value in the bytes of a record.
 * Integer accessors are driven through two tables, one for Put and one for Get, and then through
 * extreme values; text accessors and the pool's sharing have tests of their own. Each call is
 * given the record and an offset, so one accessor can serve many records. For enumerations Get and
 * Put speak in list positions, while GetRaw and PutRaw speak in stored codes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "model/AccessorPool.h"
#include "model/Accessors.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The value of an editable field written at offset 1 of a record whose other
// bytes must survive every write.
constexpr uint32_t kOffset = 1;
constexpr uint8_t kGuard = 0xA5;

// Gives null both when the pool has no accessor for the description and when the one it has is not
// an integer accessor. The pointer is used only while its pool is alive, and no test deletes it.
IAccessorI* IntegerAccessor(CAccessorPool& pool, PTYPE ptype, ATYPE atype, uint32_t first,
                            uint32_t last, const char* format = "") {
  return dynamic_cast<IAccessorI*>(pool.Get(0, ptype, atype, first, last, format));
}

// Puts one guard byte on each side of the field: {0x12, 0x34} becomes A5 12 34 A5, with the field
// at kOffset. FieldOf cuts the same two bytes off again, so the two must change together.
Bytes Record(const Bytes& field) {
  Bytes record(field.size() + 2, kGuard);
  std::memcpy(record.data() + kOffset, field.data(), field.size());
  return record;
}

Bytes FieldOf(const Bytes& record) { return Bytes(record.begin() + kOffset, record.end() - 1); }

// One write: the field starts as before, Put is given value, and the bytes must then equal after.
// readBack is what Put returns, which differs from value when the field is too narrow or the
// stored code has no value of its own.
struct PutCase {
  const char* what;
  PTYPE ptype;
  ATYPE atype;
  uint32_t first, last;
  Bytes before;
  int32_t value;
  Bytes after;
  int32_t readBack;
  const char* format = "0\tOff\n1\tOn";  // the codes of enumerations
};

class AccessorPut : public testing::TestWithParam<PutCase> {};

TEST_P(AccessorPut, StoresTheFieldBitsAndReturnsWhatWasStored) {
  const PutCase& c = GetParam();
  CAccessorPool pool;
  IAccessorI* accessor = IntegerAccessor(pool, c.ptype, c.atype, c.first, c.last, c.format);
  ASSERT_NE(accessor, nullptr);
  Bytes record = Record(c.before);
  EXPECT_EQ(accessor->Put(record.data(), kOffset, c.value), c.readBack);
  EXPECT_EQ(FieldOf(record), c.after);
  EXPECT_EQ(record.front(), kGuard);
  EXPECT_EQ(record.back(), kGuard);
}

// In the first row 9 is 1001 in binary and only its low three bits fit, so 0xFF becomes 1001 1111,
// or 0x9F, and reads back as 1. UBF8SF2 stores (value - 1) * 4, so 3 gives 8. BNKPGM splits 300
// into program 44 and bank 2, since 2 * 128 + 44 = 300. In the wrapping rows INT32_MAX + 64 is
// 0x8000003F, whose low byte 0x3F reads back as 63 - 64 = -1.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AccessorPut,
    testing::Values(
        PutCase{"UBF8 cuts to bits 4..6", 5, 2, 4, 6, {0xFF}, 9, {0x9F}, 1},
        PutCase{"SBF8 two's complement", 5, 7, 0, 6, {0x80}, -1, {0xFF}, -1},
        PutCase{"UBF8SF2 steps of four", 5, 3, 0, 7, {0x00}, 3, {0x08}, 3},
        PutCase{"CMBSTS skips code 2", 5, 6, 0, 7, {0x00}, 2, {0x03}, 2},
        PutCase{"CMBSTS keeps 1", 5, 6, 0, 7, {0x00}, 1, {0x01}, 1},
        PutCase{"SBF8C64 bias", 5, 8, 0, 7, {0x00}, -64, {0x00}, -64},
        PutCase{"SBF8C2 bias", 5, 9, 0, 7, {0x00}, 3, {0x05}, 3},
        PutCase{"FXBUS1 on is 7", 5, 10, 0, 7, {0x00}, 3, {0x07}, 1},
        PutCase{"FXBUS2 off is 12", 5, 11, 0, 7, {0x00}, 6, {0x0C}, 6},
        PutCase{"FXBUS2 keeps 5", 5, 11, 0, 7, {0x00}, 5, {0x05}, 5},
        PutCase{"FXBUS3 off is 13", 5, 12, 0, 7, {0x00}, 7, {0x0D}, 7},
        PutCase{"FOOTSW 14 unchanged", 5, 13, 0, 7, {0x00}, 14, {14}, 14},
        PutCase{"FOOTSW 15 is 17", 5, 13, 0, 7, {0x00}, 15, {17}, 15},
        PutCase{"FOOTSW 16 is 20", 5, 13, 0, 7, {0x00}, 16, {20}, 16},
        PutCase{"FOOTSW 33 is 37", 5, 13, 0, 7, {0x00}, 33, {37}, 33},
        PutCase{"FOOTSW 34 is 50", 5, 13, 0, 7, {0x00}, 34, {50}, 34},
        PutCase{"FOOTSW 38 follows the last rule", 5, 13, 0, 7, {0x00}, 38, {54}, 0},
        PutCase{"FOOTSW negative unchanged", 5, 13, 0, 7, {0x00}, -1, {0xFF}, 0},
        PutCase{"FOOTPEDAL", 5, 14, 0, 7, {0x00}, 27, {27}, 27},
        PutCase{"MFX1TYPE none", 5, 15, 0, 7, {0x33}, 0, {0x00}, 0},
        PutCase{"MFX1TYPE from 135", 5, 15, 0, 7, {0x00}, 1, {135}, 1},
        PutCase{"MFX2TYPE from 139", 5, 16, 0, 7, {0x00}, 2, {140}, 2},
        PutCase{"UBF16B", 5, 18, 0, 15, {0, 0}, 0x1234, {0x12, 0x34}, 0x1234},
        PutCase{"SBF16B 12 bits", 5, 19, 0, 11, {0xF0, 0x00}, -1, {0xFF, 0xFF}, -1},
        PutCase{"UBF24B", 5, 20, 0, 23, {0, 0, 0}, 0x123456, {0x12, 0x34, 0x56}, 0x123456},
        PutCase{"UBF32B all bits", 5, 21, 0, 31, {0, 0, 0, 0}, -1, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        PutCase{"UBF32BSF4", 5, 22, 0, 31, {0, 0, 0, 0}, 1, {0, 0, 0, 0x10}, 1},
        PutCase{"SBF32B minimum", 5, 23, 0, 31, {0, 0, 0, 0}, INT32_MIN, {0x80, 0, 0, 0}, INT32_MIN},
        PutCase{"BNKPGM", 5, 24, 0, 0, {0xFF, 0xFF}, 300, {44, 2}, 300},
        PutCase{"UBF16L", 5, 25, 0, 15, {0, 0}, 0x1234, {0x34, 0x12}, 0x1234},
        PutCase{"SBF16L bits 4..15", 5, 26, 4, 15, {0x0F, 0x00}, -2, {0xEF, 0xFF}, -2},
        PutCase{"UBF24L", 5, 27, 0, 23, {0, 0, 0}, 0x123456, {0x56, 0x34, 0x12}, 0x123456},
        PutCase{"SBF24L", 5, 28, 0, 23, {0, 0, 0}, -2, {0xFE, 0xFF, 0xFF}, -2},
        PutCase{"SBF24L bits 8..15 of three", 5, 28, 8, 15, {0x11, 0x22, 0x33}, -128, {0x11, 0x80, 0x33}, -128},
        // Values far outside a field wrap as 32-bit two's complement before the
        // field's bits are cut out.
        PutCase{"SBF8C64 largest wraps", 5, 8, 0, 7, {0x00}, INT32_MAX, {0x3F}, -1},
        PutCase{"SBF8C64 smallest wraps", 5, 8, 0, 7, {0xFF}, INT32_MIN, {0x40}, 0},
        PutCase{"SBF8C2 largest wraps", 5, 9, 0, 7, {0x00}, INT32_MAX, {0x01}, -1},
        PutCase{"UBF8SF2 smallest wraps", 5, 3, 0, 7, {0x00}, INT32_MIN, {0xFC}, 64},
        PutCase{"UBF8SF2 largest wraps", 5, 3, 0, 7, {0x00}, INT32_MAX, {0xF8}, 63},
        PutCase{"CMBSTS largest wraps", 5, 6, 0, 7, {0xFF}, INT32_MAX, {0x00}, 0},
        PutCase{"FOOTSW largest wraps", 5, 13, 0, 7, {0x00}, INT32_MAX, {0x0F}, 0},
        PutCase{"MFX1TYPE largest wraps", 5, 15, 0, 7, {0x00}, INT32_MAX, {133}, -1},
        PutCase{"MFX2TYPE largest wraps", 5, 16, 0, 7, {0x00}, INT32_MAX, {137}, -1},
        PutCase{"UBF32BSF4 largest", 5, 22, 0, 31, {0, 0, 0, 0}, INT32_MAX, {0xFF, 0xFF, 0xFF, 0xF0}, 0x0FFFFFFF},
        PutCase{"mapped position below the list", 6, 2, 0, 7, {0x01}, -1, {0x00}, 0},
        PutCase{"mapped position beyond the list", 6, 2, 0, 7, {0x01}, 2, {0x00}, 0},
        PutCase{"mapped through FXBUS2", 6, 11, 0, 7, {0x00}, 6, {0x0C}, 6,
                "L/R\nIFX1\nIFX2\nIFX3\nIFX4\nIFX5\nOff"}),
    [](const testing::TestParamInfo<PutCase>& info) { return "case" + std::to_string(info.index); });

struct GetCase {
  const char* what;
  ATYPE atype;
  uint32_t first, last;
  Bytes stored;
  int32_t value;
};

class AccessorGet : public testing::TestWithParam<GetCase> {};

TEST_P(AccessorGet, ReadsTheField) {
  const GetCase& c = GetParam();
  CAccessorPool pool;
  IAccessorI* accessor = IntegerAccessor(pool, 5, c.atype, c.first, c.last);
  ASSERT_NE(accessor, nullptr);
  const Bytes record = Record(c.stored);
  EXPECT_EQ(accessor->GetRaw(record.data(), kOffset), c.value) << c.what;
  // Plain values have no list to translate through, so Get must agree with GetRaw; for
  // enumerations the two can differ.
  EXPECT_EQ(accessor->Get(record.data(), kOffset), c.value) << c.what;
}

// Some rows read codes with no value of their own: CMBSTS 2 reads the same as code 3, and FOOTSW
// 15, 16, 40 and 54 read as 0. A signed field takes its sign from its last bit: with bits 0..6,
// 0x40 is -64, while 0xBF loses bit 7 and gives 63.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AccessorGet,
    testing::Values(
        GetCase{"UBF8 bits 4..6", 2, 4, 6, {0x9F}, 1},
        GetCase{"SBF8 negative", 7, 0, 6, {0x40}, -64},
        GetCase{"SBF8 ignores bit 7", 7, 0, 6, {0xBF}, 63},
        GetCase{"UBF8SF2", 3, 0, 7, {0x00}, 1},
        GetCase{"CMBSTS 2", 6, 0, 7, {2}, 2},
        GetCase{"CMBSTS 3", 6, 0, 7, {3}, 2},
        GetCase{"CMBSTS 4", 6, 0, 7, {4}, 3},
        GetCase{"SBF8C64", 8, 0, 7, {0}, -64},
        GetCase{"FXBUS1", 10, 0, 7, {5}, 1},
        GetCase{"FXBUS2 above 6", 10 + 1, 0, 7, {9}, 6},
        GetCase{"FXBUS3 above 7", 12, 0, 7, {13}, 7},
        GetCase{"FOOTSW 15 unused", 13, 0, 7, {15}, 0},
        GetCase{"FOOTSW 16 unused", 13, 0, 7, {16}, 0},
        GetCase{"FOOTSW 17", 13, 0, 7, {17}, 15},
        GetCase{"FOOTSW 20", 13, 0, 7, {20}, 16},
        GetCase{"FOOTSW 40 unused", 13, 0, 7, {40}, 0},
        GetCase{"FOOTSW 53", 13, 0, 7, {53}, 37},
        GetCase{"FOOTSW 54 unused", 13, 0, 7, {54}, 0},
        GetCase{"FOOTPEDAL 28", 14, 0, 7, {28}, 0},
        GetCase{"MFX1TYPE", 15, 0, 7, {135}, 1},
        GetCase{"SBF16B", 19, 0, 15, {0x80, 0x00}, -32768},
        GetCase{"UBF32BSF4", 22, 0, 31, {0, 0, 0, 0x1F}, 1},
        GetCase{"SBF32B", 23, 0, 31, {0xFF, 0xFF, 0xFF, 0xFE}, -2},
        GetCase{"BNKPGM ignores bit 7 of the program", 24, 0, 0, {0x80 | 44, 2}, 300},
        GetCase{"SBF16L", 26, 0, 15, {0x00, 0x80}, -32768},
        GetCase{"SBF24L", 28, 0, 23, {0xFF, 0xFF, 0xFF}, -1},
        GetCase{"first bit above last bit reads 0", 2, 5, 3, {0xFF}, 0}),
    [](const testing::TestParamInfo<GetCase>& info) { return "case" + std::to_string(info.index); });

TEST(AccessorTest, EveryIntegerKindReadsNullDataAsZero) {
  CAccessorPool pool;
  for (ATYPE atype = 2; atype <= 28; ++atype) {
    IAccessorI* accessor = IntegerAccessor(pool, 5, atype, 0, 7);
    ASSERT_NE(accessor, nullptr) << atype;
    EXPECT_EQ(accessor->GetRaw(nullptr, 0), 0) << atype;
  }
}

// Received messages carry any 32-bit value; every kind must store some bits
// and read back what it stored, without arithmetic overflow and without
// touching bytes other than its field and its copy.
TEST(AccessorTest, EveryIntegerKindTakesTheExtremeValues) {
  const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1};
  // Enumerations hold the extremes as codes, so their positions write them too.
  const char* const extremeCodes = "-2147483648\tLow\n2147483647\tHigh\n-1\tMinus";
  // The copy lands at 300 + 264 = 564 or 300 - 264 = 36, both inside the 600 bytes of the record.
  constexpr uint32_t kAt = 300;  // room for a copy 264 bytes either side
  for (bool drumKitMode : {false, true}) {
    CAccessorPool pool;
    for (PTYPE ptype : {5, 6}) {
      for (ATYPE atype = 2; atype <= 28; ++atype) {
        IAccessorI* accessor = IntegerAccessor(pool, ptype, atype, 0, 31, extremeCodes);
        if (!accessor) continue;  // the kinds that have no enumeration
        if (auto* sample = dynamic_cast<CAcccessorU16SampleNumWithDKIT*>(accessor))
          sample->SetDKITSelectMode(drumKitMode);
        const SAccessorExtent extent = AccessorExtent(atype);
        // Looks at every byte but the field's own and the single copy byte. A copyDistance of 0
        // means there is no copy; a negative one becomes a large unsigned number, and the addition
        // wraps round to the right index, 300 - 264 = 36.
        const auto outsideUntouched = [&](const Bytes& record) {
          for (uint32_t i = 0; i < record.size(); ++i) {
            const bool field = i >= kAt && i < kAt + extent.bytes;
            const bool copy = extent.copyDistance != 0 &&
                              i == kAt + static_cast<uint32_t>(extent.copyDistance);
            if (!field && !copy && record[i] != kGuard) return false;
          }
          return true;
        };
        for (int32_t value : extremes) {
          SCOPED_TRACE(testing::Message() << "PTYPE " << ptype << " ATYPE " << atype << " value "
                                          << value << " drum-kit mode " << drumKitMode);
          Bytes record(2 * kAt, kGuard);
          // The return value is held against what is read back, not against value: a narrow field
          // can't hold INT32_MIN, but both calls must agree on what was stored.
          const int32_t stored = accessor->PutRaw(record.data(), kAt, value);
          EXPECT_EQ(stored, accessor->GetRaw(record.data(), kAt));
          for (int32_t position : {value, 0, 1, 2}) {  // 0-2: an enumeration's extreme codes
            const int32_t put = accessor->Put(record.data(), kAt, position);
            EXPECT_EQ(put, accessor->Get(record.data(), kAt)) << "Put " << position;
          }
          EXPECT_TRUE(outsideUntouched(record));
        }
      }
    }
  }
}

// In drum-kit mode 47 is stored as it is, but 48 is stored as 144, 96 higher, and 150 reads as 54,
// 96 lower. A stored number from the skipped stretch still gives a value below 48, as 60 reads as
// 44. With the mode off the same accessor passes numbers through unchanged.
TEST(AccessorTest, SampleNumberSkipsTheOtherKitsInDrumKitMode) {
  CAccessorPool pool;
  auto* accessor = dynamic_cast<CAcccessorU16SampleNumWithDKIT*>(pool.Get(0, 5, 17, 0, 15, ""));
  ASSERT_NE(accessor, nullptr);
  Bytes record(2);
  accessor->SetDKITSelectMode(true);
  EXPECT_EQ(accessor->Put(record.data(), 0, 48), 48);
  EXPECT_EQ(record, (Bytes{144, 0}));
  EXPECT_EQ(accessor->Put(record.data(), 0, 47), 47);
  EXPECT_EQ(record, (Bytes{47, 0}));
  record = {60, 0};
  EXPECT_EQ(accessor->Get(record.data(), 0), 44);
  record = {150, 0};
  EXPECT_EQ(accessor->Get(record.data(), 0), 54);

  accessor->SetDKITSelectMode(false);
  EXPECT_EQ(accessor->Put(record.data(), 0, 48), 48);
  EXPECT_EQ(record, (Bytes{48, 0}));
  record = {60, 0};
  EXPECT_EQ(accessor->Get(record.data(), 0), 60);
}

// Kind 4 writes its copy 264 bytes after the field and kind 5 writes it 264 bytes before: offset
// 10 also changes 274, and offset 270 also changes 6. Two of the 300 bytes change, which leaves
// 298 at the end.
TEST(AccessorTest, CopyingKindsWriteTheSecondByte264Away) {
  CAccessorPool pool;
  IAccessorI* plus = IntegerAccessor(pool, 5, 4, 0, 3);
  IAccessorI* minus = IntegerAccessor(pool, 5, 5, 4, 7);
  Bytes record(300, 0xF0);
  EXPECT_EQ(plus->Put(record.data(), 10, 5), 5);
  EXPECT_EQ(record[10], 0xF5);
  EXPECT_EQ(record[274], 0xF5);
  record.assign(300, 0x0F);
  EXPECT_EQ(minus->Put(record.data(), 270, 3), 3);
  EXPECT_EQ(record[270], 0x3F);
  EXPECT_EQ(record[6], 0x3F);
  EXPECT_EQ(std::count(record.begin(), record.end(), 0x0F), 298);
}

TEST(AccessorTest, MappedAccessorTranslatesPositionsAndCodes) {
  CAccessorPool pool;
  IAccessorI* onOff = IntegerAccessor(pool, 6, 2, 0, 7, "0\tOff\n1\tOn");
  // An entry without a number takes the code after the one before it, so Next is 0x20 + 1 = 33.
  // Put and Get deal in positions 0, 1 and 2 here; GetRaw gives the code itself.
  IAccessorI* sparse = IntegerAccessor(pool, 7, 2, 0, 7, "16\tGlobal\n0x20\tDrum\nNext");
  Bytes record{5};
  EXPECT_EQ(onOff->Get(record.data(), 0), 0);  // a code not in the list
  EXPECT_EQ(onOff->Put(record.data(), 0, 1), 1);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(sparse->Put(record.data(), 0, 2), 2);
  EXPECT_EQ(record[0], 33);
  EXPECT_EQ(sparse->GetRaw(record.data(), 0), 33);
  record[0] = 32;
  EXPECT_EQ(sparse->Get(record.data(), 0), 1);
}

TEST(AccessorTest, BlankPaddedText) {
  CAccessorPool pool;
  auto* text = dynamic_cast<IAccessorS*>(pool.Get(0, 4, 1, 0, 0, ""));
  ASSERT_NE(text, nullptr);
  Bytes record(18, 'x');
  const std::string sixteen(16, ' ');
  EXPECT_EQ(text->Put(record.data(), 1, ""), sixteen + '\0' + sixteen + '\0');
  EXPECT_EQ(std::string(record.begin() + 1, record.end() - 1), sixteen);
  EXPECT_EQ(record.front(), 'x');
  EXPECT_EQ(record.back(), 'x');

  // The newline ends the name: Get shows blanks from there on and leaves out Grand, but the text
  // is still 5 + 11 = 16 characters long in both forms.
  std::memcpy(record.data() + 1, "Piano\nGrand", 11);
  const std::string piano = "Piano" + std::string(11, ' ');
  EXPECT_EQ(text->Get(record.data(), 1), piano + '\0' + piano + '\0');

  const std::string longName = "A name longer than sixteen";
  const std::string cut = longName.substr(0, 16);
  EXPECT_EQ(text->Put(record.data(), 1, longName.c_str()), cut + '\0' + cut + '\0');
  EXPECT_EQ(record.back(), 'x');
}

TEST(AccessorTest, TwentyFourCharacterText) {
  CAccessorPool pool;
  auto* text = dynamic_cast<IAccessorS*>(pool.Get(0, 4, 31, 0, 0, ""));
  Bytes record(24, 0);
  text->Put(record.data(), 0, "Kit");
  EXPECT_EQ(std::string(record.begin(), record.end()), "Kit" + std::string(21, ' '));
}

// Kind 32 leaves the record alone when given an empty text. Any other text is followed by zeros,
// and it comes back as one plain string, not as the two zero-ended forms that kinds 1 and 33 give.
TEST(AccessorTest, ZeroFilledText) {
  CAccessorPool pool;
  auto* text = dynamic_cast<IAccessorS*>(pool.Get(0, 4, 32, 0, 0, ""));
  Bytes record(32, '#');
  EXPECT_EQ(text->Put(record.data(), 0, ""), "");
  EXPECT_EQ(record, Bytes(32, '#'));
  EXPECT_EQ(text->Put(record.data(), 0, "Name"), "Name");
  EXPECT_EQ(record[4], 0);
  EXPECT_EQ(record[31], 0);
  record[4] = ' ';
  EXPECT_EQ(text->Get(record.data(), 0), "Name");
}

TEST(AccessorTest, BlankFilledLongText) {
  CAccessorPool pool;
  auto* text = dynamic_cast<IAccessorS*>(pool.Get(0, 4, 33, 0, 0, ""));
  Bytes record(256, '#');
  EXPECT_EQ(text->Put(record.data(), 0, ""), std::string(2, '\0'));
  EXPECT_EQ(record, Bytes(256, '#'));
  // The length 10 is needed because the text holds zero bytes; without it the string would stop
  // after the first File.
  EXPECT_EQ(text->Put(record.data(), 0, "File"), std::string("File\0File\0", 10));
  EXPECT_EQ(record[4], ' ');
  EXPECT_EQ(record[255], ' ');
  EXPECT_EQ(text->Get(record.data(), 0), std::string("File\0File\0", 10));
  // Although the field is filled with blanks, a zero byte ends the text too: with byte 2 cleared,
  // File reads as Fi.
  record[2] = 0;
  EXPECT_EQ(text->Get(record.data(), 0), std::string("Fi\0Fi\0", 6));
}

TEST(AccessorTest, NullTextWritesAsTheEmptyText) {
  CAccessorPool pool;
  for (ATYPE atype : {1, 31, 32, 33}) {
    SCOPED_TRACE(atype);
    auto* text = dynamic_cast<IAccessorS*>(pool.Get(0, 4, atype, 0, 0, ""));
    ASSERT_NE(text, nullptr);
    Bytes fromNull(AccessorExtent(atype).bytes, '#');
    Bytes fromEmpty = fromNull;
    // Two equal buffers take the two writes, so the comparison holds for kinds that blank the
    // field as well as for those that leave it as it was.
    EXPECT_EQ(text->Put(fromNull.data(), 0, nullptr), text->Put(fromEmpty.data(), 0, ""));
    EXPECT_EQ(fromNull, fromEmpty);
  }
}

// Fields that are stored alike share one accessor. For integers the first argument, the PTYPE, the
// ATYPE and the bit range all count, and for enumerations the codes too: Off and On without
// numbers get the codes 0 and 1 and so match the list that spells them out.
TEST(AccessorPoolTest, OneAccessorPerStorageDescription) {
  CAccessorPool pool;
  IAccessor* a = pool.Get(0, 5, 2, 0, 6, "");
  EXPECT_EQ(pool.Get(0, 5, 2, 0, 6, "ignored for plain values"), a);
  EXPECT_NE(pool.Get(0, 5, 2, 0, 7, ""), a);
  EXPECT_NE(pool.Get(1, 5, 2, 0, 6, ""), a);
  EXPECT_NE(pool.Get(0, 9, 2, 0, 6, ""), a);
  EXPECT_NE(pool.Get(0, 5, 25, 0, 6, ""), a);

  IAccessor* onOff = pool.Get(0, 6, 2, 0, 6, "0\tOff\n1\tOn");
  EXPECT_EQ(pool.Get(0, 6, 2, 0, 6, "Off\nOn"), onOff);  // same codes
  EXPECT_NE(pool.Get(0, 6, 2, 0, 6, "1\tOff\n2\tOn"), onOff);
  EXPECT_NE(onOff, a);

  IAccessor* text = pool.Get(0, 4, 31, 0, 0, "");
  // For text the kind decides; the first argument, the bits and the format all differ here and the
  // same accessor comes back.
  EXPECT_EQ(pool.Get(7, 4, 31, 3, 9, "x"), text);
  EXPECT_NE(pool.Get(0, 4, 1, 0, 0, ""), text);
}

// An accessor exists only where PTYPE and ATYPE fit each other: integer storage with the text
// PTYPE 4 gives null, and so does text storage with PTYPE 5. Callers must be ready for null with
// enumerations as well, since kinds 20 and 24 work with PTYPE 5 but not with 6.
TEST(AccessorPoolTest, KindsWithoutAccessor) {
  CAccessorPool pool;
  for (PTYPE layout = 0; layout <= 3; ++layout) EXPECT_EQ(pool.Get(0, layout, 2, 0, 7, ""), nullptr);
  EXPECT_EQ(pool.Get(0, 11, 2, 0, 7, ""), nullptr);
  for (ATYPE none : {0, 1, 29, 30, 31, 34})
    EXPECT_EQ(pool.Get(0, 5, none, 0, 7, ""), nullptr) << none;
  EXPECT_EQ(pool.Get(0, 4, 2, 0, 7, ""), nullptr);
  EXPECT_NE(pool.Get(0, 5, 20, 0, 23, ""), nullptr);
  EXPECT_NE(pool.Get(0, 5, 24, 0, 0, ""), nullptr);
  EXPECT_EQ(pool.Get(0, 6, 20, 0, 23, "A\nB"), nullptr);  // no enumerations of these
  EXPECT_EQ(pool.Get(0, 6, 24, 0, 0, "A\nB"), nullptr);
}

}  // namespace

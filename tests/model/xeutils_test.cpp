// Bank, program and note naming, the copy-scale tables and port names.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/XEUtils.h"

namespace {

using namespace Z52407;

TEST(XEUtilsBanks, ListPositionsMapToBankIds) {
  // Ids 4 and 5 are skipped: positions 0 to 3 map to themselves, and from position 4 on the id is
  // the position plus 2, so 14 gives 16.
  const int32_t expected[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (int32_t i = 0; i < 15; ++i) {
    EXPECT_EQ(XEUtils::Index2eBankID(i), expected[i]) << i;
  }
  // -1 stands for no bank on both sides of the 15 positions.
  EXPECT_EQ(XEUtils::Index2eBankID(-1), -1);
  EXPECT_EQ(XEUtils::Index2eBankID(15), -1);
}

TEST(XEUtilsBanks, SoundIndexCompressesGMBanksOnlyInProgramModes) {
  struct Case {
    int32_t bank;
    eMode mode;
    bool compress;
    uint8_t bankByte;
  };
  // In the program modes compression closes the gap at 4 and 5 by taking 2 off the ids above it:
  // 16 becomes 14 and 6 becomes 4. Bank 3 lies below the gap. Combi mode or a false flag leaves 16
  // as it is.
  const Case cases[] = {
      {16, eModeProgPlay, true, 14}, {6, eModeProgEdit, true, 4},  {3, eModeProgPlay, true, 3},
      {16, eModeCombiPlay, true, 16}, {16, eModeProgPlay, false, 16},
  };
  for (const Case& c : cases) {
    SSoundIndex index = XEUtils::BankProg2SoundIndex(static_cast<eBankID>(c.bank), 5, c.mode,
                                                     c.compress);
    EXPECT_EQ(index.bank, c.bankByte) << c.bank << " mode " << int(c.mode);
    EXPECT_EQ(index.program, 5);
  }
  // The program is cut to one byte: 300 gives 44.
  EXPECT_EQ(XEUtils::BankProg2SoundIndex(eBankA, 300, eModeMulti, false).program, 300 & 0xFF);
}

TEST(XEUtilsBanks, SoundIndexExpandsBackAndReportsMissingParts) {
  eBankID bank = eBankNone;
  int32_t program = -1;
  // The reverse step: in a program mode byte 4 means id 6, in Combi mode it stays 4, and 3 lies
  // below the gap.
  EXPECT_TRUE(XEUtils::SoundIndex2BankProg({4, 9}, &bank, &program, eModeProgEdit));
  EXPECT_EQ(bank, 6);
  EXPECT_EQ(program, 9);
  EXPECT_TRUE(XEUtils::SoundIndex2BankProg({4, 9}, &bank, &program, eModeCombiPlay));
  EXPECT_EQ(bank, 4);
  EXPECT_TRUE(XEUtils::SoundIndex2BankProg({3, 9}, &bank, &program, eModeProgPlay));
  EXPECT_EQ(bank, 3);

  // 255 marks a missing part. The result is false, yet both outputs are still written, with the
  // raw bytes.
  EXPECT_FALSE(XEUtils::SoundIndex2BankProg({255, 9}, &bank, &program, eModeProgPlay));
  EXPECT_EQ(bank, 255);
  EXPECT_EQ(program, 9);
  // With a valid program, byte 5 would become id 7 in this mode.
  EXPECT_FALSE(XEUtils::SoundIndex2BankProg({5, 255}, &bank, &program, eModeProgPlay));
  EXPECT_EQ(bank, 5);  // not expanded
  EXPECT_EQ(program, 255);
}

TEST(XEUtilsBanks, FlatNumbersSplitUnderTheLimitOfTheMode) {
  struct Case {
    int32_t number;
    eMode mode;
    bool ok;
    int32_t bank;
    int32_t program;
  };
  // The number splits into position number / 128 and program number % 128, and the program modes
  // turn the position into a bank id: 512 is position 4, program 0, so bank 6. The limits are 15 *
  // 128 = 1920 for programs, 3 * 128 = 384 for combinations and 128 for multi. Global mode takes
  // 5000 and keeps the position as the bank: 39 * 128 + 8.
  const Case cases[] = {
      {1919, eModeProgPlay, true, 16, 127}, {1920, eModeProgPlay, false, 0, 0},
      {511, eModeProgEdit, true, 3, 127},   {512, eModeProgEdit, true, 6, 0},
      {639, eModeProgPlay, true, 6, 127},   {383, eModeCombiPlay, true, 2, 127},
      {384, eModeCombiEdit, false, 0, 0},   {127, eModeMulti, true, 0, 127},
      {128, eModeMulti, false, 0, 0},       {5000, eModeGlobal, true, 39, 8},
      {-1, eModeProgPlay, false, 0, 0},     {-1, eModeGlobal, false, 0, 0},
      {INT32_MIN, eModeCombiPlay, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " mode " << int(c.mode));
    // No case expects -7, so finding it afterwards shows that a refused number leaves both outputs
    // untouched.
    eBankID bank = static_cast<eBankID>(-7);
    int32_t program = -7;
    EXPECT_EQ(XEUtils::Int2BankProg(c.number, &bank, &program, c.mode), c.ok);
    EXPECT_EQ(bank, c.ok ? c.bank : -7);
    EXPECT_EQ(program, c.ok ? c.program : -7);
  }
}

TEST(XEUtilsNames, BankLetters) {
  EXPECT_STREQ(XEUtils::GetProgramBankString(eBankA), "A");
  EXPECT_STREQ(XEUtils::GetProgramBankString(eBankD), "D");
  EXPECT_STREQ(XEUtils::GetProgramBankString(eBankGM), "GM");
  // The number in brackets is the id minus 6: 7 gives 1 and 15 gives 9.
  EXPECT_STREQ(XEUtils::GetProgramBankString(static_cast<eBankID>(7)), "g(1)");
  EXPECT_STREQ(XEUtils::GetProgramBankString(static_cast<eBankID>(15)), "g(9)");
  EXPECT_STREQ(XEUtils::GetProgramBankString(eBankGd), "g(d)");
  // Below the first id, the two skipped ids and one past the end. The result is an empty string
  // and not a null pointer, which EXPECT_STREQ tells apart.
  for (int32_t bad : {-1, 4, 5, 17}) {
    EXPECT_STREQ(XEUtils::GetProgramBankString(static_cast<eBankID>(bad)), "") << bad;
  }
  EXPECT_STREQ(XEUtils::GetCombiBankString(eBankA), "A");
  EXPECT_STREQ(XEUtils::GetCombiBankString(eBankC), "C");
  // Combination banks end at C, so bank D, which programs have, gets no name here.
  EXPECT_STREQ(XEUtils::GetCombiBankString(eBankD), "");
  EXPECT_STREQ(XEUtils::GetCombiBankString(eBankNone), "");
}

TEST(XEUtilsNames, CategoryNames) {
  const char* expected[] = {"Keyboard", "Strings/Brass/Woodwind", "Guitar", "Bass & Bass Split",
                            "Synth",    "Lead & Solo Split",      "Drum/Mallet/Hits", "USER"};
  std::string name;
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_TRUE(XEUtils::GetCategoryName(name, nullptr, 2, c, true));
    EXPECT_EQ(name, expected[c]);
  }
  // Categories 8 and -1, and category 0 with the defaults turned off, give dashes. The call still
  // returns true, so its result does not tell a real name from the placeholder.
  for (auto [category, useDefault] : {std::pair{8, true}, {-1, true}, {0, false}}) {
    EXPECT_TRUE(XEUtils::GetCategoryName(name, nullptr, 0, category, useDefault));
    EXPECT_EQ(name, "-----");
  }
}

// Every note name follows the sharps-only rule; a few are checked literally.
TEST(XEUtilsNames, NoteNames) {
  const char* classes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // Guards the loop below, which reads 128 table entries.
  ASSERT_EQ(XEUtils::GetKeyNoteCount(), 128);
  const char* const* table = XEUtils::GetKeyNoteString();
  for (int32_t n = 0; n < 128; ++n) {
    // Octaves start at -1: for 60, 60 % 12 = 0 and 60 / 12 - 1 = 4 make C4.
    EXPECT_EQ(table[n], std::string(classes[n % 12]) + std::to_string(n / 12 - 1)) << n;
    // Both sides are char pointers, so this compares addresses: the lookup must return the table's
    // own string, not a copy.
    EXPECT_EQ(XEUtils::GetKeyNoteString(n), table[n]);
  }
  EXPECT_STREQ(XEUtils::GetKeyNoteString(0), "C-1");
  EXPECT_STREQ(XEUtils::GetKeyNoteString(60), "C4");
  EXPECT_STREQ(XEUtils::GetKeyNoteString(61), "C#4");
  EXPECT_STREQ(XEUtils::GetKeyNoteString(127), "G9");
  EXPECT_STREQ(XEUtils::GetKeyNoteString(-1), "");
  EXPECT_STREQ(XEUtils::GetKeyNoteString(128), "");
}

// Widens the entries to int32_t, because gtest would print int8_t values as characters. The row
// must have at least count entries, as nothing checks it.
std::vector<int32_t> Row(const int8_t* row, int32_t count) { return {row, row + count}; }

TEST(XEUtilsScales, PureMajorAndMinorTables) {
  std::vector<int32_t> major, majorOff, minor, minorOff;
  for (int32_t i = 0; i < 12; ++i) {
    major.push_back(XEUtils::CopyScale_GetMajor(i));
    majorOff.push_back(XEUtils::CopyScale_GetMajorOffset(i));
    minor.push_back(XEUtils::CopyScale_GetMinor(i));
    minorOff.push_back(XEUtils::CopyScale_GetMinorOffset(i));
  }
  // Each offset row holds the values of its scale row in another order: offset entry i is scale
  // entry (21 - i) % 12. For i = 1 that is entry 8, -30 in major and 75 in minor. A change to one
  // row therefore needs the matching change in the other. Major and minor differ only in scale
  // entries 1, 6 and 8.
  EXPECT_EQ(major, (std::vector<int32_t>{40, -35, 50, 80, 5, 35, -40, 45, -30, 0, 85, 10}));
  EXPECT_EQ(majorOff, (std::vector<int32_t>{0, -30, 45, -40, 35, 5, 80, 50, -35, 40, 10, 85}));
  EXPECT_EQ(minor, (std::vector<int32_t>{40, 125, 50, 80, 5, 35, 120, 45, 75, 0, 85, 10}));
  EXPECT_EQ(minorOff, (std::vector<int32_t>{0, 75, 45, 120, 35, 5, 80, 50, 125, 40, 10, 85}));
}

TEST(XEUtilsScales, RomScaleRowsByType) {
  const std::vector<int32_t> rows[] = {
      {0, 0, 0, 0, -52, 0, 0, 0, 0, 0, 0, -52},
      {0, 14, 4, -6, 8, -2, 12, 2, 16, 6, -4, 10},
      {0, -10, -8, -6, -10, -2, -12, -4, -8, -12, -4, -8},
      {0, -9, -7, -6, -13, -2, -9, -3, -8, -10, -4, -12},
      {0, 0, 63, 0, 0, -14, 0, 39, 0, 75, 0, 0},
      {0, 0, -33, 0, 12, 37, 0, -17, 0, 35, 0, 0},
  };
  for (int32_t type = 3; type <= 8; ++type) {
    const int8_t* row = XEUtils::CopyScale_GetRomScaleTable(type);
    // Stops before Row would read through a null pointer.
    ASSERT_NE(row, nullptr) << type;
    EXPECT_EQ(Row(row, 12), rows[type - 3]) << type;
  }
  // Types on either side of 3 to 8 have no row and give null, so a caller must test the result.
  for (int32_t type : {0, 1, 2, 9, 10, -1}) {
    EXPECT_EQ(XEUtils::CopyScale_GetRomScaleTable(type), nullptr) << type;
  }
}

// The stretch table rises from -12 to 15 in steps of at most one outside the
// irregular run around middle C, which is checked entry by entry.
TEST(XEUtilsScales, StretchTable) {
  const std::vector<int32_t> t = Row(XEUtils::CopyScale_GetStretchTable(), 128);
  EXPECT_EQ(t.front(), -12);
  EXPECT_EQ(t.back(), 15);
  // The end is exclusive, so this covers entries 40 to 71.
  EXPECT_EQ(std::vector<int32_t>(t.begin() + 40, t.begin() + 72),
            (std::vector<int32_t>{-2, -2, -2, -2, -2, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, -1, 1, 0, 1, 1, 0, 1, 0, 0, 1}));
  int32_t sum = 0;
  for (int32_t v : t) sum += v;
  // A step moved to a neighbouring note can pass the shape checks below, but it changes the sum.
  EXPECT_EQ(sum, 125);
  for (int32_t n = 1; n < 128; ++n) {
    // The rule breaks in this run: entry 62 falls from 0 to -1 and entry 63 rises by 2 to 1.
    // Checking resumes with 72 against 71.
    if (n >= 62 && n < 72) continue;
    EXPECT_GE(t[n], t[n - 1]) << n;
    EXPECT_LE(t[n] - t[n - 1], 1) << n;
  }
}

// The key carries ref as its only data byte, so two keys can share type and name and still differ.
MIDIDevKey Key(eDevType type, const char* name, uint8_t ref) {
  return MIDIDevKey(type, name, &ref, 1);
}

TEST(XEUtilsPorts, PortNamesCountInstrumentsOfTheSameType) {
  const MIDIDevKey one = Key(kDevTypeInstrument, "pV:port 1", 1);
  const MIDIDevKey two = Key(kDevTypeInstrument, "pV:port 1", 2);  // same name, other endpoint
  const MIDIDevKey other = Key(kDevTypeOther, "Other:out", 3);

  EXPECT_EQ(XEUtils::GetMIDIPortName({one}, one), "USB-MIDI");
  EXPECT_EQ(XEUtils::GetMIDIPortName({other, one}, one), "USB-MIDI");
  // A number appears once there are two instruments, and only devices of that type count: two
  // stands third in the list but gets #2.
  EXPECT_EQ(XEUtils::GetMIDIPortName({one, other, two}, one), "USB-MIDI #1");
  EXPECT_EQ(XEUtils::GetMIDIPortName({one, other, two}, two), "USB-MIDI #2");
  EXPECT_EQ(XEUtils::GetMIDIPortName({one, other}, other), "Unknown");
  // The list holds a key with the same type and name but another ref, so the lookup goes by more
  // than the name.
  EXPECT_EQ(XEUtils::GetMIDIPortName({one}, two), "");
  EXPECT_EQ(XEUtils::GetMIDIPortName({}, one), "");
}

}  // namespace

/*
 * Checks the SysEx builders and parsers against each other and against literal byte strings, then
 * checks signature matching. Builders return whole messages, except that the dump-header builders
 * leave the end open for data. Parsers take a pointer, a length and mostly a channel, and fill
 * their outputs only when they return true. The early tests fix the layout and limits of single
 * messages. The later ones run a shared table, in which each row pairs a body with a parser and
 * the numbers it must yield, through shortened, lengthened and corrupted forms. The tests share no
 * state, so their order is free.
 */
#include "midilink/SysExMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "midilink/SXSig.h"

namespace Z52407 {
namespace {

using Bytes = std::vector<uint8_t>;

// Puts the six-byte instrument header in front of the given bytes. The channel is added to 0x30
// without a mask, so it has to be 0 to 15: channel 3 gives 0x33. No F7 is appended; a caller that
// wants a closed message lists it last.
Bytes H(uint8_t channel, std::initializer_list<uint8_t> rest) {
  Bytes b = {0xF0, 0x42, static_cast<uint8_t>(0x30 + channel), 0x00, 0x01, 0x0D};
  for (uint8_t byte : rest) b.push_back(byte);  // insert() of a list trips a false g++ 12 bounds warning
  return b;
}

TEST(SysExMessages, ParameterChangeOfTheWorkedExample) {
  // Eight-bit values are split to fit seven-bit data bytes. The id 0x1234 travels as 00 12 00 34,
  // each half as its top bit and then its low seven bits. The value -1 takes five bytes, 0F 7F 7F
  // 7F 7F: four bits and then four times seven, 32 in all.
  const Bytes expected = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x02, 0x00,
                          0x12, 0x00, 0x34, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7};
  EXPECT_EQ(expected, BuildParamChange(0, 2, 0x1234, -1));
  uint8_t kind = 0;
  int32_t id = 0, value = 0;
  // The length 17 leaves out the F7 at index 17, which a parser does not need to see.
  ASSERT_TRUE(ParseParamChange(expected.data(), 17, 0, &kind, &id, &value));
  EXPECT_EQ(2, kind);
  EXPECT_EQ(0x1234, id);
  EXPECT_EQ(-1, value);
}

TEST(SysExMessages, ParameterChangeRoundTrips) {
  struct Case {
    int32_t id, value;
  };
  // The ids and values sit at the edges of the packing. 0x8080 has the top bit set in both halves,
  // so it travels as 01 00 01 00, and INT32_MIN sets only the highest of the 32 value bits. A lost
  // top bit or a wrong sign would show up here.
  for (Case c : {Case{0, 0}, Case{0xFFFF, 0x7FFFFFFF}, Case{0x8080, INT32_MIN}, Case{0x1F01, -12345},
                 Case{0x5400, 300}}) {
    const Bytes m = BuildParamChange(5, 6, c.id, c.value);
    ASSERT_EQ(18u, m.size());
    // Skips F0 and F7, the only two bytes allowed to have the top bit set.
    for (size_t i = 1; i + 1 < m.size(); ++i) EXPECT_LT(m[i], 0x80);
    uint8_t kind = 0;
    int32_t id = 0, value = 0;
    ASSERT_TRUE(ParseParamChange(m.data(), 18, 5, &kind, &id, &value));
    EXPECT_EQ(c.id, id);
    EXPECT_EQ(c.value, value);
    EXPECT_FALSE(ParseParamChange(m.data(), 18, 4, &kind, &id, &value));  // another channel
  }
  // Only the low 16 bits of an id travel.
  const Bytes m = BuildParamChange(0, 0, 0x12345, 0);
  uint8_t kind = 0;
  int32_t id = 0, value = 0;
  ASSERT_TRUE(ParseParamChange(m.data(), 18, 0, &kind, &id, &value));
  EXPECT_EQ(0x2345, id);
}

TEST(SysExMessages, DrumkitParameterChange) {
  // Kits from 32 up use bank byte 0x40 and count from zero again, so kit 33 becomes 40 01. The key
  // comes before the bank, and -2 ends in 7E where -1 would end in 7F.
  Bytes m = BuildDrumkitParamChange(0, 33, 60, 7, -2);
  EXPECT_EQ(H(0, {0x53, 60, 0x40, 0x01, 0x00, 7, 0x0F, 0x7F, 0x7F, 0x7F, 0x7E, 0xF7}), m);
  uint32_t kit = 0, key = 0;
  int32_t parameter = 0, value = 0;
  ASSERT_TRUE(ParseDrumkitParamChange(m.data(), 17, 0, &kit, &key, &parameter, &value));
  EXPECT_EQ(33u, kit);
  EXPECT_EQ(60u, key);
  EXPECT_EQ(7, parameter);
  EXPECT_EQ(-2, value);
  // A kit below 32 keeps its own number under bank byte 0x00.
  m = BuildDrumkitParamChange(0, 5, 36, 1, 9);
  EXPECT_EQ(0x00, m[8]);
  EXPECT_EQ(0x05, m[9]);
  ASSERT_TRUE(ParseDrumkitParamChange(m.data(), 17, 0, &kit, &key, &parameter, &value));
  EXPECT_EQ(5u, kit);
  // Kit 47 is the last user kit; a bank byte naming kit 48 or above is refused.
  m = BuildDrumkitParamChange(0, 47, 36, 1, 9);
  ASSERT_TRUE(ParseDrumkitParamChange(m.data(), 17, 0, &kit, &key, &parameter, &value));
  EXPECT_EQ(47u, kit);
  m[8] = 0x41;
  // A value no parse could yield, so the check after the refusal proves that the output was left
  // alone.
  kit = 99;
  EXPECT_FALSE(ParseDrumkitParamChange(m.data(), 17, 0, &kit, &key, &parameter, &value));
  EXPECT_EQ(99u, kit);
}

TEST(SysExMessages, ArpeggioPatternParameterChange) {
  // Pattern 300 is 2 * 128 + 44, hence 02 2C in bytes 8 and 9. The step has two possible places,
  // bytes 10 and 11, and the parameter decides which is used: 5 puts it in byte 11.
  Bytes m = BuildArpPatternParamChange(0, 300, 5, 9, 100, 0x03);
  ASSERT_EQ(20u, m.size());
  EXPECT_EQ(0x03, m[7]);
  EXPECT_EQ(0x02, m[8]);
  EXPECT_EQ(0x2C, m[9]);
  EXPECT_EQ(0x00, m[10]);
  EXPECT_EQ(0x09, m[11]);
  uint32_t pattern = 0, step = 0;
  int32_t parameter = 0, value = 0, selector = 0;
  ASSERT_TRUE(ParseArpPatternParamChange(m.data(), 19, 0, &pattern, &parameter, &step, &value, &selector));
  EXPECT_EQ(300u, pattern);
  EXPECT_EQ(5, parameter);
  EXPECT_EQ(9u, step);
  EXPECT_EQ(100, value);
  EXPECT_EQ(3, selector);

  // Parameter 7 moves the step to byte 10 and leaves byte 11 zero. The parser has to make the same
  // choice from the parameter number, or step 9 would not come back.
  m = BuildArpPatternParamChange(0, 300, 7, 9, 100, 0);
  EXPECT_EQ(0x09, m[10]);
  EXPECT_EQ(0x00, m[11]);
  ASSERT_TRUE(ParseArpPatternParamChange(m.data(), 19, 0, &pattern, &parameter, &step, &value, &selector));
  EXPECT_EQ(9u, step);

  m = BuildArpPatternParamChange(0, 300, 2, 9, 100, 0);  // a pattern parameter: no step
  EXPECT_EQ(0x00, m[10]);
  EXPECT_EQ(0x00, m[11]);

  // The builder does not check the range: 640 goes out as 05 00, and it is the parser that refuses
  // it. The highest pattern accepted is 639, sent as 04 7F.
  m = BuildArpPatternParamChange(0, 640, 2, 0, 0, 0);  // beyond the user patterns
  EXPECT_FALSE(ParseArpPatternParamChange(m.data(), 19, 0, &pattern, &parameter, &step, &value, &selector));

  // Every byte between F0 and F7 stays a data byte, whatever selector the caller gives.
  m = BuildArpPatternParamChange(0, 300, 5, 9, 100, 0x83);
  EXPECT_EQ(0x03, m[7]);
  EXPECT_TRUE(std::all_of(m.begin() + 1, m.end() - 1, [](uint8_t b) { return b < 0x80; }));
}

TEST(SysExMessages, ShortMessagesAreExact) {
  EXPECT_EQ(H(3, {0x12, 0xF7}), BuildModeAndStateRequest(3));
  EXPECT_EQ(H(0, {0x4E, 0x04, 0xF7}), BuildModeChange(0, 4));
  EXPECT_EQ(H(0, {0x55, 0x02, 0x01, 0xF7}), BuildSysExFilter(0, kFilterSet, 1));
  EXPECT_EQ(H(0, {0x74, 0x01, 0xF7}), BuildCurDumpRequest(0, kCurCombi));
  // The two current-buffer headers end without F7 because packed data has to follow them. Their
  // last byte is the spare byte, which depends on the buffer: 0x00 for the program, 0x24 for the
  // song timbre.
  EXPECT_EQ(H(0, {0x75, 0x00, 0x00}), BuildCurDumpHeader(0, kCurProgram));
  EXPECT_EQ(H(0, {0x75, 0x02, 0x24}), BuildCurDumpHeader(0, kCurSongTimbre));
  EXPECT_EQ(H(0, {0x76, 0x17, 0x00, 0xF7}), BuildStoreRequest(0, kStoreArpPatterns, 0));
  EXPECT_EQ(H(0, {0x77, 0x01, 0x02, 0x00, 0x05, 0xF7}), BuildWriteRequest(0, 1, 2, 5));
  EXPECT_EQ(H(0, {0x24, 0x03, 0xF7}), BuildResult(0, 3));
  EXPECT_EQ((Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), BuildIdentityRequest());
  EXPECT_EQ((Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), BuildGMSystemOn());
  // The 14-bit volume is split into two seven-bit bytes: 0x3FFF fills both, and 8256 is 64 * 128 +
  // 64, so both are 0x40.
  EXPECT_EQ((Bytes{0xF0, 0x7F, 0x02, 0x04, 0x01, 0x7F, 0x7F, 0xF7}), BuildMasterVolume(2, 0x3FFF));
  EXPECT_EQ((Bytes{0xF0, 0x7F, 0x00, 0x04, 0x01, 0x40, 0x40, 0xF7}), BuildMasterVolume(0, 8256));
}

TEST(SysExMessages, DumpRequestsAndHeadersCarryTheirAddress) {
  struct Case {
    uint8_t type, bankByte;
    int32_t index;
    uint8_t high, low, spare;
  };
  // An index is sent as high and low seven-bit parts, so 639 becomes 4 and 127. An index of -1
  // stands for a whole bank or a whole type and is sent as 0 0. The spare byte depends on the type
  // and appears only in the header, where it takes the place of the request's F7.
  for (Case c : {Case{kDumpProgram, 0x02, 100, 0, 100, 0x24}, Case{kDumpProgramBank, 0x01, -1, 0, 0, 0x24},
                 Case{kDumpSongTimbre, 0, 127, 0, 127, 0x24}, Case{kDumpSongEvent, 0, 5, 0, 5, 0x00},
                 Case{kDumpArpPattern, 0, 639, 4, 127, 0x00}, Case{kDumpArpPatternAll, 0, -1, 0, 0, 0x00},
                 Case{kDumpDrumkitBank, 0x40, -1, 0, 0, 0x24}}) {
    EXPECT_EQ(H(1, {0x72, c.type, c.bankByte, c.high, c.low, 0xF7}),
              BuildDumpRequest(1, c.type, c.bankByte, c.index));
    EXPECT_EQ(H(1, {0x73, c.type, c.bankByte, c.high, c.low, c.spare}),
              BuildDumpHeader(1, c.type, c.bankByte, c.index));
  }
}

TEST(SysExMessages, BankBytes) {
  EXPECT_EQ(0x03, ProgramDumpBankByte(3));
  // Program banks 0 to 3 map to themselves; 4 lies outside them and falls back to 0x00.
  EXPECT_EQ(0x00, ProgramDumpBankByte(4));
  EXPECT_EQ(0x02, CombiBankByte(2));
  // Combi banks jump from the low byte values to 0x40 at bank 7, and the reverse function has to
  // undo that same jump.
  EXPECT_EQ(0x40, CombiBankByte(7));
  EXPECT_EQ(7, CombiBankFromByte(0x40));
  EXPECT_EQ(0x40, DrumkitBankByte(1));
  EXPECT_EQ(0x00, DrumkitBankByte(2));
  EXPECT_EQ(1, DrumkitBankFromByte(0x40));
  uint8_t bank = 0, index = 0;
  // Splits an absolute kit number into a bank byte and a position in that bank: 45 - 32 = 13 under
  // 0x40, while 31 is the last kit of the first bank.
  DrumkitAddress(45, &bank, &index);
  EXPECT_EQ(0x40, bank);
  EXPECT_EQ(13, index);
  DrumkitAddress(31, &bank, &index);
  EXPECT_EQ(0x00, bank);
  EXPECT_EQ(31, index);
}

TEST(SysExMessages, DumpAddressesAreCheckedAgainstTheMemory) {
  struct Case {
    uint8_t type, b8, b9, b10;
    bool ok;
    int32_t bank, index;
  };
  // Columns b8 to b10 are the message bytes at those indexes: bank byte, index high, index low. In
  // the results, -1 means that the type has no bank or that the address names no single item. A
  // drum-kit index is relative to its bank, so 0x40 with 15 gives bank 1, index 15, which is kit
  // 47. Rows with ok false leave bank and index unused.
  const Case cases[] = {
      {kDumpProgram, 3, 0, 127, true, 3, 127},
      {kDumpProgram, 4, 0, 0, false, 0, 0},  // no fifth user bank
      {kDumpProgramBank, 0, 0, 0, true, 0, -1},
      {kDumpCombi, 2, 0, 9, true, 2, 9},
      {kDumpCombi, 0x03, 0, 5, true, 3, 5},  // whether the memory has the bank is not the parser's to say
      {kDumpCombiBank, 0x40, 0, 0, true, 7, -1},
      {kDumpCombi, 0x41, 0, 9, true, 8, 9},
      {kDumpSongTimbre, 0, 0, 127, true, -1, 127},
      {kDumpSongControl, 0, 1, 0, false, 0, 0},  // song 128
      {kDumpGlobal, 0, 0, 0, true, -1, -1},
      {kDumpDrumkit, 0x00, 0, 31, true, 0, 31},
      {kDumpDrumkit, 0x40, 0, 15, true, 1, 15},
      {kDumpDrumkit, 0x40, 0, 16, false, 0, 0},  // kit 48
      {kDumpDrumkit, 0x41, 0, 0, false, 0, 0},
      {kDumpDrumkitBank, 0x40, 0, 0, true, 1, -1},
      {kDumpDrumkitBank, 0x02, 0, 0, false, 0, 0},
      {kDumpArpPattern, 0, 4, 127, true, -1, 639},
      {kDumpArpPattern, 0, 5, 0, false, 0, 0},
      {kDumpArpPatternAll, 0, 0, 0, true, -1, -1},
      {0x05, 0, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The message has no F7 and carries two extra bytes after the spare byte; the address must be
    // read all the same.
    const Bytes m = H(0, {0x73, c.type, c.b8, c.b9, c.b10, 0x24, 0x01, 0x02});
    SDumpAddress a;
    // Marks the struct so that a refused row can show that the bank was not written.
    a.bank = 77;
    ASSERT_EQ(c.ok, ParseDumpAddress(m.data(), static_cast<uint32_t>(m.size()), 0, &a))
        << int(c.type) << " " << int(c.b8) << " " << int(c.b10);
    if (c.ok) {
      EXPECT_EQ(c.type, a.type);
      EXPECT_EQ(c.bank, a.bank);
      EXPECT_EQ(c.index, a.index);
    } else {
      EXPECT_EQ(77, a.bank);  // nothing filled in
    }
  }
  // The same address bytes in a request.
  const Bytes req = BuildDumpRequest(0, kDumpProgram, 1, 7);
  SDumpAddress a;
  ASSERT_TRUE(ParseDumpAddress(req.data(), 11, 0, &a));
  EXPECT_EQ(1, a.bank);
  EXPECT_EQ(7, a.index);
}

TEST(SysExMessages, ResultStatuses) {
  // Status 0 is success. A known status is added to 0xC0000000, as with 3 and 0x40; one that is
  // not known, such as 6 or 0x41, becomes 0xC00000FF. The casts are there because these constants
  // do not fit a signed 32-bit literal.
  EXPECT_EQ(0, ResultCodeFromStatus(0));
  EXPECT_EQ(static_cast<int32_t>(0xC0000003), ResultCodeFromStatus(3));
  EXPECT_EQ(static_cast<int32_t>(0xC0000040), ResultCodeFromStatus(0x40));
  EXPECT_EQ(static_cast<int32_t>(0xC00000FF), ResultCodeFromStatus(0x41));
  EXPECT_EQ(static_cast<int32_t>(0xC00000FF), ResultCodeFromStatus(6));
  int32_t code = 0;
  const Bytes m = BuildResult(0, 3);
  ASSERT_TRUE(ParseResult(m.data(), 8, 0, &code));
  EXPECT_EQ(static_cast<int32_t>(0xC0000003), code);
  EXPECT_FALSE(ParseResult(m.data(), 7, 0, &code));  // no status byte
}

TEST(SysExMessages, IdentityReply) {
  const DEVICEINQUIRYDATA id{0x42, 0x0D, 0x01, 0x05, 0x00, {0x01, 0x02, 0x03, 0x00}};
  Bytes m = BuildIdentityReply(0x03, id);
  EXPECT_EQ((Bytes{0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x0D, 0x01, 0x05, 0x00, 0x01, 0x02, 0x03, 0x00, 0xF7}), m);
  DEVICEINQUIRYDATA got{};
  int32_t channel = -1;
  ASSERT_TRUE(ParseIdentityReply(m.data(), 14, &got, &channel));
  EXPECT_EQ(3, channel);
  // Compares the raw bytes, so it relies on the struct having no padding.
  EXPECT_EQ(0, std::memcmp(&id, &got, sizeof id));
  EXPECT_FALSE(ParseIdentityReply(m.data(), 13, &got, &channel));  // too short
  // A reply with the all-call device ID keeps the channel a valid nibble.
  m[2] = 0x7F;
  ASSERT_TRUE(ParseIdentityReply(m.data(), 14, &got, &channel));
  EXPECT_EQ(15, channel);
  // Another product of the same maker.
  m[7] = 0x02;
  EXPECT_FALSE(ParseIdentityReply(m.data(), 14, &got, &channel));
  // The temporary vector lives until the end of the full expression, so its data pointer stays
  // valid during the call. Later tests that call data() on a builder's result depend on the same
  // rule.
  EXPECT_TRUE(IsIdentityRequest(BuildIdentityRequest().data(), 6));
}

TEST(SysExMessages, MasterVolume) {
  uint32_t volume = 0;
  const Bytes allCall = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7};
  // The all-call ID 0x7F is not taken as a match for channel 0; the device byte has to equal the
  // channel asked for.
  EXPECT_FALSE(ParseMasterVolume(allCall.data(), 7, 0, &volume));
  const Bytes m = {0xF0, 0x7F, 0x02, 0x04, 0x01, 0x40, 0x40, 0xF7};
  ASSERT_TRUE(ParseMasterVolume(m.data(), 7, 2, &volume));
  EXPECT_EQ(8256u, volume);
  EXPECT_FALSE(ParseMasterVolume(m.data(), 6, 2, &volume));
}

TEST(SysExMessages, ModeAndStateReply) {
  // The last field, the marker, is not sent. It is 0 here and comes back as kModeAndStateMarker,
  // so the parser sets it itself.
  const MODEANDSTATE s{2, 0x05, 0x11, 0x22, 0x01, 0};
  const Bytes m = BuildModeAndStateReply(0, s);
  EXPECT_EQ(H(0, {0x42, 0x02, 0x05, 0x11, 0x22, 0x01, 0xF7}), m);
  MODEANDSTATE got{};
  ASSERT_TRUE(ParseModeAndStateReply(m.data(), 12, 0, &got));
  EXPECT_EQ(2, got.mode);
  EXPECT_EQ(0x05, got.options);
  EXPECT_EQ(0x01, got.variant);
  EXPECT_EQ(kModeAndStateMarker, got.marker);
  EXPECT_FALSE(ParseModeAndStateReply(m.data(), 11, 0, &got));
}

TEST(SysExMessages, MalformedMessagesAreRefused) {
  // These outputs are shared by all the calls below. Their values mean nothing after a refusal, so
  // only the last write request, which is accepted, is followed by a value check.
  uint8_t kind = 0, mode = 0, cmd = 0, value8 = 0, type = 0, bank = 0, index = 0, buffer = 0;
  int32_t id = 0, value = 0;
  const Bytes param = BuildParamChange(0, 2, 1, 1);
  EXPECT_FALSE(ParseParamChange(param.data(), 16, 0, &kind, &id, &value));  // truncated
  Bytes wrongMaker = param;
  wrongMaker[1] = 0x43;
  EXPECT_FALSE(ParseParamChange(wrongMaker.data(), 18, 0, &kind, &id, &value));
  Bytes wrongModel = param;
  wrongModel[5] = 0x0E;
  EXPECT_FALSE(ParseParamChange(wrongModel.data(), 18, 0, &kind, &id, &value));
  EXPECT_FALSE(ParseModeChange(param.data(), 18, 0, &mode));  // another function
  EXPECT_FALSE(ParseSysExFilter(H(0, {0x55, 0x01}).data(), 8, 0, &cmd, &value8));
  // Buffer numbers end at 2.
  EXPECT_FALSE(ParseCurBuffer(H(0, {0x75, 0x03, 0x00}).data(), 9, 0, &buffer));
  // Store requests have limits for each type: program bank 4 and drum-kit bank 1 are refused, as
  // is the type 3, while combi bank 2 passes.
  EXPECT_FALSE(ParseStoreRequest(BuildStoreRequest(0, kStoreProgramBank, 4).data(), 10, 0, &type, &bank));
  EXPECT_FALSE(ParseStoreRequest(BuildStoreRequest(0, kStoreDrumkits, 1).data(), 10, 0, &type, &bank));
  EXPECT_FALSE(ParseStoreRequest(BuildStoreRequest(0, 3, 0).data(), 10, 0, &type, &bank));
  EXPECT_TRUE(ParseStoreRequest(BuildStoreRequest(0, kStoreCombiBank, 2).data(), 10, 0, &type, &bank));
  // The bank limit depends on the type: bank 3 is refused for type 1 but accepted for type 0
  // below.
  EXPECT_FALSE(ParseWriteRequest(BuildWriteRequest(0, 1, 3, 0).data(), 12, 0, &type, &bank, &index));
  EXPECT_FALSE(ParseWriteRequest(BuildWriteRequest(0, 2, 0, 0).data(), 12, 0, &type, &bank, &index));
  ASSERT_TRUE(ParseWriteRequest(BuildWriteRequest(0, 0, 3, 127).data(), 12, 0, &type, &bank, &index));
  EXPECT_EQ(127, index);
  // With length 0 the null pointer must not be read.
  EXPECT_FALSE(IsInstrumentMessage(nullptr, 0, 0));
}

TEST(SysExMessages, DumpWithDataAndTheLargestMessage) {
  // Each byte has only its top bit set, the bit that a data byte cannot carry, so the round trip
  // fails if the packing drops it.
  const Bytes data(1496, 0x80);
  const Bytes m = BuildWithData(BuildDumpHeader(0, kDumpProgram, 0, 0), data.data(), 1496);
  // Packing turns seven bytes into eight, and a shorter last group also gains one: 1496 is 213 * 7
  // + 5, giving 213 * 8 + 6 = 1710. The 12 is the header with its spare byte, the 1 is F7.
  EXPECT_EQ(12u + 1710u + 1u, m.size());
  EXPECT_EQ(0xF7, m.back());
  EXPECT_EQ(data, UnpackSysExData(m.data() + 12, static_cast<uint32_t>(m.size() - 13)));
  // The cap on a received message leaves room above the largest one, a dump of the first drum-kit bank.
  EXPECT_LT(12u + PackedSize(279296) + 1u + 1024u, kMaxSysExMessageLength);
}

// What a parser read, as numbers; nullopt when it refused the message.
using Parsed = std::optional<std::vector<int64_t>>;
using Parser = std::function<Parsed(const uint8_t*, uint32_t)>;

// The last byte of body has to be one the parser requires, since a test removes it and expects a
// refusal.
struct FormCase {
  const char* name;
  Bytes body;  // the exact message without its F7
  Parser parse;
  std::vector<int64_t> parsed;
};

// An accepted message with no fields gives an empty vector, which is different from this empty
// optional. The rows without outputs therefore build the vector explicitly.
Parsed Refused() { return std::nullopt; }

// One row for each message form; a new parser gets the length and status-byte tests by being added
// here. Each byte after F0 has to be one its parser checks or reads, because a test overwrites
// them one at a time. The channel in the body must equal the one in the lambda, or the row is
// refused for the wrong reason.
std::vector<FormCase> EveryMessage() {
  return {
      {"instrument message", H(0, {0x12}),
       [](const uint8_t* b, uint32_t n) { return IsInstrumentMessage(b, n, 0) ? Parsed(std::vector<int64_t>{}) : Refused(); }, {}},
      {"identity request", {0xF0, 0x7E, 0x7F, 0x06, 0x01},
       [](const uint8_t* b, uint32_t n) { return IsIdentityRequest(b, n) ? Parsed(std::vector<int64_t>{}) : Refused(); }, {}},
      {"identity reply", {0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x0D, 0x01, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04},
       [](const uint8_t* b, uint32_t n) {
         DEVICEINQUIRYDATA id{};
         int32_t channel = 0;
         if (!ParseIdentityReply(b, n, &id, &channel)) return Refused();
         // Includes version[3], the last byte of the body, so a read that stops one byte early
         // gives a wrong number.
         return Parsed{{channel, id.memberLow, id.version[0], id.version[3]}};
       },
       {2, 5, 1, 4}},
      {"master volume", {0xF0, 0x7F, 0x00, 0x04, 0x01, 0x01, 0x02},
       [](const uint8_t* b, uint32_t n) {
         uint32_t volume = 0;
         return ParseMasterVolume(b, n, 0, &volume) ? Parsed{{volume}} : Refused();
       },
       {130}},
      {"result", H(0, {0x24, 0x03}),
       [](const uint8_t* b, uint32_t n) {
         int32_t code = 0;
         // The code is a signed 32-bit number and stays negative when widened to 64 bits; the
         // expected value is cast to int32_t first so that it widens the same way.
         return ParseResult(b, n, 0, &code) ? Parsed{{code}} : Refused();
       },
       {static_cast<int32_t>(0xC0000003)}},
      {"parameter change", H(1, {0x41, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t kind = 0;
         int32_t id = 0, value = 0;
         return ParseParamChange(b, n, 1, &kind, &id, &value) ? Parsed{{kind, id, value}} : Refused();
       },
       {2, 0, 0}},
      {"drum-kit parameter change", H(0, {0x53, 0x3C, 0x40, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x05}),
       [](const uint8_t* b, uint32_t n) {
         uint32_t kit = 0, key = 0;
         int32_t parameter = 0, value = 0;
         if (!ParseDrumkitParamChange(b, n, 0, &kit, &key, &parameter, &value)) return Refused();
         return Parsed{{kit, key, parameter, value}};
       },
       {33, 60, 7, 5}},
      {"arpeggio-pattern parameter change",
       H(0, {0x54, 0x03, 0x02, 0x2C, 0x00, 0x09, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x06}),
       [](const uint8_t* b, uint32_t n) {
         uint32_t pattern = 0, step = 0;
         int32_t parameter = 0, value = 0, selector = 0;
         if (!ParseArpPatternParamChange(b, n, 0, &pattern, &parameter, &step, &value, &selector)) return Refused();
         return Parsed{{pattern, parameter, step, value, selector}};
       },
       {300, 5, 9, 6, 3}},
      {"mode-and-state reply", H(0, {0x42, 0x02, 0x05, 0x00, 0x00, 0x01}),
       [](const uint8_t* b, uint32_t n) {
         MODEANDSTATE s{};
         if (!ParseModeAndStateReply(b, n, 0, &s)) return Refused();
         // Six numbers from five data bytes: the marker has no byte in the body.
         return Parsed{{s.mode, s.options, s.state1, s.state2, s.variant, s.marker}};
       },
       {2, 5, 0, 0, 1, kModeAndStateMarker}},
      {"mode change", H(0, {0x4E, 0x04}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t mode = 0;
         return ParseModeChange(b, n, 0, &mode) ? Parsed{{mode}} : Refused();
       },
       {4}},
      {"SysEx filter", H(0, {0x55, 0x01, 0x01}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t command = 0, value = 0;
         return ParseSysExFilter(b, n, 0, &command, &value) ? Parsed{{command, value}} : Refused();
       },
       {1, 1}},
      {"dump request", H(0, {0x72, 0x00, 0x02, 0x00, 0x05}),
       [](const uint8_t* b, uint32_t n) {
         SDumpAddress a;
         return ParseDumpAddress(b, n, 0, &a) ? Parsed{{a.type, a.bank, a.index}} : Refused();
       },
       {0, 2, 5}},
      {"dump header", H(3, {0x73, 0x00, 0x02, 0x00, 0x05, 0x24}),
       [](const uint8_t* b, uint32_t n) {
         SDumpAddress a;
         // The same parser as in the row above, but the header form counts the spare byte 0x24 as
         // required although no output shows it.
         return ParseDumpAddress(b, n, 3, &a) ? Parsed{{a.type, a.bank, a.index}} : Refused();
       },
       {0, 2, 5}},
      {"current-buffer dump request", H(0, {0x74, 0x01}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t buffer = 0;
         return ParseCurBuffer(b, n, 0, &buffer) ? Parsed{{buffer}} : Refused();
       },
       {1}},
      {"current-buffer dump header", H(0, {0x75, 0x02, 0x24}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t buffer = 0;
         return ParseCurBuffer(b, n, 0, &buffer) ? Parsed{{buffer}} : Refused();
       },
       {2}},
      {"store request", H(0, {0x76, 0x01, 0x02}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t type = 0, bank = 0;
         return ParseStoreRequest(b, n, 0, &type, &bank) ? Parsed{{type, bank}} : Refused();
       },
       {1, 2}},
      {"write request", H(0, {0x77, 0x00, 0x03, 0x00, 0x7F}),
       [](const uint8_t* b, uint32_t n) {
         uint8_t type = 0, bank = 0, index = 0;
         return ParseWriteRequest(b, n, 0, &type, &bank, &index) ? Parsed{{type, bank, index}} : Refused();
       },
       {0, 3, 127}},
  };
}

// Takes the message by value, so the table's body is not changed when F7 is added.
Bytes WithF7(Bytes m, bool f7) {
  if (f7) m.push_back(0xF7);
  return m;
}

// Passes the full size, F7 included, so the parser itself has to leave the F7 out of its count.
Parsed ParseAs(const FormCase& c, const Bytes& m) { return c.parse(m.data(), static_cast<uint32_t>(m.size())); }

// Lengths count the bytes before F7, whether the F7 is there or not: one byte
// short is refused, exact and longer are read alike.
TEST(SysExMessages, ShortExactAndLongFormsWithAndWithoutF7) {
  for (const FormCase& c : EveryMessage()) {
    SCOPED_TRACE(c.name);
    const Bytes shortForm(c.body.begin(), c.body.end() - 1);
    Bytes longForm = c.body;
    // The extra byte is a plain data byte; a status byte here would test something else.
    longForm.push_back(0x00);
    for (bool f7 : {false, true}) {
      SCOPED_TRACE(f7 ? "with F7" : "without F7");
      EXPECT_EQ(Refused(), ParseAs(c, WithF7(shortForm, f7)));
      EXPECT_EQ(Parsed(c.parsed), ParseAs(c, WithF7(c.body, f7)));
      EXPECT_EQ(Parsed(c.parsed), ParseAs(c, WithF7(longForm, f7)));
    }
  }
}

// A status byte (0x80 or above, F7 included) in any byte a parser reads
// refuses the message: no field takes a value a data byte cannot carry.
TEST(SysExMessages, StatusByteInsideTheFieldsIsRefused) {
  for (const FormCase& c : EveryMessage()) {
    SCOPED_TRACE(c.name);
    // Starts at 1 because byte 0 is F0, itself a status byte. The two values tried are the lowest
    // status byte and the end marker, which a parser could mistake for a field or for the end.
    for (size_t at = 1; at < c.body.size(); ++at) {
      for (uint8_t status : {uint8_t{0x80}, uint8_t{0xF7}}) {
        Bytes m = c.body;
        m[at] = status;
        EXPECT_EQ(Refused(), ParseAs(c, WithF7(m, true))) << "byte " << at << " = " << int(status);
      }
    }
  }
}

// Messages one byte short but closed with F7, which once passed with the F7
// as their last field.
TEST(SysExMessages, ShortMessagesClosedWithF7AreRefused) {
  uint8_t kind = 0;
  int32_t id = 0, value = 0;
  // Sixteen bytes come before F7 where 17 are needed, so the F7 sits exactly where the last value
  // byte belongs. The messages below are built the same way: the length passed equals the required
  // count only if F7 is counted.
  const Bytes param = {0xF0, 0x42, 0x31, 0x00, 0x01, 0x0D, 0x41, 0x02, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
  EXPECT_FALSE(ParseParamChange(param.data(), 17, 1, &kind, &id, &value));
  MODEANDSTATE state{};
  const Bytes reply = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x42, 0x02, 0x05, 0x00, 0x00, 0xF7};
  EXPECT_FALSE(ParseModeAndStateReply(reply.data(), 12, 0, &state));
  uint32_t volume = 0;
  const Bytes master = {0xF0, 0x7F, 0x00, 0x04, 0x01, 0x01, 0xF7};
  EXPECT_FALSE(ParseMasterVolume(master.data(), 7, 0, &volume));
  DEVICEINQUIRYDATA identity{};
  int32_t channel = 0;
  const Bytes identityReply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x0D, 0x01, 0x00, 0x00, 0x01, 0x02, 0x03, 0xF7};
  EXPECT_FALSE(ParseIdentityReply(identityReply.data(), 14, &identity, &channel));
  // A program dump header without its spare byte is no empty program dump.
  SDumpAddress address;
  const Bytes dump = {0xF0, 0x42, 0x33, 0x00, 0x01, 0x0D, 0x73, 0x00, 0x02, 0x00, 0x05, 0xF7};
  EXPECT_FALSE(ParseDumpAddress(dump.data(), 12, 3, &address));
  uint8_t buffer = 0;
  // Function 0x75 also needs its spare byte, nine bytes before F7; eight would be enough only for
  // the request, 0x74.
  const Bytes current = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x75, 0x00, 0xF7};
  EXPECT_FALSE(ParseCurBuffer(current.data(), 9, 0, &buffer));
  // Here the F7 stands in the place of the function byte.
  EXPECT_FALSE(IsInstrumentMessage(H(0, {0xF7}).data(), 7, 0));
}

TEST(SXSigTest, Matching) {
  // The first argument is the number of bytes that follow. 0xFF matches any byte, here the device
  // ID 0x05; a data byte is below 0x80, so the mark cannot clash with real content.
  const SXSig identity(6, 0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42);
  const Bytes reply = BuildIdentityReply(0x05, DEVICEINQUIRYDATA{0x42, 0x0D, 0x01, 0, 0, {0, 0, 0, 0}});
  // A signature is compared with the start of the message, so six bytes can match a reply of 15.
  EXPECT_TRUE(identity.Match(reply.data(), 15));
  // An empty signature matches nothing, although it has no byte that could differ.
  EXPECT_FALSE(SXSig().Match(reply.data(), 15));
  const SXSig eight(Bytes(reply.begin(), reply.begin() + 8));
  EXPECT_TRUE(eight.Match(reply.data(), 8));
  // A message shorter than the signature is refused even when the bytes it has agree.
  EXPECT_FALSE(eight.Match(reply.data(), 7));
  const SXSig result(H(0, {0x24, 0x00}));
  EXPECT_TRUE(result.Match(BuildResult(0, 0).data(), 9));
  // The status at index 7 is 3 instead of 0, so the last signature byte decides.
  EXPECT_FALSE(result.Match(BuildResult(0, 3).data(), 9));
}

}  // namespace
}  // namespace Z52407

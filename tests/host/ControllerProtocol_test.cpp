/*
 * Pins the byte layout of the controller's system-exclusive messages in both directions. The first
 * tests build requests, initialisation packets, light messages and display text and compare the
 * bytes. The later ones pass messages, made by Maker or written out in full, through the local
 * Decode wrapper and compare the decoded kind and arguments. Between 0xF0 and 0xF7 a MIDI data
 * byte must stay below 0x80, which is why oversized inputs are expected masked.
 */
#include "host/ControllerProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace cp = ControllerProtocol;
using Bytes = std::vector<uint8_t>;

namespace {

TEST(ControllerProtocolTest, FixedRequestsByteForByte) {
  EXPECT_EQ(cp::IdentityRequest(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(cp::SearchMessage(), (Bytes{0xF0, 0x42, 0x40, 0x6E, 0x7F, 0x1E, 0x00, 0x01, 0xF7}));
  // The channel is the low nibble of byte 2, so channel 3 gives 0x43. Byte 7 switches the mode on
  // or off.
  EXPECT_EQ(cp::ExclusiveModeMessage(0x00, 3, true), (Bytes{0xF0, 0x42, 0x43, 0x6E, 0x00, 0x00, 0x00, 0x01, 0xF7}));
  EXPECT_EQ(cp::ExclusiveModeMessage(0x02, 5, false), (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x02, 0x00, 0x00, 0x00, 0xF7}));
}

TEST(ControllerProtocolTest, ChannelIsMaskedIntoTheHeader) {
  // A channel above 15 must not spill into the header's high nibble.
  for (int32_t channel : {15, 16, 0x1F}) {
    const Bytes m = cp::ExclusiveModeMessage(0x00, channel, true);
    EXPECT_EQ(m[2], 0x40 | (channel & 0x0F)) << channel;
    EXPECT_EQ(cp::LedMessage(0x00, channel, 1, 0, 0)[2], 0x40 | (channel & 0x0F)) << channel;
  }
}

TEST(ControllerProtocolTest, InitialisationPacketsWithTheNeutralValues) {
  // The two numbers go separate ways: 3 is the header channel of packet 0 only, while 5 fills
  // bytes 9 and 10 of packet 0 and is the header channel of packets 1 to 3.
  const auto packets = cp::InitialPackets(0x00, 3, 5);
  Bytes packet0 = {0xF0, 0x42, 0x43, 0x6E, 0x00, 0x3F, 0x27, 0x00, 0x00, 0x05, 0x05, 0x00, 0x00, 0x00};
  // 16 channel bytes and 16 note bytes, so the packet has 14 + 32 + 1 = 47 bytes.
  packet0.insert(packet0.end(), 32, 0x00);
  packet0.push_back(0xF7);
  EXPECT_EQ(packets[0], packet0);
  EXPECT_EQ(packets[0].size(), 47u);
  const Bytes packet1 = {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x3F, 0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22,
                         0x22, 0x22, 0x22, 0x03, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xF7};
  EXPECT_EQ(packets[1], packet1);
  for (size_t p : {2u, 3u}) {
    Bytes text = {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x3F, 0x21, static_cast<uint8_t>(p)};
    text.insert(text.end(), 32, 0x20);
    text.push_back(0xF7);
    EXPECT_EQ(packets[p], text) << p;
  }
}

TEST(ControllerProtocolTest, InitialisationBitsLandWhereTheControllerReadsThem) {
  std::array<bool, 16> pads{};
  // These pads are the first and last bit of each seven-bit group: 0 to 6 fill one byte, 7 to 13
  // the next, 14 and 15 a third. A wrong split would move at least one of them.
  pads[0] = pads[6] = pads[7] = pads[13] = pads[14] = pads[15] = true;
  std::array<uint8_t, 16> channels{};
  channels[0] = 0x1A;  // masked to 4 bits
  std::array<uint8_t, 16> notes{};
  notes[15] = 0xBC;  // masked to 7 bits
  const Bytes p0 = cp::SetMIDIPacketListInitial1(0x02, 1, 0x12, -3, pads, channels, notes);
  EXPECT_EQ(p0[2], 0x41);
  EXPECT_EQ(p0[8], 0x23);  // sign in bit 5, magnitude below
  EXPECT_EQ(p0[9], 0x02);
  EXPECT_EQ(p0[10], 0x02);
  EXPECT_EQ(p0[11], 0x41);
  EXPECT_EQ(p0[12], 0x41);
  EXPECT_EQ(p0[13], 0x03);
  EXPECT_EQ(p0[14], 0x0A);
  // Channels take bytes 14 to 29 and notes 30 to 45, so this is the last note: 0xBC & 0x7F = 0x3C.
  EXPECT_EQ(p0[45], 0x3C);

  std::array<bool, 11> flags{};
  flags[0] = flags[4] = flags[5] = flags[6] = flags[7] = flags[10] = true;
  const std::array<uint8_t, 8> backlight = {1, 2, 3, 0, 0, 0, 0, 3};
  const cp::Text text = {'A', 0xC2, ' ', ' ', ' ', ' ', ' ', '~'};
  const Bytes p1 = cp::SetMIDIPacketListInitial2(0x00, 5, pads, flags, backlight, 7, text);
  EXPECT_EQ(p1[8], 0x41);
  EXPECT_EQ(p1[9], 0x41);
  EXPECT_EQ(p1[10], 0x03 | 0x04 | 0x40);  // states 14 and 15, flags 1 and 5
  EXPECT_EQ(p1[11], 0x01 | 0x02 | 0x08 | 0x40);  // flags 6, 7, 8 and 11; bit 2 stays clear
  // Two backlight values share a byte, the earlier one in the low nibble: 1 and 2 give 0x21, 0 and
  // 3 give 0x30.
  EXPECT_EQ(p1[12], 0x21);
  EXPECT_EQ(p1[13], 0x03);
  EXPECT_EQ(p1[15], 0x30);
  EXPECT_EQ(p1[16], 0x03);
  EXPECT_EQ(p1[17], 'A');
  EXPECT_EQ(p1[18], 0x42);  // text bytes are data bytes
  EXPECT_EQ(p1[24], '~');
}

TEST(ControllerProtocolTest, LightMessages) {
  struct Case {
    int32_t ledId, state, value;
    uint8_t number, v;
  };
  // The state sits in bits 5 and 6 and the value in the low five bits: state 0 with value 5 gives
  // 0x20 | 5 = 0x25, and a value of 0x3F is cut to 0x1F. States 7 and -1 leave the state bits
  // clear, as state 1 does. Ids 45 and -1 fall back to number 47, which is also that of id 44.
  for (const Case& c : {Case{20, 0, 5, 0x15, 0x25}, Case{45, 0, 5, 0x2F, 0x25}, Case{44, 1, 0x3F, 47, 0x1F},
                        Case{-1, 2, 0, 47, 0x40}, Case{21, 3, 1, 20, 0x61}, Case{28, 7, 2, 27, 0x02},
                        Case{29, -1, 0, 32, 0x00}, Case{19, 0, 0, 19, 0x20}}) {
    const Bytes m = cp::LedMessage(0x00, 5, cp::LedNumber(c.ledId), cp::StateCode(c.state), c.value);
    EXPECT_EQ(m, (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x01, c.number, c.v, 0xF7})) << c.ledId << "/" << c.state;
  }
  EXPECT_EQ(cp::Ht48LedMessage(9, cp::StateCode(3), 4), (Bytes{0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, 0x09, 0x64, 0xF7}));
  EXPECT_EQ(cp::Ht48LedMessage(0x85, 0, 0)[6], 0x05);
}

TEST(ControllerProtocolTest, LedTableSkipsTheNumbersThatAreNoLeds) {
  std::vector<int32_t> seen;
  for (int32_t id = 0; id <= 44; ++id) seen.push_back(cp::LedNumber(id));
  for (int32_t absent : {23, 30, 31}) EXPECT_EQ(std::count(seen.begin(), seen.end(), absent), 0) << absent;
  // Sorting puts equal numbers side by side, so adjacent_find catches a number shared by two ids.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(ControllerProtocolTest, DisplayText) {
  for (auto [id, index] : {std::pair{0, 8}, {1, 0}, {8, 7}, {9, 8}}) EXPECT_EQ(cp::LcdIndex(id), index) << id;
  const cp::Text text = {'H', 'e', 'l', 'l', 'o', 0xA0, 0xFF, ' '};
  // Index 8 fills the low nibble and the low three bits of 0x0D, which are 5, go above it: 0x58. A
  // fourth bit would give 0xD8, no longer a data byte.
  const Bytes m = cp::SetMIDIPacketListDispLCD(0x02, 4, cp::LcdIndex(9), 0x0D, text);
  EXPECT_EQ(m, (Bytes{0xF0, 0x42, 0x44, 0x6E, 0x02, 0x22, 0x09, 0x58, 'H', 'e', 'l', 'l', 'o', 0x20, 0x7F, ' ', 0xF7}));
  EXPECT_EQ(m.size(), 17u);
}

Bytes Maker(uint8_t function, uint8_t d6, uint8_t d7, uint8_t sub = 0x00) {
  return {0xF0, 0x42, 0x45, 0x6E, sub, function, d6, d7, 0xF7};
}

cp::SDecoded Decode(const Bytes& m, bool secondKind = false) {
  return cp::Decode(m.data(), static_cast<int32_t>(m.size()), secondKind);
}

TEST(ControllerProtocolTest, ControllerEventsDecoded) {
  struct Case {
    Bytes message;
    bool secondKind;
    cp::EMessage what;
    std::array<int32_t, 3> args;
  };
  using E = cp::EMessage;
  // Event03 reports byte 6 counted from 1, or 0 when it is past 7, and reads byte 7 as a signed
  // seven-bit number: 0x40 is 0x40 - 0x80 = -64. Event05 splits byte 6, so 0x4F is 15 from the low
  // nibble and 1 from bit 6. The second kind moves Event08 up by one: 9 becomes 10 there, but 0
  // for the first kind.
  const std::vector<Case> cases = {
      {Maker(0x03, 0, 0x7F), false, E::Event03, {1, -1, 0}},
      {Maker(0x03, 8, 0x3F), false, E::Event03, {0, 63, 0}},
      {Maker(0x03, 7, 0x40), false, E::Event03, {8, -64, 0}},
      {Maker(0x03, 9, 0x00), false, E::Event03, {0, 0, 0}},
      {Maker(0x04, 0x12, 0x7F), false, E::Event04, {0x12, 0x7F, 0}},
      {Maker(0x05, 0x4F, 0x10), false, E::Event05, {15, 1, 0x10}},
      {Maker(0x05, 0x0F, 0x10), false, E::Event05, {15, 0, 0x10}},
      {Maker(0x06, 1, 0x22), false, E::Event06, {1, 0x22, 0}},
      {Maker(0x07, 0, 0x22), false, E::Event07, {0, 0x22, 0}},
      {Maker(0x08, 8, 1), false, E::Event08, {8, 1, 0}},
      {Maker(0x08, 8, 1), true, E::Event08, {9, 1, 0}},
      {Maker(0x08, 9, 1), true, E::Event08, {10, 1, 0}},
      {Maker(0x08, 9, 1), false, E::Event08, {0, 1, 0}},
      {Maker(0x08, 10, 0), true, E::Event08, {0, 0, 0}},
      {Maker(0x0B, 0x05, 0x06), false, E::Event0B, {5, 6, 0}},
      {Maker(0x23, 0, 0x7F), false, E::Event03, {1, -1, 0}},  // the function is the low five bits
  };
  for (const Case& c : cases) {
    const cp::SDecoded d = Decode(c.message, c.secondKind);
    EXPECT_EQ(d.what, c.what) << int(c.message[5]) << "/" << int(c.message[6]);
    EXPECT_EQ(d.args, c.args) << int(c.message[5]) << "/" << int(c.message[6]);
  }
}

TEST(ControllerProtocolTest, RepliesDecoded) {
  const Bytes identity = {0xF0, 0x7E, 0x13, 0x06, 0x02, 0x42, 0x6E, 0x00, 0x02, 0x00, 1, 2, 3, 4, 0xF7};
  EXPECT_EQ(Decode(identity).what, cp::EMessage::IdentityReply);
  EXPECT_EQ(Decode(identity).channel, 3);
  Bytes otherModel = identity;
  otherModel[8] = 0x01;
  EXPECT_EQ(Decode(otherModel).what, cp::EMessage::Ignored);
  // Takes off the last data byte and the end mark, then puts the mark back: 14 bytes instead of
  // 15.
  Bytes shorter(identity.begin(), identity.end() - 2);
  shorter.push_back(0xF7);
  EXPECT_EQ(Decode(shorter).what, cp::EMessage::Ignored);

  EXPECT_EQ(Decode(Maker(0x00, 0, 3)).what, cp::EMessage::ExclusiveModeReply);
  EXPECT_EQ(Decode(Maker(0x00, 0, 3)).value, 3);
  const cp::SDecoded ack = Decode(Maker(0x1F, 2, 1));
  EXPECT_EQ(ack.what, cp::EMessage::InitializeAck);
  EXPECT_EQ(ack.packet, 2);
  EXPECT_FALSE(ack.accepted);
  EXPECT_TRUE(Decode(Maker(0x1F, 0, 0)).accepted);

  struct Search {
    uint8_t sub;
    Bytes signature;
    cp::EMessage what;
    int32_t type;
  };
  // The type follows from the sub byte: 0x00 gives 1, 0x01 gives 3 and 0x02 gives 6. An ignored
  // reply leaves it at 0.
  for (const Search& s : {Search{0x00, {3, 2, 2, 2}, cp::EMessage::SearchReply, 1},
                          Search{0x02, {3, 2, 2, 2}, cp::EMessage::SearchReply, 6},
                          Search{0x01, {0, 0, 0, 0}, cp::EMessage::SearchReply, 3},
                          Search{0x00, {3, 2, 2, 1}, cp::EMessage::Ignored, 0},
                          Search{0x03, {3, 2, 2, 2}, cp::EMessage::Ignored, 0}}) {
    Bytes m = {0xF0, 0x42, 0x40, 0x6E, s.sub, 0x1E, 0x05, 0x00};
    m.insert(m.end(), s.signature.begin(), s.signature.end());
    m.push_back(0xF7);
    const cp::SDecoded d = Decode(m);
    EXPECT_EQ(d.what, s.what) << int(s.sub);
    EXPECT_EQ(d.value, s.type) << int(s.sub);
  }
}

TEST(ControllerProtocolTest, MalformedMessagesAreIgnored) {
  // The four altered messages each differ in one point from one that decodes as Event03, so only
  // that point can cause the refusal.
  Bytes longer = Maker(0x03, 0, 1);
  longer.insert(longer.end() - 1, 0x00);
  Bytes wrongModel = Maker(0x03, 0, 1);
  wrongModel[3] = 0x6F;
  Bytes wrongChannelByte = Maker(0x03, 0, 1);
  wrongChannelByte[2] = 0x35;
  Bytes otherMaker = Maker(0x03, 0, 1);
  otherMaker[1] = 0x41;
  for (const Bytes& m : {longer, wrongModel, wrongChannelByte, otherMaker, Maker(0x01, 0, 0), Maker(0x0C, 0, 0),
                         Bytes{0xF0}, Bytes{0xF0, 0x42, 0xF7}}) {
    EXPECT_EQ(Decode(m).what, cp::EMessage::Ignored);
  }
}

}  // namespace

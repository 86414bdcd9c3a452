/*
 * Builds outgoing controller messages as byte vectors and sorts incoming ones into SDecoded.
 * Builders start from Header, append masked payload bytes and close with 0xF7 themselves. Decode
 * picks a parser by the second byte; MakerMessage then picks by function number. A parser sets
 * `what` only once a message has passed its checks, so a rejected one comes back as Ignored. Apart
 * from constant tables nothing is kept between calls, so the caller supplies the channel,
 * sub-model and controller kind each time.
 */
#include "host/ControllerProtocol.h"

namespace ControllerProtocol {

namespace {

constexpr uint8_t kManufacturer = 0x42;
constexpr uint8_t kModel = 0x6E;
constexpr uint8_t kUniversal = 0x7E;
constexpr uint8_t kFunctionPacket = 0x3F;

// Only the low four bits of the channel survive, so 16 wraps to 0.
uint8_t ChannelByte(int32_t channel) { return static_cast<uint8_t>(0x40 | (channel & 0x0F)); }

// The message is left open: the caller must append its payload and the final 0xF7.
Message Header(int32_t channel, uint8_t subModel, uint8_t function) {
  return {0xF0, kManufacturer, ChannelByte(channel), kModel, subModel, function};
}

// Flag 0 lands in bit 0. Callers pass at most 7 flags, which keeps bit 7 clear as a data byte
// requires.
uint8_t Bits(const bool* flags, int32_t count) {
  uint8_t byte = 0;
  for (int32_t i = 0; i < count; ++i) byte = static_cast<uint8_t>(byte | (flags[i] ? 1 << i : 0));
  return byte;
}

// The mask turns a stray 0xF7 into 0x77, so text cannot end the message.
void AppendText(Message& message, const Text& text) {
  for (uint8_t c : text) message.push_back(static_cast<uint8_t>(c & 0x7F));
}

Message TextPacket(uint8_t subModel, int32_t channel, uint8_t number, const std::array<Text, 4>& texts) {
  Message m = Header(channel, subModel, kFunctionPacket);
  // 0x21 is 33, equal to the bytes between it and 0xF7: the packet number and four texts of 8. A
  // change to the payload size breaks that match.
  m.push_back(0x21);
  m.push_back(number);
  for (const Text& t : texts) AppendText(m, t);
  m.push_back(0xF7);
  return m;
}

// LED ids 20-28 are not in order on the controller; 23, 30 and 31 are no LEDs.
constexpr std::array<uint8_t, 45> kLedNumbers = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22,
    25, 24, 29, 28, 26, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};

// Reads seven bits as two's complement: 0x3F is 63, 0x40 is -64 and 0x7F is -1.
int32_t Signed7(uint8_t byte) {
  const int32_t v = byte & 0x7F;
  return v >= 0x40 ? v - 0x80 : v;
}

SDecoded IdentityReply(const uint8_t* m, int32_t length) {
  SDecoded d;
  // The length is tested first, so the short-circuit keeps the later indexes inside the message.
  const bool shape = length == 15 && m[3] == 0x06 && m[4] == 0x02 && m[5] == kManufacturer && m[6] == kModel &&
                     m[7] == 0x00 && (m[8] == 0x00 || m[8] == 0x02) && m[9] == 0x00;
  if (shape) {
    d.what = EMessage::IdentityReply;
    d.channel = m[2] & 0x0F;
  }
  return d;
}

SDecoded SearchReply(const uint8_t* m, int32_t length) {
  SDecoded d;
  // MakerMessage guarantees only 9 bytes, so the exact length must be settled before m[8] to m[11]
  // are read.
  if (length != 13 || m[6] != 0x05) return d;
  const bool signature = m[8] == 0x03 && m[9] == 0x02 && m[10] == 0x02 && m[11] == 0x02;
  // This sub-model is accepted without the signature; the other two need it.
  if (m[4] == kSubHt48) d.value = 3;
  else if (m[4] == kSubFirstKind && signature) d.value = 1;
  else if (m[4] == kSubSecondKind && signature) d.value = 6;
  else return d;
  d.what = EMessage::SearchReply;
  return d;
}

// The second kind's ids skip 8: a d6 of 8 gives 9, and 9 gives 10. Out-of-range bytes give 0, the
// same result as a d6 of 0.
int32_t Event08Id(uint8_t d6, bool secondKind) {
  static constexpr std::array<int32_t, 10> kSecondKindIds = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};
  if (secondKind) return d6 <= 9 ? kSecondKindIds[d6] : 0;
  return d6 <= 8 ? d6 : 0;
}

SDecoded MakerMessage(const uint8_t* m, int32_t length, bool secondKind) {
  SDecoded d;
  if (length < 9 || (m[2] & 0xF0) != 0x40 || m[3] != kModel) return d;
  // Only the low five bits select the function, so 0x3F and 0x1F both arrive at case 0x1F.
  const uint8_t function = m[5] & 0x1F;
  // Search replies are 13 bytes long, so they must branch off before the 9-byte check below.
  if (function == 0x1E) return SearchReply(m, length);
  if (length != 9) return d;
  const uint8_t d6 = m[6];
  const uint8_t d7 = m[7];
  switch (function) {
    case 0x00:
      d.what = EMessage::ExclusiveModeReply;
      d.value = d7;
      break;
    case 0x03: {
      static constexpr std::array<int32_t, 9> kIds = {1, 2, 3, 4, 5, 6, 7, 8, 0};
      d.what = EMessage::Event03;
      // Ids shift up by one, except that 8 becomes 0, as does anything larger. A d6 of 0 with a d7
      // of 0x7F gives id 1 and value -1.
      d.args = {d6 <= 8 ? kIds[d6] : 0, Signed7(d7), 0};
      break;
    }
    case 0x04:
      d.what = EMessage::Event04;
      d.args = {d6, d7 & 0x7F, 0};
      break;
    case 0x05:
      d.what = EMessage::Event05;
      // One byte holds two arguments: a d6 of 0x43 gives index 3 and flag 1.
      d.args = {d6 & 0x0F, (d6 >> 6) & 1, d7 & 0x7F};
      break;
    case 0x06:
      d.what = EMessage::Event06;
      d.args = {d6 != 0, d7, 0};
      break;
    case 0x07:
      d.what = EMessage::Event07;
      d.args = {d6 != 0, d7, 0};
      break;
    case 0x08:
      d.what = EMessage::Event08;
      d.args = {Event08Id(d6, secondKind), d7 != 0, 0};
      break;
    case 0x0B:
      d.what = EMessage::Event0B;
      d.args = {d6 & 0x7F, d7 & 0x7F, 0};
      break;
    case 0x1F:
      d.what = EMessage::InitializeAck;
      d.packet = d6;
      d.accepted = d7 == 0x00;
      break;
    default:
      break;
  }
  return d;
}

}  // namespace

Message IdentityRequest() { return {0xF0, kUniversal, 0x7F, 0x06, 0x01, 0xF7}; }

Message SearchMessage() { return {0xF0, kManufacturer, 0x40, kModel, 0x7F, 0x1E, 0x00, 0x01, 0xF7}; }

Message ExclusiveModeMessage(uint8_t subModel, int32_t channel, bool enter) {
  Message m = Header(channel, subModel, 0x00);
  m.push_back(0x00);
  m.push_back(enter ? 0x01 : 0x00);
  m.push_back(0xF7);
  return m;
}

Message SetMIDIPacketListInitial1(uint8_t subModel, int32_t oldChannel, int32_t newChannel, int32_t signedValue,
                                  const std::array<bool, 16>& padEnable, const std::array<uint8_t, 16>& padChannel,
                                  const std::array<uint8_t, 16>& padNoteNumber) {
  Message m = Header(oldChannel, subModel, kFunctionPacket);
  m.push_back(0x27);
  m.push_back(0x00);
  // The value travels as sign and magnitude, not two's complement: -5 becomes 0x25. Magnitudes
  // above 31 lose their upper bits.
  const int32_t magnitude = signedValue < 0 ? -signedValue : signedValue;
  m.push_back(static_cast<uint8_t>((signedValue < 0 ? 0x20 : 0x00) | (magnitude & 0x1F)));
  m.push_back(static_cast<uint8_t>(newChannel & 0x0F));
  m.push_back(static_cast<uint8_t>(newChannel & 0x0F));
  // Sixteen flags do not fit two data bytes of seven bits, so they are split 7, 7 and 2.
  m.push_back(Bits(&padEnable[0], 7));
  m.push_back(Bits(&padEnable[7], 7));
  m.push_back(Bits(&padEnable[14], 2));
  for (uint8_t c : padChannel) m.push_back(static_cast<uint8_t>(c & 0x0F));
  for (uint8_t n : padNoteNumber) m.push_back(static_cast<uint8_t>(n & 0x7F));
  m.push_back(0xF7);
  return m;
}

Message SetMIDIPacketListInitial2(uint8_t subModel, int32_t channel, const std::array<bool, 16>& ledPadState,
                                  const std::array<bool, 11>& flags, const std::array<uint8_t, 8>& backlight,
                                  uint8_t twoBitValue, const Text& text) {
  Message m = Header(channel, subModel, kFunctionPacket);
  m.push_back(0x12);
  m.push_back(0x01);
  m.push_back(Bits(&ledPadState[0], 7));
  m.push_back(Bits(&ledPadState[7], 7));
  // The last two pad states take bits 0 and 1, and the first five flags bits 2 to 6.
  m.push_back(static_cast<uint8_t>(Bits(&ledPadState[14], 2) | Bits(&flags[0], 5) << 2));
  // Flags 6 and 7 take bits 0 and 1, bit 2 stays clear, and flags 8 to 11 take bits 3 to 6.
  m.push_back(static_cast<uint8_t>(Bits(&flags[5], 2) | Bits(&flags[7], 4) << 3));
  for (size_t j = 0; j < 4; ++j) {
    // Two 2-bit conditions share a byte, the even index in the low half: the default pair 2, 2
    // gives 0x22.
    m.push_back(static_cast<uint8_t>((backlight[2 * j] & 0x03) | (backlight[2 * j + 1] & 0x03) << 4));
  }
  m.push_back(static_cast<uint8_t>(twoBitValue & 0x03));
  AppendText(m, text);
  m.push_back(0xF7);
  return m;
}

Message SetMIDIPacketListInitial3(uint8_t subModel, int32_t channel, const std::array<Text, 4>& texts) {
  return TextPacket(subModel, channel, 0x02, texts);
}

Message SetMIDIPacketListInitial4(uint8_t subModel, int32_t channel, const std::array<Text, 4>& texts) {
  return TextPacket(subModel, channel, 0x03, texts);
}

std::array<Message, 4> InitialPackets(uint8_t subModel, int32_t oldChannel, int32_t newChannel,
                                      const SInitialValues& v) {
  const std::array<Text, 4> texts = {v.lcdText, v.lcdText, v.lcdText, v.lcdText};
  // Only the first packet is addressed to oldChannel. The others already use newChannel, so the
  // array order has to be kept when sending.
  return {SetMIDIPacketListInitial1(subModel, oldChannel, newChannel, 0, v.padEnable, v.padChannel, v.padNoteNumber),
          SetMIDIPacketListInitial2(subModel, newChannel, v.ledPadState, v.flags, v.lcdBacklitCondition,
                                    v.twoBitValue, v.lcdText),
          SetMIDIPacketListInitial3(subModel, newChannel, texts), SetMIDIPacketListInitial4(subModel, newChannel, texts)};
}

Message LedMessage(uint8_t subModel, int32_t channel, uint8_t ledNumber, uint8_t stateCode, int32_t value) {
  Message m = Header(channel, subModel, 0x01);
  m.push_back(static_cast<uint8_t>(ledNumber & 0x7F));
  // The value fills bits 0 to 4 and the state code bits 5 and 6: code 2 with value 3 gives 0x43.
  m.push_back(static_cast<uint8_t>((value & 0x1F) | ((stateCode << 5) & 0x60)));
  m.push_back(0xF7);
  return m;
}

Message SetMIDIPacketListDispLCD(uint8_t subModel, int32_t channel, uint8_t lcdIndex, int32_t colour,
                                 const Text& text) {
  Message m = Header(channel, subModel, 0x22);
  m.push_back(0x09);
  // Colour sits in bits 4 to 6 above the display index: colour 5 on index 2 gives 0x52. A colour
  // of 8 wraps to 0.
  m.push_back(static_cast<uint8_t>(((colour << 4) & 0x70) | (lcdIndex & 0x0F)));
  AppendText(m, text);
  m.push_back(0xF7);
  return m;
}

Message Ht48LedMessage(uint8_t ledId, uint8_t stateCode, int32_t value) {
  // The controller takes a data byte: an id above 127 cannot travel.
  return LedMessage(kSubHt48, 0, static_cast<uint8_t>(ledId & 0x7F), stateCode, value);
}

// The fallback 47 is also the number of the last valid id, 44, so the result alone does not reveal
// a bad id.
uint8_t LedNumber(int32_t ledId) {
  return ledId >= 0 && ledId < static_cast<int32_t>(kLedNumbers.size()) ? kLedNumbers[static_cast<size_t>(ledId)]
                                                                        : 47;
}

// An out-of-range state yields the same code as state 1.
uint8_t StateCode(int32_t state) {
  static constexpr std::array<uint8_t, 4> kCodes = {1, 0, 2, 3};
  return state >= 0 && state <= 3 ? kCodes[static_cast<size_t>(state)] : 0;
}

uint8_t LcdIndex(int32_t lcdId) { return lcdId >= 1 && lcdId <= 8 ? static_cast<uint8_t>(lcdId - 1) : 8; }

// Two bytes are enough to choose the parser; each parser checks the length it needs before reading
// further.
SDecoded Decode(const uint8_t* message, int32_t length, bool secondKind) {
  if (message == nullptr || length < 2) return {};
  if (message[1] == kUniversal) return IdentityReply(message, length);
  if (message[1] == kManufacturer) return MakerMessage(message, length, secondKind);
  return {};
}

}  // namespace ControllerProtocol

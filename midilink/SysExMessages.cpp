/*
 * Translates between the instrument's SysEx messages and plain values. The builders start from
 * BuildHeader, append fields masked to seven bits and close with F7, except the dump headers,
 * which stay open for packed data. The parsers first check length, header and function byte
 * through Is or HasFields, then the ranges, and write their outputs only when they return true.
 * Builder and parser of a message share one byte layout, so a changed field has to change in both.
 */
#include "midilink/SysExMessages.h"

namespace Z52407 {
namespace {

constexpr uint8_t kMaker = 0x42;
constexpr uint8_t kModel[3] = {0x00, 0x01, 0x0D};

// Only the low four bits of the channel survive, so 17 gives 0x31, the same byte as channel 1.
uint8_t ChannelByte(int32_t channel) { return static_cast<uint8_t>(0x30 | (channel & 0x0F)); }

// The five-byte value field of 0x41, 0x53 and 0x54.
void AppendValue(SysExBytes& m, int32_t value) {
  // The 32 bits are split 4+7+7+7+7, highest first. Working unsigned makes the first shift bring
  // in zeros, so -1 becomes 0F 7F 7F 7F 7F; 300 becomes 00 00 00 02 2C.
  const uint32_t v = static_cast<uint32_t>(value);
  m.push_back(static_cast<uint8_t>(v >> 28));
  m.push_back((v >> 21) & 0x7F);
  m.push_back((v >> 14) & 0x7F);
  m.push_back((v >> 7) & 0x7F);
  m.push_back(v & 0x7F);
}

// Reverses AppendValue: 0F 7F 7F 7F 7F gives -1 again. It reads five bytes unchecked, so the
// caller must have verified the length; bits of b[0] above the low four are shifted out.
int32_t ReadValue(const uint8_t* b) {
  const uint32_t v = (b[4] & 0x7Fu) | (b[3] & 0x7Fu) << 7 | (b[2] & 0x7Fu) << 14 |
                     (b[1] & 0x7Fu) << 21 | static_cast<uint32_t>(b[0]) << 28;
  return static_cast<int32_t>(v);
}

// Takes the message by value, so the F7 is added to a copy and the caller's bytes stay open.
SysExBytes Closed(SysExBytes m) {
  m.push_back(0xF7);
  return m;
}

// The bytes of a message before its F7. Lengths are counted without the F7,
// so that a message one byte short never takes its F7 for its last field.
uint32_t BodyLength(const uint8_t* b, uint32_t length) {
  // The length test comes first because an empty message has no last byte to look at.
  return length > 0 && b[length - 1] == 0xF7 ? length - 1 : length;
}

// At least `needed` bytes before F7, and every one of them after the F0 a
// data byte: a status byte inside a field is refused, never read as a value.
bool HasFields(const uint8_t* b, uint32_t length, uint32_t needed) {
  // For 7 needed bytes the loop tests b[1] to b[6]. Bytes after the needed ones are not examined,
  // so a longer message with extra data still passes.
  if (b == nullptr || BodyLength(b, length) < needed) return false;
  for (uint32_t i = 1; i < needed; ++i) {
    if (b[i] >= 0x80) return false;
  }
  return true;
}

// The instrument header, the function byte and at least `needed` bytes.
bool Is(const uint8_t* b, uint32_t length, int32_t channel, uint8_t function, uint32_t needed) {
  // The order matters: IsInstrumentMessage has established seven bytes before b[6] is read.
  // `needed` counts from the F0, header included.
  return IsInstrumentMessage(b, length, channel) && b[6] == function && HasFields(b, length, needed);
}

// The high part of an index whose low seven bits travel separately: song 200 is sent as 01 48.
// Songs get a single high bit and so reach 255; patterns get seven and reach 16383. For the other
// types, bits above the low seven are dropped.
uint8_t IndexHigh(uint8_t type, int32_t index) {
  switch (type) {
    case kDumpSongTimbre:
    case kDumpSongControl:
    case kDumpSongEvent:
      return (index >> 7) & 1;
    case kDumpArpPattern:
      return (index >> 7) & 0x7F;
    default:
      return 0;
  }
}

}  // namespace

// --- Bank bytes -------------------------------------------------------------

uint8_t ProgramDumpBankByte(int32_t bank) {
  // A bank outside 0 to 3 is not refused but addressed as bank 0.
  static constexpr uint8_t kBytes[4] = {0x00, 0x01, 0x02, 0x03};
  return bank >= 0 && bank < 4 ? kBytes[bank] : 0x00;
}

uint8_t CombiBankByte(int32_t bank) {
  // Banks from 7 on continue at 0x40: bank 6 gives 0x06, bank 7 gives 0x40 and bank 8 gives 0x41.
  return bank >= 7 ? static_cast<uint8_t>(0x40 + (bank - 7)) : static_cast<uint8_t>(bank & 0x7F);
}

int32_t CombiBankFromByte(uint8_t bankByte) {
  // 0x39 is 0x40 - 7, so 0x41 gives bank 8. Bytes below 0x40 stand for themselves, which makes
  // 0x07 and 0x40 both bank 7.
  const int32_t bank = bankByte & 0x7F;
  return bank >= 0x40 ? bank - 0x39 : bank;
}

uint8_t DrumkitBankByte(int32_t bank) { return bank == 1 ? 0x40 : 0x00; }

// Bytes other than 0x40 come back unchanged: 0x02 stays 2, which ParseDumpAddress then refuses.
int32_t DrumkitBankFromByte(uint8_t bankByte) { return bankByte == 0x40 ? 1 : bankByte; }

void DrumkitAddress(uint32_t kit, uint8_t* bankByte, uint8_t* index) {
  // The first 32 kits share bank byte 0x00; after them each bank byte covers 16 kits. Kit 50 is 18
  // past the first block and becomes byte 0x41, index 2.
  if (kit < 32) {
    *bankByte = 0x00;
    *index = static_cast<uint8_t>(kit);
  } else {
    *bankByte = static_cast<uint8_t>(0x40 + (kit - 32) / 16);
    *index = static_cast<uint8_t>((kit - 32) % 16);
  }
}

// --- Builders ---------------------------------------------------------------

SysExBytes BuildIdentityRequest() { return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

// Only deviceId is masked. The identity bytes go out as they stand, so each must already be below
// 0x80 to be a data byte.
SysExBytes BuildIdentityReply(uint8_t deviceId, const DEVICEINQUIRYDATA& id) {
  return {0xF0, 0x7E, static_cast<uint8_t>(deviceId & 0x7F), 0x06, 0x02, id.manufacturer,
          id.familyLow, id.familyHigh, id.memberLow, id.memberHigh, id.version[0], id.version[1],
          id.version[2], id.version[3], 0xF7};
}

SysExBytes BuildGMSystemOn() { return {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}; }

SysExBytes BuildMasterVolume(int32_t channel, uint32_t volume) {
  // The same seven bits fill both value bytes, so 127 is sent as 7F 7F, which ParseMasterVolume
  // reads as 16383, and 100 is read as 12900.
  const uint8_t v = volume & 0x7F;
  return {0xF0, 0x7F, static_cast<uint8_t>(channel & 0x0F), 0x04, 0x01, v, v, 0xF7};
}

// Seven bytes without an F7. The function byte must stay last: CRemoteMIDIImpl::HeaderSig removes
// the final byte to put its own tail there.
SysExBytes BuildHeader(int32_t channel, uint8_t function) {
  return {0xF0, kMaker, ChannelByte(channel), kModel[0], kModel[1], kModel[2], function};
}

SysExBytes BuildModeAndStateRequest(int32_t channel) {
  return Closed(BuildHeader(channel, kSXModeAndStateRequest));
}

SysExBytes BuildModeAndStateReply(int32_t channel, const MODEANDSTATE& s) {
  SysExBytes m = BuildHeader(channel, kSXModeAndStateReply);
  // Five state bytes are sent; the marker that ParseModeAndStateReply puts into its result does
  // not travel.
  for (uint8_t b : {s.mode, s.options, s.state1, s.state2, s.variant}) m.push_back(b & 0x7F);
  return Closed(m);
}

SysExBytes BuildResult(int32_t channel, uint8_t status) {
  SysExBytes m = BuildHeader(channel, kSXResult);
  m.push_back(status & 0x7F);
  return Closed(m);
}

SysExBytes BuildParamChange(int32_t channel, uint8_t kind, int32_t id, int32_t value) {
  SysExBytes m = BuildHeader(channel, kSXParamChange);
  m.push_back(kind & 0x7F);
  // The 16-bit id is split 1+7+1+7, so 0x8185 becomes 01 01 01 05. Higher bits are lost: an id of
  // -1 is read back as 65535.
  m.push_back((id >> 15) & 1);
  m.push_back((id >> 8) & 0x7F);
  m.push_back((id >> 7) & 1);
  m.push_back(id & 0x7F);
  AppendValue(m, value);
  return Closed(m);
}

SysExBytes BuildDrumkitParamChange(int32_t channel, uint32_t kit, uint32_t key, int32_t parameter,
                                   int32_t value) {
  SysExBytes m = BuildHeader(channel, kSXDrumkitParamChange);
  m.push_back(key & 0x7F);
  if (kit < 32) {
    m.push_back(0x00);
    m.push_back(kit & 0x1F);
  } else {
    // Gives the same address as DrumkitAddress: for kit 50, 50 / 16 + 62 is 65, or 0x41, and the
    // low four bits give index 2.
    m.push_back(static_cast<uint8_t>((kit / 16 + 62) & 0x7F));
    m.push_back(kit & 0x0F);
  }
  m.push_back(0x00);
  m.push_back(parameter & 0x7F);
  AppendValue(m, value);
  return Closed(m);
}

SysExBytes BuildArpPatternParamChange(int32_t channel, uint32_t pattern, int32_t parameter,
                                      uint32_t step, int32_t value, int32_t selector) {
  SysExBytes m = BuildHeader(channel, kSXArpPatternParamChange);
  // A data byte: a selector of 0x80 or more would put a status byte inside the message.
  m.push_back(selector & 0x7F);
  m.push_back((pattern >> 7) & 0x7F);
  m.push_back(pattern & 0x7F);
  // The step has two possible places, chosen by the parameter: this byte for 6 to 21, the next for
  // 5. Both are sent as 0 for other parameters, so the value keeps its position.
  m.push_back(parameter >= 6 && parameter <= 21 ? (step & 0x7F) : 0);
  m.push_back(parameter == 5 ? (step & 0x7F) : 0);
  m.push_back((parameter >> 7) & 0x7F);
  m.push_back(parameter & 0x7F);
  AppendValue(m, value);
  return Closed(m);
}

SysExBytes BuildModeChange(int32_t channel, uint8_t mode) {
  SysExBytes m = BuildHeader(channel, kSXModeChange);
  m.push_back(mode & 0x7F);
  return Closed(m);
}

SysExBytes BuildSysExFilter(int32_t channel, uint8_t command, uint8_t value) {
  SysExBytes m = BuildHeader(channel, kSXSysExFilter);
  m.push_back(command & 0x7F);
  m.push_back(value & 0x7F);
  return Closed(m);
}

SysExBytes BuildDumpRequest(int32_t channel, uint8_t type, uint8_t bankByte, int32_t index) {
  SysExBytes m = BuildHeader(channel, kSXDumpRequest);
  m.push_back(type);
  m.push_back(bankByte & 0x7F);
  // A negative index means that no single item is addressed, and both index bytes become 0.
  m.push_back(index < 0 ? 0 : IndexHigh(type, index));
  m.push_back(index < 0 ? 0 : (index & 0x7F));
  return Closed(m);
}

// Leaves the message open: the packed data follows, and the F7 comes from BuildWithData or from
// the send worker in HandleSendSysex.
SysExBytes BuildDumpHeader(int32_t channel, uint8_t type, uint8_t bankByte, int32_t index) {
  SysExBytes m = BuildHeader(channel, kSXDump);
  m.push_back(type);
  m.push_back(bankByte & 0x7F);
  m.push_back(index < 0 ? 0 : IndexHigh(type, index));
  m.push_back(index < 0 ? 0 : (index & 0x7F));
  const bool plain = type == kDumpSongEvent || type == kDumpArpPattern || type == kDumpArpPatternAll;
  m.push_back(plain ? 0x00 : 0x24);  // the spare byte
  return m;
}

SysExBytes BuildCurDumpRequest(int32_t channel, uint8_t buffer) {
  SysExBytes m = BuildHeader(channel, kSXCurDumpRequest);
  m.push_back(buffer & 0x7F);
  return Closed(m);
}

// Open like the result of BuildDumpHeader, but with a buffer byte in place of type, bank and
// index.
SysExBytes BuildCurDumpHeader(int32_t channel, uint8_t buffer) {
  SysExBytes m = BuildHeader(channel, kSXCurDump);
  m.push_back(buffer & 0x7F);
  m.push_back(buffer == kCurProgram ? 0x00 : 0x24);  // the spare byte
  return m;
}

SysExBytes BuildStoreRequest(int32_t channel, uint8_t type, uint8_t bankByte) {
  SysExBytes m = BuildHeader(channel, kSXStoreRequest);
  m.push_back(type & 0x7F);
  m.push_back(bankByte & 0x7F);
  return Closed(m);
}

SysExBytes BuildWriteRequest(int32_t channel, uint8_t type, uint8_t bank, uint8_t index) {
  SysExBytes m = BuildHeader(channel, kSXWriteRequest);
  m.push_back(type & 0x7F);
  m.push_back(bank & 0x7F);
  // Fixed zero that keeps the index at b[10], where ParseWriteRequest reads it.
  m.push_back(0x00);
  m.push_back(index & 0x7F);
  return Closed(m);
}

SysExBytes BuildWithData(const SysExBytes& header, const void* data, uint32_t length) {
  SysExBytes m = header;
  // The full packed size is made room for first, because the encoder writes straight into the
  // vector behind the header in one read. The header must not be closed yet, or its F7 would stand
  // before the data.
  m.resize(header.size() + PackedSize(length));
  ChunkEncode(data, length).Read(m.data() + header.size(), PackedSize(length));
  return Closed(m);
}

// --- Parsers ----------------------------------------------------------------

bool IsInstrumentMessage(const uint8_t* b, uint32_t length, int32_t channel) {
  // HasFields also rejects a null pointer, so it must precede the byte comparisons. A message for
  // another channel fails at b[2].
  return HasFields(b, length, 7) && b[0] == 0xF0 && b[1] == kMaker && b[2] == ChannelByte(channel) &&
         b[3] == kModel[0] && b[4] == kModel[1] && b[5] == kModel[2];
}

bool IsIdentityRequest(const uint8_t* b, uint32_t length) {
  // b[2], the device id, is not compared, so a request to any device id is accepted.
  return HasFields(b, length, 5) && b[0] == 0xF0 && b[1] == 0x7E && b[3] == 0x06 && b[4] == 0x01;
}

bool ParseIdentityReply(const uint8_t* b, uint32_t length, DEVICEINQUIRYDATA* id, int32_t* channel) {
  // Fourteen bytes reach from the F0 to the last version byte, b[13]. Only the maker and the two
  // family bytes are compared; member and version are passed on as received.
  if (!HasFields(b, length, 14) || b[1] != 0x7E || b[3] != 0x06 || b[4] != 0x02 || b[5] != kMaker ||
      b[6] != 0x0D || b[7] != 0x01) {
    return false;
  }
  *id = DEVICEINQUIRYDATA{b[5], b[6], b[7], b[8], b[9], {b[10], b[11], b[12], b[13]}};
  // The channel goes into every header as 0x30 + channel: it must stay 0..15.
  *channel = b[2] & 0x0F;
  return true;
}

bool ParseMasterVolume(const uint8_t* b, uint32_t length, int32_t channel, uint32_t* volume) {
  if (!HasFields(b, length, 7) || b[0] != 0xF0 || b[1] != 0x7F || b[2] != (channel & 0x0F) ||
      b[3] != 0x04 || b[4] != 0x01) {
    return false;
  }
  *volume = b[5] * 128u + b[6];
  return true;
}

int32_t ResultCodeFromStatus(uint8_t status) {
  if (status == 0) return 0;
  // Known statuses keep their number: 1 gives 0xC0000001 and 0x40 gives 0xC0000040, while 6 gives
  // 0xC00000FF. The prefix sets bit 0x40000000, by which SXSessionCtx::NotifyEndRX lets a code
  // through a failure answer.
  const uint32_t code = (status >= 1 && status <= 5) || status == 0x40 ? 0xC0000000u | status : 0xC00000FFu;
  return static_cast<int32_t>(code);
}

bool ParseResult(const uint8_t* b, uint32_t length, int32_t channel, int32_t* code) {
  if (!Is(b, length, channel, kSXResult, 8)) return false;
  *code = ResultCodeFromStatus(b[7]);
  return true;
}

bool ParseParamChange(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* kind, int32_t* id,
                      int32_t* value) {
  // Seventeen bytes: 7 of header, 1 for the kind, 4 for the id and 5 for the value.
  if (!Is(b, length, channel, kSXParamChange, 17)) return false;
  *kind = b[7];
  *id = (b[11] & 0x7F) | (b[10] & 1) << 7 | (b[9] & 0x7F) << 8 | (b[8] & 1) << 15;
  *value = ReadValue(b + 12);
  return true;
}

bool ParseDrumkitParamChange(const uint8_t* b, uint32_t length, int32_t channel, uint32_t* kit,
                             uint32_t* key, int32_t* parameter, int32_t* value) {
  if (!Is(b, length, channel, kSXDrumkitParamChange, 17)) return false;
  // Bank bytes with bit 0x40 hold 16 kits each, and subtracting 0x3E makes 0x40 start at kit 32:
  // 0x41 with index 2 gives 3 * 16 + 2 = 50.
  const uint32_t k = (b[8] & 0x40) == 0 ? (b[9] & 0x1Fu) : (b[8] - 0x3Eu) * 16 + (b[9] & 0x0Fu);
  // Refused before anything is stored, so the caller's variables keep their old values.
  if (k >= layout::kUserDrumKitCount) return false;
  *kit = k;
  *key = b[7] & 0x7F;
  *parameter = b[11] & 0x7F;
  *value = ReadValue(b + 12);
  return true;
}

bool ParseArpPatternParamChange(const uint8_t* b, uint32_t length, int32_t channel, uint32_t* pattern,
                                int32_t* parameter, uint32_t* step, int32_t* value, int32_t* selector) {
  // Nineteen bytes: 7 of header, the selector, 2 for the pattern, 2 step places, 2 for the
  // parameter and 5 for the value. The step is read from the place its parameter uses.
  if (!Is(b, length, channel, kSXArpPatternParamChange, 19)) return false;
  const uint32_t p = (b[9] & 0x7Fu) | (b[8] & 0x7Fu) << 7;
  if (p >= layout::kUserArpPatternCount) return false;
  *pattern = p;
  *parameter = b[13];
  *step = *parameter == 5 ? b[11] : (*parameter >= 6 && *parameter <= 21 ? b[10] : 0);
  *value = ReadValue(b + 14);
  *selector = b[7];
  return true;
}

bool ParseModeAndStateReply(const uint8_t* b, uint32_t length, int32_t channel, MODEANDSTATE* state) {
  if (!Is(b, length, channel, kSXModeAndStateReply, 12)) return false;
  *state = MODEANDSTATE{b[7], b[8], b[9], b[10], b[11], kModeAndStateMarker};
  return true;
}

bool ParseModeChange(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* mode) {
  if (!Is(b, length, channel, kSXModeChange, 8)) return false;
  *mode = b[7];
  return true;
}

bool ParseSysExFilter(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* command,
                      uint8_t* value) {
  if (!Is(b, length, channel, kSXSysExFilter, 9)) return false;
  *command = b[7];
  *value = b[8];
  return true;
}

bool ParseDumpAddress(const uint8_t* b, uint32_t length, int32_t channel, SDumpAddress* address) {
  // A dump's header ends with its spare byte; a request ends after the index.
  if (!(Is(b, length, channel, kSXDump, kDumpHeaderLength) || Is(b, length, channel, kSXDumpRequest, 11))) {
    return false;
  }
  const uint8_t type = b[7];
  const int32_t bankByte = b[8] & 0x7F;
  // Fourteen bits, high part first, so 01 48 is 200. Arp patterns use this number as well as
  // songs.
  const int32_t song = (b[10] & 0x7F) | (b[9] & 0x7F) << 7;
  SDumpAddress a;
  a.type = type;
  switch (type) {
    case kDumpProgram:
    case kDumpProgramBank:
      if (bankByte >= static_cast<int32_t>(layout::kUserProgramBankCount)) return false;
      a.bank = bankByte;
      // An index of -1 marks a whole bank.
      a.index = type == kDumpProgram ? (b[10] & 0x7F) : -1;
      break;
    case kDumpCombi:
    case kDumpCombiBank:
      // Every bank byte names a bank (0x40 and above banks 7 and above): the
      // owner of the memory decides whether it has room for it.
      a.bank = CombiBankFromByte(b[8]);
      a.index = type == kDumpCombi ? (b[10] & 0x7F) : -1;
      break;
    case kDumpSongTimbre:
    case kDumpSongControl:
    case kDumpSongEvent:
      if (song >= static_cast<int32_t>(kSongCount)) return false;
      a.index = song;
      break;
    // These types address no bank or index, so the address keeps its defaults for both.
    case kDumpGlobal:
    case kDumpArpPatternAll:
      break;
    case kDumpDrumkit:
      a.bank = DrumkitBankFromByte(b[8]);
      a.index = b[10] & 0x7F;
      // The bank byte has been mapped to 0 or 1 for the two valid banks, which hold 32 and 16 kits
      // here; index 16 is valid in the first and refused in the second.
      if (!((a.bank == 0 && a.index < 32) || (a.bank == 1 && a.index < 16))) return false;
      break;
    case kDumpDrumkitBank:
      a.bank = DrumkitBankFromByte(b[8]);
      if (a.bank != 0 && a.bank != 1) return false;
      break;
    case kDumpArpPattern:
      if (song >= static_cast<int32_t>(layout::kUserArpPatternCount)) return false;
      a.index = song;
      break;
    default:
      return false;
  }
  *address = a;
  return true;
}

bool ParseCurBuffer(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* buffer) {
  if (!(Is(b, length, channel, kSXCurDump, kCurDumpHeaderLength) ||
        Is(b, length, channel, kSXCurDumpRequest, 8))) {
    return false;
  }
  // Relies on kCurSongTimbre being the highest buffer number that is accepted.
  if (b[7] > kCurSongTimbre) return false;
  *buffer = b[7];
  return true;
}

bool ParseStoreRequest(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* type, uint8_t* bank) {
  if (!Is(b, length, channel, kSXStoreRequest, 9)) return false;
  // Becomes the number of banks the type has. Types with a single bank get 1, so the comparison
  // below accepts only bank 0 for them.
  uint32_t banks = 0;
  switch (b[7]) {
    case kStoreProgramBank:
      banks = layout::kUserProgramBankCount;
      break;
    case kStoreCombiBank:
      banks = kCombiBankCount;
      break;
    case kStoreSongTimbre:
    case kStoreDrumkits:
    case kStoreArpPatterns:
      banks = 1;
      break;
    default:
      return false;
  }
  if (b[8] >= banks) return false;
  *type = b[7];
  *bank = b[8];
  return true;
}

bool ParseWriteRequest(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* type, uint8_t* bank,
                       uint8_t* index) {
  if (!Is(b, length, channel, kSXWriteRequest, 11)) return false;
  // Type 0 is bounded by the program banks and type 1 by the combi banks. Any other type gets 0
  // banks, so the next test refuses it whatever its bank byte.
  const uint32_t banks = b[7] == 0 ? layout::kUserProgramBankCount : b[7] == 1 ? kCombiBankCount : 0;
  if (b[8] >= banks) return false;
  *type = b[7];
  *bank = b[8];
  *index = b[10];
  return true;
}

}  // namespace Z52407

#pragma once
// The instrument's SysEx messages and the universal messages it answers:
// builders of each message and parsers that refuse anything malformed.
//
// Every instrument message begins with the header F0 42 3g 00 01 0D (g the
// global channel 0..15) and a function byte. Parsers take the bytes of one
// message from its F0; the closing F7 may or may not be included, and lengths
// count only the bytes before it. A parser answers false, and fills nothing,
// for a message that is too short, holds a status byte (0x80 or above) in a
// field it reads, is not addressed with the given channel, or carries a
// number outside what the instrument's memory holds. Bytes after the fields
// a parser reads are not looked at.

#include <cstdint>
#include <vector>

#include "midilink/SysExPacking.h"
#include "model/RemoteSynthLayout.h"

// Bytes 5 to 13 of the instrument's identity reply.
struct DEVICEINQUIRYDATA {
  uint8_t manufacturer;
  uint8_t familyLow;
  uint8_t familyHigh;
  uint8_t memberLow;
  uint8_t memberHigh;
  uint8_t version[4];
};
static_assert(sizeof(DEVICEINQUIRYDATA) == 9);

// The mode-and-state reply as the link keeps it.
struct MODEANDSTATE {
  uint8_t mode;
  uint8_t options;  // bit 0 Vortane board, bit 1 FireWire board, bit 2 Q512 board
  uint8_t state1;
  uint8_t state2;
  uint8_t variant;  // bit 0: the Vortane board's variant
  uint8_t marker;   // kModeAndStateMarker once a reply is stored
};
static_assert(sizeof(MODEANDSTATE) == 6);

namespace Z52407 {

using SysExBytes = std::vector<uint8_t>;

inline constexpr uint8_t kSysExEnd = 0xF7;
inline constexpr uint8_t kModeAndStateMarker = 0xAA;
inline constexpr uint32_t kSysExHeaderLength = 6;     // F0 42 3g 00 01 0D
inline constexpr uint32_t kDumpHeaderLength = 12;     // function 0x73 up to its spare byte
inline constexpr uint32_t kCurDumpHeaderLength = 9;   // function 0x75 up to its spare byte

// The cap on a received message. The largest message of the protocol, a dump
// of the first drum-kit bank, is 319,209 bytes; the cap leaves room above it,
// so that a dump a little longer than expected is not lost, and still bounds a
// message that never ends.
inline constexpr uint32_t kMaxSysExMessageLength = 512 * 1024;
static_assert(kMaxSysExMessageLength >=
              kDumpHeaderLength + PackedSize(32 * layout::kDrumKitSize) + 1 + 64 * 1024);

enum eSysExFunction : uint8_t {
  kSXModeAndStateRequest = 0x12,
  kSXResult = 0x24,
  kSXParamChange = 0x41,
  kSXModeAndStateReply = 0x42,
  kSXModeChange = 0x4E,
  kSXDrumkitParamChange = 0x53,
  kSXArpPatternParamChange = 0x54,
  kSXSysExFilter = 0x55,
  kSXDumpRequest = 0x72,
  kSXDump = 0x73,
  kSXCurDumpRequest = 0x74,
  kSXCurDump = 0x75,
  kSXStoreRequest = 0x76,
  kSXWriteRequest = 0x77,
};

// Byte 7 of dumps and dump requests.
enum eDumpType : uint8_t {
  kDumpProgram = 0,
  kDumpCombi = 1,
  kDumpSongTimbre = 2,
  kDumpGlobal = 3,
  kDumpDrumkit = 4,
  kDumpSongControl = 8,
  kDumpSongEvent = 9,
  kDumpProgramBank = 15,
  kDumpCombiBank = 17,
  kDumpDrumkitBank = 18,
  kDumpArpPattern = 22,
  kDumpArpPatternAll = 23,
};

// Byte 7 of current-buffer dumps and their requests.
enum eCurBuffer : uint8_t { kCurProgram = 0, kCurCombi = 1, kCurSongTimbre = 2 };

// Byte 7 of store requests.
enum eStoreType : uint8_t {
  kStoreProgramBank = 0,
  kStoreCombiBank = 1,
  kStoreSongTimbre = 2,
  kStoreDrumkits = 4,
  kStoreArpPatterns = 0x17,
};

// Byte 7 of SysEx filter messages (the instrument answers a query with 1).
enum eSysExFilterCommand : uint8_t { kFilterQuery = 0, kFilterAnswer = 1, kFilterSet = 2 };

// The number of songs, as the memory layout counts them.
using layout::kSongCount;
inline constexpr uint32_t kCombiBankCount = 3;

// --- Bank bytes -------------------------------------------------------------

// Program dumps: banks 0-3 (4 and 5 look up as 0). Program requests carry
// the bank number itself.
uint8_t ProgramDumpBankByte(int32_t bank);
// Combination banks 7 and above travel as 0x40 + (bank - 7).
uint8_t CombiBankByte(int32_t bank);
int32_t CombiBankFromByte(uint8_t bankByte);
// Drum-kit banks: 0 -> 0x00, 1 -> 0x40, any other -> 0x00.
uint8_t DrumkitBankByte(int32_t bank);
int32_t DrumkitBankFromByte(uint8_t bankByte);
// A single kit: kits 0-31 in bank byte 0 with the kit as index, kits 32 and
// above in bank byte 0x40 + (kit - 32) / 16 with index (kit - 32) % 16.
void DrumkitAddress(uint32_t kit, uint8_t* bankByte, uint8_t* index);

// --- Builders ---------------------------------------------------------------

SysExBytes BuildIdentityRequest();
SysExBytes BuildIdentityReply(uint8_t deviceId, const DEVICEINQUIRYDATA& identity);
SysExBytes BuildGMSystemOn();
// The low 7 bits of volume in both data bytes.
SysExBytes BuildMasterVolume(int32_t channel, uint32_t volume);

// The header and function byte.
SysExBytes BuildHeader(int32_t channel, uint8_t function);
SysExBytes BuildModeAndStateRequest(int32_t channel);
SysExBytes BuildModeAndStateReply(int32_t channel, const MODEANDSTATE& state);
SysExBytes BuildResult(int32_t channel, uint8_t status);
SysExBytes BuildParamChange(int32_t channel, uint8_t kind, int32_t id, int32_t value);
SysExBytes BuildDrumkitParamChange(int32_t channel, uint32_t kit, uint32_t key, int32_t parameter,
                                   int32_t value);
SysExBytes BuildArpPatternParamChange(int32_t channel, uint32_t pattern, int32_t parameter,
                                      uint32_t step, int32_t value, int32_t selector);
SysExBytes BuildModeChange(int32_t channel, uint8_t mode);
SysExBytes BuildSysExFilter(int32_t channel, uint8_t command, uint8_t value);
// index < 0 for the types without one.
SysExBytes BuildDumpRequest(int32_t channel, uint8_t type, uint8_t bankByte, int32_t index);
// The 12 bytes before the packed data of a dump; the data and F7 follow.
SysExBytes BuildDumpHeader(int32_t channel, uint8_t type, uint8_t bankByte, int32_t index);
SysExBytes BuildCurDumpRequest(int32_t channel, uint8_t buffer);
// The 9 bytes before the packed data of a current-buffer dump.
SysExBytes BuildCurDumpHeader(int32_t channel, uint8_t buffer);
SysExBytes BuildStoreRequest(int32_t channel, uint8_t type, uint8_t bankByte);
SysExBytes BuildWriteRequest(int32_t channel, uint8_t type, uint8_t bank, uint8_t index);
// A header followed by the packed data and F7.
SysExBytes BuildWithData(const SysExBytes& header, const void* data, uint32_t length);

// --- Parsers ----------------------------------------------------------------

// The instrument header with this channel and at least a function byte.
bool IsInstrumentMessage(const uint8_t* b, uint32_t length, int32_t channel);
// F0 7E <any> 06 01.
bool IsIdentityRequest(const uint8_t* b, uint32_t length);
// The identity reply of this instrument (family 0D 01) with any device ID;
// the channel is the device ID kept to 0..15.
bool ParseIdentityReply(const uint8_t* b, uint32_t length, DEVICEINQUIRYDATA* identity,
                        int32_t* channel);
// Master Volume with the channel as device ID: x * 128 + y.
bool ParseMasterVolume(const uint8_t* b, uint32_t length, int32_t channel, uint32_t* volume);

// The result code of an instrument status: 0, 0xC0000001-5, 0xC0000040 or 0xC00000FF.
int32_t ResultCodeFromStatus(uint8_t status);
bool ParseResult(const uint8_t* b, uint32_t length, int32_t channel, int32_t* code);
bool ParseParamChange(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* kind,
                      int32_t* id, int32_t* value);
// Kits 0-47 only.
bool ParseDrumkitParamChange(const uint8_t* b, uint32_t length, int32_t channel, uint32_t* kit,
                             uint32_t* key, int32_t* parameter, int32_t* value);
// Patterns 0-639 only.
bool ParseArpPatternParamChange(const uint8_t* b, uint32_t length, int32_t channel,
                                uint32_t* pattern, int32_t* parameter, uint32_t* step,
                                int32_t* value, int32_t* selector);
bool ParseModeAndStateReply(const uint8_t* b, uint32_t length, int32_t channel, MODEANDSTATE* state);
bool ParseModeChange(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* mode);
bool ParseSysExFilter(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* command,
                      uint8_t* value);

// What a dump or dump request addresses: bank (-1 where the type has none)
// and index (-1 for a whole bank or every pattern). Programs: banks 0-3;
// combinations: any bank the bank byte names (whether the memory has it is
// the owner's to decide); songs 0-127; kits 0-31 of bank 0 and 0-15 of
// bank 1; patterns 0-639.
struct SDumpAddress {
  uint8_t type = 0;
  int32_t bank = -1;
  int32_t index = -1;
};
// Reads bytes 7 to 10 of a dump (0x73, whose header must reach its spare
// byte 11) or dump request (0x72).
bool ParseDumpAddress(const uint8_t* b, uint32_t length, int32_t channel, SDumpAddress* address);
// Byte 7 of a current-buffer dump (0x75, whose header must reach its spare
// byte 8) or its request (0x74).
bool ParseCurBuffer(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* buffer);
// Store requests of the listed types and banks.
bool ParseStoreRequest(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* type,
                       uint8_t* bank);
// Write requests of a program (banks 0-3) or combination (banks 0-2).
bool ParseWriteRequest(const uint8_t* b, uint32_t length, int32_t channel, uint8_t* type,
                       uint8_t* bank, uint8_t* index);

}  // namespace Z52407

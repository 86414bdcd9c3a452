#pragma once
// The instrument's PCG file: a 16-byte file header, then one "PCG1" chunk
// holding chunks of 12-byte headers (id, big-endian size of what follows,
// big-endian version, two bytes). The data groups hold bank chunks, each with
// a 12-byte sub-header (record count, record size, bank id) before its
// records. The layout this editor writes is fixed, so the bank list below
// gives every position of the file.

#include "model/RemoteSynthLayout.h"
#include "persist/BigEndian.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcg {

inline constexpr uint8_t kProductId = 0x8D;
inline constexpr uint8_t kMajorVersion = 2;
inline constexpr uint8_t kMinorVersion = 1;
inline constexpr uint32_t kFileHeaderSize = 16;
inline constexpr uint32_t kChunkHeaderSize = 12;
inline constexpr uint32_t kSubHeaderSize = 12;
inline constexpr uint16_t kDataVersion = 0x0024;  // bank chunks and the global chunk
inline constexpr uint32_t kSecondBankId = 0x20000;  // the second bank of kits and of patterns

// Bank checksums and directory entries cover these groups, in file order.
enum class Group : uint8_t { Programs, Combinations, DrumKits, ArpPatterns };

struct GroupDesc {
  char id[5];
  char bankId[5];
  const char* name;
};

inline constexpr std::array<GroupDesc, 4> kGroups = {{
    {"PRG1", "PBK1", "Programs"},
    {"CMB1", "CBK1", "Combinations"},
    {"DKT1", "DBK1", "Drum Kits"},
    {"ARP1", "ABK1", "Arp Patterns"},
}};

struct BankDesc {
  Group group;
  uint32_t bankId;
  uint32_t count;
  uint32_t recordSize;
  uint32_t imageOffset;  // of the first record
  const char* name;
};

namespace L = Z52407::layout;

inline constexpr std::array<BankDesc, 11> kBanks = {{
    {Group::Programs, 0, 128, L::kProgramSize, L::kProgramBankOffset, "Bank A"},
    {Group::Programs, 1, 128, L::kProgramSize, L::kProgramBankOffset + L::kProgramBankSize, "Bank B"},
    {Group::Programs, 2, 128, L::kProgramSize, L::kProgramBankOffset + 2 * L::kProgramBankSize, "Bank C"},
    {Group::Programs, 3, 128, L::kProgramSize, L::kProgramBankOffset + 3 * L::kProgramBankSize, "Bank D"},
    {Group::Combinations, 0, 128, L::kCombiSize, L::kCombiBankOffset, "Bank A"},
    {Group::Combinations, 1, 128, L::kCombiSize, L::kCombiBankOffset + L::kCombiBankSize, "Bank B"},
    {Group::Combinations, 2, 128, L::kCombiSize, L::kCombiBankOffset + 2 * L::kCombiBankSize, "Bank C"},
    {Group::DrumKits, 0, 32, L::kDrumKitSize, L::kDrumKitOffset, "00-31(INT)"},
    {Group::DrumKits, kSecondBankId, 16, L::kDrumKitSize, L::kDrumKitOffset + 32 * L::kDrumKitSize, "32-47(USER)"},
    {Group::ArpPatterns, 0, 512, L::kArpPatternSize, L::kArpPatternOffset, "000-511(INT)"},
    {Group::ArpPatterns, kSecondBankId, 128, L::kArpPatternSize, L::kArpPatternOffset + 512 * L::kArpPatternSize,
     "512-639(USER)"},
}};

inline constexpr char kGlobalId[5] = "GLB1";

// The directory chunk: a 32-bit item count, then items of 64 bytes that name
// each group and bank with its size and position; a bank's item repeats the
// bank's checksum.
inline constexpr char kDirectoryId[5] = "INI2";
inline constexpr uint32_t kDirectoryItems = 16;
inline constexpr uint32_t kDirectoryItemSize = 64;
inline constexpr uint32_t kDirectoryChecksumByte = 22;

using SubHeader = std::array<uint8_t, kSubHeaderSize>;

inline SubHeader MakeSubHeader(uint32_t count, uint32_t recordSize, uint32_t bankId) {
  SubHeader h;
  bigendian::Put32(h.data(), count);
  bigendian::Put32(h.data() + 4, recordSize);
  bigendian::Put32(h.data() + 8, bankId);
  return h;
}

inline uint32_t ByteSum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += data[i];
  return sum;
}

// A bank's checksum: the low 8 bits of the byte sum of its sub-header and its
// records. The global block's: of its bytes alone.
inline uint8_t BankChecksum(const SubHeader& subHeader, const uint8_t* records, size_t length) {
  return static_cast<uint8_t>(ByteSum(subHeader.data(), subHeader.size()) + ByteSum(records, length));
}
inline constexpr const char* kGlobalName = "Global Setting";

}  // namespace pcg

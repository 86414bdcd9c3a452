#pragma once
// The sizes the link's transfers work with: the records a dump carries and the
// lengths of whole messages (F0 to F7), in which a transfer counts its
// progress and estimates a dump it receives.

#include <cstdint>

#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"

namespace Z52407 {

// Records of the dumps beyond the layout's own.
inline constexpr uint32_t kCombiBankSize = layout::kCombiSize * 128;                              // 175,104
inline constexpr uint32_t kDrumKitBank0Size = layout::kDrumKitSize * 32;                          // 279,296
inline constexpr uint32_t kDrumKitBank1Size = layout::kDrumKitSize * 16;                          // 139,648
inline constexpr uint32_t kArpPatternAllSize = layout::kArpPatternSize * layout::kUserArpPatternCount;  // 271,360
// A song in the caller's timbre buffer: its timbres, an empty marker, its
// current track and a 16-bit word, low byte first.
inline constexpr uint32_t kSongRecordSize = layout::kCombiSize + 4;

// A dump of `size` bytes of data: its header, the data packed, F7.
constexpr uint32_t DumpMessageLength(uint32_t headerLength, uint32_t size) {
  return headerLength + PackedSize(size) + 1;
}

inline constexpr uint32_t kCurProgramDumpLength = DumpMessageLength(kCurDumpHeaderLength, layout::kProgramSize);
inline constexpr uint32_t kCurCombiDumpLength = DumpMessageLength(kCurDumpHeaderLength, layout::kCombiSize);
inline constexpr uint32_t kProgramDumpLength = DumpMessageLength(kDumpHeaderLength, layout::kProgramSize);
inline constexpr uint32_t kCombiDumpLength = DumpMessageLength(kDumpHeaderLength, layout::kCombiSize);
inline constexpr uint32_t kProgramBankDumpLength = DumpMessageLength(kDumpHeaderLength, layout::kProgramBankSize);
inline constexpr uint32_t kCombiBankDumpLength = DumpMessageLength(kDumpHeaderLength, kCombiBankSize);
inline constexpr uint32_t kGlobalDumpLength = DumpMessageLength(kDumpHeaderLength, layout::kGlobalSize);
inline constexpr uint32_t kArpPatternDumpLength = DumpMessageLength(kDumpHeaderLength, layout::kArpPatternSize);
static_assert(kCurProgramDumpLength == 1720 && kCurCombiDumpLength == 1574);
static_assert(kProgramDumpLength == 1723 && kCombiDumpLength == 1577);
static_assert(kProgramBankDumpLength == 218857 && kCombiBankDumpLength == 200132);
static_assert(kGlobalDumpLength == 9604 && kArpPatternDumpLength == 498);

// Progress totals of the dumps whose length the instrument decides, or which
// the instrument's figures put a little apart from the packed size; they only
// scale the progress bar.
inline constexpr uint32_t kDrumKitDumpTotal = 9998;
inline constexpr uint32_t kDrumKitBank0DumpTotal = 319229;
inline constexpr uint32_t kDrumKitBank1DumpTotal = 234509;
inline constexpr uint32_t kSongControlDumpTotal = 6677;
inline constexpr uint32_t kSongEventDumpTotal = 30;
inline constexpr uint32_t kArpPatternAllDumpTotal = 310128;

constexpr uint32_t DrumkitBankDumpTotal(uint8_t bankByte) {
  return bankByte == 0 ? kDrumKitBank0DumpTotal : kDrumKitBank1DumpTotal;
}

}  // namespace Z52407

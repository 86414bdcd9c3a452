#pragma once
// Where the blocks the sections use lie in the instrument's memory image and in
// the read-only preset image. The image is the instrument's own byte layout.

#include <cstdint>

namespace Z52407 {

struct CHUNK_REMOTESYNTH;
struct CHUNK_PROG;

namespace layout {

inline constexpr uint32_t kImageSize = 2169833;

inline constexpr uint32_t kGlobalOffset = 0;
inline constexpr uint32_t kGlobalSize = 8392;
inline constexpr uint32_t kExtControlOffset = 16;     // 128 sets, inside the global record
inline constexpr uint32_t kUserScaleOffset = 5136;    // and 5,184
inline constexpr uint32_t kSubCategoryOffset = 5312;  // and 6,848
inline constexpr uint32_t kGlobalChannelOffset = 8384;
inline constexpr uint32_t kClockBankMapOffset = 8386;

inline constexpr uint32_t kDrumKitOffset = 8392;
inline constexpr uint32_t kDrumKitSize = 8728;
inline constexpr uint32_t kUserDrumKitCount = 48;
inline constexpr uint32_t kArpPatternOffset = 427336;
inline constexpr uint32_t kArpPatternSize = 424;
inline constexpr uint32_t kUserArpPatternCount = 640;
inline constexpr uint32_t kDrumKitBytes = kDrumKitSize * kUserDrumKitCount;            // 418,944
inline constexpr uint32_t kArpPatternBytes = kArpPatternSize * kUserArpPatternCount;  // 271,360

inline constexpr uint32_t kProgramSize = 1496;
inline constexpr uint32_t kProgramsPerBank = 128;
inline constexpr uint32_t kProgramBankSize = kProgramSize * kProgramsPerBank;  // 191,488
inline constexpr uint32_t kProgramBankOffset = 698696;
inline constexpr uint32_t kUserProgramBankCount = 4;
inline constexpr uint32_t kProgramBankBytes = kProgramBankSize * kUserProgramBankCount;  // 765,952

inline constexpr uint32_t kCombiBankOffset = 1464648;
inline constexpr uint32_t kCombiSize = 1368;
inline constexpr uint32_t kCombisPerBank = 128;
inline constexpr uint32_t kCombiBankSize = kCombiSize * kCombisPerBank;  // 175,104
inline constexpr uint32_t kUserCombiBankCount = 3;
inline constexpr uint32_t kCombiBankBytes = kCombiBankSize * kUserCombiBankCount;  // 525,312

// Song records: the song's timbre set, then the empty flag, the current track
// and the tempo word.
inline constexpr uint32_t kSongBankOffset = 1989960;
inline constexpr uint32_t kSongSize = 1372;
inline constexpr uint32_t kSongCount = 128;
inline constexpr uint32_t kSongBankBytes = kSongSize * kSongCount;  // 175,616
inline constexpr uint32_t kSongTimbreSetSize = 1368;

inline constexpr uint32_t kCurrentProgramOffset = 2165576;
inline constexpr uint32_t kCurrentCombiOffset = 2167072;
inline constexpr uint32_t kCurrentSongTimbresOffset = 2168440;
inline constexpr uint32_t kSelectionSize = 8;
inline constexpr uint32_t kProgramSelectionOffset = 2169808;  // bank byte, program byte
inline constexpr uint32_t kCombiSelectionOffset = 2169816;
inline constexpr uint32_t kSongSelectionOffset = 2169824;
inline constexpr uint32_t kModeOffset = 2169832;

// The preset image: the eleven GM program banks (ids 6-16) in bank order.
inline constexpr uint32_t kGMProgramBankCount = 11;
inline constexpr uint32_t kGMProgramBytes = kGMProgramBankCount * kProgramBankSize;  // 2,106,368
inline constexpr uint32_t kGMDrumKitCount = 9;  // drum-kit numbers 48-56

}  // namespace layout

// The read-only preset image. The drum-kit reference stands after the program
// banks, as wide as a pointer of the platform.
struct CHUNK_ROM {
  uint8_t gmPrograms[layout::kGMProgramBytes];
  const uint8_t* gmDrumKits;  // kGMDrumKitCount records of kDrumKitSize bytes
};

}  // namespace Z52407

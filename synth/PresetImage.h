#pragma once
// The read-only preset image: the eleven GM program banks (GM, g(1)-g(9),
// g(d)) built from the factory GM records, and the nine GM drum kits.

#include <array>
#include <cstdint>

#include "model/RemoteSynthLayout.h"

namespace Z52407 {

// Factory GM records, 1,496 bytes each (drum kits 8,728 bytes each).
inline constexpr uint32_t kGMCapitalCount = 128;
inline constexpr uint32_t kGMVariationCount = 128;
inline constexpr uint32_t kGMDrumProgramCount = 9;
inline constexpr uint32_t kGMVariationBanks = 9;
const uint8_t* VINITCHUNK_PROG_GM_CAPITAL();
const uint8_t* VINITCHUNK_PROG_GM_VARIATION();
const uint8_t* VINITCHUNK_PROG_GMD();
const uint8_t* VINITCHUNK_DRUMKIT();
// For bank g(b) (b 1-9) and program p: entry (b - 1) * 128 + p, the variation
// record or, when negative, a starred copy of the capital program.
extern const std::array<int8_t, kGMVariationBanks * 128> VINITINDICES_PROG_GM_VARIATION;
// The drum program (0-8) of each program of g(d).
extern const std::array<int8_t, 128> VINITINDICES_PROG_GMD;

// Fills the program banks and sets the drum-kit reference.
void BuildPresetImage(CHUNK_ROM* rom);

}  // namespace Z52407

#pragma once
// An arpeggio pattern (424 bytes): its name, the header from byte 24, twelve
// tone notes from byte 28 and 48 steps of 8 bytes from byte 40. Step and tone
// ids carry their index in the id's second byte.

#include <cstdint>

#include "model/SParamDesc.h"

inline constexpr uint32_t ARPPATTERN_SIZE = 424;
inline constexpr uint32_t ARPPATTERN_STEPS = 48;
inline constexpr uint32_t ARPPATTERN_STEP_OFFSET = 40;
inline constexpr uint32_t ARPPATTERN_STEP_SIZE = 8;
inline constexpr uint32_t ARPPATTERN_TONES = 12;
// The section's choice of arpeggiator A or B; not part of a pattern.
inline constexpr int32_t ARPPATTERN_ID_AB = 0x16;

namespace Z52407 {
// 836 entries: 20 header entries (the last a layout entry), then 17 for each
// step (16 values and a layout entry).
extern const TABLEDESC TABLEDESC_ARPPATTERN;
}  // namespace Z52407

namespace Z52407 {
inline constexpr uint32_t ARPPATTERN_PRESETS = 5;
// The factory user pattern "ArpeggioPat000": every entry's initial value.
const uint8_t* INITCHUNK_ARPPATTERN();
// The five preset patterns UP, DOWN, ALT1, ALT2 and RANDOM, back to back.
const uint8_t* VINITCHUNK_ARPPATTERN_ROM();
}  // namespace Z52407

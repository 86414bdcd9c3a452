#pragma once
// The combination record and the current song's timbre record (both 1,368
// bytes): name, insert, master and total effects with their routing, scale,
// knob assigns, arpeggiators, and the sixteen timbres or tracks from byte 664.

#include <cstdint>

#include "model/SParamDesc.h"

inline constexpr uint32_t SOUND_RECORD_SIZE = 1368;
inline constexpr uint32_t SOUND_TIMBRES_OFFSET = 664;

namespace Z52407 {
extern const TABLEDESC TABLEDESC_COMBIPLAY;  // 119 entries
extern const TABLEDESC TABLEDESC_MULTI;      // 135 entries
}  // namespace Z52407

namespace Z52407 {
// The factory combination "INIT COMBI" and the empty song's timbre record
// (its name 24 blanks): every entry's initial value, timbres included.
const uint8_t* INITCHUNK_COMBI();
const uint8_t* INITCHUNK_SEQTIMBRE();
}  // namespace Z52407

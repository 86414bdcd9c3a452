#pragma once
// The 44-byte record of a combination timbre or a multi track, as the two
// parameter tables that view it. Ids are subs 0x00 to 0x44 of the timbre's page.

#include <cstdint>

#include "model/SParamDesc.h"

inline constexpr uint32_t TIMBRE_RECORD_SIZE = 44;

namespace Z52407 {
// 70 entries each, equal but for the MIDI status and channel (subs 3 and 4).
extern const TABLEDESC TABLEDESC_COMBIPLAYTRK;
extern const TABLEDESC TABLEDESC_MULTITRK;
}  // namespace Z52407

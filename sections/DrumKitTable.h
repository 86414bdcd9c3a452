#pragma once
// A user drum kit (8,728 bytes): its name, then 128 key records of 68 bytes
// from byte 24. Ids are key * 256 + sub; each key has subs 1 to 69.

#include <cstdint>

#include "model/SParamDesc.h"

inline constexpr uint32_t DRUMKIT_SIZE = 8728;
inline constexpr uint32_t DRUMKIT_KEY_OFFSET = 24;
inline constexpr uint32_t DRUMKIT_KEY_SIZE = 68;
inline constexpr uint32_t DRUMKIT_KEY_COUNT = 128;
inline constexpr uint32_t DRUMKIT_SUBS = 69;
// The subs of the kit and key selectors, values the section keeps.
inline constexpr int32_t DRUMKIT_SUB_KIT = 1;
inline constexpr int32_t DRUMKIT_SUB_KEY = 2;
// The bus select of a key: sub 11, bits 0-4 of key byte 61.
inline constexpr int32_t DRUMKIT_SUB_BUS = 11;

namespace Z52407 {
// 8,833 entries: the name, then the 69 entries of each key in key order;
// made on the first call, the same table from then on.
const TABLEDESC& TABLEDESC_DRUMKIT();
}  // namespace Z52407

namespace Z52407 {
// The factory kit "Drumkit00": every entry's initial value.
const uint8_t* INITCHUNK_DRUMKIT();
}  // namespace Z52407

#pragma once
// The global record (the first 8,392 bytes of the image) and the external-
// control sets inside it, as parameter tables, and the factory sets.

#include <array>
#include <cstdint>

#include "model/SParamDesc.h"

inline constexpr uint32_t GLOBAL_RECORD_SIZE = 8392;
inline constexpr uint32_t EXTCONTROL_SETS_OFFSET = 16;
inline constexpr uint32_t EXTCONTROL_SET_SIZE = 40;
inline constexpr uint32_t EXTCONTROL_SET_COUNT = 128;
// The global byte of the selected external-control set.
inline constexpr uint32_t EXTCONTROL_SELECTION_OFFSET = 15;

namespace Z52407 {

// The system settings, the user scales, the category names and the
// arpeggiator of the current sound.
extern const TABLEDESC TABLEDESC_GLOBAL;
// One external-control set: its name and four knobs of channel and controller.
extern const TABLEDESC TABLEDESC_EXTCONTROL;

// The 128 factory sets, as the factory global record holds them from byte 16.
using ExtControlSets = std::array<uint8_t, EXTCONTROL_SET_COUNT * EXTCONTROL_SET_SIZE>;
extern const ExtControlSets VINITCHUNK_EXTCONTROL;

}  // namespace Z52407

namespace Z52407 {
// The factory global record: every entry's initial value, the factory
// external-control sets, blank sub-category names.
const uint8_t* INITCHUNK_GLOBAL();
}  // namespace Z52407

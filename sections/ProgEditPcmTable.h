#pragma once
// The oscillator part of a program record (the 856 bytes from program byte
// 640) as a parameter table, and the AMS sources each modulation parameter of
// it may use. Byte offsets count from the start of the oscillator part.

#include <cstdint>

#include "model/SParamDesc.h"
#include "model/SectionTypes.h"

// Size of the oscillator part; oscillator 1 holds bytes 96 to 475, oscillator
// 2 the same layout 380 bytes further on.
inline constexpr uint32_t PROGEDITPCM_SIZE = 856;
inline constexpr uint32_t PROGEDITPCM_OSC2_DISTANCE = 380;
inline constexpr int32_t PROGEDITPCM_OSC2_ID_DISTANCE = 0x1000;
// Number of entries of the AMS source list.
inline constexpr uint32_t AMS_SOURCE_COUNT = 51;

namespace Z52407 {

// 680 entries: name, the common rows, a blank entry, the first multisample of
// each oscillator, then oscillator 1's and oscillator 2's other rows.
extern const TABLEDESC TABLEDESC_PROGEDITPCM;

// The AMS sources one parameter of a mode may choose: valid[s] is 1 for each
// source s of the AMS source list that the instrument accepts there.
struct SAMSSrcValidList {
  int32_t mode;  // eMode; every row is of program edit
  int32_t id;
  const uint8_t* valid;  // AMS_SOURCE_COUNT entries
};

inline constexpr uint32_t AMS_VALIDLIST_COUNT = 104;
extern const SAMSSrcValidList TABLE_ValidList[AMS_VALIDLIST_COUNT];

// The first row of the id for program edit (mode 3); null for every other mode
// and for ids without a row.
const SAMSSrcValidList* GetAMSSRCList(eMode mode, int32_t id);

}  // namespace Z52407

#pragma once
// The program record's play-page table and the initial records of a program
// and of its oscillator part.

#include <cstdint>

#include "model/SParamDesc.h"
#include "sections/SoundRecords.h"

namespace Z52407 {

// 147 entries over the 1,496-byte program record. Entries 94-110 and 111-127
// are the two oscillators' rows with the same ids; a lookup by id reaches the
// second oscillator's.
extern const TABLEDESC TABLEDESC_PROGPLAY;
inline constexpr uint32_t PROGPLAY_OSC1_FIRST = 94;
inline constexpr uint32_t PROGPLAY_OSC2_FIRST = 111;
inline constexpr uint32_t PROGPLAY_OSC_ROWS = 17;

// Where the oscillator part begins in a program record and how much of it a
// pair of PCM oscillators with their common part takes.
inline constexpr uint32_t PROG_OSC_PART = 640;
inline constexpr uint32_t PCMOSC_SIZE = 760;

// The factory program: every row's initial value, no effects, named
// "INIT PROG".
const CHUNK_PROG& INITCHUNK_PROG();
// Bytes 640 to 1,399 of the factory program.
const uint8_t* INITCHUNK_PCMOSC();

}  // namespace Z52407

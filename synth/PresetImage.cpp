#include "synth/PresetImage.h"

#include <cstring>

#include "synth/RemoteSynthImage.h"

namespace Z52407 {

using namespace layout;

void BuildPresetImage(CHUNK_ROM* rom) {
  uint8_t* out = rom->gmPrograms;
  std::memcpy(out, VINITCHUNK_PROG_GM_CAPITAL(), kProgramBankSize);
  for (uint32_t bank = 1; bank <= kGMVariationBanks; ++bank) {
    for (uint32_t p = 0; p < kProgramsPerBank; ++p) {
      uint8_t* record = out + bank * kProgramBankSize + p * kProgramSize;
      const int8_t index = VINITINDICES_PROG_GM_VARIATION[(bank - 1) * kProgramsPerBank + p];
      if (index >= 0) {
        std::memcpy(record, VINITCHUNK_PROG_GM_VARIATION() + index * kProgramSize, kProgramSize);
        continue;
      }
      // A bank without a variation of its own offers the capital program,
      // starred: the name moves one place right and its last character drops.
      const uint8_t* capital = VINITCHUNK_PROG_GM_CAPITAL() + p * kProgramSize;
      std::memcpy(record, capital, kProgramSize);
      record[0] = '*';
      std::memcpy(record + 1, capital, kNameLength - 1);
    }
  }
  uint8_t* drums = out + 10 * kProgramBankSize;
  for (uint32_t p = 0; p < kProgramsPerBank; ++p) {
    std::memcpy(drums + p * kProgramSize,
                VINITCHUNK_PROG_GMD() + VINITINDICES_PROG_GMD[p] * kProgramSize, kProgramSize);
  }
  rom->gmDrumKits = VINITCHUNK_DRUMKIT();
}

}  // namespace Z52407

#pragma once
// Test data made into programs the instrument could hold: the loads refuse a
// program with a number outside its parameter's range, as no instrument
// makes one, while the tests fill their memories with reproducible bytes.

#include <cstdint>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/RemoteSynthLayout.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgramTables.h"

namespace testsupport {

// Moves each number of the program record that lies outside its parameter's
// range inside it (wrapped into the range), leaving every other byte.
inline void BringProgramIntoRange(uint8_t* program) {
  for (const TABLEDESC* table : {&Z52407::TABLEDESC_PROGPLAY, &Z52407::TABLEDESC_PROGEDIT}) {
    const CParamTable* completed = CParamTable::GetInstance(*table, 0);
    int32_t value = 0;
    // Each pass mends one value; a value that will not mend ends the passes.
    for (uint32_t pass = 0; pass < completed->GetCount(); ++pass) {
      const SParamDesc* entry = completed->FirstValueOutsideRange(program, &value);
      if (entry == nullptr) break;
      const int32_t span = entry->max - entry->min + 1;
      const int32_t inside = entry->min + ((value - entry->min) % span + span) % span;
      static_cast<const IAccessorI*>(entry->accessor)->Put(program, entry->offset, inside);
    }
  }
}

// The same for the current program and every stored program of an image.
inline void BringProgramsIntoRange(uint8_t* image) {
  namespace L = Z52407::layout;
  BringProgramIntoRange(image + L::kCurrentProgramOffset);
  for (uint32_t i = 0; i < L::kUserProgramBankCount * L::kProgramsPerBank; ++i)
    BringProgramIntoRange(image + L::kProgramBankOffset + i * L::kProgramSize);
}

}  // namespace testsupport

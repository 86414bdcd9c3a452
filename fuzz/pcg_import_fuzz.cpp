// Imports any bytes as a PCG file. A file that is refused leaves the image and
// the dirty flags as they were and says why; one that is taken, imported
// again into what it produced, changes nothing. A broken promise traps.

#include "tests/persist/PersistLoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!persistchecks::ImportAndCheck(data, size)) __builtin_trap();
  return 0;
}

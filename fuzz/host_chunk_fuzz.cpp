// Loads any bytes as the host hands a chunk back: at index 0 under a setup
// that selects everything. A chunk that is taken and starts with the host
// header reports the kind of the native stream it wraps. A broken promise
// traps.

#include "tests/persist/PersistLoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Z52407::PERSISTPARAMS params{};
  params.filter = {0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}};
  const persistchecks::Outcome outcome = persistchecks::LoadAndCheck(data, size, params);
  if (!outcome.kept || !persistchecks::HostChunkKindKept(data, size, outcome.type)) __builtin_trap();
  return 0;
}

// Loads any bytes as the host hands a chunk back: at index 0 under a setup
// that selects everything. A chunk that is taken and starts with the host
// header reports the kind it wraps: a filtered set or a current sound. A
// broken promise traps.

#include "tests/persist/PersistLoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Z52407::PERSISTPARAMS params{};
  params.filter = {0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}};
  const persistchecks::Outcome outcome = persistchecks::LoadAndCheck(data, size, params);
  if (!outcome.kept) __builtin_trap();
  const Z52407::FTYPE t = outcome.type;
  if (t != Z52407::FTYPE_NONE && size >= 4 && std::memcmp(data, "Ccnk", 4) == 0 && t != Z52407::FTYPE_FILTERED &&
      t != Z52407::FTYPE_CURPROG && t != Z52407::FTYPE_CURCOMBI && t != Z52407::FTYPE_CURSONG) {
    __builtin_trap();
  }
  return 0;
}

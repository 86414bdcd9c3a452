// Loads any bytes as instrument data: a native stream of any kind, a host
// chunk or a PCG file. The first two input bytes pick the loading arguments:
// the low 15 bits of their little-endian word the index of a single-item kind
// (bank, drum kit, pattern 5-644, and every number beyond), its top bit a
// setup that selects only program bank B and the drum kits instead of
// everything; the rest is the stream. A broken promise traps.

#include "tests/persist/PersistLoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t arguments = data[0] | uint32_t{data[1]} << 8;
  Z52407::PERSISTPARAMS params{};
  params.index = arguments & 0x7FFF;
  params.filter = (arguments & 0x8000) != 0
                      ? Z52407::FXBFILTERINFO{0, 0, 0, 0xFF, 0, 0x02, 0, 128, 48, 0, {0, 0}}
                      : Z52407::FXBFILTERINFO{0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}};
  if (!persistchecks::LoadAndCheck(data + 2, size - 2, params).kept) __builtin_trap();
  return 0;
}

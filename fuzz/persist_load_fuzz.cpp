// Loads any bytes as instrument data: a native stream of any kind, a host
// chunk or a PCG file. The first input byte picks the loading arguments: its
// low 7 bits the index of a single-item kind (bank, drum kit, pattern 5-644),
// its top bit a setup that selects only program bank B and the drum kits
// instead of everything; the rest is the stream. A broken promise traps.

#include "tests/persist/PersistLoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Z52407::PERSISTPARAMS params{};
  params.index = data[0] & 0x7F;
  params.filter = (data[0] & 0x80) != 0 ? Z52407::FXBFILTERINFO{0, 0, 0, 0xFF, 0, 0x02, 0, 128, 48, 0, {0, 0}}
                                        : Z52407::FXBFILTERINFO{0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}};
  if (!persistchecks::LoadAndCheck(data + 1, size - 1, params).kept) __builtin_trap();
  return 0;
}

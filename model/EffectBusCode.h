#pragma once
// Effect-bus selects are stored with codes that differ from their list values
// (Off is 7, 12 or 13 depending on the list). A descriptor whose whole flags
// word names a bus class has its raw value turned into the instrument's code
// for a single parameter change, and a received code turned back.

#include <cstdint>

inline constexpr uint32_t kFxBusClass1 = 0x1000;  // 0 or 7
inline constexpr uint32_t kFxBusClass2 = 0x2000;  // 6 and above sent as 12
inline constexpr uint32_t kFxBusClass3 = 0x4000;  // 7 and above sent as 13

// The code a parameter change carries for a raw value.
inline int32_t FxBusSendCode(uint32_t flags, int32_t raw) {
  switch (flags) {
    case kFxBusClass1: return raw != 0 ? 7 : 0;
    case kFxBusClass2: return raw > 5 ? 12 : raw;
    case kFxBusClass3: return raw > 6 ? 13 : raw;
    default: return raw;
  }
}

// The raw value a received code stands for.
inline int32_t FxBusReceivedValue(uint32_t flags, int32_t code) {
  switch (flags) {
    case kFxBusClass1: return code != 0 ? 1 : 0;
    case kFxBusClass2: return code > 6 ? 6 : code;
    case kFxBusClass3: return code > 6 ? 7 : code;
    default: return code;
  }
}

#pragma once
// The host parameter the plug-in tests automate, and what the instrument
// hears of it: parameter 3 is the fourth knob of the realtime controls,
// which the instrument takes as controller 72.

#include <cstddef>
#include <cstdint>

#include "tests/support/SimulatedInstrument.h"

namespace testsupport {

inline constexpr int32_t kHostKnob = 3;
inline constexpr uint8_t kHostKnobController = 72;

// The host's value in 0..1 that stands for the knob's value.
inline float HostKnobValue(uint8_t value) { return (static_cast<float>(value) + 0.5f) / 128.0f; }

// How many times the instrument received the knob's controller with this value.
inline size_t HostKnobControllers(const CSimulatedInstrument& instrument, uint8_t value) {
  size_t count = 0;
  for (const CSimulatedInstrument::Bytes& m : instrument.Received()) {
    count += m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == kHostKnobController && m[2] == value;
  }
  return count;
}

}  // namespace testsupport

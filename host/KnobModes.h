#pragma once
// The hardware controller's knob modes, as the settings window offers them
// and the settings file stores them (the mode is its item number minus one).

#include <cstdint>

enum : int32_t {
  kKnobModeJump = 0,      // the value jumps to where the knob stands
  kKnobModeCatch = 1,     // the knob takes over once it passes the value
  kKnobModeRelative = 2,  // the knob moves the value from where it is
  kKnobModeCount = 3,
  kKnobModeDefault = kKnobModeRelative,
};

// The item text of a mode; null outside 0..kKnobModeCount - 1.
inline const char* KnobModeName(int32_t mode) {
  static const char* const kNames[kKnobModeCount] = {"Jump", "Catch", "Relative"};
  return mode >= 0 && mode < kKnobModeCount ? kNames[mode] : nullptr;
}

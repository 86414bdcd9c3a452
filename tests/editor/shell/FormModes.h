#pragma once
// The mode in which each compiled-in layout form's page binds its items, as
// the pages that host the forms give it to them.

#include "model/SectionTypes.h"

namespace shelltest {

struct SFormMode {
  int first, last;  // form ids
  eMode mode;
};
inline constexpr SFormMode kFormModes[] = {
    {0x400, 0x400, eModeProgEdit},    // Program Basic: voice assignment
    {0x40B, 0x40B, eModeProgPlay},    // Program play: mixer tab
    {0x40D, 0x410, eModeProgEdit},    // Program play: quick tabs
    {0x411, 0x412, eModeProgPlay},    // Program Basic: controllers, arpeggiator
    {0x413, 0x42C, eModeProgEdit},    // Program oscillator, pitch, filter, LFO, AMS and amp tabs
    {0x42D, 0x42F, eModeProgPlay},    // Program insert and master effect routing
    {0x430, 0x43C, eModeCombiPlay},   // Combination pages
    {0x43D, 0x449, eModeMulti},       // Multi pages
    {0x451, 0x451, eModeExtControl},  // Global MIDI: external control
    {0x452, 0x454, eModeDrumKit},     // Global drum kit tabs
};

// False for an id no page hosts.
inline bool FormMode(int formId, eMode* mode) {
  for (const SFormMode& m : kFormModes) {
    if (formId >= m.first && formId <= m.last) {
      *mode = m.mode;
      return true;
    }
  }
  return false;
}

}  // namespace shelltest

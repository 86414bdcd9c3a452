#pragma once
// The text of a disabled control. It is drawn in its colour taken most of
// the way to a middle grey: greyer than the live controls' text, and dimmer
// where that text is light, so it reads as inactive, while it still stands
// out from the dark browser pages and the light panel art alike. A fade by
// alpha, as the control's frame gets, would leave it unreadable on both.

#include <cstdint>

inline uint32_t XEDisabledTextColour(uint32_t colour) {
  constexpr uint32_t kGrey = 0x80;
  constexpr uint32_t kKept = 2, kParts = 5;  // two fifths of the colour, three of the grey
  const auto mix = [](uint32_t channel) { return (channel * kKept + kGrey * (kParts - kKept)) / kParts; };
  return (colour & 0xFF000000u) | mix(colour >> 16 & 0xFF) << 16 | mix(colour >> 8 & 0xFF) << 8 | mix(colour & 0xFF);
}

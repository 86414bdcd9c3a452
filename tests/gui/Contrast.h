#pragma once
// How far two colours (0xRRGGBB, any alpha above it ignored) stand apart to
// the eye: relative luminance and the contrast ratio between two of them,
// as the web's accessibility rules define them (1:1 to 21:1; text is
// readable from 4.5:1).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace guitest {

inline double Luminance(uint32_t rgb) {
  auto linear = [](uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

inline double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace guitest

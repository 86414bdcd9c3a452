#pragma once
// Reproducible test data that takes every byte value, so that the top bits of
// data bytes (which the 7-bit packing moves) travel too.

#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<uint8_t> PatternBytes(uint32_t length, uint32_t seed) {
  std::vector<uint8_t> bytes(length);
  uint32_t x = seed;
  for (uint8_t& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

}  // namespace testsupport

#pragma once
// The archive's compressor over a vector of bytes, for the tests that check
// what it writes.

#include "archive/CTavoArchiver.h"

#include <cstdint>
#include <memory>
#include <vector>

inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& source) {
  uint32_t length = 0;
  const std::unique_ptr<uint8_t[]> block =
      CTavoArchiver::compressData(source.data(), static_cast<uint32_t>(source.size()), length);
  return std::vector<uint8_t>(block.get(), block.get() + length);
}

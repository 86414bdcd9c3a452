/*
 * Builds signatures and compares them with the start of a message; bytes after the signature are
 * ignored, so F0 42 FF matches F0 42 30 00.
 */
#include "midilink/SXSig.h"

#include <cstdarg>
#include <cstddef>

SXSig::SXSig(uint32_t length, ...) {
  va_list args;
  va_start(args, length);
  for (uint32_t i = 0; i < length; ++i) {
    mBytes.push_back(static_cast<uint8_t>(va_arg(args, int)));
  }
  va_end(args);
}

bool SXSig::Match(const void* data, uint32_t length) const {
  if (mBytes.empty() || data == nullptr || length < mBytes.size()) return false;
  const auto* b = static_cast<const uint8_t*>(data);
  for (std::size_t i = 0; i < mBytes.size(); ++i) {
    if (mBytes[i] != 0xFF && mBytes[i] != b[i]) return false;
  }
  return true;
}

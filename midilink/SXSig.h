#pragma once
// The byte signature by which a waiting transfer recognises its answer: a
// prefix of the message in which 0xFF matches any byte.

#include <cstdint>
#include <utility>
#include <vector>

class SXSig {
public:
  SXSig() = default;
  // length bytes, each given as an int argument.
  SXSig(uint32_t length, ...);
  explicit SXSig(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

  // False for an empty signature and for data shorter than the signature.
  bool Match(const void* data, uint32_t length) const;
  const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
  std::vector<uint8_t> mBytes;
};

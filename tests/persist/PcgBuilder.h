#pragma once
// PCG files put together chunk by chunk, independently of the exporter: the
// file header, then chunks inside "PCG1", whose size is set when the file is
// taken. Bank chunks and the global chunk carry correct checksums.

#include "persist/BigEndian.h"

#include <cstdint>
#include <cstring>
#include <vector>

class PcgBuilder {
public:
  using Bytes = std::vector<uint8_t>;

  PcgBuilder() {
    mBytes = {'T', 'A', 'V', 'O', 0x8D, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    Append(Header("PCG1", 0, 0, 4, 0));
  }
  static uint8_t Sum(const uint8_t* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p[i];
    return static_cast<uint8_t>(sum);
  }
  static Bytes Header(const char* id, uint32_t size, uint16_t version, uint8_t b10, uint8_t b11) {
    Bytes h(12);
    std::memcpy(h.data(), id, 4);
    bigendian::Put32(h.data() + 4, size);
    bigendian::Put16(h.data() + 8, version);
    h[10] = b10;
    h[11] = b11;
    return h;
  }
  // A bank chunk with its sub-header.
  static Bytes Bank(const char* id, uint16_t version, uint32_t count, uint32_t recordSize, uint32_t bankId,
                    const Bytes& records) {
    Bytes sub(12);
    bigendian::Put32(sub.data(), count);
    bigendian::Put32(sub.data() + 4, recordSize);
    bigendian::Put32(sub.data() + 8, bankId);
    const uint8_t sum = static_cast<uint8_t>(Sum(sub.data(), 12) + Sum(records.data(), records.size()));
    Bytes chunk = Header(id, static_cast<uint32_t>(12 + records.size()), version, 1, sum);
    chunk.reserve(chunk.size() + sub.size() + records.size());  // also spares g++ 12 a false bounds warning
    chunk.insert(chunk.end(), sub.begin(), sub.end());
    chunk.insert(chunk.end(), records.begin(), records.end());
    return chunk;
  }
  static Bytes Group(const char* id, const Bytes& content, uint16_t version = 0) {
    Bytes chunk = Header(id, static_cast<uint32_t>(content.size()), version, 4, 0);
    chunk.insert(chunk.end(), content.begin(), content.end());
    return chunk;
  }
  static Bytes Global(const Bytes& block, uint16_t version = 0x24) {
    Bytes chunk = Header("GLB1", static_cast<uint32_t>(block.size()), version, 0, Sum(block.data(), block.size()));
    chunk.insert(chunk.end(), block.begin(), block.end());
    return chunk;
  }
  PcgBuilder& Append(const Bytes& b) {
    mBytes.insert(mBytes.end(), b.begin(), b.end());
    return *this;
  }
  Bytes Take() {
    bigendian::Put32(mBytes.data() + 20, static_cast<uint32_t>(mBytes.size() - 28));
    return mBytes;
  }

private:
  Bytes mBytes;
};

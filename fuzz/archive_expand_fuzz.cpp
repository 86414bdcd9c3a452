// Expands any bytes as an archive block. The destination is exactly as large
// as the block claims (up to a limit), so the sanitizer sees any write past
// it. A block that expands must carry its own size and CRC, and its bytes
// must survive compression and expansion again.

#include "core/CTavoArchiver.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t kMaxUnpacked = 1u << 18;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t packed = 0;
  uint32_t unpacked = 0;
  uint16_t crc = 0;
  const bool tagged = size >= CTavoArchiver::getHeaderSize() &&
                      CTavoArchiver::getHeaderInfo(data, packed, unpacked, crc);
  const uint32_t capacity = tagged && unpacked <= kMaxUnpacked ? unpacked : 64;
  std::vector<uint8_t> out(capacity);
  const uint32_t n = CTavoArchiver::extractData(data, size, out.data(), capacity);
  if (n == 0) return 0;
  if (!tagged || n != unpacked || CTavoArchiver::calcCrc(0, out.data(), n) != crc) __builtin_trap();

  uint32_t length = 0;
  const auto block = CTavoArchiver::compressData(out.data(), n, length);
  std::vector<uint8_t> again(n);
  if (CTavoArchiver::extractData(block.get(), length, again.data(), n) != n ||
      std::memcmp(again.data(), out.data(), n) != 0) {
    __builtin_trap();
  }
  return 0;
}

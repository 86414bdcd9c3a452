// Expands any bytes as an archive block. The first input byte gives the
// destination room beyond the size the block claims (0..255 bytes); the rest
// is the block. A claimed size above a limit gets 64 bytes instead. The
// sanitizer sees any write past the destination, and the expander must leave
// the room past the claimed size untouched, whether the block expands or not.
// A block that expands must carry its own size and CRC, and its bytes must
// survive compression and expansion again.

#include "archive/CTavoArchiver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t kMaxUnpacked = 1u << 18;
constexpr uint8_t kUnwritten = 0xA5;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
  if (inputSize == 0) return 0;
  const uint32_t room = input[0];
  const uint8_t* data = input + 1;
  const size_t size = inputSize - 1;

  uint32_t packed = 0;
  uint32_t unpacked = 0;
  uint16_t crc = 0;
  const bool tagged = size >= CTavoArchiver::getHeaderSize() &&
                      CTavoArchiver::getHeaderInfo(data, packed, unpacked, crc);
  const uint32_t claimed = tagged && unpacked <= kMaxUnpacked ? unpacked : 64;
  std::vector<uint8_t> out(claimed + room, kUnwritten);
  const uint32_t n = CTavoArchiver::extractData(data, size, out.data(), static_cast<uint32_t>(out.size()));
  if (std::any_of(out.begin() + claimed, out.end(), [](uint8_t b) { return b != kUnwritten; })) {
    __builtin_trap();
  }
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

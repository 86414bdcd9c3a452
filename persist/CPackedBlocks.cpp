/*
 * Keeps one packed form per image offset in a map guarded by a mutex. Pack compresses with the
 * lock released, so two threads may pack the same offset at once, and the later one's entry stays
 * while both callers hold valid results.
 */
#include "persist/CPackedBlocks.h"

#include <cstring>
#include <utility>
#include <vector>

#include "archive/CTavoArchiver.h"

namespace Z52407 {

std::shared_ptr<const CPackedBlocks::SPacked> CPackedBlocks::Pack(uint32_t offset, const uint8_t* data,
                                                                  uint32_t size) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mKept.find(offset);
    if (it != mKept.end()) {
      const std::span<const uint8_t> bytes = it->second->bytes;
      if (bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0)) return it->second;
    }
  }
  uint32_t length = 0;
  const std::unique_ptr<uint8_t[]> packed = CTavoArchiver::compressData(data, size, length);
  // The bytes, then their packed form.
  auto storage = std::make_shared<std::vector<uint8_t>>(data, data + size);
  storage->insert(storage->end(), packed.get(), packed.get() + length);
  // Both spans point into the vector's buffer, so the vector must not grow after this point. With
  // size 100 and length 40, the packed form is bytes 100 to 139.
  auto made = std::make_shared<const SPacked>(
      SPacked{{storage->data(), size}, {storage->data() + size, length}, storage});
  std::lock_guard<std::mutex> lock(mLock);
  mKept[offset] = made;
  return made;
}

void CPackedBlocks::Keep(uint32_t offset, std::shared_ptr<const SPacked> kept) {
  std::lock_guard<std::mutex> lock(mLock);
  mKept[offset] = std::move(kept);
}

}  // namespace Z52407

#include "persist/CPackedBlocks.h"

#include <cstring>
#include <utility>

#include "archive/CTavoArchiver.h"

namespace Z52407 {

std::shared_ptr<const CPackedBlocks::SPacked> CPackedBlocks::Pack(uint32_t offset, const uint8_t* data,
                                                                  uint32_t size) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mKept.find(offset);
    if (it != mKept.end()) {
      const std::vector<uint8_t>& bytes = it->second->bytes;
      if (bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0)) return it->second;
    }
  }
  auto made = std::make_shared<SPacked>();
  made->bytes.assign(data, data + size);
  uint32_t length = 0;
  const std::unique_ptr<uint8_t[]> packed = CTavoArchiver::compressData(data, size, length);
  made->packed.assign(packed.get(), packed.get() + length);
  std::lock_guard<std::mutex> lock(mLock);
  mKept[offset] = made;
  return made;
}

std::shared_ptr<const CPackedBlocks::SPacked> CPackedBlocks::Keep(uint32_t offset, std::vector<uint8_t> bytes,
                                                                  std::vector<uint8_t> packed) {
  auto kept = std::make_shared<SPacked>();
  kept->bytes = std::move(bytes);
  kept->packed = std::move(packed);
  std::lock_guard<std::mutex> lock(mLock);
  mKept[offset] = kept;
  return kept;
}

}  // namespace Z52407

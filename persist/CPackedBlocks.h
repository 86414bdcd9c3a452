#pragma once
// The packed form of the blocks a filtered set holds (a bank, the songs, the
// drum kits, ...), kept with the bytes each stands for. Packing a whole bank
// takes tens of milliseconds, many more under a sanitizer, and a host saves
// its song again and again while little or nothing of it changes: a save
// whose block holds the same bytes again writes the form kept for them. That
// is the form a save packed for them, which packing them again would give
// (the coder's output depends on its input alone), or the form a load
// brought them in: a host reads back the blocks of its own chunk as it gave
// them. Any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace Z52407 {

class CPackedBlocks {
public:
  // A block's bytes and the packed block that stands for them (the archive's
  // header first), in the storage they keep: their own, or the regions that
  // a load laid its blocks out in.
  struct SPacked {
    std::span<const uint8_t> bytes;
    std::span<const uint8_t> packed;
    std::shared_ptr<const void> storage;
  };

  // The packed form of the size bytes at data, the image's block at offset:
  // the one kept when they are the same bytes, else packed now and kept.
  std::shared_ptr<const SPacked> Pack(uint32_t offset, const uint8_t* data, uint32_t size);
  // Keeps a packed block that a load expanded as the form of the image's
  // block at offset.
  void Keep(uint32_t offset, std::shared_ptr<const SPacked> kept);

private:
  std::mutex mLock;
  std::map<uint32_t, std::shared_ptr<const SPacked>> mKept;  // by offset
};

}  // namespace Z52407

#include "foundation/HfcMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

size_t WholePages(size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

// The distance from the raw block to the aligned one sits in the 4 bytes
// before the aligned block.
constexpr size_t kDistanceSize = sizeof(uint32_t);

// Large blocks given back, kept for the next ones of their size: a block
// mapped anew costs a page fault per page (or a huge page the system may first
// have to gather) when it is written, a block kept costs a pass that clears
// it. The loads of a host's chunk take a copy of the image or two each and
// the regions their blocks are laid out in, one load after another. A kept
// block cannot be read or written until it is handed
// out again, so that a use after its release still faults. What is kept is
// given back when the library is unloaded; a block released after that is
// unmapped at once.
class CKeptLargeBlocks {
public:
  ~CKeptLargeBlocks() {
    std::lock_guard<std::mutex> lock(mLock);
    mClosed = true;
    for (SBlock& kept : mKept) {
      if (kept.block) munmap(std::exchange(kept.block, nullptr), kept.length);
    }
  }

  void* Take(size_t length) {
    std::lock_guard<std::mutex> lock(mLock);
    for (SBlock& kept : mKept) {
      if (!kept.block || kept.length != length) continue;
      void* block = std::exchange(kept.block, nullptr);
      if (mprotect(block, length, PROT_READ | PROT_WRITE) != 0) {
        munmap(block, length);
        return nullptr;
      }
      return memset(block, 0, length);
    }
    return nullptr;
  }

  // Keeps the block in place of the one given back first, which is unmapped;
  // false when it cannot be kept.
  bool Keep(void* block, size_t length) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mClosed || mprotect(block, length, PROT_NONE) != 0) return false;
    SBlock* oldest = &mKept[0];
    for (SBlock& kept : mKept) {
      if (!kept.block || (oldest->block && kept.age < oldest->age)) oldest = &kept;
    }
    if (oldest->block) munmap(oldest->block, oldest->length);
    *oldest = {block, length, ++mAge};
    return true;
  }

private:
  struct SBlock {
    void* block = nullptr;
    size_t length = 0;
    uint64_t age = 0;  // when it was given back
  };
  std::mutex mLock;
  bool mClosed = false;
  uint64_t mAge = 0;
  SBlock mKept[4];
};

CKeptLargeBlocks g_keptLargeBlocks;
}

void* HfcMemAlloc(size_t size) { return malloc(size); }

void* HfcMemRealloc(void* block, size_t size) { return realloc(block, size); }

void HfcMemFree(void* block) { free(block); }

void* HfcMemSet(void* block, int32_t value, size_t length) {
  return memset(block, static_cast<unsigned char>(value), length);
}

void* HfcMemAllocClear(size_t size) { return calloc(1, size); }

void* HfcMemReallocClear(void* block, size_t size) {
  void* resized = realloc(block, size);
  if (resized) memset(resized, 0, size);
  return resized;
}

void* HfcLargeAllocClear(size_t size) {
  if (size == 0) return nullptr;
  const size_t length = WholePages(size);
  if (void* kept = g_keptLargeBlocks.Take(length)) return kept;
  // Reserve a huge page more than needed, then give back what lies before the
  // first 2 MB boundary and after the block.
  const size_t reserved = length + kHugePage;
  void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t block = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (block > start) munmap(raw, block - start);
  if (start + reserved > block + length) {
    munmap(reinterpret_cast<void*>(block + length), start + reserved - (block + length));
  }
  // Only a hint: a system without huge pages maps ordinary ones.
  madvise(reinterpret_cast<void*>(block), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(block);
}

void HfcLargeFree(void* block, size_t size) {
  if (!block) return;
  const size_t length = WholePages(size);
  if (!g_keptLargeBlocks.Keep(block, length)) munmap(block, length);
}

void* HfcAlignedAlloc(size_t size, size_t alignment) {
  // The distance must fit its 32-bit field.
  if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > (size_t{1} << 31)) return nullptr;
  if (size > SIZE_MAX - alignment - kDistanceSize) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(malloc(size + alignment + kDistanceSize));
  if (!raw) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(raw) + kDistanceSize;
  const uintptr_t aligned = (first + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
  const uint32_t distance = static_cast<uint32_t>(aligned - reinterpret_cast<uintptr_t>(raw));
  unsigned char* block = raw + distance;
  memcpy(block - kDistanceSize, &distance, kDistanceSize);
  return block;
}

void HfcAlignedFree(void* block) {
  if (!block) return;
  unsigned char* aligned = static_cast<unsigned char*>(block);
  uint32_t distance;
  memcpy(&distance, aligned - kDistanceSize, kDistanceSize);
  free(aligned - distance);
}

void HfcSwap32(uint32_t* word) { *word = __builtin_bswap32(*word); }

void HfcSwap32Array(uint32_t* words, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) HfcSwap32(&words[i]);
}

#include "foundation/HfcMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

size_t WholePages(size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

// The distance from the raw block to the aligned one sits in the 4 bytes
// before the aligned block.
constexpr size_t kDistanceSize = sizeof(uint32_t);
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
  if (block) munmap(block, WholePages(size));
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

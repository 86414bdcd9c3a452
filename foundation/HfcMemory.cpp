#include "foundation/HfcMemory.h"

#include <cstdlib>
#include <cstring>

namespace {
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

#include "persist/CByteArena.h"

#include "foundation/HfcMemory.h"

#include <sanitizer/asan_interface.h>

#include <new>
#include <stdexcept>

namespace {

// A huge page serves a whole 2 MB only: a region a little short of a
// multiple of it takes the rest too (a bank's packed blocks come to a few
// per cent less than its bytes), rather than a page fault for each 4 KB.
size_t RegionSize(size_t capacity) {
  constexpr size_t kHugePage = size_t{2} << 20;
  const size_t whole = (capacity + kHugePage - 1) / kHugePage * kHugePage;
  return whole - capacity <= whole / 16 ? whole : capacity;
}

}  // namespace

CByteArena::CByteArena(size_t capacity) : mCapacity(RegionSize(capacity)) {
  if (capacity == 0) return;
  mBlock = static_cast<uint8_t*>(HfcLargeAllocClear(mCapacity));
  if (mBlock == nullptr) throw std::bad_alloc();
  ASAN_POISON_MEMORY_REGION(mBlock, mCapacity);
}

CByteArena::~CByteArena() {
  if (mBlock == nullptr) return;
  ASAN_UNPOISON_MEMORY_REGION(mBlock, mCapacity);
  HfcLargeFree(mBlock, mCapacity);
}

uint8_t* CByteArena::take(size_t size) {
  if (size > mCapacity - mUsed) throw std::length_error("the block does not fit its region");
  uint8_t* block = mBlock + mUsed;
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  mUsed += size;
  return block;
}

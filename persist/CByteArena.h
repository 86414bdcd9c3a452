#pragma once
// One region of memory that the blocks of a load are laid out in, one after
// another: the bytes a bank's blocks expand to, or the packed blocks it came
// in. A whole bank takes megabytes, and a vector for each block would take
// its memory from the system anew at each load, a page fault for every page
// it writes; a region of megabytes asks for huge pages, one fault for each
// 2 MB (HfcLargeAllocClear). Under AddressSanitizer the part not handed out
// yet is poisoned, so that a block written past its end is still caught.

#include <cstddef>
#include <cstdint>

class CByteArena {
public:
  // Throws std::bad_alloc when the memory runs out.
  explicit CByteArena(size_t capacity);
  ~CByteArena();
  CByteArena(const CByteArena&) = delete;
  CByteArena& operator=(const CByteArena&) = delete;

  // The next size bytes, zero; throws std::length_error when they do not fit.
  uint8_t* take(size_t size);

private:
  uint8_t* mBlock = nullptr;
  size_t mCapacity = 0;
  size_t mUsed = 0;
};

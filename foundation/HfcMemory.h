#pragma once
// Thin wrappers of the system allocator, aligned blocks and byte swapping.

#include <cstddef>
#include <cstdint>

void* HfcMemAlloc(size_t size);
void* HfcMemRealloc(void* block, size_t size);
void HfcMemFree(void* block);

// Fills `length` bytes with the low 8 bits of value; returns block.
void* HfcMemSet(void* block, int32_t value, size_t length);

// Allocate, or reallocate, `size` bytes that are all zero.
void* HfcMemAllocClear(size_t size);
void* HfcMemReallocClear(void* block, size_t size);

// A block at a multiple of `alignment` (a power of two); null when the
// alignment is none or the memory runs out. Free it with HfcAlignedFree only.
void* HfcAlignedAlloc(size_t size, size_t alignment);
void HfcAlignedFree(void* block);

// A block of `size` zero bytes taken straight from the system's pages, for
// blocks of megabytes that are written whole soon after: it starts at a 2 MB
// boundary and asks for huge pages, so where the system grants them each 2 MB
// costs one page fault instead of 512. Null for size 0 or when the memory runs
// out. Free it with HfcLargeFree and the same size, which keeps the last four
// blocks given back for the next of their size (cleared then): a mapping made
// anew costs its page faults again.
void* HfcLargeAllocClear(size_t size);
void HfcLargeFree(void* block, size_t size);

// Reverse the byte order of one or `count` 32-bit words in place.
void HfcSwap32(uint32_t* word);
void HfcSwap32Array(uint32_t* words, uint32_t count);

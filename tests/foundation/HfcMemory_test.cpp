#include "foundation/HfcMemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

TEST(HfcMemory, AlignedBlocks) {
  for (size_t alignment : {1u, 2u, 4u, 8u, 16u, 64u, 4096u}) {
    for (size_t size : {0u, 1u, 3u, 100u}) {
      void* block = HfcAlignedAlloc(size, alignment);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
      memset(block, 0x5A, size);  // the whole block is usable (ASan checks)
      HfcAlignedFree(block);
    }
  }
  EXPECT_EQ(HfcAlignedAlloc(16, 0), nullptr);
  EXPECT_EQ(HfcAlignedAlloc(16, 24), nullptr);
  EXPECT_EQ(HfcAlignedAlloc(SIZE_MAX - 8, 16), nullptr);
  HfcAlignedFree(nullptr);
}

TEST(HfcMemory, ClearedAndFilledBlocks) {
  unsigned char* block = static_cast<unsigned char*>(HfcMemAllocClear(32));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(HfcMemSet(block, 0x1AB, 32), block);  // low 8 bits only
  EXPECT_EQ(block[31], 0xAB);
  block = static_cast<unsigned char*>(HfcMemReallocClear(block, 64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
  HfcMemFree(block);
  void* plain = HfcMemRealloc(HfcMemAlloc(4), 8);
  ASSERT_NE(plain, nullptr);
  HfcMemFree(plain);
}

TEST(HfcMemory, LargeBlocksAreZeroUsableAndOnA2MBBoundary) {
  EXPECT_EQ(HfcLargeAllocClear(0), nullptr);
  for (size_t size : {size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, (size_t{2} << 20) - 1,
                      size_t{2} << 20, (size_t{2} << 20) + 1, size_t{2169833}}) {
    auto* block = static_cast<uint8_t*>(HfcLargeAllocClear(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t{2} << 20), 0u) << size;
    size_t nonZero = 0;
    for (size_t i = 0; i < size; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u) << size;
    memset(block, 0xA5, size);
    EXPECT_EQ(block[size - 1], 0xA5) << size;
    HfcLargeFree(block, size);
  }
  HfcLargeFree(nullptr, 100);  // nothing to give back
}

// Page faults of this thread so far.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// A block given back serves the next of its size, cleared, without faulting
// its pages in again; until then it cannot be touched, so that a use after
// its release still faults.
TEST(HfcMemory, ALargeBlockGivenBackServesAgainClearedAndFaultsMeanwhile) {
  constexpr size_t kSize = (size_t{3} << 20) + 12345;  // a size of this test's own
  auto* first = static_cast<uint8_t*>(HfcLargeAllocClear(kSize));
  ASSERT_NE(first, nullptr);
  memset(first, 0x5A, kSize);
  HfcLargeFree(first, kSize);
  auto* again = static_cast<uint8_t*>(HfcLargeAllocClear(kSize));
  ASSERT_NE(again, nullptr);
  const long before = MinorFaults();
  size_t nonZero = 0;
  for (size_t i = 0; i < kSize; ++i) nonZero += again[i] != 0;
  memset(again, 0xA5, kSize);
  EXPECT_EQ(MinorFaults() - before, 0) << "the block given back serves again, its pages in place";
  EXPECT_EQ(again, first);
  EXPECT_EQ(nonZero, 0u);
  // Another size takes a block of its own.
  auto* other = static_cast<uint8_t*>(HfcLargeAllocClear(kSize / 2));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, again);
  HfcLargeFree(other, kSize / 2);
  HfcLargeFree(again, kSize);
  EXPECT_DEATH(
      {
        auto* block = static_cast<volatile uint8_t*>(HfcLargeAllocClear(kSize));
        HfcLargeFree(const_cast<uint8_t*>(block), kSize);
        block[100] = 1;
      },
      "");
}

// The blocks given back are kept four at most: a fifth drops the one given
// back first, and the four given back after it serve again without faulting
// their pages in, whichever was given back last.
TEST(HfcMemory, TheFourLargeBlocksGivenBackLastAreKept) {
  constexpr size_t kPage = 4096;
  // Sizes of this test's own, given back in this order.
  constexpr size_t kSizes[] = {(size_t{5} << 20) + 3 * kPage, (size_t{5} << 20) + 5 * kPage,
                               (size_t{5} << 20) + 7 * kPage, (size_t{5} << 20) + 9 * kPage,
                               (size_t{5} << 20) + 11 * kPage};
  constexpr size_t kCount = std::size(kSizes);
  uint8_t* given[kCount] = {};
  for (size_t i = 0; i < kCount; ++i) {
    given[i] = static_cast<uint8_t*>(HfcLargeAllocClear(kSizes[i]));
    ASSERT_NE(given[i], nullptr) << i;
    memset(given[i], 0x5A, kSizes[i]);
  }
  for (size_t i = 0; i < kCount; ++i) HfcLargeFree(given[i], kSizes[i]);
  // The newest first, so that a block taken never makes room for another.
  for (size_t i = kCount; i-- > 0;) {
    SCOPED_TRACE("the block given back " + std::to_string(i + 1) + " of " + std::to_string(kCount));
    const long before = MinorFaults();
    auto* again = static_cast<uint8_t*>(HfcLargeAllocClear(kSizes[i]));
    ASSERT_NE(again, nullptr);
    memset(again, 0xA5, kSizes[i]);
    const long faults = MinorFaults() - before;
    if (i == 0) {
      EXPECT_GT(faults, 0) << "the block given back first was dropped: its size takes a block mapped anew";
    } else {
      EXPECT_EQ(faults, 0) << "kept, its pages in place";
      EXPECT_EQ(again, given[i]);
    }
    HfcLargeFree(again, kSizes[i]);
  }
}

TEST(HfcMemory, Swap32) {
  uint32_t word = 0x11223344u;
  HfcSwap32(&word);
  EXPECT_EQ(word, 0x44332211u);
  uint32_t words[3] = {0x01020304u, 0xA0B0C0D0u, 0u};
  HfcSwap32Array(words, 2);
  EXPECT_EQ(words[0], 0x04030201u);
  EXPECT_EQ(words[1], 0xD0C0B0A0u);
  EXPECT_EQ(words[2], 0u);
}

}  // namespace

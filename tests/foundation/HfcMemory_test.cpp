#include "foundation/HfcMemory.h"

#include <gtest/gtest.h>

#include <cstring>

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

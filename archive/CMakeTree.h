#pragma once
// The Huffman code builder of the block compressor: code lengths limited to
// 16 bits and the canonical codes that the expander rebuilds from the lengths
// alone (shorter codes first, symbols of one length in increasing order).

#include <cstdint>

class CMakeTree {
public:
  static constexpr int kMaxSymbols = 510;
  static constexpr int kMaxLength = 16;

  // See CTavoArchiver::makeTree.
  int makeTree(int n, const uint16_t* freq, uint8_t* len, uint16_t* code);

  // Assigns the canonical codes of the lengths (lengths 0 get code 0).
  static void make_code(int n, const uint8_t* len, uint16_t* code);

private:
  void downheap(int i);
  void count_len(int root);
  void make_len(int root, uint8_t* len);

  int mN = 0;
  uint32_t mFreq[2 * kMaxSymbols - 1];  // symbols, then the inner nodes
  int16_t mLeft[2 * kMaxSymbols - 1];
  int16_t mRight[2 * kMaxSymbols - 1];
  int16_t mHeap[kMaxSymbols + 1];  // 1-based min-heap by frequency
  int mHeapSize = 0;
  int16_t mSorted[kMaxSymbols];  // symbols in the order they left the heap: rarest first
  int mSortedCount = 0;
  uint16_t mLenCount[kMaxLength + 1];
};

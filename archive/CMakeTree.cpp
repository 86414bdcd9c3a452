/*
 * Turns symbol counts into Huffman code lengths and codes. makeTree merges the two rarest heap
 * entries until one root is left and notes the order in which symbols leave the heap. make_len
 * takes just the number of leaves at each depth from the tree and hands the lengths out in that
 * noted order; make_code then needs nothing but the lengths.
 */
#include "archive/CMakeTree.h"

#include <algorithm>
#include <iterator>

int CMakeTree::makeTree(int n, const uint16_t* freq, uint8_t* len, uint16_t* code) {
  mN = n;
  mHeapSize = 0;
  mSortedCount = 0;
  for (int i = 0; i < n; ++i) {
    mFreq[i] = freq[i];
    len[i] = 0;
    code[i] = 0;
    if (freq[i] != 0) mHeap[++mHeapSize] = static_cast<int16_t>(i);
  }
  // A lone symbol needs no merging: its length stays 0, and the answer below n tells the caller
  // which symbol it is.
  if (mHeapSize < 2) return mHeapSize == 1 ? mHeap[1] : 0;

  for (int i = mHeapSize / 2; i >= 1; --i) downheap(i);
  int avail = n;
  int node = 0;
  do {
    const int i = mHeap[1];
    if (i < n) mSorted[mSortedCount++] = static_cast<int16_t>(i);
    mHeap[1] = mHeap[mHeapSize--];
    downheap(1);
    const int j = mHeap[1];
    if (j < n) mSorted[mSortedCount++] = static_cast<int16_t>(j);
    node = avail++;
    mFreq[node] = mFreq[i] + mFreq[j];
    mLeft[node] = static_cast<int16_t>(i);
    mRight[node] = static_cast<int16_t>(j);
    // The second minimum is overwritten by its parent instead of being removed first, so one sift
    // does for both and each round shrinks the heap by one.
    mHeap[1] = static_cast<int16_t>(node);
    downheap(1);
  } while (mHeapSize > 1);

  make_len(node, len);
  make_code(n, len, code);
  return node;
}

void CMakeTree::downheap(int i) {
  const int k = mHeap[i];
  int j;
  while ((j = 2 * i) <= mHeapSize) {
    if (j < mHeapSize && mFreq[mHeap[j]] > mFreq[mHeap[j + 1]]) ++j;
    if (mFreq[k] <= mFreq[mHeap[j]]) break;
    mHeap[i] = mHeap[j];
    i = j;
  }
  mHeap[i] = static_cast<int16_t>(k);
}

// Counts the leaves at each depth; leaves deeper than 16 count as 16.
void CMakeTree::count_len(int root) {
  std::fill(std::begin(mLenCount), std::end(mLenCount), uint16_t{0});
  struct Item {
    int16_t node;
    int16_t depth;
  };
  Item stack[2 * kMaxSymbols];
  int top = 0;
  stack[top++] = {static_cast<int16_t>(root), 0};
  while (top > 0) {
    const Item it = stack[--top];
    if (it.node < mN) {
      ++mLenCount[std::min<int>(it.depth, kMaxLength)];
    } else {
      const int16_t d = static_cast<int16_t>(it.depth + 1);
      stack[top++] = {mLeft[it.node], d};
      stack[top++] = {mRight[it.node], d};
    }
  }
}

void CMakeTree::make_len(int root, uint8_t* len) {
  count_len(root);
  // Leaves clamped to 16 bits oversubscribe the code; move leaves down from
  // shorter lengths until the lengths form a complete prefix code again.
  uint32_t cum = 0;
  for (int i = kMaxLength; i > 0; --i) cum += static_cast<uint32_t>(mLenCount[i]) << (kMaxLength - i);
  // Each round drops a 16-bit leaf and splits a shorter one in two, so the number of leaves stays
  // the same and cum falls by exactly 1. Splitting a leaf of length 14 turns its share of 4 into
  // two shares of 2.
  while (cum != (1u << kMaxLength)) {
    --mLenCount[kMaxLength];
    for (int i = kMaxLength - 1; i > 0; --i) {
      if (mLenCount[i] != 0) {
        --mLenCount[i];
        mLenCount[i + 1] += 2;
        break;
      }
    }
    --cum;
  }
  // The rarest symbols get the longest codes.
  int s = 0;
  for (int i = kMaxLength; i > 0; --i) {
    for (int k = mLenCount[i]; k > 0; --k) len[mSorted[s++]] = static_cast<uint8_t>(i);
  }
}

void CMakeTree::make_code(int n, const uint8_t* len, uint16_t* code) {
  uint16_t count[kMaxLength + 1] = {};
  for (int i = 0; i < n; ++i) ++count[len[i]];
  uint16_t start[kMaxLength + 2];
  start[1] = 0;
  // Lengths 1, 2, 2 give start[2] = (0 + 1) << 1 = 2, hence the codes 0, 10 and 11 in binary.
  for (int i = 1; i <= kMaxLength; ++i) start[i + 1] = static_cast<uint16_t>((start[i] + count[i]) << 1);
  for (int i = 0; i < n; ++i) code[i] = len[i] != 0 ? start[len[i]]++ : 0;
}

#pragma once
// The -lh5- coder of the block compressor: LZSS with a one-step lazy match
// over an 8 KiB window (hash chains over the source, which stays in memory),
// symbols collected in a buffer and sent in blocks with static Huffman codes.
// Large (about 220 KB): CTavoArchiver keeps one instance in static storage.

#include "archive/CTavoArchiver.h"

#include <cstdint>

class CTavoArchiverEncoder {
public:
  // Codes length bytes of source into destination, which holds capacity
  // bytes, and sets packedSize to the number of coded bytes. False when the
  // coded form would need more than capacity bytes (the caller then stores
  // the source).
  bool encode(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
              uint32_t& packedSize);

private:
  static constexpr int kNC = CTavoArchiver::kNC;
  static constexpr int kNP = CTavoArchiver::kNP;
  static constexpr int kNT = CTavoArchiver::kNT;
  static constexpr int kNPT = kNT;  // the code-length and position codes share their arrays
  static constexpr uint32_t kBufSize = 16384;
  static constexpr int kHashBits = 15;
  static constexpr uint32_t kChainSlots = 2 * CTavoArchiver::kDicSize;  // older slots stay intact while in reach
  // Search effort: candidates tried per position, and the match length that
  // ends the search or the look one position ahead. Longer searches gain
  // under 1% on program banks and cost about half as much time again.
  static constexpr int kMaxChain = 32;
  static constexpr uint32_t kNiceLength = 32;
  static constexpr uint32_t kLazyLimit = 32;

  // Match search
  uint32_t hashAt(uint32_t pos) const;
  void insert(uint32_t pos);
  uint32_t findMatch(uint32_t pos, uint32_t& distance) const;

  // Symbol buffer and Huffman blocks
  void output(uint32_t c, uint32_t p);
  void send_block();
  int used_c_len() const;
  template <typename Emit>
  void walk_c_len(int n, Emit emit) const;
  void count_t_freq();
  void write_pt_len(int n, int nbit, int special);
  void write_c_len();
  void encode_c(uint32_t c);
  void encode_p(uint32_t p);
  void putbits(int n, uint32_t x);

  const uint8_t* mSource = nullptr;
  uint32_t mLength = 0;
  uint8_t* mDest = nullptr;
  uint32_t mCapacity = 0;
  uint32_t mPacked = 0;
  bool mUnpackable = false;
  uint32_t mBitBuf = 0;  // pending bits, right-aligned
  int mBitCount = 0;

  int32_t mHead[1 << kHashBits];
  int32_t mPrev[kChainSlots];

  uint8_t mBuf[kBufSize];  // a flag byte before every eight symbols; a match is 3 bytes
  uint32_t mOutputPos = 0;
  uint32_t mOutputMask = 0;
  uint32_t mCpos = 0;

  uint16_t mCFreq[kNC];
  uint16_t mPFreq[kNP];
  uint16_t mTFreq[kNT];
  uint8_t mCLen[kNC];
  uint16_t mCCode[kNC];
  uint8_t mPtLen[kNPT];
  uint16_t mPtCode[kNPT];
};

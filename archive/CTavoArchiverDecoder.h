#pragma once
// The expander of coded archive blocks. All state lives in the object, so
// several expansions may run at once. The coded data may come from anyone:
// the decoder never reads past the coded bytes it is given, never writes past
// the unpacked size, and refuses tables that are not complete prefix codes,
// counts beyond the table sizes, matches reaching before the first byte and
// streams that need more bits than they hold.

#include "archive/CTavoArchiver.h"

#include <cstdint>

class CTavoArchiverDecoder {
public:
  // destination holds at least unpackedSize bytes.
  CTavoArchiverDecoder(const uint8_t* codedData, uint32_t packedSize, uint32_t unpackedSize,
                       uint16_t crc, uint8_t* destination);

  // Answers the unpacked size, or 0 when the data cannot be expanded exactly.
  uint32_t extract();

private:
  static constexpr int kNC = CTavoArchiver::kNC;
  static constexpr int kNP = CTavoArchiver::kNP;
  static constexpr int kNT = CTavoArchiver::kNT;
  static constexpr int kNPT = kNT;
  static constexpr int kCTableBits = 12;
  static constexpr int kPtTableBits = 8;

  // The bit reader: count valid bits at the top of buf, the next byte at in.
  // Past the end of the coded data it supplies zero bits and counts them in
  // padBytes. The symbols of a block are decoded with a copy of it in
  // registers (a symbol's bits start where the one before it ended).
  struct SBits {
    uint64_t buf = 0;
    int count = 0;
    const uint8_t* in = nullptr;
    uint32_t padBytes = 0;
  };
  void fillbuf(SBits& b) const;
  static uint32_t getbits(SBits& b, int n);  // b holds n bits
  uint32_t getbits(int n);                   // from mBits, filled as needed
  static bool overrun(const SBits& b);
  bool make_table(int nchar, const uint8_t* bitlen, int tablebits, uint32_t* table);
  bool read_pt_len(int nn, int nbit, int special);
  bool read_c_len();
  bool read_block_header();
  // Decodes the current block's symbols until it ends or the output is
  // whole; false when the data cannot be expanded.
  bool decodeBlock(uint32_t& written);
  uint32_t decodeSymbol(SBits& b, const uint32_t* table, int tablebits, int nchar, const uint8_t* len) const;

  SBits mBits;
  const uint8_t* mInEnd;
  uint32_t mUnpackedSize;
  uint16_t mCrc;
  uint8_t* mDest;

  uint32_t mBlockSize = 0;  // symbols left in the current Huffman block
  uint8_t mCLen[kNC];
  uint8_t mPtLen[kNPT];
  // Lookup tables by the next bits: a symbol with its code length in one
  // entry, so that where the next symbol starts is known at once, or a node
  // of the tree below the table for the longer codes.
  uint32_t mCTable[1 << kCTableBits];
  uint32_t mPtTable[1 << kPtTableBits];
  // Nodes of the trees below the lookup tables, for codes longer than their
  // index bits: a tree's nodes are numbered from its alphabet size on, so the
  // character tree (from 510) never meets the code-length or position tree.
  uint16_t mLeft[2 * kNC - 1];
  uint16_t mRight[2 * kNC - 1];
};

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

  void fillbuf();
  uint32_t getbits(int n);
  bool overrun() const;
  bool make_table(int nchar, const uint8_t* bitlen, int tablebits, uint16_t* table);
  bool read_pt_len(int nn, int nbit, int special);
  bool read_c_len();
  bool read_block_header();
  uint32_t decode_c();
  uint32_t decode_p();
  uint32_t decodeSymbol(const uint16_t* table, int tablebits, int nchar, const uint8_t* len);

  const uint8_t* mIn;
  const uint8_t* mInEnd;
  uint32_t mUnpackedSize;
  uint16_t mCrc;
  uint8_t* mDest;

  // Bit reader: mBitCount valid bits at the top of mBitBuf. Past the end of
  // the coded data it supplies zero bits and counts them in mPadBytes.
  uint64_t mBitBuf = 0;
  int mBitCount = 0;
  uint32_t mPadBytes = 0;

  uint32_t mBlockSize = 0;  // symbols left in the current Huffman block
  uint8_t mCLen[kNC];
  uint8_t mPtLen[kNPT];
  uint16_t mCTable[1 << kCTableBits];
  uint16_t mPtTable[1 << kPtTableBits];
  // Nodes of the trees below the lookup tables, for codes longer than their
  // index bits: a tree's nodes are numbered from its alphabet size on, so the
  // character tree (from 510) never meets the code-length or position tree.
  uint16_t mLeft[2 * kNC - 1];
  uint16_t mRight[2 * kNC - 1];
};

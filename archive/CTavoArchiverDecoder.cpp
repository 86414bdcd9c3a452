#include "archive/CTavoArchiverDecoder.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {
constexpr uint16_t kEmpty = 0xFFFF;
// A lookup table's entry: a symbol with its code length from bit 16 on, or a
// tree node.
constexpr uint32_t kTreeNode = 0x80000000u;
constexpr uint32_t kEmptyEntry = kTreeNode | kEmpty;

constexpr uint32_t SymbolEntry(uint32_t symbol, uint32_t length) { return symbol | length << 16; }

// Copies length bytes from distance bytes back to out, as a byte at a time
// would: a match longer than its distance repeats what it copies.
inline void CopyMatch(uint8_t* out, uint32_t distance, uint32_t length) {
  const uint8_t* from = out - distance;
  if (distance >= length) {
    std::memcpy(out, from, length);
  } else if (distance == 1) {
    std::memset(out, *from, length);
  } else {
    for (uint32_t i = 0; i < length; ++i) out[i] = from[i];
  }
}
}

CTavoArchiverDecoder::CTavoArchiverDecoder(const uint8_t* codedData, uint32_t packedSize,
                                           uint32_t unpackedSize, uint16_t crc, uint8_t* destination)
    : mInEnd(codedData + packedSize),
      mUnpackedSize(unpackedSize),
      mCrc(crc),
      mDest(destination) {
  mBits.in = codedData;
}

uint32_t CTavoArchiverDecoder::extract() {
  fillbuf(mBits);
  uint32_t written = 0;
  while (written < mUnpackedSize) {
    if (mBlockSize == 0 && !read_block_header()) return 0;
    if (!decodeBlock(written)) return 0;
  }
  if (overrun(mBits)) return 0;
  return CTavoArchiver::calcCrc(0, mDest, mUnpackedSize) == mCrc ? mUnpackedSize : 0;
}

bool CTavoArchiverDecoder::decodeBlock(uint32_t& written) {
  // Locals throughout: a byte written through mDest could be any member as
  // far as the compiler knows, which it would then read again.
  SBits b = mBits;
  uint8_t* const dest = mDest;
  const uint32_t size = mUnpackedSize;
  uint32_t at = written;
  uint32_t left = mBlockSize;
  bool expanded = true;
  while (left > 0 && at < size) {
    --left;
    if (b.count < 44) fillbuf(b);  // a symbol takes at most 16 + 16 + 12 bits
    const uint32_t c = decodeSymbol(b, mCTable, kCTableBits, kNC, mCLen);
    if (c < 256) {
      dest[at++] = static_cast<uint8_t>(c);
    } else {
      const uint32_t p = decodeSymbol(b, mPtTable, kPtTableBits, kNP, mPtLen);
      const uint32_t distance = (p > 1 ? (1u << (p - 1)) + getbits(b, static_cast<int>(p - 1)) : p) + 1;
      // The bytes before the block are not defined by the format.
      if (distance > at) {
        expanded = false;
        break;
      }
      const uint32_t length = std::min(c - (256 - CTavoArchiver::kThreshold), size - at);
      CopyMatch(dest + at, distance, length);
      at += length;
    }
    if (b.padBytes != 0 && overrun(b)) {
      expanded = false;
      break;
    }
  }
  mBits = b;
  mBlockSize = left;
  written = at;
  return expanded;
}

inline void CTavoArchiverDecoder::fillbuf(SBits& b) const {
  if (b.count > 56) return;
  if (mInEnd - b.in >= 8) {
    // Whole bytes that fit; the bits of a partly fitting byte land where the
    // next fill puts the same byte again.
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b.in[i];
    const int bytes = (64 - b.count) >> 3;
    b.buf |= v >> b.count;
    b.in += bytes;
    b.count += bytes * 8;
    return;
  }
  while (b.count <= 56) {
    uint64_t byte = 0;
    if (b.in < mInEnd) {
      byte = *b.in++;
    } else {
      ++b.padBytes;
    }
    b.buf |= byte << (56 - b.count);
    b.count += 8;
  }
}

inline uint32_t CTavoArchiverDecoder::getbits(SBits& b, int n) {
  if (n == 0) return 0;
  const uint32_t v = static_cast<uint32_t>(b.buf >> (64 - n));
  b.buf <<= n;
  b.count -= n;
  return v;
}

inline uint32_t CTavoArchiverDecoder::getbits(int n) {
  if (mBits.count < n) fillbuf(mBits);
  return getbits(mBits, n);
}

// A correct stream holds every bit it uses; the zero bits supplied past its
// end are only look-ahead.
inline bool CTavoArchiverDecoder::overrun(const SBits& b) {
  return static_cast<uint64_t>(b.padBytes) * 8 > static_cast<uint64_t>(b.count);
}

// Builds the lookup table indexed by the next tablebits bits, with trees for
// the longer codes. Refuses lengths that are not a complete prefix code.
bool CTavoArchiverDecoder::make_table(int nchar, const uint8_t* bitlen, int tablebits, uint32_t* table) {
  constexpr int kMax = CTavoArchiver::kMaxCodeLength;
  uint32_t count[kMax + 1] = {};
  for (int i = 0; i < nchar; ++i) ++count[bitlen[i]];
  uint32_t start[kMax + 2];
  start[1] = 0;
  for (int i = 1; i <= kMax; ++i) start[i + 1] = start[i] + (count[i] << (kMax - i));
  if (start[kMax + 1] != (1u << kMax)) return false;

  std::fill(table, table + (1 << tablebits), kEmptyEntry);
  const int jutbits = kMax - tablebits;
  uint32_t avail = static_cast<uint32_t>(nchar);
  for (int ch = 0; ch < nchar; ++ch) {
    const int len = bitlen[ch];
    if (len == 0) continue;
    const uint32_t code = start[len];
    const uint32_t next = code + (1u << (kMax - len));
    if (len <= tablebits) {
      std::fill(table + (code >> jutbits), table + (next >> jutbits),
                SymbolEntry(static_cast<uint32_t>(ch), static_cast<uint32_t>(len)));
    } else {
      // The table's entry is the root of a tree, whose nodes below take a
      // bit each.
      uint32_t& root = table[code >> jutbits];
      if (root == kEmptyEntry) {
        mLeft[avail] = mRight[avail] = kEmpty;
        root = kTreeNode | avail++;
      }
      uint16_t* p = nullptr;
      uint16_t node = static_cast<uint16_t>(root);
      for (int bit = jutbits - 1; bit >= kMax - len; --bit) {
        if (p != nullptr) {
          if (*p == kEmpty) {
            mLeft[avail] = mRight[avail] = kEmpty;
            *p = static_cast<uint16_t>(avail++);
          }
          node = *p;
        }
        p = (code >> bit) & 1 ? &mRight[node] : &mLeft[node];
      }
      *p = static_cast<uint16_t>(ch);
    }
    start[len] = next;
  }
  return true;
}

// Lengths of the code-length or position code. A count of 0 means one symbol,
// given by the next field, that takes no bits.
bool CTavoArchiverDecoder::read_pt_len(int nn, int nbit, int special) {
  const int n = static_cast<int>(getbits(nbit));
  if (n == 0) {
    const uint32_t c = getbits(nbit);
    if (c >= static_cast<uint32_t>(nn)) return false;
    std::fill(mPtLen, mPtLen + nn, uint8_t{0});
    std::fill(std::begin(mPtTable), std::end(mPtTable), SymbolEntry(c, 0));
    return true;
  }
  if (n > nn) return false;
  int i = 0;
  while (i < n) {
    if (mBits.count < 16) fillbuf(mBits);
    int c = static_cast<int>(mBits.buf >> 61);
    if (c == 7) {
      uint64_t rest = mBits.buf << 3;
      while (rest >> 63) {
        if (++c > CTavoArchiver::kMaxCodeLength) return false;
        rest <<= 1;
      }
      getbits(c - 3);
    } else {
      getbits(3);
    }
    mPtLen[i++] = static_cast<uint8_t>(c);
    if (i == special) {
      for (uint32_t zeros = getbits(2); zeros > 0; --zeros) {
        if (i >= nn) return false;
        mPtLen[i++] = 0;
      }
    }
  }
  std::fill(mPtLen + i, mPtLen + nn, uint8_t{0});
  return make_table(nn, mPtLen, kPtTableBits, mPtTable);
}

// Lengths of the character/length code, coded with the code-length code:
// symbols 0, 1 and 2 are runs of 1, 3 + 4 bits and 20 + 9 bits zero lengths,
// symbol k > 2 is the length k - 2.
bool CTavoArchiverDecoder::read_c_len() {
  const int n = static_cast<int>(getbits(CTavoArchiver::kCBit));
  if (n == 0) {
    const uint32_t c = getbits(CTavoArchiver::kCBit);
    if (c >= static_cast<uint32_t>(kNC)) return false;
    std::fill(std::begin(mCLen), std::end(mCLen), uint8_t{0});
    std::fill(std::begin(mCTable), std::end(mCTable), SymbolEntry(c, 0));
    return true;
  }
  if (n > kNC) return false;
  int i = 0;
  while (i < n) {
    if (mBits.count < 32) fillbuf(mBits);
    const uint32_t c = decodeSymbol(mBits, mPtTable, kPtTableBits, kNT, mPtLen);
    if (c <= 2) {
      const uint32_t run = c == 0 ? 1 : c == 1 ? getbits(4) + 3 : getbits(CTavoArchiver::kCBit) + 20;
      if (run > static_cast<uint32_t>(n - i)) return false;
      std::fill(mCLen + i, mCLen + i + run, uint8_t{0});
      i += static_cast<int>(run);
    } else {
      mCLen[i++] = static_cast<uint8_t>(c - 2);
    }
  }
  std::fill(mCLen + i, mCLen + kNC, uint8_t{0});
  return make_table(kNC, mCLen, kCTableBits, mCTable);
}

bool CTavoArchiverDecoder::read_block_header() {
  mBlockSize = getbits(16);
  if (mBlockSize == 0) return false;
  return read_pt_len(kNT, CTavoArchiver::kTBit, 3) && read_c_len() &&
         read_pt_len(kNP, CTavoArchiver::kPBit, -1);
}

// Needs 16 valid bits: the table's index bits, then one bit per tree level.
inline uint32_t CTavoArchiverDecoder::decodeSymbol(SBits& b, const uint32_t* table, int tablebits, int nchar,
                                                   const uint8_t* len) const {
  const uint32_t entry = table[b.buf >> (64 - tablebits)];
  uint32_t symbol = entry & 0xFFFF;
  uint32_t length = entry >> 16;
  if (entry & kTreeNode) {
    for (int bit = 63 - tablebits; symbol >= static_cast<uint32_t>(nchar); --bit) {
      symbol = (b.buf >> bit) & 1 ? mRight[symbol] : mLeft[symbol];
    }
    length = len[symbol];
  }
  b.buf <<= length;
  b.count -= static_cast<int>(length);
  return symbol;
}

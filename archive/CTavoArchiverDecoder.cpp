#include "archive/CTavoArchiverDecoder.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {
constexpr uint16_t kEmpty = 0xFFFF;
}

CTavoArchiverDecoder::CTavoArchiverDecoder(const uint8_t* codedData, uint32_t packedSize,
                                           uint32_t unpackedSize, uint16_t crc, uint8_t* destination)
    : mIn(codedData),
      mInEnd(codedData + packedSize),
      mUnpackedSize(unpackedSize),
      mCrc(crc),
      mDest(destination) {}

uint32_t CTavoArchiverDecoder::extract() {
  fillbuf();
  uint32_t written = 0;
  while (written < mUnpackedSize) {
    if (mBlockSize == 0 && !read_block_header()) return 0;
    --mBlockSize;
    if (mBitCount < 44) fillbuf();  // a symbol takes at most 16 + 16 + 12 bits
    const uint32_t c = decode_c();
    if (c < 256) {
      mDest[written++] = static_cast<uint8_t>(c);
    } else {
      const uint32_t distance = decode_p() + 1;
      // The bytes before the block are not defined by the format.
      if (distance > written) return 0;
      const uint32_t length = std::min(c - (256 - CTavoArchiver::kThreshold), mUnpackedSize - written);
      uint8_t* out = mDest + written;
      const uint8_t* from = out - distance;
      if (distance >= length) {
        std::memcpy(out, from, length);
      } else if (distance == 1) {
        std::memset(out, *from, length);
      } else {
        for (uint32_t i = 0; i < length; ++i) out[i] = from[i];
      }
      written += length;
    }
    if (mPadBytes != 0 && overrun()) return 0;
  }
  if (overrun()) return 0;
  return CTavoArchiver::calcCrc(0, mDest, mUnpackedSize) == mCrc ? mUnpackedSize : 0;
}

inline void CTavoArchiverDecoder::fillbuf() {
  if (mBitCount > 56) return;
  if (mInEnd - mIn >= 8) {
    // Whole bytes that fit; the bits of a partly fitting byte land where the
    // next fill puts the same byte again.
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | mIn[i];
    const int bytes = (64 - mBitCount) >> 3;
    mBitBuf |= v >> mBitCount;
    mIn += bytes;
    mBitCount += bytes * 8;
    return;
  }
  while (mBitCount <= 56) {
    uint64_t byte = 0;
    if (mIn < mInEnd) {
      byte = *mIn++;
    } else {
      ++mPadBytes;
    }
    mBitBuf |= byte << (56 - mBitCount);
    mBitCount += 8;
  }
}

inline uint32_t CTavoArchiverDecoder::getbits(int n) {
  if (n == 0) return 0;
  if (mBitCount < n) fillbuf();
  const uint32_t v = static_cast<uint32_t>(mBitBuf >> (64 - n));
  mBitBuf <<= n;
  mBitCount -= n;
  return v;
}

// A correct stream holds every bit it uses; the zero bits supplied past its
// end are only look-ahead.
inline bool CTavoArchiverDecoder::overrun() const {
  return static_cast<uint64_t>(mPadBytes) * 8 > static_cast<uint64_t>(mBitCount);
}

// Builds the lookup table indexed by the next tablebits bits, with trees for
// the longer codes. Refuses lengths that are not a complete prefix code.
bool CTavoArchiverDecoder::make_table(int nchar, const uint8_t* bitlen, int tablebits, uint16_t* table) {
  constexpr int kMax = CTavoArchiver::kMaxCodeLength;
  uint32_t count[kMax + 1] = {};
  for (int i = 0; i < nchar; ++i) ++count[bitlen[i]];
  uint32_t start[kMax + 2];
  start[1] = 0;
  for (int i = 1; i <= kMax; ++i) start[i + 1] = start[i] + (count[i] << (kMax - i));
  if (start[kMax + 1] != (1u << kMax)) return false;

  std::fill(table, table + (1 << tablebits), kEmpty);
  const int jutbits = kMax - tablebits;
  uint32_t avail = static_cast<uint32_t>(nchar);
  for (int ch = 0; ch < nchar; ++ch) {
    const int len = bitlen[ch];
    if (len == 0) continue;
    const uint32_t code = start[len];
    const uint32_t next = code + (1u << (kMax - len));
    if (len <= tablebits) {
      std::fill(table + (code >> jutbits), table + (next >> jutbits), static_cast<uint16_t>(ch));
    } else {
      uint16_t* p = &table[code >> jutbits];
      for (int bit = jutbits - 1; bit >= kMax - len; --bit) {
        if (*p == kEmpty) {
          mLeft[avail] = mRight[avail] = kEmpty;
          *p = static_cast<uint16_t>(avail++);
        }
        p = (code >> bit) & 1 ? &mRight[*p] : &mLeft[*p];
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
    std::fill(std::begin(mPtTable), std::end(mPtTable), static_cast<uint16_t>(c));
    return true;
  }
  if (n > nn) return false;
  int i = 0;
  while (i < n) {
    if (mBitCount < 16) fillbuf();
    int c = static_cast<int>(mBitBuf >> 61);
    if (c == 7) {
      uint64_t rest = mBitBuf << 3;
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
    std::fill(std::begin(mCTable), std::end(mCTable), static_cast<uint16_t>(c));
    return true;
  }
  if (n > kNC) return false;
  int i = 0;
  while (i < n) {
    if (mBitCount < 32) fillbuf();
    const uint32_t c = decodeSymbol(mPtTable, kPtTableBits, kNT, mPtLen);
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
inline uint32_t CTavoArchiverDecoder::decodeSymbol(const uint16_t* table, int tablebits, int nchar,
                                            const uint8_t* len) {
  uint32_t j = table[mBitBuf >> (64 - tablebits)];
  for (int bit = 63 - tablebits; j >= static_cast<uint32_t>(nchar); --bit) {
    j = (mBitBuf >> bit) & 1 ? mRight[j] : mLeft[j];
  }
  mBitBuf <<= len[j];
  mBitCount -= len[j];
  return j;
}

inline uint32_t CTavoArchiverDecoder::decode_c() { return decodeSymbol(mCTable, kCTableBits, kNC, mCLen); }

inline uint32_t CTavoArchiverDecoder::decode_p() {
  const uint32_t j = decodeSymbol(mPtTable, kPtTableBits, kNP, mPtLen);
  return j > 1 ? (1u << (j - 1)) + getbits(static_cast<int>(j - 1)) : j;
}

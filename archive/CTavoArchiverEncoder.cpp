#include "archive/CTavoArchiverEncoder.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cstring>

namespace {

uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Length of the common prefix of a and b, at most max bytes; b + max is
// within the source.
uint32_t commonLength(const uint8_t* a, const uint8_t* b, uint32_t max) {
  uint32_t n = 0;
  while (n + 8 <= max) {
    const uint64_t diff = load64(a + n) ^ load64(b + n);
    if (diff != 0) return n + static_cast<uint32_t>(std::countr_zero(diff) >> 3);
    n += 8;
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

bool CTavoArchiverEncoder::encode(const uint8_t* source, uint32_t length, uint8_t* destination,
                                  uint32_t capacity, uint32_t& packedSize) {
  mSource = source;
  mLength = length;
  mDest = destination;
  mCapacity = capacity;
  mPacked = 0;
  mUnpackable = false;
  mBitBuf = 0;
  mBitCount = 0;
  std::fill(std::begin(mHead), std::end(mHead), -1);
  mOutputPos = 0;
  mOutputMask = 1;
  mCpos = 0;
  std::fill(std::begin(mCFreq), std::end(mCFreq), uint16_t{0});
  std::fill(std::begin(mPFreq), std::end(mPFreq), uint16_t{0});

  // LZSS with a one-step lazy match: a match is taken only when the match at
  // the next position is not longer.
  uint32_t pos = 0;
  uint32_t distance = 0;
  uint32_t matchLen = findMatch(0, distance);
  insert(0);
  while (pos < length && !mUnpackable) {
    const uint32_t lastLen = matchLen;
    const uint32_t lastDistance = distance;
    const uint32_t next = pos + 1;
    // A long match is taken without looking for a longer one behind it.
    matchLen = lastLen < kLazyLimit ? findMatch(next, distance) : 0;
    insert(next);
    if (matchLen > lastLen || lastLen < CTavoArchiver::kThreshold) {
      output(source[pos], 0);
      pos = next;
    } else {
      output(lastLen + 256 - CTavoArchiver::kThreshold, lastDistance - 1);
      const uint32_t end = pos + lastLen;
      for (uint32_t q = next + 1; q < end; ++q) insert(q);
      pos = end;
      matchLen = findMatch(pos, distance);
      insert(pos);
    }
  }
  if (!mUnpackable) {
    send_block();
    putbits(7, 0);  // pushes out the last partial byte
  }
  packedSize = mPacked;
  return !mUnpackable;
}

inline uint32_t CTavoArchiverEncoder::hashAt(uint32_t pos) const {
  const uint32_t key = (static_cast<uint32_t>(mSource[pos]) << 16) |
                       (static_cast<uint32_t>(mSource[pos + 1]) << 8) | mSource[pos + 2];
  return key * 2654435761u >> (32 - kHashBits);
}

// Positions with fewer than 3 bytes left start no match and join no chain.
inline void CTavoArchiverEncoder::insert(uint32_t pos) {
  if (pos + CTavoArchiver::kThreshold > mLength) return;
  const uint32_t h = hashAt(pos);
  mPrev[pos % kChainSlots] = mHead[h];
  mHead[h] = static_cast<int32_t>(pos);
}

uint32_t CTavoArchiverEncoder::findMatch(uint32_t pos, uint32_t& distance) const {
  if (pos + CTavoArchiver::kThreshold > mLength) return 0;
  const uint32_t max = std::min(CTavoArchiver::kMaxMatch, mLength - pos);
  const uint8_t* cur = mSource + pos;
  uint32_t best = 0;
  int32_t cand = mHead[hashAt(pos)];
  for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
    const uint32_t dist = pos - static_cast<uint32_t>(cand);
    if (dist > CTavoArchiver::kDicSize) break;
    const uint8_t* prev = mSource + cand;
    if (prev[best] == cur[best]) {
      const uint32_t len = commonLength(prev, cur, max);
      if (len > best) {
        best = len;
        distance = dist;
        if (len >= max || len >= kNiceLength) break;
      }
    }
    cand = mPrev[static_cast<uint32_t>(cand) % kChainSlots];
  }
  return best >= CTavoArchiver::kThreshold ? best : 0;
}

inline void CTavoArchiverEncoder::output(uint32_t c, uint32_t p) {
  if ((mOutputMask >>= 1) == 0) {
    mOutputMask = 0x80;
    if (mOutputPos >= kBufSize - 24) {
      send_block();
      if (mUnpackable) return;
      mOutputPos = 0;
    }
    mCpos = mOutputPos++;
    mBuf[mCpos] = 0;
  }
  mBuf[mOutputPos++] = static_cast<uint8_t>(c);
  ++mCFreq[c];
  if (c >= 256) {
    mBuf[mCpos] |= static_cast<uint8_t>(mOutputMask);
    mBuf[mOutputPos++] = static_cast<uint8_t>(p >> 8);
    mBuf[mOutputPos++] = static_cast<uint8_t>(p);
    ++mPFreq[std::bit_width(p)];
  }
}

void CTavoArchiverEncoder::send_block() {
  uint32_t size = 0;
  for (uint16_t f : mCFreq) size += f;
  int root = CTavoArchiver::makeTree(kNC, mCFreq, mCLen, mCCode);
  putbits(16, size);
  if (root >= kNC) {
    count_t_freq();
    root = CTavoArchiver::makeTree(kNT, mTFreq, mPtLen, mPtCode);
    if (root >= kNT) {
      write_pt_len(kNT, CTavoArchiver::kTBit, 3);
    } else {
      putbits(CTavoArchiver::kTBit, 0);
      putbits(CTavoArchiver::kTBit, static_cast<uint32_t>(root));
    }
    write_c_len();
  } else {
    putbits(CTavoArchiver::kTBit, 0);
    putbits(CTavoArchiver::kTBit, 0);
    putbits(CTavoArchiver::kCBit, 0);
    putbits(CTavoArchiver::kCBit, static_cast<uint32_t>(root));
  }
  root = CTavoArchiver::makeTree(kNP, mPFreq, mPtLen, mPtCode);
  if (root >= kNP) {
    write_pt_len(kNP, CTavoArchiver::kPBit, -1);
  } else {
    putbits(CTavoArchiver::kPBit, 0);
    putbits(CTavoArchiver::kPBit, static_cast<uint32_t>(root));
  }

  uint32_t pos = 0;
  uint32_t flags = 0;
  for (uint32_t i = 0; i < size && !mUnpackable; ++i) {
    if (i % 8 == 0) {
      flags = mBuf[pos++];
    } else {
      flags <<= 1;
    }
    if (flags & 0x80) {
      encode_c(mBuf[pos++] + 256u);
      const uint32_t p = (static_cast<uint32_t>(mBuf[pos]) << 8) | mBuf[pos + 1];
      pos += 2;
      encode_p(p);
    } else {
      encode_c(mBuf[pos++]);
    }
  }
  std::fill(std::begin(mCFreq), std::end(mCFreq), uint16_t{0});
  std::fill(std::begin(mPFreq), std::end(mPFreq), uint16_t{0});
}

// How many literal/length code lengths are sent: trailing zeros are not.
int CTavoArchiverEncoder::used_c_len() const {
  int n = kNC;
  while (n > 0 && mCLen[n - 1] == 0) --n;
  return n;
}

// The first n code lengths as symbols of the code-length alphabet, each with
// the extra bits that follow it: lengths 1..16 are symbols 3..18; runs of
// zero lengths use 0 (one zero), 1 with 4 bits (3..18 zeros) and 2 with
// kCBit bits (20 and more); 19 zeros are one zero and a run of 18.
template <typename Emit>
void CTavoArchiverEncoder::walk_c_len(int n, Emit emit) const {
  int i = 0;
  while (i < n) {
    const int k = mCLen[i++];
    if (k == 0) {
      int count = 1;
      while (i < n && mCLen[i] == 0) {
        ++i;
        ++count;
      }
      if (count <= 2) {
        for (int r = 0; r < count; ++r) emit(0, 0, 0u);
      } else if (count <= 18) {
        emit(1, 4, static_cast<uint32_t>(count - 3));
      } else if (count == 19) {
        emit(0, 0, 0u);
        emit(1, 4, 15u);
      } else {
        emit(2, CTavoArchiver::kCBit, static_cast<uint32_t>(count - 20));
      }
    } else {
      emit(k + 2, 0, 0u);
    }
  }
}

void CTavoArchiverEncoder::count_t_freq() {
  std::fill(std::begin(mTFreq), std::end(mTFreq), uint16_t{0});
  walk_c_len(used_c_len(), [this](int symbol, int, uint32_t) { ++mTFreq[symbol]; });
}

// Lengths up to 6 in 3 bits, longer ones as 7 followed by (length - 7) one
// bits and a zero. After the entry at index special, a 2-bit count of the
// zero lengths that follow it (up to index 6).
void CTavoArchiverEncoder::write_pt_len(int n, int nbit, int special) {
  while (n > 0 && mPtLen[n - 1] == 0) --n;
  putbits(nbit, static_cast<uint32_t>(n));
  int i = 0;
  while (i < n) {
    const int k = mPtLen[i++];
    if (k <= 6) {
      putbits(3, static_cast<uint32_t>(k));
    } else {
      putbits(k - 3, (1u << (k - 3)) - 2);
    }
    if (i == special) {
      while (i < 6 && mPtLen[i] == 0) ++i;
      putbits(2, static_cast<uint32_t>(i - 3));
    }
  }
}

void CTavoArchiverEncoder::write_c_len() {
  const int n = used_c_len();
  putbits(CTavoArchiver::kCBit, static_cast<uint32_t>(n));
  walk_c_len(n, [this](int symbol, int extraBits, uint32_t extra) {
    putbits(mPtLen[symbol], mPtCode[symbol]);
    if (extraBits > 0) putbits(extraBits, extra);
  });
}

inline void CTavoArchiverEncoder::encode_c(uint32_t c) { putbits(mCLen[c], mCCode[c]); }

// The bit-length class of p, then the bits of p below its top bit.
inline void CTavoArchiverEncoder::encode_p(uint32_t p) {
  const int c = std::bit_width(p);
  putbits(mPtLen[c], mPtCode[c]);
  if (c > 1) putbits(c - 1, p & (0xFFFFu >> (17 - c)));
}

// Writes the n low bits of x, most significant first. A byte that would not
// fit the capacity makes the output unpackable.
inline void CTavoArchiverEncoder::putbits(int n, uint32_t x) {
  if (n == 0 || mUnpackable) return;
  mBitBuf = (mBitBuf << n) | (x & ((1u << n) - 1));
  mBitCount += n;
  while (mBitCount >= 8) {
    mBitCount -= 8;
    if (mPacked >= mCapacity) {
      mUnpackable = true;
      return;
    }
    mDest[mPacked++] = static_cast<uint8_t>(mBitBuf >> mBitCount);
  }
}

/*
 * Reads and writes single fields of instrument records: bit ranges inside one to four bytes, a
 * two-byte bank and program number, and fixed-length text. The bit-field base works out its mask
 * once in the constructor, and Field and StoreField then move values in and out of the record with
 * either byte order. The classes built on it translate between stored codes and values. Integer
 * writes read the field back, so the result shows what masking or translation left of the value.
 */
#include "model/Accessors.h"

#include <algorithm>
#include <cstring>

#include "foundation/mathutl.h"

// The first number is the bytes the field takes up, such as 24 for CAccessorStr<24>. ATYPE 2 to 16
// without a case of their own take one byte, and unknown ones take 0.
SAccessorExtent AccessorExtent(ATYPE atype) {
  switch (atype) {
    case 1: return {16, false, 0};
    case 4: return {1, true, 264};
    case 5: return {1, true, -264};
    case 17: case 18: case 19: case 25: case 26: return {2, true, 0};
    case 20: case 27: case 28: return {3, true, 0};
    case 21: case 22: case 23: return {4, true, 0};
    case 24: return {2, false, 0};
    case 31: return {24, false, 0};
    case 32: return {32, false, 0};
    case 33: return {256, false, 0};
    default: return {atype >= 2 && atype <= 16 ? 1u : 0u, true, 0};
  }
}

template <uint32_t Bytes, bool BigEndian>
CAccessorBitField<Bytes, BigEndian>::CAccessorBitField(uint32_t firstBit, uint32_t lastBit)
    : mMask(0), mFirstBit(firstBit), mSign(0) {
  // Bits 4 to 6 give mask 0x70 and mSign 4, the top bit of the field once shifted down. A last bit
  // past the container is cut to its end; a reversed range or a first bit outside leaves the mask
  // 0.
  const uint32_t containerBits = Bytes * 8;
  if (firstBit <= lastBit && firstBit < containerBits) {
    const uint32_t top = std::min(lastBit, containerBits - 1);
    // Worked out in 64 bits because a full 32-bit field shifts 1 by 32.
    const uint64_t bits = ((uint64_t{1} << (top - firstBit + 1)) - 1) << firstBit;
    mMask = static_cast<uint32_t>(bits);
    mSign = uint32_t{1} << (top - firstBit);
  }
}

template <uint32_t Bytes, bool BigEndian>
uint32_t CAccessorBitField<Bytes, BigEndian>::Field(const void* data, uint32_t offset) const {
  const uint8_t* p = static_cast<const uint8_t*>(data) + offset;
  uint32_t container = 0;
  for (uint32_t i = 0; i < Bytes; ++i) {
    // Takes the most significant byte first: bytes 12 34 make 0x1234 big-endian and 0x3412
    // little-endian.
    const uint32_t byte = p[BigEndian ? i : Bytes - 1 - i];
    container = (container << 8) | byte;
  }
  // With an empty mask the first bit may be 32 or more, and shifting by that is undefined.
  return mMask ? (container & mMask) >> mFirstBit : 0;
}

template <uint32_t Bytes, bool BigEndian>
void CAccessorBitField<Bytes, BigEndian>::StoreField(void* data, uint32_t offset,
                                                     uint32_t field) const {
  if (!mMask) return;
  uint8_t* p = static_cast<uint8_t*>(data) + offset;
  for (uint32_t i = 0; i < Bytes; ++i) {
    const uint32_t shift = 8 * (BigEndian ? Bytes - 1 - i : i);
    const uint32_t byteMask = (mMask >> shift) & 0xFF;
    // Excess high bits are dropped, not clamped: 9 written to bits 4 to 6 stores 1. Neighbouring
    // bits in the byte keep their values.
    const uint32_t byteBits = ((field << mFirstBit) >> shift) & byteMask;
    p[i] = static_cast<uint8_t>((p[i] & ~byteMask) | byteBits);
  }
}

// The templates are defined in this file, so a further width or byte order needs its own line here
// to link.
template class CAccessorBitField<1, false>;
template class CAccessorBitField<2, false>;
template class CAccessorBitField<2, true>;
template class CAccessorBitField<3, false>;
template class CAccessorBitField<3, true>;
template class CAccessorBitField<4, true>;

namespace accessor_rules {

// Values 0-14 are codes 0-14, 15 is 17, 16-33 are 20-37, 34 and above 50 on.
int32_t FootSwitch::Read(uint32_t f, uint32_t) {
  if (f <= 14) return static_cast<int32_t>(f);
  if (f == 17) return 15;
  if (f >= 20 && f <= 37) return static_cast<int32_t>(f) - 4;
  if (f >= 50 && f <= 53) return static_cast<int32_t>(f) - 16;
  // Codes in the gaps, such as 16 or 40, read as value 0.
  return 0;
}

uint32_t FootSwitch::Write(int32_t v) {
  if (v <= 14) return static_cast<uint32_t>(v);
  if (v == 15) return 17;
  if (v <= 33) return static_cast<uint32_t>(v) + 4;
  return static_cast<uint32_t>(v) + 16;
}

}  // namespace accessor_rules

CAcccessorU16SampleNumWithDKIT::CAcccessorU16SampleNumWithDKIT(uint8_t, uint32_t firstBit,
                                                               uint32_t lastBit)
    : CAccessorBitField<2, false>(firstBit, lastBit) {}

void CAcccessorU16SampleNumWithDKIT::SetDKITSelectMode(bool on) {
  mDrumKitMode.store(on, std::memory_order_relaxed);
}

int32_t CAcccessorU16SampleNumWithDKIT::GetRaw(const void* data, uint32_t offset) const {
  if (!data) return 0;
  const int32_t f = static_cast<int32_t>(Field(data, offset));
  if (!mDrumKitMode.load(std::memory_order_relaxed) || f < 48) return f;
  // In drum-kit mode, codes 48 to 143 fold onto 32 to 47, so 50 reads as 34. Codes from 144 move
  // down by 96, so 145 reads as 49.
  return f < 144 ? (f & 15) | 32 : f - 96;
}

int32_t CAcccessorU16SampleNumWithDKIT::PutRaw(void* data, uint32_t offset, int32_t value) const {
  if (!data) return 0;
  // The reverse of the move in GetRaw: 48 is stored as 144 and reads back as 48.
  const bool shifted = mDrumKitMode.load(std::memory_order_relaxed) && value > 47;
  StoreField(data, offset, static_cast<uint32_t>(value) + (shifted ? 96u : 0u));
  return GetRaw(data, offset);
}

// The bit range is ignored because the layout is fixed at two bytes.
CAccessorBNKPGM::CAccessorBNKPGM(uint8_t modelId, uint32_t, uint32_t) : mModelId(modelId) {}

int32_t CAccessorBNKPGM::GetRaw(const void* data, uint32_t offset) const {
  if (!data) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(data) + offset;
  // Bytes 05 02 read as 2 * 128 + 5 = 261. Bit 7 of the first byte is ignored here and cleared by
  // a write.
  return p[1] * 128 + (p[0] & 127);
}

int32_t CAccessorBNKPGM::PutRaw(void* data, uint32_t offset, int32_t value) const {
  if (!data) return 0;
  uint8_t* p = static_cast<uint8_t*>(data) + offset;
  p[0] = static_cast<uint8_t>(value & 127);
  p[1] = static_cast<uint8_t>((value >> 7) & 0xFF);
  return GetRaw(data, offset);
}

int32_t CAccessorBNKPGM::Put(void* data, uint32_t offset, int32_t value) const {
  PutRaw(data, offset, value);
  // Reads through Get, so the caller receives the editor value and not PutRaw's raw one.
  return Get(data, offset);
}

namespace {

bool Printable(uint8_t c) { return c >= 0x20 && c <= 0x7F; }

std::string TwoPart(const std::string& text) { return mathutl::makemultisz(text.c_str(), nullptr); }

// Looks at no more than n bytes, so longer text is cut to the field; null counts as empty.
size_t CopiedLength(const char* text, size_t n) { return text ? strnlen(text, n) : 0; }

}  // namespace

template <size_t N>
std::string CAccessorStr<N>::Get(const void* data, uint32_t offset) const {
  const uint8_t* p = static_cast<const uint8_t*>(data) + offset;
  size_t length = 0;
  while (length < N && Printable(p[length])) ++length;
  std::string text(reinterpret_cast<const char*>(p), length);
  // Text ends at the first unprintable byte, and whatever follows is replaced by spaces up to N.
  text.resize(N, ' ');
  return TwoPart(text);
}

template <size_t N>
std::string CAccessorStr<N>::Put(void* data, uint32_t offset, const char* text) const {
  uint8_t* p = static_cast<uint8_t*>(data) + offset;
  const size_t length = CopiedLength(text, N);
  if (length > 0) std::memcpy(p, text, length);  // a null text has no bytes to copy from
  // Null or empty text therefore blanks the whole field.
  std::memset(p + length, ' ', N - length);
  return TwoPart(std::string(reinterpret_cast<const char*>(p), N));
}

template <size_t N>
std::string CAccessorStrVZ<N>::Get(const void* data, uint32_t offset) const {
  const char* p = static_cast<const char*>(data) + offset;
  // Only trailing zeros and spaces go; a zero between characters stays in the result.
  size_t length = N;
  while (length > 0 && (p[length - 1] == 0 || p[length - 1] == ' ')) --length;
  return std::string(p, length);
}

template <size_t N>
std::string CAccessorStrVZ<N>::Put(void* data, uint32_t offset, const char* text) const {
  const size_t length = CopiedLength(text, N);
  // Empty text leaves the record as it was, unlike CAccessorStr, which blanks it.
  if (length == 0) return std::string();
  uint8_t* p = static_cast<uint8_t*>(data) + offset;
  // Cleared first so that no tail of a longer old text remains.
  std::memset(p, 0, N);
  std::memcpy(p, text, length);
  return std::string(text, length);
}

template <size_t N>
std::string CAccessorStrV<N>::Get(const void* data, uint32_t offset) const {
  const char* p = static_cast<const char*>(data) + offset;
  size_t length = N;
  while (length > 0 && p[length - 1] == ' ') --length;
  // Trailing spaces are trimmed before the cut at the first zero, so a space just before that zero
  // is kept.
  return TwoPart(std::string(p, strnlen(p, length)));
}

template <size_t N>
std::string CAccessorStrV<N>::Put(void* data, uint32_t offset, const char* text) const {
  const size_t length = CopiedLength(text, N);
  if (length == 0) return TwoPart(std::string());
  uint8_t* p = static_cast<uint8_t*>(data) + offset;
  // The rest of the field is filled with spaces, which Get trims again.
  std::memset(p, ' ', N);
  std::memcpy(p, text, length);
  return TwoPart(std::string(text, length));
}

template class CAccessorStr<16>;
template class CAccessorStr<24>;
template class CAccessorStrVZ<32>;
template class CAccessorStrV<256>;

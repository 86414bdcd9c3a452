#pragma once
// The accessor classes, one per storage rule (ATYPE) of the instrument's
// records. Names read: U/S unsigned or signed, BF bit field, the container
// width in bits, B/L byte order of wider containers, then the remapping.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/SParamDesc.h"

// How much of a record a field of an ATYPE occupies: the container's bytes from
// the offset, whether its bit range applies, and where a second copy of the
// value lies relative to the offset (0: none). bytes 0: the ATYPE has no accessor.
struct SAccessorExtent {
  uint32_t bytes;
  bool usesBits;
  int32_t copyDistance;
};
SAccessorExtent AccessorExtent(ATYPE atype);

// A container of 1 to 4 bytes in either byte order and the field's bits in it.
// Bits outside the container never enter the mask, so even a field described
// wider than its container touches only the container's bytes.
template <uint32_t Bytes, bool BigEndian>
class CAccessorBitField : public IAccessorI {
 public:
  CAccessorBitField(uint32_t firstBit, uint32_t lastBit);

 protected:
  uint32_t Field(const void* data, uint32_t offset) const;               // f
  void StoreField(void* data, uint32_t offset, uint32_t field) const;   // w
  uint32_t mMask;
  uint32_t mFirstBit;
  uint32_t mSign;  // 1 << (last - first): the sign bit of a signed field
};

// Read and write rules, from the field value f to the raw value and back. A
// received message may carry any 32-bit value, so the arithmetic runs in
// uint32_t: it wraps as two's complement instead of overflowing, and the field
// keeps only its own bits of the result.
namespace accessor_rules {
struct Plain {
  static int32_t Read(uint32_t f, uint32_t) { return static_cast<int32_t>(f); }
  static uint32_t Write(int32_t v) { return static_cast<uint32_t>(v); }
};
struct Signed {  // two's complement within the field
  static int32_t Read(uint32_t f, uint32_t sign) { return static_cast<int32_t>((f ^ sign) - sign); }
  static uint32_t Write(int32_t v) { return static_cast<uint32_t>(v); }
};
template <int32_t Bias>  // stored value = value + Bias
struct Biased {
  static int32_t Read(uint32_t f, uint32_t) {
    return static_cast<int32_t>(f - static_cast<uint32_t>(Bias));
  }
  static uint32_t Write(int32_t v) {
    return static_cast<uint32_t>(v) + static_cast<uint32_t>(Bias);
  }
};
struct Step4From1 {  // 1, 2, 3 ... stored as 0, 4, 8 ...
  static int32_t Read(uint32_t f, uint32_t) { return static_cast<int32_t>(f >> 2) + 1; }
  static uint32_t Write(int32_t v) { return (static_cast<uint32_t>(v) - 1) * 4; }
};
struct Times16 {
  static int32_t Read(uint32_t f, uint32_t) { return static_cast<int32_t>(f >> 4); }
  static uint32_t Write(int32_t v) { return static_cast<uint32_t>(v) << 4; }
};
struct CombiStatus {  // code 2 is skipped
  static int32_t Read(uint32_t f, uint32_t) { return static_cast<int32_t>(f > 2 ? f - 1 : f); }
  static uint32_t Write(int32_t v) { return static_cast<uint32_t>(v) + (v > 1 ? 1u : 0u); }
};
struct FxBus1 {  // on/off stored as 7/0
  static int32_t Read(uint32_t f, uint32_t) { return f != 0 ? 1 : 0; }
  static uint32_t Write(int32_t v) { return v != 0 ? 7 : 0; }
};
template <int32_t Off, uint32_t OffCode>  // value Off ("Off") is stored as OffCode
struct FxBusOff {
  static int32_t Read(uint32_t f, uint32_t) { return f < Off ? static_cast<int32_t>(f) : Off; }
  static uint32_t Write(int32_t v) { return v < Off ? static_cast<uint32_t>(v) : OffCode; }
};
struct FootSwitch {  // the assignment list skips unused codes
  static int32_t Read(uint32_t f, uint32_t);
  static uint32_t Write(int32_t v);
};
struct FootPedal {
  static int32_t Read(uint32_t f, uint32_t) { return f <= 27 ? static_cast<int32_t>(f) : 0; }
  static uint32_t Write(int32_t v) { return static_cast<uint32_t>(v); }
};
template <int32_t First>  // 0 is "none"; types 1.. are stored from First + 1 on
struct TypeFrom {
  static int32_t Read(uint32_t f, uint32_t) {
    return f > 0 ? static_cast<int32_t>(f - static_cast<uint32_t>(First)) : 0;
  }
  static uint32_t Write(int32_t v) {
    return static_cast<uint32_t>(v) + (v > 0 ? static_cast<uint32_t>(First) : 0u);
  }
};
}  // namespace accessor_rules

// A bit field read and written through one rule. Null data reads as 0 and
// ignores writes.
template <uint32_t Bytes, bool BigEndian, class Rule>
class CAccessorRuled : public CAccessorBitField<Bytes, BigEndian> {
 public:
  CAccessorRuled(uint8_t /*modelId*/, uint32_t firstBit, uint32_t lastBit)
      : CAccessorBitField<Bytes, BigEndian>(firstBit, lastBit) {}
  int32_t GetRaw(const void* data, uint32_t offset) const override {
    return data ? Rule::Read(this->Field(data, offset), this->mSign) : 0;
  }
  int32_t PutRaw(void* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    this->StoreField(data, offset, Rule::Write(value));
    return GetRaw(data, offset);
  }
};

using CAccessorUBF8 = CAccessorRuled<1, false, accessor_rules::Plain>;
using CAccessorUBF8SF2 = CAccessorRuled<1, false, accessor_rules::Step4From1>;
using CAccessorCMBSTS = CAccessorRuled<1, false, accessor_rules::CombiStatus>;
using CAccessorSBF8 = CAccessorRuled<1, false, accessor_rules::Signed>;
using CAccessorSBF8C64 = CAccessorRuled<1, false, accessor_rules::Biased<64>>;
using CAccessorSBF8C2 = CAccessorRuled<1, false, accessor_rules::Biased<2>>;
using CAccessorUBF8FXBUS1 = CAccessorRuled<1, false, accessor_rules::FxBus1>;
using CAccessorUBF8FXBUS2 = CAccessorRuled<1, false, accessor_rules::FxBusOff<6, 12>>;
using CAccessorUBF8FXBUS3 = CAccessorRuled<1, false, accessor_rules::FxBusOff<7, 13>>;
using CAccessorUBF8FOOTSW = CAccessorRuled<1, false, accessor_rules::FootSwitch>;
using CAccessorUBF8FOOTPEDAL = CAccessorRuled<1, false, accessor_rules::FootPedal>;
using CAccessorUBF8MFX1TYPE = CAccessorRuled<1, false, accessor_rules::TypeFrom<134>>;
using CAccessorUBF8MFX2TYPE = CAccessorRuled<1, false, accessor_rules::TypeFrom<138>>;
using CAccessorUBF16B = CAccessorRuled<2, true, accessor_rules::Plain>;
using CAccessorSBF16B = CAccessorRuled<2, true, accessor_rules::Signed>;
using CAccessorUBF24B = CAccessorRuled<3, true, accessor_rules::Plain>;
using CAccessorUBF32B = CAccessorRuled<4, true, accessor_rules::Plain>;
using CAccessorUBF32BSF4 = CAccessorRuled<4, true, accessor_rules::Times16>;
using CAccessorSBF32B = CAccessorRuled<4, true, accessor_rules::Signed>;
using CAccessorUBF16L = CAccessorRuled<2, false, accessor_rules::Plain>;
using CAccessorSBF16L = CAccessorRuled<2, false, accessor_rules::Signed>;
using CAccessorUBF24L = CAccessorRuled<3, false, accessor_rules::Plain>;
using CAccessorSBF24L = CAccessorRuled<3, false, accessor_rules::Signed>;

// A byte whose bits are also kept in a second byte Distance bytes away.
template <int32_t Distance>
class CAccessorUBF8Copied : public CAccessorUBF8 {
 public:
  using CAccessorUBF8::CAccessorUBF8;
  int32_t PutRaw(void* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    StoreField(data, offset, static_cast<uint32_t>(value));
    StoreField(data, offset + static_cast<uint32_t>(Distance), static_cast<uint32_t>(value));
    return GetRaw(data, offset);
  }
};
using CAccessorUBF8DP = CAccessorUBF8Copied<264>;
using CAccessorUBF8DM = CAccessorUBF8Copied<-264>;

// A sample number that, for an oscillator in drum-kit mode, skips the codes
// 48..143 the instrument keeps for other kits. The mode is set by whichever
// thread prepares the descriptor and read by every later call.
class CAcccessorU16SampleNumWithDKIT : public CAccessorBitField<2, false> {
 public:
  CAcccessorU16SampleNumWithDKIT(uint8_t modelId, uint32_t firstBit, uint32_t lastBit);
  void SetDKITSelectMode(bool on);
  int32_t GetRaw(const void* data, uint32_t offset) const override;
  int32_t PutRaw(void* data, uint32_t offset, int32_t value) const override;

 private:
  std::atomic<bool> mDrumKitMode{false};
};

// Bank and program in two bytes: program (7 bits), then bank; the bits of the
// descriptor do not apply.
class CAccessorBNKPGM : public IAccessorI {
 public:
  CAccessorBNKPGM(uint8_t modelId, uint32_t firstBit, uint32_t lastBit);
  int32_t GetRaw(const void* data, uint32_t offset) const override;
  int32_t PutRaw(void* data, uint32_t offset, int32_t value) const override;
  int32_t Put(void* data, uint32_t offset, int32_t value) const override;

 private:
  uint8_t mModelId;
};

// An enumeration: the editor value is the position in the list of codes; the
// stored code then goes through X's own rule. Unknown codes read as position 0,
// positions outside the list write code 0.
template <class X>
class CAccessorMapped : public X {
 public:
  CAccessorMapped(uint8_t modelId, uint32_t firstBit, uint32_t lastBit, std::vector<int32_t> codes)
      : X(modelId, firstBit, lastBit), mCodes(std::move(codes)) {}
  int32_t Get(const void* data, uint32_t offset) const override {
    return Position(this->GetRaw(data, offset));
  }
  int32_t Put(void* data, uint32_t offset, int32_t position) const override {
    const bool inList = position >= 0 && static_cast<size_t>(position) < mCodes.size();
    return Position(this->PutRaw(data, offset, inList ? mCodes[static_cast<size_t>(position)] : 0));
  }

 private:
  int32_t Position(int32_t code) const {
    for (size_t i = 0; i < mCodes.size(); ++i)
      if (mCodes[i] == code) return static_cast<int32_t>(i);
    return 0;
  }
  std::vector<int32_t> mCodes;
};

// Blank-padded text of N bytes: reads the printable run, padded to N.
template <size_t N>
class CAccessorStr : public IAccessorS {
 public:
  std::string Get(const void* data, uint32_t offset) const override;
  std::string Put(void* data, uint32_t offset, const char* text) const override;
};

// Zero-filled text of N bytes: reads without trailing blanks and zeros, as plain
// text (not two-part); an empty text leaves the field as it is.
template <size_t N>
class CAccessorStrVZ : public IAccessorS {
 public:
  std::string Get(const void* data, uint32_t offset) const override;
  std::string Put(void* data, uint32_t offset, const char* text) const override;
};

// Blank-filled text of N bytes: reads without trailing blanks up to the first
// zero; an empty text leaves the field as it is.
template <size_t N>
class CAccessorStrV : public IAccessorS {
 public:
  std::string Get(const void* data, uint32_t offset) const override;
  std::string Put(void* data, uint32_t offset, const char* text) const override;
};

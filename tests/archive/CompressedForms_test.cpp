// What the compressor writes for a given input is fixed: a host's song holds
// the packed blocks, a save of unchanged blocks writes the forms kept from an
// earlier save or load, and either must be what packing the same bytes again
// gives. Each case's block is pinned by its size and a hash of its bytes, over
// inputs that take every path of the coder: literals, short and long matches
// near and far, the lazy match, runs longer than the longest match, matches
// across the window's edge, many Huffman blocks, and data that does not pack.

#include "archive/CTavoArchiver.h"

#include "tests/archive/Compress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A generator of the test's own, so that the inputs are the same bytes with
// any standard library.
class CXorShift {
public:
  explicit CXorShift(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    mState ^= mState << 13;
    mState ^= mState >> 7;
    mState ^= mState << 17;
    return static_cast<uint32_t>(mState >> 32);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

private:
  uint64_t mState;
};

// Records of a few families with varied fields, words, zero runs, ramps and
// noise, in stretches of varied length.
Bytes Structured(size_t size, uint64_t seed) {
  CXorShift r(seed);
  Bytes families[4];
  for (Bytes& family : families) {
    family.resize(1496);
    for (uint8_t& b : family) b = static_cast<uint8_t>(r.Below(4) == 0 ? r.Next() : r.Below(16));
  }
  static const char* const kWords[] = {"Piano ", "Strings ", "Brass ", "Pad ", "Lead ", "Bass ", "Kit ", "Sweep ",
                                       "Bell ",  "Organ ",   "Choir ", "Arp ", "\n",    ", ",    "Drums ", "FX "};
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    const uint32_t length = 1 + r.Below(r.Below(8) == 0 ? 3000 : 400);
    switch (r.Below(6)) {
      case 0: {  // a record, changed here and there
        const Bytes& family = families[r.Below(4)];
        for (uint32_t i = 0; i < length; ++i) {
          const uint8_t b = family[(out.size() + i) % family.size()];
          out.push_back(r.Below(12) == 0 ? static_cast<uint8_t>(b + r.Below(5)) : b);
        }
        break;
      }
      case 1:  // words
        for (uint32_t i = 0; i < length; i += 6) {
          for (const char* w = kWords[r.Below(16)]; *w; ++w) out.push_back(static_cast<uint8_t>(*w));
        }
        break;
      case 2: out.insert(out.end(), length, 0); break;  // a run
      case 3:                                           // a ramp
        for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(i * (1 + r.Below(3))));
        break;
      case 4: {  // a copy of something from up to twice the window back
        const size_t back = 1 + r.Below(2 * CTavoArchiver::kDicSize);
        if (back <= out.size()) {
          const size_t from = out.size() - back;
          for (uint32_t i = 0; i < length; ++i) out.push_back(out[from + i]);
        }
        break;
      }
      default:  // noise
        for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(r.Next()));
        break;
    }
  }
  out.resize(size);
  return out;
}

Bytes Noise(size_t size, uint64_t seed) {
  CXorShift r(seed);
  Bytes out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(r.Next());
  return out;
}

// The values of parameters within their ranges: packs a little.
Bytes SmallValues(size_t size, uint64_t seed) {
  CXorShift r(seed);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(r.Below(1 + (i * 7919) % 128));
  return out;
}

Bytes Period(size_t size, size_t period) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>((i % period) * 31 + 7);
  return out;
}

uint64_t Fnv1a(const Bytes& bytes) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001B3ull;
  }
  return h;
}

struct Form {
  const char* name;
  Bytes source;
  size_t size;    // of the block, its header included
  uint64_t hash;  // of the block
};

TEST(CTavoArchiverForms, EachInputPacksIntoTheSameBlock) {
  const Form forms[] = {
      {"one byte", Bytes{0x42}, 17, 0xB855375B0CB38E50ull},
      {"three bytes", Bytes{1, 1, 1}, 19, 0x2C225F80845D4849ull},
      {"a run of four", Bytes(4, 9), 20, 0x0FABAC8190D2453Cull},
      {"a run of a megabyte", Bytes(1 << 20, 0), 538, 0x3577C144ED7DD21Aull},
      {"period 3", Period(70000, 3), 101, 0x4007E2B3FAA90BDFull},
      {"period 255", Period(70000, 255), 622, 0xAEC737F16F20DB21ull},
      {"period of the window", Period(40000, CTavoArchiver::kDicSize), 507, 0x5898AB761804810Eull},
      {"period just past the window", Period(40000, CTavoArchiver::kDicSize + 1), 536, 0xF58E6B4E9AA56F7Dull},
      {"noise", Noise(100000, 1), 100016, 0x09C0A3B195D3F977ull},
      {"small values", SmallValues(300000, 2), 244509, 0xB4012736A303E557ull},
      {"structured 8K", Structured(CTavoArchiver::kDicSize, 3), 5966, 0xCB8D3C843C49F764ull},
      {"structured 8K + 1", Structured(CTavoArchiver::kDicSize + 1, 4), 5085, 0x4BB31DDCCD020622ull},
      {"structured, a bank's size", Structured(191488, 5), 111125, 0x6586F5B61B94B7D6ull},
      {"structured, the drum kits' size", Structured(418944, 6), 225566, 0x2745AF928975F2FDull},
      {"structured 600K", Structured(600000, 7), 319350, 0x21F1A31B5DE7F76Full},
  };
  for (const Form& form : forms) {
    const Bytes block = Compress(form.source);
    EXPECT_EQ(block.size(), form.size) << form.name;
    EXPECT_EQ(Fnv1a(block), form.hash) << form.name;
  }
}

}  // namespace

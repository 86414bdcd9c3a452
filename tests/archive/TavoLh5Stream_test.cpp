// The coded data of a block is a plain -lh5- bit stream. A reference decoder,
// written from the method's published layout and kept deliberately simple
// (bit by bit, codes looked up in a map), reads what the compressor writes;
// hand-assembled streams check the layout itself and the expander's refusals.

#include "archive/CTavoArchiver.h"

#include "tests/archive/Compress.h"
#include "tests/support/ArchiveSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads bits from the highest of each byte down. Past the end it gives zeros but keeps counting,
// so a decoder can run on and compare position() with the data's length afterwards.
class BitReader {
public:
  explicit BitReader(const Bytes& data) : mData(data) {}
  uint32_t bit() {
    const size_t byte = mPos / 8;
    const uint32_t b = byte < mData.size() ? (mData[byte] >> (7 - mPos % 8)) & 1 : 0;
    ++mPos;
    return b;
  }
  uint32_t bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bit();
    return v;
  }
  size_t position() const { return mPos; }

private:
  // Held by reference: the bytes must outlive the reader.
  const Bytes& mData;
  size_t mPos = 0;
};

// The counterpart of BitReader. A zero byte is added when the previous one is full, so unused bits
// of the last byte stay zero, as ReferenceDecode requires of the padding.
class BitWriter {
public:
  // Appends the low n bits of v, highest first: put(3, 5) writes 1, 0, 1. Returns the writer so
  // that fields can be chained in stream order.
  BitWriter& put(int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i) {
      if (mCount % 8 == 0) mData.push_back(0);
      mData.back() |= static_cast<uint8_t>(((v >> i) & 1) << (7 - mCount % 8));
      ++mCount;
    }
    return *this;
  }
  const Bytes& bytes() const { return mData; }

private:
  Bytes mData;
  size_t mCount = 0;
};

// A prefix code given by its code lengths: codes are assigned in order of
// length, then of symbol. A symbol alone in its alphabet takes no bits.
class Code {
public:
  // Lengths {2, 1, 2} show the assignment: symbol 1 gets 0, the counter goes to 1 and is doubled
  // to 2, then symbols 0 and 2 get 10 and 11. The length is part of the key because 0 and 00 are
  // the same number. Length 0 means that the symbol has no code.
  explicit Code(const std::vector<int>& lengths) {
    int code = 0;
    for (int len = 1; len <= 16; ++len) {
      for (size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] == len) mCodes[{len, code++}] = static_cast<int>(s);
      }
      code <<= 1;
    }
  }
  explicit Code(int single) : mSingle(single) {}

  // Extends the code by one bit until the pair of length and value is known. In an incomplete code
  // 16 bits may match nothing, which throws and so fails the test.
  int read(BitReader& in) const {
    if (mSingle) return *mSingle;
    int code = 0;
    for (int len = 1; len <= 16; ++len) {
      code = (code << 1) | static_cast<int>(in.bit());
      const auto it = mCodes.find({len, code});
      if (it != mCodes.end()) return it->second;
    }
    throw std::runtime_error("no such code");
  }

private:
  std::map<std::pair<int, int>, int> mCodes;
  std::optional<int> mSingle;
};

// Reads the code for code lengths (19 symbols) or for positions (14). A count of zero announces
// the one-symbol form, whose symbol follows in a field of the same width.
Code ReadPtCode(BitReader& in, int alphabet, int countBits, int skipAfter) {
  const int n = static_cast<int>(in.bits(countBits));
  if (n == 0) return Code(static_cast<int>(in.bits(countBits)));
  std::vector<int> lengths(alphabet, 0);
  int i = 0;
  while (i < n) {
    int len = static_cast<int>(in.bits(3));
    // Lengths from 7 up continue in unary: 111 followed by 110 is 7 + 2 = 9, the final 0 ending
    // the number.
    if (len == 7) {
      while (in.bit() == 1) ++len;
    }
    lengths.at(i++) = len;
    // Only the length code has this field: after the third length, two bits tell how many further
    // lengths, 0 to 3, are zero. Passing -1 turns it off, since i is never negative.
    if (i == skipAfter) i += static_cast<int>(in.bits(2));
  }
  return Code(lengths);
}

// Reads the character code's lengths, themselves coded with lengthCode. Symbols 0, 1 and 2 stand
// for zero runs of 1, 3 to 18 and 20 to 531; higher ones are a length plus 2, so 18 means 16 bits.
// The vector starts as zeros, so a run only has to advance i.
Code ReadCharCode(BitReader& in, const Code& lengthCode) {
  const int n = static_cast<int>(in.bits(9));
  if (n == 0) return Code(static_cast<int>(in.bits(9)));
  std::vector<int> lengths(510, 0);
  int i = 0;
  while (i < n) {
    const int t = lengthCode.read(in);
    if (t == 0) {
      i += 1;
    } else if (t == 1) {
      i += 3 + static_cast<int>(in.bits(4));
    } else if (t == 2) {
      i += 20 + static_cast<int>(in.bits(9));
    } else {
      lengths.at(i++) = t - 2;
    }
  }
  return Code(lengths);
}

// Each block holds a symbol count, then three codes in a fixed order, the length code first
// because the character code is read through it. Blocks follow each other without byte alignment,
// so one reader serves the whole stream.
Bytes ReferenceDecode(const Bytes& coded, size_t size) {
  BitReader in(coded);
  Bytes out;
  while (out.size() < size) {
    uint32_t symbols = in.bits(16);
    const Code lengthCode = ReadPtCode(in, 19, 5, 3);
    const Code charCode = ReadCharCode(in, lengthCode);
    const Code positionCode = ReadPtCode(in, 14, 4, -1);
    for (; symbols > 0 && out.size() < size; --symbols) {
      const int c = charCode.read(in);
      if (c < 256) {
        out.push_back(static_cast<uint8_t>(c));
        continue;
      }
      const int bitLength = positionCode.read(in);
      // Position symbols give the bit length of distance - 1. Symbol 0 is distance 1, symbol 1 is
      // 2, symbol 2 with one more bit is 3 or 4, and symbol 13 with twelve more reaches 4096 +
      // 4095 + 1 = 8192.
      const size_t distance =
          (bitLength <= 1 ? bitLength : (1u << (bitLength - 1)) + in.bits(bitLength - 1)) + 1;
      // Character symbols 256 to 509 are match lengths 3 to 256. Copying byte by byte lets a match
      // read bytes it has just written, as at distance 1. A distance beyond the start wraps the
      // index, and at() throws.
      for (int k = 0; k < c - 253; ++k) out.push_back(out.at(out.size() - distance));
    }
  }
  // The method's bit stream ends in the last coded byte, whose remaining bits
  // are zero: the coded data holds nothing else, and needs no bit past it.
  const size_t end = 8 * coded.size();
  if (in.position() > end || end - in.position() >= 8) {
    ADD_FAILURE() << "the stream ends at bit " << in.position() << " of " << end;
  } else {
    EXPECT_EQ(in.bits(static_cast<int>(end - in.position())), 0u) << "padding bits are set";
  }
  // A last match may run past size, as the loop tests the size only between symbols.
  out.resize(size);
  return out;
}

// A block around a hand-made stream, expanded by the product.
uint32_t ExpandStream(const Bytes& stream, const Bytes& expected, Bytes& out) {
  Bytes block(16);
  // The header agrees with the stream's size and the expected bytes, so a malformed stream is not
  // refused merely for a wrong tag or packed size.
  CTavoArchiver::setHeaderInfo(block.data(), static_cast<uint32_t>(stream.size()),
                               static_cast<uint32_t>(expected.size()),
                               CTavoArchiver::calcCrc(0, expected.data(), expected.size()));
  block.insert(block.end(), stream.begin(), stream.end());
  out.assign(expected.size(), 0);
  return CTavoArchiver::extractData(block.data(), block.size(), out.data(),
                                    static_cast<uint32_t>(out.size()));
}

TEST(TavoLh5Stream, ReferenceDecoderReadsTheCompressorsOutput) {
  const std::vector<std::pair<const char*, Bytes>> samples = {
      {"ProgramBank", ArchiveSamples::ProgramBank()},
      {"Text", ArchiveSamples::Text(50000)},
      {"Mixed", ArchiveSamples::Mixed(80000)},
      {"Zeros", Bytes(40000, 0)},
  };
  for (const auto& [name, source] : samples) {
    SCOPED_TRACE(name);
    const Bytes block = Compress(source);
    uint32_t packed = 0, unpacked = 0;
    uint16_t crc = 0;
    ASSERT_TRUE(CTavoArchiver::getHeaderInfo(block.data(), packed, unpacked, crc));
    // A block whose packed size equals the unpacked one holds the source bytes as they are, which
    // the reference decoder could not read.
    ASSERT_LT(packed, unpacked);
    const Bytes coded(block.begin() + 16, block.end());
    EXPECT_EQ(ReferenceDecode(coded, source.size()), source);
  }
}

// Parts of a stream for "aaaaaa": 'a' then a match of 5 at distance 1.
void LengthCodeForAaaa(BitWriter& w) {
  // Code-length code: symbols 2 and 3 of length 1. Count 4, lengths 0 0 1,
  // then no zeros to skip, then 1.
  w.put(5, 4).put(3, 0).put(3, 0).put(3, 1).put(2, 0).put(3, 1);
}
// In the length code above, symbol 2 is the bit 0 and symbol 3 the bit 1. So 0 starts a long zero
// run, with nine bits holding its size less 20, and 1 stands for length 1. The runs place the two
// lengths at 97 and 97 + 1 + 160 = 258.
void CharCodeForAaaa(BitWriter& w) {
  // 'a' (97) and symbol 258 (length 5), both of length 1: count 259; a run of
  // 97 zeros, length 1, a run of 160 zeros, length 1.
  w.put(9, 259).put(1, 0).put(9, 97 - 20).put(1, 1).put(1, 0).put(9, 160 - 20).put(1, 1);
}
// The one-symbol form with symbol 0: every match has distance 1 and its position takes no bits.
void SinglePositionCode(BitWriter& w) { w.put(4, 0).put(4, 0); }
// Assembles one block from replaceable parts, so that a test can spoil one and keep the others. By
// default 'a' is the bit 0 and symbol 258 the bit 1, so the data bits 0 1 give one 'a' and a match
// of 258 - 253 = 5.
Bytes Aaaa(const std::function<void(BitWriter&)>& lengthCode = LengthCodeForAaaa,
           const std::function<void(BitWriter&)>& charCode = CharCodeForAaaa,
           const std::function<void(BitWriter&)>& positionCode = SinglePositionCode,
           uint32_t symbols = 2, bool matchFirst = false) {
  BitWriter w;
  w.put(16, symbols);
  lengthCode(w);
  charCode(w);
  positionCode(w);
  // Swaps the two data bits, so that the match comes while no byte has been written yet.
  if (matchFirst) {
    w.put(1, 1).put(1, 0);
  } else {
    w.put(1, 0).put(1, 1);
  }
  return w.bytes();
}

TEST(TavoLh5Stream, HandAssembledStreamsDecode) {
  struct Case {
    const char* name;
    Bytes stream;
    std::string expected;
  };
  const Case cases[] = {
      // One literal: code-length code and character code in their one-symbol forms.
      {"SingleSymbolTables", BitWriter().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 'A').put(4, 0).put(4, 0).bytes(), "A"},
      {"ZeroRunsAndSkip", Aaaa(), "aaaaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes expected(c.expected.begin(), c.expected.end());
    // Both decoders must agree on the same bytes, which also checks the reference decoder against
    // a stream the compressor did not make.
    EXPECT_EQ(ReferenceDecode(c.stream, expected.size()), expected);
    Bytes out;
    EXPECT_EQ(ExpandStream(c.stream, expected, out), expected.size());
    EXPECT_EQ(out, expected);
  }
}

TEST(TavoLh5Stream, MalformedStreamsAreRefused) {
  struct Case {
    const char* name;
    Bytes stream;
  };
  // Code lengths must fill the code space exactly: a single length of 1 fills half of it, three
  // fill one and a half. Other cases step just over a limit, such as 7 + 10 = 17 bits for a code
  // length, or 20 + 77 = 97 zeros where the count is 50.
  const Case cases[] = {
      {"NoSymbolsInBlock", Aaaa(LengthCodeForAaaa, CharCodeForAaaa, SinglePositionCode, 0)},
      {"LengthCodeCountAbove19", Aaaa([](BitWriter& w) { w.put(5, 20); })},
      {"LengthCodeSymbolAbove18", Aaaa([](BitWriter& w) { w.put(5, 0).put(5, 19); })},
      {"LengthCodeIncomplete", Aaaa([](BitWriter& w) { w.put(5, 3).put(3, 0).put(3, 0).put(3, 1).put(2, 0); })},
      {"LengthCodeOversubscribed",
       Aaaa([](BitWriter& w) { w.put(5, 4).put(3, 0).put(3, 1).put(3, 1).put(2, 0).put(3, 1); })},
      {"CodeLengthAbove16", Aaaa([](BitWriter& w) { w.put(5, 1).put(3, 7).put(10, 0x3FF).put(1, 0); })},
      {"CharCountAbove510", Aaaa(LengthCodeForAaaa, [](BitWriter& w) { w.put(9, 511); })},
      {"CharSymbolAbove509",
       Aaaa([](BitWriter& w) { w.put(5, 0).put(5, 0); }, [](BitWriter& w) { w.put(9, 0).put(9, 510); })},
      {"ZeroRunPastCount", Aaaa(LengthCodeForAaaa, [](BitWriter& w) { w.put(9, 50).put(1, 0).put(9, 77); })},
      {"CharCodeIncomplete", Aaaa(LengthCodeForAaaa, [](BitWriter& w) { w.put(9, 98).put(1, 0).put(9, 77).put(1, 1); })},
      {"PositionCountAbove14", Aaaa(LengthCodeForAaaa, CharCodeForAaaa, [](BitWriter& w) { w.put(4, 15); })},
      {"PositionSymbolAbove13", Aaaa(LengthCodeForAaaa, CharCodeForAaaa, [](BitWriter& w) { w.put(4, 0).put(4, 14); })},
      {"MatchBeforeTheFirstByte", Aaaa(LengthCodeForAaaa, CharCodeForAaaa, SinglePositionCode, 2, true)},
      {"LastByteMissing", [] {
         // The whole stream is 76 bits in 10 bytes. Without the tenth, 72 bits remain, which cuts
         // off the end of the position code and both data bits.
         Bytes s = Aaaa();
         s.pop_back();
         return s;
       }()},
  };
  const Bytes expected = {'a', 'a', 'a', 'a', 'a', 'a'};
  for (const Case& c : cases) {
    Bytes out;
    EXPECT_EQ(ExpandStream(c.stream, expected, out), 0u) << c.name;
  }
}

}  // namespace

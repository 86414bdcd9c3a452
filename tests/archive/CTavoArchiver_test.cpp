#include "archive/CTavoArchiver.h"

#include "tests/archive/Compress.h"
#include "tests/support/ArchiveSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Expands from a buffer of exactly the bytes held, so that the sanitizer sees
// any read past them.
uint32_t Expand(const Bytes& block, Bytes& out, uint32_t capacity) {
  out.assign(capacity, 0xCC);
  const std::unique_ptr<uint8_t[]> held(new uint8_t[block.size()]);
  if (!block.empty()) std::memcpy(held.get(), block.data(), block.size());
  return CTavoArchiver::extractData(held.get(), block.size(), out.data(), capacity);
}

struct Header {
  uint32_t packed = 0;
  uint32_t unpacked = 0;
  uint16_t crc = 0;
};

Header HeaderOf(const Bytes& block) {
  Header h;
  EXPECT_TRUE(CTavoArchiver::getHeaderInfo(block.data(), h.packed, h.unpacked, h.crc));
  return h;
}

void Put32(Bytes& block, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(CTavoArchiverCrc, KnownValues) {
  struct Case {
    std::string text;
    uint16_t crc;
  };
  for (const Case& c : {Case{"", 0x0000}, Case{"abc", 0x9738}, Case{"123456789", 0xBB3D}}) {
    const Bytes b = FromText(c.text);
    EXPECT_EQ(CTavoArchiver::calcCrc(0, b.data(), b.size()), c.crc) << c.text;
  }
}

// The CRC runs eight bytes at a time; a plain bitwise CRC checks every length
// and alignment of the tail.
TEST(CTavoArchiverCrc, AgreesWithBitwiseCrc) {
  const Bytes data = ArchiveSamples::Random(300, 4);
  uint16_t bitwise = 0;
  for (size_t n = 0; n <= data.size(); ++n) {
    EXPECT_EQ(CTavoArchiver::calcCrc(0, data.data(), n), bitwise) << n;
    if (n == data.size()) break;
    bitwise ^= data[n];
    for (int k = 0; k < 8; ++k) bitwise = (bitwise & 1) ? (bitwise >> 1) ^ 0xA001 : bitwise >> 1;
  }
  // Continuing from a partial CRC gives the CRC of the whole.
  const uint16_t head = CTavoArchiver::calcCrc(0, data.data(), 13);
  EXPECT_EQ(CTavoArchiver::calcCrc(head, data.data() + 13, data.size() - 13), bitwise);
}

TEST(CTavoArchiverHeader, StoredBlockIsByteExact) {
  const Bytes block = Compress(FromText("abc"));
  const Bytes expected = {'T', 'A', 'V', 'O', 3, 0, 0, 0, 3, 0, 0, 0, 0x38, 0x97, 0, 0, 'a', 'b', 'c'};
  EXPECT_EQ(block, expected);
}

TEST(CTavoArchiverHeader, CodedBlockFieldsAreLittleEndian) {
  const Bytes source = ArchiveSamples::Text(70000);
  const Bytes block = Compress(source);
  const uint32_t packed = static_cast<uint32_t>(block.size() - 16);
  const uint16_t crc = CTavoArchiver::calcCrc(0, source.data(), source.size());
  const Bytes expected = {'T', 'A', 'V', 'O',
                          static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                          static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24),
                          0x70, 0x11, 0x01, 0x00,  // 70,000
                          static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), 0, 0};
  ASSERT_LT(packed, source.size());
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 16), expected);
}

TEST(CTavoArchiverHeader, SetAndGetAgree) {
  uint8_t block[16];
  CTavoArchiver::setHeaderInfo(block, 0x01020304, 0xA0B0C0D0, 0xBEEF);
  Header h;
  ASSERT_TRUE(CTavoArchiver::getHeaderInfo(block, h.packed, h.unpacked, h.crc));
  EXPECT_EQ(h.packed, 0x01020304u);
  EXPECT_EQ(h.unpacked, 0xA0B0C0D0u);
  EXPECT_EQ(h.crc, 0xBEEF);
  block[3] = 'o';
  EXPECT_FALSE(CTavoArchiver::getHeaderInfo(block, h.packed, h.unpacked, h.crc));
}

TEST(CTavoArchiver, EmptySourceGivesBareHeader) {
  const Bytes block = Compress({});
  ASSERT_EQ(block.size(), 16u);
  const Header h = HeaderOf(block);
  EXPECT_EQ(h.packed, 0u);
  EXPECT_EQ(h.unpacked, 0u);
  EXPECT_EQ(h.crc, 0u);
  Bytes out;
  EXPECT_EQ(Expand(block, out, 0), 0u);
  EXPECT_EQ(Expand(block, out, 100), 0u);
  EXPECT_EQ(out, Bytes(100, 0xCC));
}

TEST(CTavoArchiver, ZeroBankCompressesToAFewHundredBytes) {
  const Bytes source(ArchiveSamples::kProgramSize * ArchiveSamples::kProgramsPerBank, 0);
  const Bytes block = Compress(source);
  const Header h = HeaderOf(block);
  EXPECT_LT(h.packed, 500u);
  EXPECT_EQ(h.unpacked, 191488u);
  EXPECT_EQ(h.crc, CTavoArchiver::calcCrc(0, source.data(), source.size()));
  Bytes out;
  ASSERT_EQ(Expand(block, out, 191488), 191488u);
  EXPECT_EQ(out, source);
}

TEST(CTavoArchiver, RandomDataIsStored) {
  const Bytes source = ArchiveSamples::Random(10000, 1);
  const Bytes block = Compress(source);
  ASSERT_EQ(block.size(), 10016u);
  const Header h = HeaderOf(block);
  EXPECT_EQ(h.packed, 10000u);
  EXPECT_EQ(h.unpacked, 10000u);
  EXPECT_EQ(Bytes(block.begin() + 16, block.end()), source);
  Bytes out;
  ASSERT_EQ(Expand(block, out, 10000), 10000u);
  EXPECT_EQ(out, source);
}

// Data whose byte frequencies follow the Fibonacci numbers: an unlimited
// Huffman code would need lengths far beyond 16 bits.
Bytes FibonacciBytes() {
  Bytes symbols;
  uint32_t a = 1, b = 1;
  for (uint8_t v = 0; v < 22; ++v) {
    symbols.insert(symbols.end(), a, static_cast<uint8_t>(v * 11));
    const uint32_t next = a + b;
    a = b;
    b = next;
  }
  // Scatter them so that the coder sees them mostly as literals.
  const Bytes order = ArchiveSamples::Random(symbols.size() * 4, 5);
  for (size_t i = symbols.size() - 1; i > 0; --i) {
    const uint32_t r = order[4 * i] | order[4 * i + 1] << 8 | order[4 * i + 2] << 16;
    std::swap(symbols[i], symbols[r % (i + 1)]);
  }
  return symbols;
}

// Exactly repeating stretches of 8192 random bytes: the longest distance the
// method can express.
Bytes RepeatAtWindowSize() {
  const Bytes piece = ArchiveSamples::Random(8192, 9);
  Bytes out;
  for (int i = 0; i < 3; ++i) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

Bytes Repeated(const std::string& unit, size_t size) {
  Bytes out;
  while (out.size() < size) out.insert(out.end(), unit.begin(), unit.end());
  out.resize(size);
  return out;
}

struct RoundTrip {
  const char* name;
  Bytes source;
  bool coded;
  double maxRatio;  // packed / unpacked
};

// Names the case in test listings instead of dumping the object's bytes,
// which hold heap addresses and change from run to run.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class CTavoArchiverRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CTavoArchiverRoundTrip, ExpandsToTheSource) {
  const RoundTrip& c = GetParam();
  const Bytes block = Compress(c.source);
  const Header h = HeaderOf(block);
  EXPECT_EQ(h.unpacked, c.source.size());
  EXPECT_EQ(h.packed + 16, block.size());
  EXPECT_EQ(h.crc, CTavoArchiver::calcCrc(0, c.source.data(), c.source.size()));
  if (c.coded) {
    EXPECT_LT(h.packed, h.unpacked);
  } else {
    EXPECT_EQ(h.packed, h.unpacked);
  }
  EXPECT_LE(static_cast<double>(h.packed), c.maxRatio * static_cast<double>(c.source.size()));
  Bytes out;
  ASSERT_EQ(Expand(block, out, h.unpacked), h.unpacked);
  EXPECT_EQ(out, c.source);
  // A larger destination is fine; only the size of the block is written.
  ASSERT_EQ(Expand(block, out, h.unpacked + 10), h.unpacked);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + h.unpacked), c.source);
  EXPECT_EQ(Bytes(out.begin() + h.unpacked, out.end()), Bytes(10, 0xCC));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CTavoArchiverRoundTrip,
    testing::Values(RoundTrip{"ProgramBank", ArchiveSamples::ProgramBank(), true, 0.5},
                    RoundTrip{"Text", ArchiveSamples::Text(100000), true, 0.4},
                    RoundTrip{"Mixed", ArchiveSamples::Mixed(150000), true, 0.6},
                    RoundTrip{"OneByte", Bytes{0x42}, false, 1.0},
                    RoundTrip{"ThreeEqualBytes", Bytes(3, 7), false, 1.0},
                    RoundTrip{"ShortRepeats", Repeated("abcab", 1000), true, 0.1},
                    RoundTrip{"LongestMatches", Repeated("x", 100000), true, 0.01},
                    RoundTrip{"RepeatAtWindowSize", RepeatAtWindowSize(), true, 0.4},
                    RoundTrip{"FibonacciFrequencies", FibonacciBytes(), true, 0.5},
                    RoundTrip{"RandomThenZeros", [] {
                                Bytes b = ArchiveSamples::Random(20000, 3);
                                b.resize(60000, 0);
                                return b;
                              }(), true, 0.4}),
    testing::PrintToStringParamName());

class CTavoArchiverRefusal : public testing::Test {
protected:
  void SetUp() override {
    mSource = ArchiveSamples::ProgramBank(20);
    mBlock = Compress(mSource);
    ASSERT_LT(mBlock.size(), mSource.size());
  }
  Bytes mSource;
  Bytes mBlock;
  Bytes mOut;
};

TEST_F(CTavoArchiverRefusal, CapacityOneShortDecodesNothing) {
  EXPECT_EQ(Expand(mBlock, mOut, static_cast<uint32_t>(mSource.size() - 1)), 0u);
  EXPECT_EQ(mOut, Bytes(mSource.size() - 1, 0xCC));
}

TEST_F(CTavoArchiverRefusal, FewerBytesThanThePackedSize) {
  for (size_t held : {size_t{0}, size_t{15}, size_t{16}, mBlock.size() / 2, mBlock.size() - 1}) {
    const Bytes part(mBlock.begin(), mBlock.begin() + held);
    EXPECT_EQ(Expand(part, mOut, static_cast<uint32_t>(mSource.size())), 0u) << held;
  }
  // Bytes beyond the block are not read as part of it.
  Bytes longer = mBlock;
  longer.resize(longer.size() + 100, 0x55);
  EXPECT_EQ(Expand(longer, mOut, static_cast<uint32_t>(mSource.size())), mSource.size());
}

TEST_F(CTavoArchiverRefusal, WrongTag) {
  mBlock[0] = 't';
  EXPECT_EQ(Expand(mBlock, mOut, static_cast<uint32_t>(mSource.size())), 0u);
}

TEST_F(CTavoArchiverRefusal, StoredBlockWithWrongCrc) {
  const Bytes source = ArchiveSamples::Random(1000, 2);
  Bytes block = Compress(source);
  ASSERT_EQ(block.size(), 1016u);
  block[500] ^= 0x10;
  EXPECT_EQ(Expand(block, mOut, 1000), 0u);
}

// Damaged blocks. Every truncation of the coded data (with the header telling
// the shorter size) is refused or, where only padding was cut, exact: the
// expander refuses a stream that needs more bits than it holds. A changed byte
// is refused or harmless, except that the block's only check is a CRC-16:
// Huffman codes resynchronise after a damaged stretch, so about one damaged
// block in 65,536 decodes to different bytes with the same CRC. Such a block
// must carry exactly the header's CRC, and it stays that rare. Samples of a
// few kilobytes fit in one Huffman block; 20 programs take two, so that
// damage also reaches a later block's header and codes. That sample is tried
// at every fifth truncation point and byte only, so that the sweep stays quick.
struct Damage {
  const char* name;
  Bytes source;
  size_t stride;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class CTavoArchiverDamage : public testing::TestWithParam<Damage> {};

TEST_P(CTavoArchiverDamage, TruncatedOrChangedBlocksAreRefused) {
  const Bytes& source = GetParam().source;
  const size_t stride = GetParam().stride;
  const uint32_t size = static_cast<uint32_t>(source.size());
  const Bytes block = Compress(source);
  ASSERT_LT(block.size() - 16, source.size());
  Bytes out;
  for (size_t cut = 16; cut < block.size(); cut += stride) {
    Bytes part(block.begin(), block.begin() + cut);
    Put32(part, 4, static_cast<uint32_t>(cut - 16));
    const uint32_t result = Expand(part, out, size);
    ASSERT_TRUE(result == 0 || (result == size && out == source)) << "cut at " << cut;
  }
  const Bytes flips = ArchiveSamples::Random(block.size(), 11);
  int crcCollisions = 0;
  for (size_t at = 0; at < block.size(); at += stride) {
    Bytes damaged = block;
    damaged[at] ^= flips[at] != 0 ? flips[at] : 0x80;
    const uint32_t result = Expand(damaged, out, size);
    if (result == 0 || (result == size && out == source)) continue;
    const Header h = HeaderOf(damaged);
    ASSERT_EQ(result, h.unpacked) << "byte " << at;
    ASSERT_EQ(CTavoArchiver::calcCrc(0, out.data(), result), h.crc) << "byte " << at;
    ++crcCollisions;
  }
  EXPECT_LE(crcCollisions, 1);
}

// Saves run on the host's thread and on the editor's at once: compressions
// that overlap must each give the block they give alone.
TEST(CTavoArchiver, ConcurrentCompressionsGiveTheirOwnBlocks) {
  const std::vector<Bytes> sources = {ArchiveSamples::ProgramBank(40), ArchiveSamples::Text(60000),
                                      ArchiveSamples::Mixed(60000), ArchiveSamples::ProgramBank(25)};
  std::vector<Bytes> alone;
  for (const Bytes& s : sources) alone.push_back(Compress(s));

  std::vector<int> mismatches(sources.size(), 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < sources.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        if (Compress(sources[t]) != alone[t]) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(sources.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CTavoArchiverDamage,
    testing::Values(Damage{"ProgramBank", ArchiveSamples::ProgramBank(6), 1},
                    Damage{"Text", ArchiveSamples::Text(6000), 1},
                    Damage{"Mixed", ArchiveSamples::Mixed(9000), 1},
                    Damage{"ProgramBankInTwoBlocks", ArchiveSamples::ProgramBank(20), 5}),
    testing::PrintToStringParamName());

}  // namespace

/*
 * Checks the packing of 8-bit data into the 7-bit bytes a SysEx message may carry, and the way
 * back. Literal examples fix the byte layout, since a round trip alone would also pass with any
 * other layout that undoes itself. The one-call packer then serves as the reference for
 * ChunkEncode, and its output is fed piece by piece to ChunkDecode, whose last Write must carry
 * the final flag so that a short last group comes out.
 */
#include "midilink/SysExPacking.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/TestBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern(uint32_t n) { return testsupport::PatternBytes(n, 12345); }

TEST(SysExPacking, PacksGroupsOfSevenBehindTheirTopBits) {
  // 0x55 is 1010101 in binary: bits 0, 2, 4 and 6 hold the top bits of bytes 1, 3, 5 and 7, and
  // each 0xFF goes out as 0x7F.
  EXPECT_EQ((Bytes{0x55, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F}),
            PackSysExData(Bytes{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}.data(), 7));
  EXPECT_EQ((Bytes{0x01, 0x00}), PackSysExData(Bytes{0x80}.data(), 1));
  EXPECT_EQ(10u, PackSysExData(Pattern(8).data(), 8).size());
  EXPECT_TRUE(PackSysExData(nullptr, 0).empty());
  // A program and a program bank.
  EXPECT_EQ(1710u, PackedSize(1496));
  // A short last group costs its bytes plus one: 191488 is 27355 groups of 7 and 3 bytes over, so
  // 27355 * 8 + 4 = 218844.
  EXPECT_EQ(218844u, PackedSize(191488));
  EXPECT_EQ(1710u, PackSysExData(Pattern(1496).data(), 1496).size());
  EXPECT_EQ(218844u, PackSysExData(Pattern(191488).data(), 191488).size());
}

TEST(SysExPacking, EveryPackedByteIsADataByte) {
  const Bytes data(700, 0xFF);
  for (uint8_t b : PackSysExData(data.data(), 700)) EXPECT_LT(b, 0x80);
}

TEST(SysExPacking, ReadsInPiecesOfAnySize) {
  const Bytes data = Pattern(1000);
  const Bytes whole = PackSysExData(data.data(), 1000);
  for (uint32_t piece : {1u, 3u, 8u, 1024u}) {
    ChunkEncode enc(data.data(), 1000);
    Bytes got;
    uint8_t buf[1024];
    while (uint32_t n = enc.Read(buf, piece)) got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(whole, got) << piece;
    EXPECT_EQ(0u, enc.Read(buf, 0));
  }
}

TEST(SysExPacking, Unpacks) {
  EXPECT_EQ((Bytes{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}),
            UnpackSysExData(Bytes{0x55, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F}.data(), 8));
  EXPECT_EQ((Bytes{0x80}), UnpackSysExData(Bytes{0x01, 0x00}.data(), 2));
  EXPECT_TRUE(UnpackSysExData(Bytes{0x01}.data(), 1).empty());  // a lone group byte

  ChunkDecode dec;
  const Bytes group = {0x7F, 1, 2, 3, 4, 5, 6, 7};
  dec.Write(group.data(), 7, false);
  EXPECT_TRUE(dec.Data().empty());
  dec.Write(group.data() + 7, 1, false);  // the eighth byte flushes before any final
  EXPECT_EQ((Bytes{0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}), dec.Data());
  dec.Write(group.data(), 3, false);  // a short group waits for final
  EXPECT_EQ(7u, dec.Data().size());
  dec.Clear();
  EXPECT_TRUE(dec.Data().empty());
  dec.Write(group.data(), 0, true);  // the group begun was dropped by Clear
  EXPECT_TRUE(dec.Data().empty());
}

TEST(SysExPacking, RoundTripsInAnyPieces) {
  for (uint32_t n : {0u, 1u, 6u, 7u, 8u, 13u, 14u, 1496u, 191488u}) {
    const Bytes data = Pattern(n);
    const Bytes packed = PackSysExData(data.data(), n);
    ChunkDecode dec;
    // 1000 packed bytes are 125 whole groups, so only the last piece can end in a short one.
    for (uint32_t pos = 0; pos < packed.size(); pos += 1000) {
      const uint32_t len = std::min<uint32_t>(1000, static_cast<uint32_t>(packed.size()) - pos);
      dec.Write(packed.data() + pos, len, pos + len == packed.size());
    }
    EXPECT_EQ(data, dec.Data()) << n;
  }
}

}  // namespace

/*
 * Checks the bytes of the file that the export writes from a memory image, and when it reports
 * failure. The file is a 16-byte header and one outer chunk, which holds a directory of 16 items
 * and then the groups with their banks. The first test pins the headers and group positions; the
 * second follows the directory to the data and compares it with the image. The others cover
 * checksums, repeated exports, refused kinds and streams that run full.
 */
#include "persist/CExportPcg.h"

#include "tests/persist/PersistTestImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using namespace persisttest;
namespace L = Z52407::layout;

// The low 8 bits of the byte sum, the form the chunk checksums take. at + length must not pass the
// end of b, as nothing checks it.
uint8_t Sum(const Bytes& b, size_t at, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += b[at + i];
  return static_cast<uint8_t>(sum);
}

TEST(CExportPcg, FileHeaderAndOuterChunks) {
  Bytes image = Image(1);
  const Bytes file = ExportPcg(image);
  // 16 bytes of file header, 12 of outer chunk header and 1,991,380 of content.
  ASSERT_EQ(file.size(), 1991408u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 16),
            (Bytes{'T', 'A', 'V', 'O', 0x8D, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 28),
            (Bytes{'P', 'C', 'G', '1', 0x00, 0x1E, 0x62, 0xD4, 0, 0, 4, 0}));  // 1,991,380
  const Bytes div1 = {0x44, 0x49, 0x56, 0x31, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00,
                      0x00, 0x07, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02,
                      0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x00};
  // 12 header bytes and 0x2C = 44 bytes of content fill the 56 bytes from 28 to 84.
  EXPECT_EQ(Bytes(file.begin() + 28, file.begin() + 84), div1);
  // The size 0x404 = 1028 is 4 bytes plus 16 items of 64. The content starts at 96, so the items
  // run from 100 to 1124, where PRG1 begins.
  EXPECT_EQ(Bytes(file.begin() + 84, file.begin() + 100),
            (Bytes{'I', 'N', 'I', '2', 0, 0, 0x04, 0x04, 0, 1, 0, 0, 0, 0, 0, 16}));

  struct Group {
    size_t at;
    const char* id;
    uint32_t size;
  };
  // A group starts where the one before it ends: 1124 + 12 + 766048 = 767184.
  for (const Group& g : {Group{1124, "PRG1", 766048}, Group{767184, "CMB1", 525384},
                         Group{1292580, "DKT1", 418992}, Group{1711584, "ARP1", 271408}}) {
    EXPECT_EQ(TextOf(Bytes(file.begin() + g.at, file.begin() + g.at + 4)), g.id);
    EXPECT_EQ(Get32(file, g.at + 4), g.size) << g.id;
    EXPECT_EQ(Get32(file, g.at + 8), 0x00000400u) << g.id;  // version 0, byte 10 = 4
  }
  EXPECT_EQ(TextOf(Bytes(file.begin() + 1983004, file.begin() + 1983008)), "GLB1");
  EXPECT_EQ(Get32(file, 1983008), 8392u);
  EXPECT_EQ(file[1983012], 0x00);
  EXPECT_EQ(file[1983013], 0x24);
  EXPECT_EQ(file[1983014], 0);
  // Byte 11 of this header is the checksum of the chunk's content, the first 8392 bytes of the
  // image.
  EXPECT_EQ(file[1983015], Sum(image, 0, 8392));
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 8392, file.begin() + 1983016));
}

// The directory, item by item, and each bank where the directory says it is:
// header, sub-header, records straight from the image, and the same checksum
// in the bank's header and in its directory item.
TEST(CExportPcg, DirectoryPointsAtEveryBank) {
  struct Item {
    const char* id;
    uint32_t bankId, size, position, count, recordSize;
    const char* name;
    uint32_t imageOffset;
  };
  // A bank's size is a 12-byte sub-header plus its records: 12 + 128 * 1496 = 191500. Its position
  // is that of the first record, so the next bank's is 191488 + 24 further on: 1160 + 191512 =
  // 192672. A count of 0 marks the groups and GLB1, which are checked without a sub-header.
  const Item items[16] = {
      {"PRG1", 0, 766048, 1136, 0, 0, "Programs", 0},
      {"PBK1", 0, 191500, 1160, 128, 1496, "Bank A", 698696},
      {"PBK1", 1, 191500, 192672, 128, 1496, "Bank B", 698696 + 191488},
      {"PBK1", 2, 191500, 384184, 128, 1496, "Bank C", 698696 + 2 * 191488},
      {"PBK1", 3, 191500, 575696, 128, 1496, "Bank D", 698696 + 3 * 191488},
      {"CMB1", 0, 525384, 767196, 0, 0, "Combinations", 0},
      {"CBK1", 0, 175116, 767220, 128, 1368, "Bank A", 1464648},
      {"CBK1", 1, 175116, 942348, 128, 1368, "Bank B", 1464648 + 175104},
      {"CBK1", 2, 175116, 1117476, 128, 1368, "Bank C", 1464648 + 2 * 175104},
      {"DKT1", 0, 418992, 1292592, 0, 0, "Drum Kits", 0},
      {"DBK1", 0, 279308, 1292616, 32, 8728, "00-31(INT)", 8392},
      {"DBK1", 0x20000, 139660, 1571936, 16, 8728, "32-47(USER)", 8392 + 32 * 8728},
      {"ARP1", 0, 271408, 1711596, 0, 0, "Arp Patterns", 0},
      {"ABK1", 0, 217100, 1711620, 512, 424, "000-511(INT)", 427336},
      {"ABK1", 0x20000, 54284, 1928732, 128, 424, "512-639(USER)", 427336 + 512 * 424},
      {"GLB1", 0, 8392, 1983016, 0, 0, "Global Setting", 0},
  };
  Bytes image = Image(2);
  const Bytes file = ExportPcg(image);
  ASSERT_EQ(file.size(), CExportPcg::kFileSize);
  for (int i = 0; i < 16; ++i) {
    const Item& it = items[i];
    const size_t at = 100 + 64 * i;
    SCOPED_TRACE(i);
    EXPECT_EQ(TextOf(Bytes(file.begin() + at, file.begin() + at + 4)), it.id);
    EXPECT_EQ(Get32(file, at + 4), it.bankId);
    EXPECT_EQ(Get32(file, at + 8), 20u);
    EXPECT_EQ(Get32(file, at + 12), it.size);
    EXPECT_EQ(Get32(file, at + 16), it.position);
    EXPECT_EQ(file[at + 20], 0x00);
    EXPECT_EQ(file[at + 21], 0x24);
    EXPECT_EQ(Bytes(file.begin() + at + 23, file.begin() + at + 32), Bytes(9, 0));
    EXPECT_EQ(Get32(file, at + 32), it.count);
    EXPECT_EQ(Get32(file, at + 36), it.recordSize);
    EXPECT_EQ(Get32(file, at + 40), it.count ? it.bankId : 0u);
    // Zeros fill the 20 bytes, so the comparison also covers what follows the name.
    Bytes name(20, 0);
    std::memcpy(name.data(), it.name, std::strlen(it.name));
    EXPECT_EQ(Bytes(file.begin() + at + 44, file.begin() + at + 64), name);
    // Without a record count the item's checksum is 0, and the position lies just behind a 12-byte
    // header.
    if (it.count == 0) {
      EXPECT_EQ(file[at + 22], 0);
      EXPECT_EQ(TextOf(Bytes(file.begin() + it.position - 12, file.begin() + it.position - 8)), it.id);
      continue;
    }
    // Goes back over the 12-byte header and the 12-byte sub-header, which holds count, record size
    // and bank id.
    const size_t chunk = it.position - 24;
    const size_t bytes = size_t{it.count} * it.recordSize;
    EXPECT_EQ(TextOf(Bytes(file.begin() + chunk, file.begin() + chunk + 4)), it.id);
    EXPECT_EQ(Get32(file, chunk + 4), it.size);
    EXPECT_EQ(file[chunk + 8], 0x00);
    EXPECT_EQ(file[chunk + 9], 0x24);
    EXPECT_EQ(file[chunk + 10], 1);
    EXPECT_EQ(Get32(file, chunk + 12), it.count);
    EXPECT_EQ(Get32(file, chunk + 16), it.recordSize);
    EXPECT_EQ(Get32(file, chunk + 20), it.bankId);
    // The checksum covers the sub-header and the records. Adding two 8-bit sums and cutting the
    // result to 8 bits gives the same byte as one sum over both parts.
    const uint8_t sum = static_cast<uint8_t>(Sum(file, chunk + 12, 12) + Sum(image, it.imageOffset, bytes));
    EXPECT_EQ(file[chunk + 11], sum);
    EXPECT_EQ(file[at + 22], sum);
    EXPECT_TRUE(std::equal(image.begin() + it.imageOffset, image.begin() + it.imageOffset + bytes,
                           file.begin() + it.position));
  }
}

TEST(CExportPcg, EmptyProgramBankChecksumIsItsSubHeader) {
  Bytes image = Image(3);
  std::fill(image.begin() + L::kProgramBankOffset, image.begin() + L::kProgramBankOffset + L::kProgramBankBytes, 0);
  const Bytes file = ExportPcg(image);
  // 128 records add 0x80 and the record size 1496 = 0x5D8 adds 0x05 + 0xD8, together 0x15D, which
  // is cut to 0x5D; the bank id comes on top. The program banks are directory items 1 to 4.
  for (int bank = 0; bank < 4; ++bank) EXPECT_EQ(file[100 + 64 * (1 + bank) + 22], 0x5D + bank) << bank;
}

// Exporting another image in between must not leave its checksums behind.
TEST(CExportPcg, EachExportStandsOnItsOwn) {
  Bytes a = Image(4);
  Bytes b = Image(5);
  const Bytes first = ExportPcg(a);
  const Bytes other = ExportPcg(b);
  // If both images gave the same file, the comparison below could not show a leftover checksum.
  EXPECT_NE(first, other);
  EXPECT_EQ(ExportPcg(a), first);
}

TEST(CExportPcg, RefusesOtherKindsAndNoImage) {
  Bytes image = Image(6);
  for (Z52407::FTYPE type : {Z52407::FTYPE_NONE, Z52407::FTYPE_ALLDATA, Z52407::FTYPE_ANYPCG,
                             static_cast<Z52407::FTYPE>(21)}) {
    // A new stream for each kind, so the check for no output concerns this call alone.
    std::ostringstream out;
    EXPECT_FALSE(CExportPcg(AsImage(image), out).saveAs(type)) << type;
    EXPECT_TRUE(out.str().empty()) << type;
  }
  std::ostringstream out;
  EXPECT_FALSE(CExportPcg(nullptr, out).saveAs(Z52407::FTYPE_PCG));
  EXPECT_TRUE(out.str().empty());
}

// A stream that stops taking bytes one short of the file, or with exceptions
// turned on, ends the export with false and no exception.
TEST(CExportPcg, FailingStreamIsReported) {
  Bytes image = Image(7);
  for (bool throwing : {false, true}) {
    // Everything but the last byte fits, so the export has to notice a failure even at its very
    // end.
    CLimitedStreamBuf full(CExportPcg::kFileSize - 1);
    std::ostream out(&full);
    // With this mask the stream throws when it sets one of these bits. An exception leaving saveAs
    // would fail the test.
    if (throwing) out.exceptions(std::ios::badbit | std::ios::failbit);
    EXPECT_FALSE(CExportPcg(AsImage(image), out).saveAs(Z52407::FTYPE_PCG)) << throwing;
  }
  // Room for one more byte makes the export succeed, so the failures above come from the missing
  // byte.
  CLimitedStreamBuf exact(CExportPcg::kFileSize);
  std::ostream out(&exact);
  EXPECT_TRUE(CExportPcg(AsImage(image), out).saveAs(Z52407::FTYPE_PCG));
  EXPECT_EQ(exact.written().size(), CExportPcg::kFileSize);
}

}  // namespace

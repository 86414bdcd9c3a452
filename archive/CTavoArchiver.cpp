/*
 * Packs a memory block behind a 16-byte header and unpacks it again. Compression lets the shared
 * encoder write straight behind the header and falls back to a plain copy when coding would not
 * save a byte. Extraction compares the two sizes in the header to choose between copying and
 * decoding. The CRC covers the unpacked bytes, so both ways check the final output.
 */
#include "archive/CTavoArchiver.h"

#include "archive/CMakeTree.h"
#include "archive/CTavoArchiverDecoder.h"
#include "archive/CTavoArchiverEncoder.h"

#include <array>
#include <cstring>
#include <mutex>

namespace {

// Entry i is the CRC of the single byte i: entry 1 goes through 0xA001 and 0xF001 and ends at
// 0xC0C1 after eight shifts.
constexpr std::array<uint16_t, 256> makeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    table[i] = static_cast<uint16_t>(r);
  }
  return table;
}

// The CRC table, with rows for eight bytes at a time: row k advances a byte
// through k further zero bytes; row 0 is the byte table itself.
constexpr std::array<std::array<uint16_t, 256>, 8> makeCrcSlices() {
  std::array<std::array<uint16_t, 256>, 8> slices{};
  slices[0] = makeCrcTable();
  for (int k = 1; k < 8; ++k) {
    for (int i = 0; i < 256; ++i) {
      const uint16_t prev = slices[k - 1][i];
      slices[k][i] = static_cast<uint16_t>((prev >> 8) ^ slices[0][prev & 0xFF]);
    }
  }
  return slices;
}

constexpr std::array<std::array<uint16_t, 256>, 8> s_crctable = makeCrcSlices();

constexpr uint8_t kTag[4] = {'T', 'A', 'V', 'O'};

// Works byte by byte, so neither the host's byte order nor the alignment of p matters: 300 is
// stored as 2C 01 00 00.
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The coder's working state (about 220 KB), kept for the process. Streams are
// saved from the host's thread (its song) and from the editor's (files), so
// compressions take turns on it.
CTavoArchiverEncoder g_encoder;
std::mutex g_encoderLock;

}  // namespace

std::unique_ptr<uint8_t[]> CTavoArchiver::compressData(const uint8_t* source, uint32_t length,
                                                       uint32_t& outputLength) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[size_t{length} + getHeaderSize()]);
  uint8_t* data = block.get() + getHeaderSize();
  // A coded block must stay smaller than its source: equal sizes mean stored.
  uint32_t packed = 0;
  bool coded = false;
  if (length != 0) {
    const std::lock_guard<std::mutex> hold(g_encoderLock);
    // The capacity of length - 1 makes the encoder give up once the coded data would reach the
    // size of the source. Length 0 must not get here, as the capacity would wrap to 0xFFFFFFFF.
    coded = g_encoder.encode(source, length, data, length - 1, packed);
  }
  if (!coded) {
    // Overwrites whatever the encoder had written before it gave up.
    if (length != 0) std::memcpy(data, source, length);
    packed = length;
  }
  setHeaderInfo(block.get(), packed, length, calcCrc(0, source, length));
  outputLength = packed + getHeaderSize();
  return block;
}

uint32_t CTavoArchiver::extractData(const uint8_t* block, size_t blockSize, uint8_t* destination,
                                    uint32_t capacity) {
  uint32_t packed = 0;
  uint32_t unpacked = 0;
  uint16_t crc = 0;
  if (blockSize < getHeaderSize() || !getHeaderInfo(block, packed, unpacked, crc)) return 0;
  // The size check above keeps this subtraction from wrapping.
  if (unpacked > capacity || packed > blockSize - getHeaderSize()) return 0;
  const uint8_t* data = block + getHeaderSize();
  if (packed == unpacked) {
    // An empty block answers 0, the same as a failure.
    if (unpacked == 0) return 0;
    std::memcpy(destination, data, unpacked);
    return calcCrc(0, destination, unpacked) == crc ? unpacked : 0;
  }
  // The decoder compares the CRC itself, so its answer needs no further check.
  CTavoArchiverDecoder decoder(data, packed, unpacked, crc, destination);
  return decoder.extract();
}

bool CTavoArchiver::getHeaderInfo(const uint8_t* block, uint32_t& packedSize, uint32_t& unpackedSize,
                                  uint16_t& crc) {
  if (std::memcmp(block, kTag, sizeof kTag) != 0) return false;
  packedSize = get32(block + 4);
  unpackedSize = get32(block + 8);
  crc = static_cast<uint16_t>(block[12] | block[13] << 8);
  return true;
}

void CTavoArchiver::setHeaderInfo(uint8_t* block, uint32_t packedSize, uint32_t unpackedSize, uint16_t crc) {
  std::memcpy(block, kTag, sizeof kTag);
  put32(block + 4, packedSize);
  put32(block + 8, unpackedSize);
  block[12] = static_cast<uint8_t>(crc);
  block[13] = static_cast<uint8_t>(crc >> 8);
  block[14] = 0;
  block[15] = 0;
}

int CTavoArchiver::makeTree(int n, const uint16_t* frequencies, uint8_t* lengths, uint16_t* codes) {
  CMakeTree tree;
  return tree.makeTree(n, frequencies, lengths, codes);
}

// The result can be passed back in as crc to continue with the next piece of data; a length of 0
// returns crc unchanged.
uint16_t CTavoArchiver::calcCrc(uint16_t crc, const uint8_t* data, size_t length) {
  const auto& t = s_crctable;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const uint8_t* p = data + i;
    // The 16-bit CRC mixes into just the first two bytes. p[0] has seven more bytes behind it and
    // so uses row 7, while p[7] has none and uses row 0.
    crc = static_cast<uint16_t>(t[7][(crc ^ p[0]) & 0xFF] ^ t[6][((crc >> 8) ^ p[1]) & 0xFF] ^ t[5][p[2]] ^
                                t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
  }
  for (; i < length; ++i) crc = static_cast<uint16_t>(t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

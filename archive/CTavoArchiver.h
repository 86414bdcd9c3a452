#pragma once
// The block archive: one block of the instrument's memory image (a bank, the
// songs, the drum kits, ...) compressed into a self-describing block.
//
// Block = 16-byte header, all numbers little-endian:
//   0  "TAVO"   4  packed size (bytes after the header)
//   8  unpacked size   12  CRC-16 of the unpacked bytes   14  zero word
// followed by data coded with the -lh5- method (LZSS over an 8 KiB dictionary,
// static Huffman codes per block), or by the bytes themselves when coding
// would not make them smaller. A coded block is always smaller than its
// source, so packed size == unpacked size marks a stored block.

#include <cstddef>
#include <cstdint>
#include <memory>

class CTavoArchiver {
public:
  // Parameters of the -lh5- method.
  static constexpr int kDicBit = 13;
  static constexpr uint32_t kDicSize = 1u << kDicBit;
  static constexpr uint32_t kMaxMatch = 256;
  static constexpr uint32_t kThreshold = 3;
  static constexpr int kNC = 256 + kMaxMatch - kThreshold + 1;  // literals, then lengths 3..256
  static constexpr int kNP = kDicBit + 1;                       // bit-length classes of distance - 1
  static constexpr int kNT = 16 + 3;                            // code lengths 0..16 and the zero-run codes
  static constexpr int kPBit = 4;
  static constexpr int kTBit = 5;
  static constexpr int kCBit = 9;
  static constexpr int kMaxCodeLength = 16;

  static constexpr uint32_t getHeaderSize() { return 16; }

  // Compresses length bytes into a new block of outputLength = 16 + packed
  // size bytes (never more than length + 16). The coder keeps its working
  // state in static storage; calls from several threads take turns on it. An
  // allocation failure throws.
  static std::unique_ptr<uint8_t[]> compressData(const uint8_t* source, uint32_t length,
                                                 uint32_t& outputLength);

  // Expands a block of blockSize bytes (the bytes the caller actually holds)
  // into destination, which holds capacity bytes. Answers the unpacked size,
  // or 0 when the block cannot be expanded exactly: wrong tag, a packed size
  // beyond the bytes held, an unpacked size beyond the capacity, damaged coded
  // data or a CRC mismatch. After a failure the destination holds whatever was
  // decoded so far. Thread-safe.
  static uint32_t extractData(const uint8_t* block, size_t blockSize, uint8_t* destination,
                              uint32_t capacity);

  // Reads the header of a block of at least 16 bytes; false when the tag is not "TAVO".
  static bool getHeaderInfo(const uint8_t* block, uint32_t& packedSize, uint32_t& unpackedSize,
                            uint16_t& crc);
  static void setHeaderInfo(uint8_t* block, uint32_t packedSize, uint32_t unpackedSize, uint16_t crc);

  // Builds the Huffman code of an alphabet of n symbols (lengths of at most 16
  // bits, canonical codes). Answers the root node (n or more); when fewer than
  // two symbols occur, every length is 0 and the answer is the symbol that
  // occurs, or 0 when none does.
  static int makeTree(int n, const uint16_t* frequencies, uint8_t* lengths, uint16_t* codes);

  // CRC-16 with the reflected polynomial 0xA001, no final inversion; start with 0.
  static uint16_t calcCrc(uint16_t crc, const uint8_t* data, size_t length);
};

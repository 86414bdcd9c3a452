#pragma once
// The 7-bit packing of bulk data in SysEx messages. Each group of up to
// seven bytes travels as one byte holding their top bits (bit i for byte i)
// followed by the bytes with bit 7 cleared.

#include <cstdint>
#include <vector>

// Bytes that n bytes of data take when packed.
constexpr uint32_t PackedSize(uint32_t n) { return n + (n + 6) / 7; }

// Reads a source in its packed form, in pieces of any size.
class ChunkEncode {
public:
  // The source must outlive the reader.
  ChunkEncode(const void* source, uint32_t length);

  // Copies up to maxBytes packed bytes; 0 once the source is used up.
  uint32_t Read(void* target, uint32_t maxBytes);

private:
  void fillblock();

  const uint8_t* mSource;
  uint32_t mLength;
  uint32_t mPos = 0;
  uint8_t mBlock[8] = {};
  uint32_t mBlockLength = 0;
  uint32_t mBlockPos = 0;
};

// Unpacks packed bytes fed in pieces of any size.
class ChunkDecode {
public:
  // A group is unpacked as soon as its eighth byte arrives; with final, a
  // shorter last group of at least two bytes is unpacked too (a lone group
  // byte gives nothing).
  void Write(const void* bytes, uint32_t length, bool final);
  void flushblock();

  const std::vector<uint8_t>& Data() const { return mOutput; }
  // Empties the data and any group begun.
  void Clear();
  void Reserve(uint32_t bytes) { mOutput.reserve(bytes); }

private:
  std::vector<uint8_t> mOutput;
  uint8_t mBlock[8] = {};
  uint32_t mFill = 0;
};

// Whole-buffer forms of the two.
std::vector<uint8_t> PackSysExData(const void* data, uint32_t length);
std::vector<uint8_t> UnpackSysExData(const void* packed, uint32_t length);

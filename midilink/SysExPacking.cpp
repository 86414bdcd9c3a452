/*
 * Converts between 8-bit data and 7-bit SysEx groups through a block of up to eight bytes. The
 * encoder refills its block only when the previous one has been handed out, and the decoder
 * gathers bytes until a group is complete, so both keep their place between calls. The
 * whole-buffer functions run one of them over all the data in a single call.
 */
#include "midilink/SysExPacking.h"

#include <algorithm>
#include <cstring>

// A null source counts as empty, so Read returns 0 without touching the pointer.
ChunkEncode::ChunkEncode(const void* source, uint32_t length)
    : mSource(static_cast<const uint8_t*>(source)), mLength(source != nullptr ? length : 0) {}

void ChunkEncode::fillblock() {
  const uint32_t k = std::min<uint32_t>(7, mLength - mPos);
  uint8_t top = 0;
  for (uint32_t i = 0; i < k; ++i) {
    const uint8_t b = mSource[mPos + i];
    // Source bytes 81 02 83 set bits 0 and 2, so the group becomes 05 01 02 03.
    top |= static_cast<uint8_t>((b >> 7) << i);
    mBlock[i + 1] = b & 0x7F;
  }
  mBlock[0] = top;
  mPos += k;
  mBlockLength = k + 1;
  mBlockPos = 0;
}

uint32_t ChunkEncode::Read(void* target, uint32_t maxBytes) {
  auto* out = static_cast<uint8_t*>(target);
  uint32_t done = 0;
  while (done < maxBytes) {
    // Both are 0 at the start, so the first read also fills a block.
    if (mBlockPos == mBlockLength) {
      if (mPos == mLength) break;
      fillblock();
    }
    const uint32_t n = std::min(maxBytes - done, mBlockLength - mBlockPos);
    std::memcpy(out + done, mBlock + mBlockPos, n);
    mBlockPos += n;
    done += n;
  }
  return done;
}

void ChunkDecode::Write(const void* bytes, uint32_t length, bool final) {
  const auto* in = static_cast<const uint8_t*>(bytes);
  for (uint32_t i = 0; i < length; ++i) {
    mBlock[mFill++] = in[i];
    if (mFill == 8) flushblock();
  }
  if (final && mFill >= 2) flushblock();
}

void ChunkDecode::flushblock() {
  // Data bytes sit at 1 to mFill - 1, which lets a short last group use the same loop.
  for (uint32_t j = 1; j < mFill; ++j) {
    const uint8_t top = static_cast<uint8_t>(((mBlock[0] >> (j - 1)) & 1) << 7);
    mOutput.push_back(static_cast<uint8_t>(mBlock[j] | top));
  }
  mFill = 0;
}

void ChunkDecode::Clear() {
  mOutput.clear();
  mFill = 0;
}

std::vector<uint8_t> PackSysExData(const void* data, uint32_t length) {
  std::vector<uint8_t> packed(PackedSize(length));
  ChunkEncode(data, length).Read(packed.data(), static_cast<uint32_t>(packed.size()));
  return packed;
}

std::vector<uint8_t> UnpackSysExData(const void* packed, uint32_t length) {
  ChunkDecode decoder;
  decoder.Write(packed, length, true);
  return decoder.Data();
}

#pragma once
// The unit's render buffers: a list of buffers of one 32-bit float sample per
// frame and channel, each with its own data block, owned for the list's life.

#include <cstdint>
#include <memory>
#include <vector>

class TQBAudioBufferList {
public:
  // Each count must be at least 1, else TQBIfNotException names the check.
  TQBAudioBufferList(uint32_t inNumberBuffers, uint32_t inChannelsPerBuffer, uint32_t inFrameSize);
  TQBAudioBufferList(const TQBAudioBufferList&) = delete;
  TQBAudioBufferList& operator=(const TQBAudioBufferList&) = delete;

  uint32_t NumberBuffers() const { return static_cast<uint32_t>(mBlocks.size()); }
  uint32_t ChannelsPerBuffer() const { return mChannelsPerBuffer; }
  uint32_t FrameSize() const { return mFrameSize; }
  // Bytes in each buffer: 4 x channels x frames.
  uint32_t DataByteSize() const { return mChannelsPerBuffer * mFrameSize * sizeof(float); }
  // Every buffer's first sample, in order, as a render call takes them.
  float* const* Buffers() const { return mPointers.data(); }

private:
  uint32_t mChannelsPerBuffer;
  uint32_t mFrameSize;
  std::vector<std::unique_ptr<float[]>> mBlocks;
  std::vector<float*> mPointers;
};

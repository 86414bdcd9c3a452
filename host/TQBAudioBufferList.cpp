/*
 * Allocates one zeroed sample block per buffer and keeps a parallel list of plain pointers to
 * them.
 */
#include "host/TQBAudioBufferList.h"

#include "foundation/TQBException.h"

TQBAudioBufferList::TQBAudioBufferList(uint32_t inNumberBuffers, uint32_t inChannelsPerBuffer, uint32_t inFrameSize)
    : mChannelsPerBuffer(inChannelsPerBuffer), mFrameSize(inFrameSize) {
  if (inNumberBuffers < 1) throw TQBIfNotException("inNumberBuffers >= 1", nullptr);
  if (inChannelsPerBuffer < 1) throw TQBIfNotException("inChannelsPerBuffer >= 1", nullptr);
  if (inFrameSize < 1) throw TQBIfNotException("inFrameSize >= 1", nullptr);
  // Widened first, so the product is not cut to 32 bits.
  const size_t samples = size_t(inChannelsPerBuffer) * inFrameSize;
  for (uint32_t i = 0; i < inNumberBuffers; ++i) {
    mBlocks.push_back(std::make_unique<float[]>(samples));
    // The block stays in place when mBlocks grows, so the pointer remains valid.
    mPointers.push_back(mBlocks.back().get());
  }
}

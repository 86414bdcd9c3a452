/*
 * Turns float channels into the bytes of a device buffer. CreateFormatConverter checks the
 * channels and the format and builds the channel map; the constructor derives the sample layout
 * from the format once. Convert then walks the buffer channel by channel and has WriteSample
 * encode each value, changing no member on the way.
 */
#include "host/OutputConverter.h"

#include "foundation/TQBException.h"

#include <cmath>
#include <cstring>

namespace {

using platform::SAudioFormat;

// bytesPerFrame spans all channels when interleaved but a single one otherwise: two interleaved
// channels at 8 bytes per frame have 4-byte containers. The test for zero channels must come
// before the divisions.
bool Writable(const SAudioFormat& f) {
  if (f.formatId != platform::kAudioFormatLinearPCM || f.framesPerPacket != 1 || f.channelsPerFrame == 0) return false;
  const bool interleaved = (f.formatFlags & platform::kAudioFormatFlagIsNonInterleaved) == 0;
  if (interleaved && f.bytesPerFrame % f.channelsPerFrame != 0) return false;
  const uint32_t container = interleaved ? f.bytesPerFrame / f.channelsPerFrame : f.bytesPerFrame;
  if (f.formatFlags & platform::kAudioFormatFlagIsFloat) {
    return (f.bitsPerChannel == 32 && container == 4) || (f.bitsPerChannel == 64 && container == 8);
  }
  return (f.formatFlags & platform::kAudioFormatFlagIsSignedInteger) != 0 && container >= 1 && container <= 4 &&
         f.bitsPerChannel >= 8 && f.bitsPerChannel <= container * 8;
}

}  // namespace

// Divides by channelsPerFrame unchecked, so the format must have passed Writable first.
COutputConverter::COutputConverter(const SAudioFormat& destination, std::vector<int32_t> channelMap)
    : mChannelMap(std::move(channelMap)),
      mInterleaved((destination.formatFlags & platform::kAudioFormatFlagIsNonInterleaved) == 0),
      mFloat((destination.formatFlags & platform::kAudioFormatFlagIsFloat) != 0),
      mBigEndian((destination.formatFlags & platform::kAudioFormatFlagIsBigEndian) != 0),
      mContainerBytes(mInterleaved ? destination.bytesPerFrame / destination.channelsPerFrame
                                   : destination.bytesPerFrame),
      mShift(0), mScale(0.0), mMinimum(0), mMaximum(0) {
  if (!mFloat) {
    const uint32_t bits = destination.bitsPerChannel;
    const bool alignedHigh = (destination.formatFlags & platform::kAudioFormatFlagIsAlignedHigh) != 0;
    // 24 bits aligned high in 4 bytes are shifted up by 8; aligned low they stay where they are.
    mShift = alignedHigh ? mContainerBytes * 8 - bits : 0;
    mScale = std::ldexp(1.0, int(bits) - 1);
    mMinimum = -(int64_t(1) << (bits - 1));
    mMaximum = (int64_t(1) << (bits - 1)) - 1;
  }
}

void COutputConverter::WriteSample(uint8_t* to, float value) const {
  uint64_t bits = 0;
  if (mFloat) {
    if (mContainerBytes == 4) {
      uint32_t b;
      std::memcpy(&b, &value, 4);
      bits = b;
    } else {
      const double d = value;
      std::memcpy(&bits, &d, 8);
    }
  } else {
    // At 16 bits the scale is 32768: 0.5 gives 16384, -1.0 gives -32768, and 1.0 gives 32768,
    // which is clamped to 32767.
    int64_t v = std::llround(double(value) * mScale);
    if (v < mMinimum) v = mMinimum;
    if (v > mMaximum) v = mMaximum;
    // The cast keeps the two's complement pattern, so a negative low-aligned sample also fills the
    // container's upper bytes with its sign.
    bits = static_cast<uint64_t>(v) << mShift;
  }
  // Shifting out the lowest byte first makes the result independent of the machine's own byte
  // order: 0x1234 is written 34 12, or 12 34 when big-endian.
  for (uint32_t i = 0; i < mContainerBytes; ++i) {
    const uint32_t byte = mBigEndian ? mContainerBytes - 1 - i : i;
    to[byte] = static_cast<uint8_t>(bits >> (8 * i));
  }
}

void COutputConverter::Convert(const float* const* inputs, uint32_t inputCount, uint32_t frames,
                               platform::SAudioBuffer& buffer) const {
  if (buffer.data == nullptr) return;
  auto* base = static_cast<uint8_t*>(buffer.data);
  const uint32_t channels = static_cast<uint32_t>(mChannelMap.size());
  // Interleaved: one frame of every channel after another. Otherwise each
  // channel's frames fill an equal share of the buffer.
  const uint32_t frameStride = mInterleaved ? channels * mContainerBytes : mContainerBytes;
  // The share is rounded down to whole samples: 1030 bytes for two 4-byte channels give 515 each,
  // so a stride of 512 and room for 128 frames.
  const uint32_t channelStride = mInterleaved ? mContainerBytes : (buffer.byteSize / channels) / mContainerBytes * mContainerBytes;
  const uint32_t room = mInterleaved ? buffer.byteSize / frameStride : channelStride / mContainerBytes;
  const uint32_t count = frames < room ? frames : room;
  for (uint32_t c = 0; c < channels; ++c) {
    const int32_t input = mChannelMap[c];
    // A map entry of -1, an input beyond inputCount and a null input pointer all end as null here,
    // and zeros are written.
    const float* from = input >= 0 && uint32_t(input) < inputCount ? inputs[input] : nullptr;
    uint8_t* to = base + c * channelStride;
    for (uint32_t f = 0; f < count; ++f, to += frameStride) WriteSample(to, from != nullptr ? from[f] : 0.0f);
  }
}

std::unique_ptr<COutputConverter> CreateFormatConverter(const SAudioFormat& source, const SAudioFormat& destination,
                                                        int32_t inputForOutput1, int32_t inputForOutput2,
                                                        int32_t outputChannel1, int32_t outputChannel2) {
  const int32_t outputChannels = static_cast<int32_t>(destination.channelsPerFrame);
  if (outputChannel1 < -1) throw TQBIfNotException("inOutputChannel1 >= -1", nullptr);
  if (outputChannel1 >= outputChannels) throw TQBIfNotException("inOutputChannel1 < outputChannels", nullptr);
  if (outputChannel2 < -1) throw TQBIfNotException("inOutputChannel2 >= -1", nullptr);
  if (outputChannel2 >= outputChannels) throw TQBIfNotException("inOutputChannel2 < outputChannels", nullptr);
  const int32_t sourceChannels = static_cast<int32_t>(source.channelsPerFrame);
  // Both inputs must be valid even when their output channel is -1 and they go unused.
  if (inputForOutput1 < 0 || inputForOutput1 >= sourceChannels || inputForOutput2 < 0 ||
      inputForOutput2 >= sourceChannels) {
    throw TQBIfNotException("inputs < sourceChannels", nullptr);
  }
  if (!Writable(destination)) throw TQBMacOSException(platform::kAudioErrUnsupported, nullptr);
  // Every channel starts silent. If both outputs name the same channel, the second assignment
  // wins.
  std::vector<int32_t> map(destination.channelsPerFrame, -1);
  if (outputChannel1 != -1) map[outputChannel1] = inputForOutput1;
  if (outputChannel2 != -1) map[outputChannel2] = inputForOutput2;
  return std::make_unique<COutputConverter>(destination, std::move(map));
}

#pragma once
// Carries the unit's float channels into one output buffer of the device in
// the device's sample format (32- or 64-bit float, or signed integers of 8 to
// 32 bits in 1- to 4-byte containers, either byte order), interleaved or one
// channel after another. A channel map says which unit channel each device
// channel of the buffer receives; the others get silence.

#include "platform/AudioFormat.h"
#include "platform/AudioHardware.h"

#include <cstdint>
#include <memory>
#include <vector>

class COutputConverter {
public:
  // Built by CreateFormatConverter.
  COutputConverter(const platform::SAudioFormat& destination, std::vector<int32_t> channelMap);

  // Render thread: frames of each input channel into the buffer. Allocates
  // nothing and never writes past the buffer's byteSize: a short buffer gets
  // the frames that fit.
  void Convert(const float* const* inputs, uint32_t inputCount, uint32_t frames, platform::SAudioBuffer& buffer) const;

  // One entry per device channel of the buffer: the unit channel it takes,
  // -1 for silence.
  const std::vector<int32_t>& ChannelMap() const { return mChannelMap; }

private:
  void WriteSample(uint8_t* to, float value) const;

  std::vector<int32_t> mChannelMap;
  bool mInterleaved;
  bool mFloat;
  bool mBigEndian;
  uint32_t mContainerBytes;  // bytes of one sample
  uint32_t mShift;           // a high-aligned sample's unused low bits
  double mScale;             // full scale of an integer sample
  int64_t mMinimum;
  int64_t mMaximum;
};

// A converter from the render format into one buffer of destination whose
// device channels outputChannel1 and outputChannel2 take unit channels
// inputForOutput1 and inputForOutput2. Output channels are -1 (none) or 0 to
// destination.channelsPerFrame - 1, else TQBIfNotException names the check;
// a sample format it cannot write throws TQBMacOSException.
std::unique_ptr<COutputConverter> CreateFormatConverter(const platform::SAudioFormat& source,
                                                        const platform::SAudioFormat& destination,
                                                        int32_t inputForOutput1, int32_t inputForOutput2,
                                                        int32_t outputChannel1, int32_t outputChannel2);

/*
 * Converts known float samples into byte buffers of many formats and decodes them again with a
 * reader of its own. Pcm describes the device format, Rendered supplies the two input channels,
 * and ReadSample turns one stored sample back into a fraction of full scale. The values 0.5 and
 * -0.25 are exact in each format used, so no rounding allowance is needed. The other tests cover
 * clipping, the channel map, refused arguments and a buffer that is too short.
 */
#include "host/OutputConverter.h"

#include "foundation/TQBException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::SAudioFormat;

// Builds a linear PCM format, signed integer unless the float flag is given. In a non-interleaved
// format the frame size counts one channel only: 16-bit stereo has 2 bytes per frame there,
// against 4 when interleaved.
SAudioFormat Pcm(uint32_t bits, uint32_t containerBytes, uint32_t channels, uint32_t extraFlags) {
  const bool nonInterleaved = (extraFlags & platform::kAudioFormatFlagIsNonInterleaved) != 0;
  const uint32_t flags = extraFlags | platform::kAudioFormatFlagIsPacked |
                         ((extraFlags & platform::kAudioFormatFlagIsFloat) ? 0u : uint32_t(platform::kAudioFormatFlagIsSignedInteger));
  const uint32_t frameBytes = nonInterleaved ? containerBytes : containerBytes * channels;
  // A packet is one frame, so the packet size and the frame size are the same number.
  return {48000.0, platform::kAudioFormatLinearPCM, flags, frameBytes, 1, frameBytes, channels, bits, 0};
}

// Sample (frame, channel) of a buffer of that format, as a float at full scale.
double ReadSample(const std::vector<uint8_t>& data, const SAudioFormat& f, uint32_t frames, uint32_t frame,
                  uint32_t channel) {
  const bool nonInterleaved = (f.formatFlags & platform::kAudioFormatFlagIsNonInterleaved) != 0;
  const uint32_t container = nonInterleaved ? f.bytesPerFrame : f.bytesPerFrame / f.channelsPerFrame;
  // Planes lie one after the other in a single block. For 8 frames of 16-bit stereo, frame 2 of
  // channel 1 is at (1 * 8 + 2) * 2 = byte 20; interleaved it is at 2 * 4 + 1 * 2 = byte 10.
  const size_t at = nonInterleaved ? (size_t(channel) * frames + frame) * container
                                   : size_t(frame) * f.bytesPerFrame + size_t(channel) * container;
  uint64_t bits = 0;
  for (uint32_t i = 0; i < container; ++i) {
    // The value is put together from its low byte up. In a big-endian sample the low byte comes
    // last, so for 2 bytes i = 0 reads byte 1.
    const uint32_t byte = (f.formatFlags & platform::kAudioFormatFlagIsBigEndian) ? container - 1 - i : i;
    bits |= uint64_t(data[at + byte]) << (8 * i);
  }
  if (f.formatFlags & platform::kAudioFormatFlagIsFloat) {
    if (container == 4) {
      float v;
      const uint32_t b = static_cast<uint32_t>(bits);
      // Copying the bytes keeps the bit pattern; a cast would convert the integer's value instead.
      std::memcpy(&v, &b, 4);
      return v;
    }
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  // The sample sits in the top bits of its container. For 24 bits in 4 bytes, 0.5 is stored as
  // 0x40000000, and the shift by 32 - 24 = 8 gives 0x400000.
  if (f.formatFlags & platform::kAudioFormatFlagIsAlignedHigh) bits >>= container * 8 - f.bitsPerChannel;
  const uint32_t width = f.bitsPerChannel;
  // Shifting a 64-bit value by 64 is undefined, so width 64 takes 0 instead, and 0 - 1 wraps to a
  // mask of all ones.
  int64_t v = static_cast<int64_t>(bits & ((width == 64 ? 0 : (uint64_t(1) << width)) - 1));
  // Extends the sign by hand. In 16 bits -0.25 is read as 0xE000 = 57344; bit 15 is set, so 57344
  // - 65536 = -8192, and -8192 / 32768 = -0.25.
  if (v & (int64_t(1) << (width - 1))) v -= int64_t(1) << width;
  return double(v) / double(int64_t(1) << (width - 1));
}

// Holds two constant channels. The inputs array points into the object itself, so a copy would
// still point at the original's samples; build it in place and keep it alive through Convert.
struct Rendered {
  static constexpr uint32_t kFrames = 8;
  float left[kFrames];
  float right[kFrames];
  const float* inputs[2] = {left, right};
  Rendered(float l, float r) {
    for (uint32_t i = 0; i < kFrames; ++i) {
      left[i] = l;
      right[i] = r;
    }
  }
};

TEST(OutputConverterTest, EachSampleFormatCarriesBothChannels) {
  struct Case {
    const char* name;
    SAudioFormat format;
  };
  using platform::kAudioFormatFlagIsAlignedHigh;
  using platform::kAudioFormatFlagIsBigEndian;
  using platform::kAudioFormatFlagIsFloat;
  using platform::kAudioFormatFlagIsNonInterleaved;
  const Case cases[] = {
      {"S16", Pcm(16, 2, 2, 0)},
      {"S16 big-endian", Pcm(16, 2, 2, kAudioFormatFlagIsBigEndian)},
      {"S24 in 3 bytes", Pcm(24, 3, 2, 0)},
      {"S24 high in 4 bytes", Pcm(24, 4, 2, kAudioFormatFlagIsAlignedHigh)},
      {"S32", Pcm(32, 4, 2, 0)},
      {"Float32", Pcm(32, 4, 2, kAudioFormatFlagIsFloat)},
      {"Float64", Pcm(64, 8, 2, kAudioFormatFlagIsFloat)},
      {"S16 non-interleaved", Pcm(16, 2, 2, kAudioFormatFlagIsNonInterleaved)},
      {"S32 non-interleaved", Pcm(32, 4, 2, kAudioFormatFlagIsNonInterleaved)},
      {"Float32 non-interleaved", Pcm(32, 4, 2, kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved)},
  };
  const Rendered rendered(0.5f, -0.25f);
  for (const Case& c : cases) {
    auto converter = CreateFormatConverter(platform::RenderFormat(48000.0), c.format, 0, 1, 0, 1);
    const bool planes = (c.format.formatFlags & kAudioFormatFlagIsNonInterleaved) != 0;
    // Sized for both channels: bytesPerFrame covers one plane in a non-interleaved format, hence
    // the factor 2. The 0xAA fill makes a sample that was never written fail the comparison.
    std::vector<uint8_t> data(Rendered::kFrames * c.format.bytesPerFrame * (planes ? 2 : 1), 0xAA);
    platform::SAudioBuffer buffer{2, static_cast<uint32_t>(data.size()), data.data()};
    converter->Convert(rendered.inputs, 2, Rendered::kFrames, buffer);
    for (uint32_t f = 0; f < Rendered::kFrames; ++f) {
      EXPECT_DOUBLE_EQ(ReadSample(data, c.format, Rendered::kFrames, f, 0), 0.5) << c.name << " frame " << f;
      EXPECT_DOUBLE_EQ(ReadSample(data, c.format, Rendered::kFrames, f, 1), -0.25) << c.name << " frame " << f;
    }
  }
}

TEST(OutputConverterTest, FullScaleIsClippedToTheIntegerRange) {
  const SAudioFormat s16 = Pcm(16, 2, 2, 0);
  auto converter = CreateFormatConverter(platform::RenderFormat(48000.0), s16, 0, 1, 0, 1);
  // 1.0 scales to 32768, one more than 16 bits can hold, and must become 32767 rather than wrap to
  // -32768. The -2.0 lies far below the range and stops at -32768.
  const Rendered rendered(1.0f, -2.0f);
  std::vector<uint8_t> data(Rendered::kFrames * 4);
  platform::SAudioBuffer buffer{2, static_cast<uint32_t>(data.size()), data.data()};
  converter->Convert(rendered.inputs, 2, Rendered::kFrames, buffer);
  int16_t first[2];
  std::memcpy(first, data.data(), 4);
  EXPECT_EQ(first[0], 32767);
  EXPECT_EQ(first[1], -32768);
}

TEST(OutputConverterTest, APairInsideFourChannelsLeavesTheOthersSilent) {
  // Channels 3/4 of a four-channel stream: device channels 2 and 3.
  const SAudioFormat s16 = Pcm(16, 2, 4, 0);
  auto converter = CreateFormatConverter(platform::RenderFormat(48000.0), s16, 0, 1, 2, 3);
  // The map is indexed by device channel and holds the input channel to take, or -1 for silence:
  // device channel 2 gets input 0 and channel 3 gets input 1.
  EXPECT_EQ(converter->ChannelMap(), (std::vector<int32_t>{-1, -1, 0, 1}));
  const Rendered rendered(0.5f, -0.25f);
  // Four channels of 2 bytes make 8 bytes per frame. Because of the fill, the unused channels pass
  // only if the converter writes zeros to them.
  std::vector<uint8_t> data(Rendered::kFrames * 8, 0xAA);
  platform::SAudioBuffer buffer{4, static_cast<uint32_t>(data.size()), data.data()};
  converter->Convert(rendered.inputs, 2, Rendered::kFrames, buffer);
  for (uint32_t f = 0; f < Rendered::kFrames; ++f) {
    EXPECT_EQ(ReadSample(data, s16, Rendered::kFrames, f, 0), 0.0);
    EXPECT_EQ(ReadSample(data, s16, Rendered::kFrames, f, 1), 0.0);
    EXPECT_EQ(ReadSample(data, s16, Rendered::kFrames, f, 2), 0.5);
    EXPECT_EQ(ReadSample(data, s16, Rendered::kFrames, f, 3), -0.25);
  }
}

TEST(OutputConverterTest, OutputChannelsAreCheckedAtBothBounds) {
  const SAudioFormat stereo = Pcm(16, 2, 2, 0);
  const SAudioFormat render = platform::RenderFormat(48000.0);
  struct Case {
    int32_t first;
    int32_t second;
    const char* refusal;  // null: accepted
  };
  // With two device channels, -1, 0 and 1 are accepted, and -1 may stand for either channel or
  // both. Each refused pair breaks a single bound, so the text shows which check caught it.
  const Case cases[] = {
      {-2, -1, "(inOutputChannel1 >= -1) is not"}, {-1, -1, nullptr}, {0, 1, nullptr}, {1, -1, nullptr},
      {2, -1, "(inOutputChannel1 < outputChannels) is not"},  {0, -2, "(inOutputChannel2 >= -1) is not"},
      {0, 2, "(inOutputChannel2 < outputChannels) is not"},
  };
  for (const Case& c : cases) {
    if (c.refusal == nullptr) {
      EXPECT_NO_THROW(CreateFormatConverter(render, stereo, 0, 1, c.first, c.second)) << c.first << "/" << c.second;
      continue;
    }
    try {
      CreateFormatConverter(render, stereo, 0, 1, c.first, c.second);
      // Reached only if nothing was thrown; without it a bad pair that is accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.first << "/" << c.second << " accepted";
    } catch (const TQBIfNotException& e) {
      EXPECT_STREQ(e.what(), c.refusal);
    }
  }
}

TEST(OutputConverterTest, AFormatItCannotWriteIsRefused) {
  const SAudioFormat render = platform::RenderFormat(48000.0);
  SAudioFormat compressed = Pcm(16, 2, 2, 0);
  compressed.formatId = platform::FourCharCode("aac ");
  SAudioFormat unsignedBytes = Pcm(8, 1, 2, 0);
  unsignedBytes.formatFlags &= ~platform::kAudioFormatFlagIsSignedInteger;
  SAudioFormat wideInteger = Pcm(40, 5, 2, 0);
  // Three separate reasons to refuse: a format id other than linear PCM, integers without the
  // signed flag, and a 40-bit width. The refusal comes at creation, before there is any buffer,
  // and with another exception type than the channel checks use.
  for (const SAudioFormat& f : {compressed, unsignedBytes, wideInteger}) {
    EXPECT_THROW(CreateFormatConverter(render, f, 0, 1, 0, 1), TQBMacOSException);
  }
}

TEST(OutputConverterTest, AShortBufferGetsOnlyTheFramesThatFit) {
  const SAudioFormat s16 = Pcm(16, 2, 2, 0);
  auto converter = CreateFormatConverter(platform::RenderFormat(48000.0), s16, 0, 1, 0, 1);
  const Rendered rendered(0.5f, -0.25f);
  // Room for three frames and a half; the rest is a guard that must stay.
  std::vector<uint8_t> data(Rendered::kFrames * 4, 0xAA);
  // The stated size is 14 bytes though the memory holds 32. At 4 bytes per frame 14 / 4 gives 3
  // whole frames, or 12 bytes; the 2 bytes left over could take one channel but must stay
  // untouched, so the guard check starts at 12.
  platform::SAudioBuffer buffer{2, 14, data.data()};
  converter->Convert(rendered.inputs, 2, Rendered::kFrames, buffer);
  // The last sample that fits, in bytes 10 and 11.
  EXPECT_EQ(ReadSample(data, s16, Rendered::kFrames, 2, 1), -0.25);
  for (size_t i = 12; i < data.size(); ++i) EXPECT_EQ(data[i], 0xAA) << "byte " << i;
}

}  // namespace

#pragma once
// An audio stream's format and a render cycle's time stamp, as the audio
// devices and the hosted music unit exchange them. The format keeps the
// 40-byte layout that the standalone program's settings file stores.

#include <cstdint>

namespace platform {

constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}

constexpr uint32_t kAudioFormatLinearPCM = FourCharCode("lpcm");

enum : uint32_t {
  kAudioFormatFlagIsFloat = 0x1,
  kAudioFormatFlagIsBigEndian = 0x2,
  kAudioFormatFlagIsSignedInteger = 0x4,
  kAudioFormatFlagIsPacked = 0x8,
  kAudioFormatFlagIsAlignedHigh = 0x10,
  kAudioFormatFlagIsNonInterleaved = 0x20,
};

struct SAudioFormat {
  double sampleRate = 0.0;
  uint32_t formatId = 0;
  uint32_t formatFlags = 0;
  uint32_t bytesPerPacket = 0;
  uint32_t framesPerPacket = 0;
  uint32_t bytesPerFrame = 0;
  uint32_t channelsPerFrame = 0;
  uint32_t bitsPerChannel = 0;
  uint32_t reserved = 0;
};
static_assert(sizeof(SAudioFormat) == 40, "the settings file stores the format as 40 bytes");

// The unit's render format: two channels of 32-bit float, packed, one buffer
// per channel, at the device's rate.
constexpr SAudioFormat RenderFormat(double sampleRate) {
  return {sampleRate, kAudioFormatLinearPCM,
          kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved, 4, 1, 4, 2, 32, 0};
}

enum : uint32_t { kAudioTimeStampSampleTimeValid = 0x1, kAudioTimeStampHostTimeValid = 0x2 };

// Host time is the platform clock's microseconds (platform/Clock.h).
struct SAudioTimeStamp {
  double sampleTime = 0.0;
  uint64_t hostMicros = 0;
  uint32_t flags = 0;
};

}  // namespace platform

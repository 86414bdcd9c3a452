#pragma once
// The instrument's ROM multisamples and drum samples, as the sample lists of
// the oscillator and drum-kit pages show them.

#include <cstdint>

struct SRomSample {
  const char* name;      // without the blanks that fill it to 24 characters
  uint8_t startOffsets;  // alternative start offsets the sample offers
  bool compressed;       // its sample data is stored compressed
};

constexpr uint32_t kRomMultiSampleCount = 360;
constexpr uint32_t kRomDrumSampleCount = 484;
constexpr uint32_t kRomStereoSampleCount = 24;

extern const SRomSample SAMPLENAMES_MS_Z52407[kRomMultiSampleCount];
extern const SRomSample SAMPLENAMES_DS_Z52407[kRomDrumSampleCount];
// The stereo drum samples, then one blank record that stands alone when an
// oscillator offers no stereo samples.
extern const SRomSample SAMPLENAMES_DS_Z52407_STEREO[kRomStereoSampleCount + 1];

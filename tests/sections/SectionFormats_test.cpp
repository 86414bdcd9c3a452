// The lists the sections share: they parse, cover their ranges and read as
// quoted.

#include "sections/SectionFormats.h"

#include <gtest/gtest.h>

#include <string>

#include "model/ConverterPool.h"
#include "model/StringConverters.h"

namespace {

// Builds a converter from each shared format string and compares the text it gives for chosen
// values, mainly the ends of a range and the places where the numbering changes, with literal
// strings. The Enum converters take their range from the format alone, while the Cont converters
// are handed their limits.
std::string Long(const IStringConverter& c, int32_t value) {
  return std::string(c.Format(value).c_str());
}

TEST(SectionFormats, EffectTypeLists) {
  const CStringConverterEnum types(FMT_FX_TYPES);
  EXPECT_EQ(std::make_pair(0, 134), types.Range());
  EXPECT_EQ("000:No Effect", Long(types, 0));
  EXPECT_EQ("S01:Stereo Compressor", Long(types, 1));
  EXPECT_EQ("S87:Phaser - Chorus/Flanger", Long(types, 87));
  EXPECT_EQ("088:Grain Shifter", Long(types, 88));
  EXPECT_EQ("120:Reverb - Gate", Long(types, 120));
  // The printed number restarts at 121: D00 is value 121 and D13 is value 134, that is, the value
  // minus 121.
  EXPECT_EQ("D00:Stereo Multiband Limiter", Long(types, 121));
  EXPECT_EQ("D13:Early Reflections", Long(types, 134));
  const CStringConverterEnum mfx2(FMT_FX_TYPES_MFX2);
  EXPECT_EQ(std::make_pair(0, 120), mfx2.Range());
  EXPECT_EQ("001:Stereo Compressor", Long(mfx2, 1));
  EXPECT_EQ("087:Phaser - Chorus/Flanger", Long(mfx2, 87));
  EXPECT_EQ("120:Reverb - Gate", Long(mfx2, 120));
  EXPECT_EQ(120, mfx2.Parse("120:Reverb - Gate"));
}

TEST(SectionFormats, KnobAssignList) {
  EXPECT_EQ("", ValueFormatFault(5, 0, 142, FMT_KNOB_ASSIGN));
  const CStringConverterCont knobs(0, 142, FMT_KNOB_ASSIGN);
  EXPECT_EQ(std::make_pair(0, 142), knobs.Range());
  EXPECT_EQ("Off", Long(knobs, 0));
  EXPECT_EQ("Master Volume", Long(knobs, 5));
  EXPECT_EQ("Cutoff \r\r\r(CC#74)", Long(knobs, 13));
  EXPECT_EQ("MFX Send 2 \r\r(CC#91)", Long(knobs, 28));
  EXPECT_EQ("MIDI CC#00", Long(knobs, 29));
  EXPECT_EQ("MIDI CC#95", Long(knobs, 124));
  // Controllers 96 to 101 are left out, so the offset changes here: value 124 reads 124 - 29 = 95,
  // and value 125 reads 125 - 23 = 102.
  EXPECT_EQ("MIDI CC#102", Long(knobs, 125));
  EXPECT_EQ("MIDI CC#119", Long(knobs, 142));
}

TEST(SectionFormats, ArpeggiatorResolutionsAndPan) {
  const CStringConverterEnum resolutions(FMT_ARP_RESOLUTION);
  EXPECT_EQ(std::make_pair(0, 5), resolutions.Range());
  // The literal is split because a hex escape takes every hex digit after it and would swallow the
  // 3.
  EXPECT_EQ("\x1A" "3 (1/24)", Long(resolutions, 0));
  EXPECT_EQ("\x1C   (1/4)", Long(resolutions, 5));
  const CStringConverterCont pan(0, 127, FMT_PAN);
  EXPECT_EQ("L000", Long(pan, 0));
  EXPECT_EQ("L063", Long(pan, 63));
  EXPECT_EQ("C064", Long(pan, 64));
  EXPECT_EQ("R065", Long(pan, 65));
  EXPECT_EQ("R127", Long(pan, 127));
}

}  // namespace

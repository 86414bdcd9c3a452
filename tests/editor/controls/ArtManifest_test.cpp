// The generated art against its table: every image decodes from the build's
// bundle at its size with whole frames, and each font's strip and compiled-in
// metrics agree with each other and with the metrics the fonts must have.

#include "tools/artgen/ArtManifest.h"

#include "editor/controls/FontInfoRecords.h"
#include "gui/HfcBmp.h"
#include "tests/editor/controls/ArtFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <iterator>
#include <string>

namespace {

class ArtManifestTest : public ::testing::Test {
protected:
  void SetUp() override { arttest::UseBuildBundle(); }
  void TearDown() override { HfcMacSetBundle(nullptr); }
};

TEST_F(ArtManifestTest, EveryImageDecodesAtItsSizeInWholeFrames) {
  std::set<std::string> names;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    SCOPED_TRACE(image.name);
    EXPECT_TRUE(names.insert(image.name).second) << "named twice";
    EXPECT_GT(std::strlen(image.reason), 0u);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNG(image.name, nullptr, 0));
    EXPECT_EQ(bmp.GetWidth(), image.width);
    EXPECT_EQ(bmp.GetHeight(), image.height);
    ASSERT_GT(image.frames, 0);
    EXPECT_EQ(image.height % image.frames, 0);
    EXPECT_EQ(image.layout == art::ELayout::kSingle, image.frames == 1);
  }
}

// Sizes that a name spells out ("_154X13", "_154X13_4C", "_94x11") are the
// size of the image or of each of its frames.
TEST_F(ArtManifestTest, SizesWrittenInNamesAreKept) {
  int named = 0;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    const std::string name = image.name;
    int w = 0, h = 0;
    for (size_t sep = name.find('_'); sep != std::string::npos; sep = name.find('_', sep + 1)) {
      char x = 0, end = 0;
      const int fields = std::sscanf(name.c_str() + sep + 1, "%d%c%d%c", &w, &x, &h, &end);
      if (fields >= 3 && (x == 'X' || x == 'x') && (fields == 3 || end == '_')) break;
      w = h = 0;
    }
    if (w == 0) continue;
    ++named;
    SCOPED_TRACE(image.name);
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height / image.frames, h);
  }
  EXPECT_GT(named, 40);
}

// The table's sizes that the controls rely on.
TEST_F(ArtManifestTest, FrameCountsTheControlsRelyOn) {
  struct SCase {
    const char* name;
    int frames;
  } cases[] = {{"Switch_CheckBox", 2},           {"DropdownSwitch_BlueBrowser", 2},
               {"DropdownSwitch_RedBrowser", 2}, {"DropdownSwitch_RedBrowser_Long", 2},
               {"DropdownSwitch_ParamBrowser", 2}, {"MidiIndicatorNum01Sw", 6},
               {"MidiIndicatorNum16Sw_s", 6},    {"Knob_Meter", 1}};
  for (const SCase& c : cases) {
    const art::SImage* image = art::FindImage(c.name);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->frames, c.frames) << c.name;
  }
  EXPECT_EQ(art::FindImage("Knob_Meter")->width, 37);  // centre 18 and radius 18 fit
  EXPECT_EQ(art::FindImage("Knob_MeterBack")->width, art::FindImage("Knob_Meter")->width);
  EXPECT_EQ(art::FindImage("MidiIndicatorNum00Sw"), nullptr);
  EXPECT_EQ(art::FindImage("MidiIndicatorNum17Sw"), nullptr);
}

TEST_F(ArtManifestTest, ThirtyTwoMidiLights) {
  int count = 0;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    count += std::strncmp(art::Images()[i].name, "MidiIndicatorNum", 16) == 0;
  }
  EXPECT_EQ(count, 32);
}

// Each font's strip: 128 cells of its cell height, as wide as its widest
// glyph, with no ink right of a glyph's drawn width.
TEST_F(ArtManifestTest, GlyphStripsMatchTheirMetrics) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& font = art::Fonts()[i];
    SCOPED_TRACE(font.name);
    // The records in the order of the font table.
    const tagHfcBmpFontInfo* const records[] = {
        &gFontInfoW4H9,      &gFontInfo_Geneva9,        &gFontInfo_Geneva9_for_Controls, &gFontInfo_Geneva10,
        &gFontInfo_Geneva10_for_Label, &gFontInfo_HelvB11, &gFontInfo_HelvB11_Shadow, &gFontInfo_ArialB12,
        &gFontInfo_Mini5,    &gFontInfo_HelvB6_Shadow};
    ASSERT_EQ(std::size(records), art::FontCount());
    const tagHfcBmpFontInfo* info = records[i];
    CHfcBmp strip;
    ASSERT_TRUE(strip.LoadPNG(font.name, nullptr, 0));
    EXPECT_EQ(strip.GetHeight(), 128 * info->cellHeight);
    int widest = 0;
    for (int c = 0; c < 128; ++c) {
      widest = std::max(widest, info->width[c]);
      for (int y = 0; y < info->cellHeight; ++y) {
        for (int x = info->width[c]; x < strip.GetWidth(); ++x) {
          ASSERT_EQ(strip.GetPixel(x, c * info->cellHeight + y) >> 24, 0u) << "code " << c << " at " << x;
        }
      }
    }
    EXPECT_EQ(strip.GetWidth(), widest);
  }
}

// The symbol codes display texts carry: signs 2 and 4, note values 0x19-0x1E.
TEST_F(ArtManifestTest, SymbolGlyphsHaveInk) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.LoadPNG("FontGeneva9ForControls", nullptr, 0));
  const int cell = gFontInfo_Geneva9_for_Controls.cellHeight;
  for (int c : {0x02, 0x04, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, int{'0'}, int{'A'}}) {
    int ink = 0;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < strip.GetWidth(); ++x) ink += (strip.GetPixel(x, c * cell + y) >> 24) != 0;
    }
    EXPECT_GT(ink, 0) << "code " << c;
  }
}

}  // namespace

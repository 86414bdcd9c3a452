// The words the art carries, as the panel's print: every worded image is in
// the table, every tab strip names each of its tabs with a name that fits the
// tab, and every word stands out from what is behind it by 4.5:1, measured on
// the painted pixels (the image painted with and without its words).

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/ArtPainters.h"
#include "tools/artgen/GlyphFile.h"
#include "tests/editor/controls/ReadableText.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kWordFonts = std::string(PV_GLYPH_DIR);

class ArtWordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(mGlyphs.Read(kWordFonts, &error)) << error;
  }

  // The image's pixels as 0xAARRGGBB, over an opaque black ground where it
  // is clear.
  std::vector<uint32_t> Paint(const art::SImage& image, bool lettered) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    EXPECT_TRUE(art::PaintImage(s, image, mGlyphs.Fonts(), lettered));
    cairo_surface_flush(s);
    std::vector<uint32_t> pixels;
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
      for (int x = 0; x < image.width; ++x) pixels.push_back(row[x] | 0xFF000000u);
    }
    cairo_surface_destroy(s);
    return pixels;
  }

  art::SPainterGlyphs mGlyphs;
};

std::vector<std::string> Names(const char* text) {
  std::vector<std::string> names;
  std::stringstream in(text);
  for (std::string name; std::getline(in, name, '|');) names.push_back(name);
  return names;
}

TEST_F(ArtWordsTest, EveryWordedImageIsInTheTableOnce) {
  std::set<std::string> seen;
  for (size_t i = 0; i < art::WordCount(); ++i) {
    const art::SWords& words = art::Words()[i];
    EXPECT_NE(art::FindImage(words.image), nullptr) << words.image;
    EXPECT_TRUE(seen.insert(words.image).second) << words.image << " worded twice";
    EXPECT_TRUE(*words.text || words.legendCount > 0) << words.image << " has no words";
  }
  for (const char* name : {"Background_Base", "Image_Logo_TAVO", "Image_About", "Tab_Prog_Main", "Tab_Combi_Main",
                           "Tab_Seq_Main", "Tab_Global_Main"}) {
    EXPECT_NE(art::FindWords(name), nullptr) << name;
  }
}

// Tabs at their stride from x 2; the strip ends 4 to 9 pixels after the last.
TEST_F(ArtWordsTest, EveryTabIsNamedAndEveryNameFitsItsTab) {
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    if (image.painter != art::EPainter::kTabStrip && image.painter != art::EPainter::kBrowserTabStrip) continue;
    const art::SWords* words = art::FindWords(image.name);
    const bool browserTab = image.painter == art::EPainter::kBrowserTabStrip && image.parameter > 76;
    if (browserTab) continue;  // the browsers' one tab shows the caption of their page
    ASSERT_NE(words, nullptr) << image.name;
    const int spacing = image.painter == art::EPainter::kTabStrip ? 5 : 2;
    int tabs = 0;
    for (int x = 2; x + image.parameter <= image.width; x += image.parameter + spacing) ++tabs;
    const std::vector<std::string> names = Names(words->text);
    EXPECT_EQ(static_cast<int>(names.size()), tabs) << image.name;
    for (const std::string& name : names) {
      std::stringstream lines(name);
      int count = 0;
      for (std::string line; std::getline(lines, line);) {
        ++count;
        EXPECT_LE(art::GlyphTextWidth(line.c_str(), mGlyphs.geneva10), image.parameter - 4) << image.name << ": " << line;
      }
      // A name without a break of its own may break once at a space.
      EXPECT_LE(count, 2) << image.name << ": " << name;
      if (count == 1 && art::GlyphTextWidth(name.c_str(), mGlyphs.geneva10) > image.parameter - 4) {
        const size_t space = name.rfind(' ');
        ASSERT_NE(space, std::string::npos) << image.name << ": " << name;
      }
    }
  }
}

TEST_F(ArtWordsTest, LegendsLieOnTheirPicture) {
  for (size_t i = 0; i < art::WordCount(); ++i) {
    const art::SWords& words = art::Words()[i];
    const art::SImage* image = art::FindImage(words.image);
    ASSERT_NE(image, nullptr);
    for (size_t l = 0; l < words.legendCount; ++l) {
      const art::SLegend& legend = words.legends[l];
      const int half = art::GlyphTextWidth(legend.text, mGlyphs.mini) / 2;
      EXPECT_GE(legend.x - half, 0) << legend.text;
      EXPECT_LE(legend.x + half, image->width) << legend.text;
      EXPECT_GE(legend.y, 0) << legend.text;
      EXPECT_LE(legend.y + mGlyphs.mini.cellHeight, image->height) << legend.text;
    }
  }
}

TEST_F(ArtWordsTest, EveryWordStandsOutFromWhatIsBehindIt) {
  for (size_t i = 0; i < art::WordCount(); ++i) {
    const art::SImage* image = art::FindImage(art::Words()[i].image);
    ASSERT_NE(image, nullptr);
    SCOPED_TRACE(image->name);
    const std::vector<uint32_t> lettered = Paint(*image, true), bare = Paint(*image, false);
    int ink = 0, faint = 0;
    for (size_t p = 0; p < lettered.size(); ++p) {
      if (lettered[p] == bare[p]) continue;
      ++ink;
      const double contrast = texttest::Contrast(lettered[p], bare[p]);
      if (contrast < texttest::kLegible && faint++ < 3) {
        ADD_FAILURE() << "at " << p % image->width << "," << p / image->width << " " << contrast << ":1";
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(faint, 0) << "of " << ink;
  }
}

}  // namespace

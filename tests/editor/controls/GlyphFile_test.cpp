// The glyph files the fonts are drawn and measured from: ours parse, and a
// damaged one is refused with the line that is wrong.

#include "tools/artgen/GlyphFile.h"

#include "tools/artgen/ArtManifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kFonts = std::string(PV_GLYPH_DIR);

// A file of two-row cells, every code one pixel wide, with a change spliced in.
std::string Write(const std::string& name, const std::string& body) {
  const fs::path path = fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
  std::ofstream(path) << body;
  return path.string();
}

const std::string kHeader = "# A test font\ncell 2\ntext 2\n";

// The glyph blocks of the codes from .. to - 1.
std::string Cells(int from = 0, int to = 128, const char* row = "#") {
  std::string text;
  char line[40];
  for (int c = from; c < to; ++c) {
    std::snprintf(line, sizeof line, "code 0x%02X advance 1 width 1\n", c);
    text += line;
    text += std::string(row) + "\n.\n";
  }
  return text;
}

TEST(GlyphFileTest, EveryFontOfTheTableParses) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    art::SGlyphFont font;
    std::string error;
    EXPECT_TRUE(art::ReadGlyphFile(kFonts + "/" + art::Fonts()[i].glyphFile, &font, &error)) << error;
    EXPECT_GT(font.StripWidth(), 1);
  }
}

TEST(GlyphFileTest, AWellFormedFileReads) {
  art::SGlyphFont font;
  std::string error;
  ASSERT_TRUE(art::ReadGlyphFile(Write("good", kHeader + Cells()), &font, &error)) << error;
  EXPECT_EQ(font.cellHeight, 2);
  EXPECT_EQ(font.glyphs[127].rows[0], "#");
}

TEST(GlyphFileTest, DamagedFilesAreRefusedWithTheirLine) {
  struct SCase {
    const char* name;
    std::string body;
    const char* says;
  } cases[] = {
      {"missing", kHeader + Cells(0, 127), "code 127 missing"},
      {"twice", kHeader + Cells() + "code 0x41 advance 1 width 1\n#\n.\n", "code given twice"},
      {"wide", kHeader + Cells(0, 1, "##") + Cells(1, 128), "row length"},
      {"pixel", kHeader + Cells(0, 1, "x") + Cells(1, 128), "unknown pixel"},
      {"short", kHeader + Cells(0, 5) + "code 0x05 advance 1 width 1\n#\n" + Cells(6, 128), "too few rows"},
      {"header", "cell 2\ntext 2\ncode 0x200 advance 1 width 1\n", "bad glyph header"},
      {"heights", "code 0x00 advance 1 width 1\n#\n", "more rows than the cell"},
  };
  for (const SCase& c : cases) {
    art::SGlyphFont font;
    std::string error;
    EXPECT_FALSE(art::ReadGlyphFile(Write(c.name, c.body), &font, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(':'), std::string::npos) << "names the file and line";
  }
  art::SGlyphFont font;
  std::string error;
  EXPECT_FALSE(art::ReadGlyphFile("/nonexistent/font.glyphs", &font, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A glyph loses the column that repeats the one before it with the fewest
// pixels, the nearest the middle of its ink; its blank columns, a glyph
// without a repeat and one of two columns of ink keep their width.
TEST(GlyphFileTest, ACondensedGlyphLosesOneRepeatedColumnAndKeepsItsBlanks) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int advance;
    std::vector<std::string> condensed;
  } cases[] = {
      {"a stem two wide", {".##.#.", ".##.#.", ".####."}, 6, {".#.#.", ".#.#.", ".###."}},
      {"an arm before a stem", {".####", ".##..", ".##.."}, 5, {".###", ".##.", ".##."}},
      {"repeats as far from the middle on both sides: the first", {".##.##", ".##.##", ".#####"}, 6, {".#.##", ".#.##", ".####"}},
      {"no repeat", {".#.#.", "..#..", ".#.#."}, 6, {".#.#.", "..#..", ".#.#."}},
      {"two columns of ink", {".##", ".##", ".##"}, 3, {".##", ".##", ".##"}},
      {"blank", {"...", "...", "..."}, 3, {"...", "...", "..."}},
      {"a shadow repeats as ink does", {".##o", ".##o", ".oo."}, 4, {".#o", ".#o", ".o."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    art::SGlyphFont font;
    font.cellHeight = 3;
    font.glyphs[65] = {c.advance, static_cast<int>(c.rows[0].size()), c.rows};
    const art::SGlyph& g = art::CondensedGlyphs(font).glyphs[65];
    EXPECT_EQ(c.condensed, g.rows);
    EXPECT_EQ(static_cast<int>(c.condensed[0].size()), g.width);
    EXPECT_EQ(c.advance - (static_cast<int>(c.rows[0].size()) - g.width), g.advance);
  }
}

}  // namespace

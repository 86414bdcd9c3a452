// The fonts as a reader sees them: every character the instrument and the
// pages write has a glyph, no two glyphs of a font are alike (an "E" that
// reads as "B" makes "EG INTENSITY" read "BG INTENSITY"), and each glyph's
// ink stays within its advance so that neighbours never touch. A grid of
// every font's glyphs is kept as a reference image to look at.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the grids anew, on purpose only.

#include "tools/artgen/GlyphFile.h"

#include "tools/artgen/ArtManifest.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kGlyphFolder = std::string(PV_GLYPH_DIR);

art::SGlyphFont Read(const art::SFont& f) {
  art::SGlyphFont font;
  std::string error;
  EXPECT_TRUE(art::ReadFontGlyphs(kGlyphFolder, f, &font, &error)) << error;
  return font;
}

// The ink of a glyph, shadows left out; empty rows for a blank glyph.
std::vector<std::string> Ink(const art::SGlyph& glyph) {
  std::vector<std::string> rows;
  for (std::string row : glyph.rows) {
    for (char& p : row) p = p == '#' ? '#' : '.';
    row.erase(row.find_last_not_of('.') == std::string::npos ? 0 : row.find_last_not_of('.') + 1);
    rows.push_back(row);
  }
  return rows;
}

bool Blank(const art::SGlyph& glyph) {
  for (const std::string& row : glyph.rows) {
    if (row.find('#') != std::string::npos) return false;
  }
  return true;
}

// Every printable character; codes 25-30 carry the sharp, flat and note signs.
TEST(FontGlyphs, EveryPrintableCharacterAndSignHasInk) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    const art::SGlyphFont font = Read(f);
    for (int c = 0; c < 128; ++c) {
      const bool needed = (c > ' ' && c < 127) || (c >= 25 && c <= 30);
      if (needed) {
        EXPECT_FALSE(Blank(font.glyphs[c])) << f.name << ": code " << c << " '" << static_cast<char>(c) << "'";
      }
    }
    EXPECT_TRUE(Blank(font.glyphs[static_cast<unsigned char>(' ')])) << f.name;
    EXPECT_GT(font.glyphs[static_cast<unsigned char>(' ')].advance, 0) << f.name;
  }
}

// Codes 2 and 4 are the engine's own plus and minus, which the editor shows
// as '+' and '-': the same signs.
TEST(FontGlyphs, NoTwoGlyphsOfAFontAreAlike) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    const art::SGlyphFont font = Read(f);
    std::map<std::vector<std::string>, int> seen;
    for (int c = 0; c < 128; ++c) {
      if (Blank(font.glyphs[c]) || c == 2 || c == 4) continue;
      const auto [at, fresh] = seen.emplace(Ink(font.glyphs[c]), c);
      EXPECT_TRUE(fresh) << f.name << ": code " << c << " '" << static_cast<char>(c) << "' looks like code "
                         << at->second << " '" << static_cast<char>(at->second) << "'";
    }
  }
}

// The pairs the panel showed mixed up, told apart by more than a pixel or two.
TEST(FontGlyphs, LettersThatWereMistakenDifferClearly) {
  const char* const pairs[] = {"EB", "RA", "C[", "O0", "I1", "S5", "Z2", "B8", "DO", "RB", "PR", "Il"};
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    const art::SGlyphFont font = Read(f);
    for (const char* pair : pairs) {
      const std::vector<std::string> a = Ink(font.glyphs[static_cast<int>(pair[0])]);
      const std::vector<std::string> b = Ink(font.glyphs[static_cast<int>(pair[1])]);
      int differ = 0;
      for (size_t row = 0; row < a.size(); ++row) {
        const size_t w = std::max(a[row].size(), b[row].size());
        for (size_t col = 0; col < w; ++col) {
          const char pa = col < a[row].size() ? a[row][col] : '.';
          const char pb = col < b[row].size() ? b[row][col] : '.';
          differ += pa != pb;
        }
      }
      EXPECT_GE(differ, 2) << f.name << ": '" << pair[0] << "' and '" << pair[1] << "'";
    }
  }
}

// Whether a glyph draws a closed ring: blanks in a row between two pixels of
// ink, each with ink above and below it.
bool HasRing(const art::SGlyph& glyph) {
  const std::vector<std::string> rows = Ink(glyph);
  const auto ink = [&rows](size_t row, size_t col) { return col < rows[row].size() && rows[row][col] == '#'; };
  for (size_t row = 1; row + 1 < rows.size(); ++row) {
    for (size_t left = rows[row].find('#'); left != std::string::npos; left = rows[row].find('#', left + 1)) {
      const size_t right = rows[row].find('#', left + 1);
      if (right == std::string::npos || right == left + 1) continue;
      bool closed = true;
      for (size_t col = left + 1; col < right; ++col) closed = closed && ink(row - 1, col) && ink(row + 1, col);
      if (closed) return true;
    }
  }
  return false;
}

// The note signs run from the 32nd at 0x19 to the whole note at 0x1E, as
// the tempo-sync lists write them: the 32nd has a stem, the whole note none
// and an open head, a ring the reader sees (two bars of two pixels read as
// a blank or two dots, leaving "(1/1)" without its sign).
TEST(FontGlyphs, NoteSignsRunFromThe32ndToTheWholeNote) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    const art::SGlyphFont font = Read(f);
    auto upperInk = [&font](int code) {
      int ink = 0;
      for (int row = 0; row < font.cellHeight / 3; ++row) {
        for (char p : font.glyphs[code].rows[row]) ink += p == '#';
      }
      return ink;
    };
    EXPECT_GT(upperInk(0x19), 0) << f.name;
    EXPECT_EQ(upperInk(0x1E), 0) << f.name;
    EXPECT_TRUE(HasRing(font.glyphs[0x1E])) << f.name;
  }
}

// The ink stays left of the advance; the shadow may reach beyond it.
TEST(FontGlyphs, InkStaysWithinTheAdvance) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    const art::SGlyphFont font = Read(f);
    for (int c = 0; c < 128; ++c) {
      const art::SGlyph& g = font.glyphs[c];
      for (const std::string& row : g.rows) {
        const size_t last = row.find_last_of('#');
        if (last == std::string::npos) continue;
        EXPECT_LT(static_cast<int>(last), g.advance) << f.name << ": code " << c << " '" << static_cast<char>(c) << "'";
        break;
      }
    }
  }
}

// Each font's 128 glyphs on a grid of 16 x 8 cells, code 0 at the top left,
// drawn three times their size, black ink, grey shadow, each cell's advance
// ruled in light blue below it.
std::vector<uint32_t> Grid(const art::SGlyphFont& font, int* width, int* height) {
  constexpr int kScale = 3;
  const int cellW = font.StripWidth() + 2, cellH = font.cellHeight + 2;
  *width = 16 * cellW * kScale;
  *height = 8 * cellH * kScale;
  std::vector<uint32_t> pixels(static_cast<size_t>(*width) * *height, 0xFFFFFFFFu);
  auto put = [&](int x, int y, uint32_t colour) {
    for (int dy = 0; dy < kScale; ++dy) {
      for (int dx = 0; dx < kScale; ++dx) pixels[static_cast<size_t>(y * kScale + dy) * *width + x * kScale + dx] = colour;
    }
  };
  for (int c = 0; c < 128; ++c) {
    const int left = (c % 16) * cellW + 1, top = (c / 16) * cellH + 1;
    const art::SGlyph& g = font.glyphs[c];
    for (int row = 0; row < font.cellHeight; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const char p = g.rows[row][col];
        if (p != '.') put(left + col, top + row, p == '#' ? 0xFF000000u : 0xFFB0B0B0u);
      }
    }
    for (int col = 0; col < g.advance; ++col) put(left + col, top + font.cellHeight, 0xFF9CC0FFu);
  }
  return pixels;
}

// The blank columns a font leaves between two printable glyphs side by side.
int BlankBetween(const art::SGlyphFont& font, char a, char b) {
  const auto ink = [&font](char c, bool last) {
    const art::SGlyph& g = font.glyphs[static_cast<int>(c)];
    int found = last ? -1 : g.width;
    for (int x = 0; x < g.width; ++x) {
      for (const std::string& row : g.rows) {
        if (row[static_cast<size_t>(x)] == '.') continue;
        found = last ? std::max(found, x) : std::min(found, x);
      }
    }
    return found;
  };
  return font.glyphs[static_cast<int>(a)].advance + ink(b, false) - ink(a, true) - 1;
}

// A condensed face is narrower letter by letter, never between them: any two
// glyphs its font keeps a blank column apart stay apart.
TEST(FontGlyphs, ACondensedFaceRunsNoTwoLettersTogetherThatItsFontKeepsApart) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    if (!f.condensed) continue;
    SCOPED_TRACE(f.name);
    art::SGlyphFont regular;
    std::string error;
    ASSERT_TRUE(art::ReadGlyphFile(kGlyphFolder + "/" + f.glyphFile, &regular, &error)) << error;
    const art::SGlyphFont face = Read(f);
    int narrower = 0;
    for (char a = '!'; a < 127; ++a) {
      narrower += face.glyphs[static_cast<int>(a)].advance < regular.glyphs[static_cast<int>(a)].advance;
      for (char b = '!'; b < 127; ++b) {
        if (BlankBetween(regular, a, b) < 1) continue;
        EXPECT_GE(BlankBetween(face, a, b), 1) << "\"" << a << b << "\"";
      }
    }
    EXPECT_GT(narrower, 40) << "letters a column narrower";
  }
}

TEST(FontGlyphs, GridOfEveryFont) {
  std::set<std::string> files;
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    // A condensed face has a grid of its own, named after it.
    const std::string stem = f.condensed ? std::string(f.name)
                                         : std::string(f.glyphFile).substr(0, std::string(f.glyphFile).find('.'));
    if (!files.insert(stem).second) continue;
    SCOPED_TRACE(f.name);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Grid(Read(f), &w, &h);
    guitest::ExpectMatchesReference(pixels, w, h, PV_EDITORCONTROLS_REFERENCE_DIR "/fonts/" + stem + ".png",
                                    [](int, int) { return false; });
  }
}

}  // namespace

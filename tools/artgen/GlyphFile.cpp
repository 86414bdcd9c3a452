/*
 * Parses a bitmap font from text into 128 glyphs and narrows its letters afterwards where the
 * font's table entry asks for it. The first word of a line decides its use: a height, the start of
 * a glyph, or else a pixel row of the glyph started last. A successful read leaves each glyph with
 * exactly cellHeight rows of its own width, and the narrowing relies on that when it indexes rows
 * by column.
 */
#include "tools/artgen/GlyphFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace art {

int SGlyphFont::StripWidth() const {
  int w = 1;
  for (const SGlyph& g : glyphs) w = std::max(w, g.width);
  return w;
}

// The font must come in empty, since rows are appended to what it holds. On failure it keeps what
// was read up to then.
bool ReadGlyphFile(const std::string& path, SGlyphFont* font, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  bool seen[128] = {};
  SGlyph* current = nullptr;
  int lineNo = 0;
  std::string line;
  auto fail = [&](const std::string& what) {
    *error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Comments start with "# "; rows hold no spaces.
    if (line.empty() || line.rfind("# ", 0) == 0) continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "cell") {
      words >> font->cellHeight;
    } else if (key == "text") {
      words >> font->textHeight;
    } else if (key == "code") {
      std::string code, a, w;
      // A number missing at the end of the line leaves its -1, which the header check refuses.
      int advance = -1, width = -1;
      words >> code >> a >> advance >> w >> width;
      const long c = std::strtol(code.c_str(), nullptr, 16);
      if (c < 0 || c > 127 || a != "advance" || w != "width" || advance < 0 || width < 0) {
        return fail("bad glyph header");
      }
      if (seen[c]) return fail("code given twice");
      seen[c] = true;
      current = &font->glyphs[c];
      current->advance = advance;
      current->width = width;
    } else {
      if (!current) return fail("a row before any code");
      if (static_cast<int>(line.size()) != current->width) return fail("row length differs from the width");
      if (line.find_first_not_of(".#o") != std::string::npos) return fail("unknown pixel");
      // While the cell height is still 0 this refuses even a first row, so the cell line has to
      // come before the rows.
      if (static_cast<int>(current->rows.size()) >= font->cellHeight) return fail("more rows than the cell");
      current->rows.push_back(line);
    }
  }
  if (font->cellHeight <= 0 || font->textHeight <= 0) return fail("cell or text height missing");
  for (int c = 0; c < 128; ++c) {
    if (!seen[c]) return fail("code " + std::to_string(c) + " missing");
    if (static_cast<int>(font->glyphs[c].rows.size()) != font->cellHeight) {
      return fail("code " + std::to_string(c) + " has too few rows");
    }
  }
  return true;
}

namespace {
// The fewest columns of ink a glyph has that loses one.
constexpr int kNarrowestCondensed = 3;
}  // namespace

SGlyphFont CondensedGlyphs(const SGlyphFont& font) {
  SGlyphFont condensed = font;
  for (SGlyph& g : condensed.glyphs) {
    const auto inked = [&g](int x) {
      return std::any_of(g.rows.begin(), g.rows.end(), [x](const std::string& row) { return row[x] != '.'; });
    };
    const auto pixels = [&g](int x) {
      return std::count_if(g.rows.begin(), g.rows.end(), [x](const std::string& row) { return row[x] != '.'; });
    };
    // In a blank glyph first ends one past last: at width 8 they are 8 and 7, and the difference
    // of -1 makes the test below skip it.
    int first = 0, last = g.width - 1;
    while (first <= last && !inked(first)) ++first;
    while (last >= first && !inked(last)) --last;
    // A stroke two columns wide alone (an I, an l) stays: one column would
    // tell it from its neighbours by too little.
    if (last - first < kNarrowestCondensed - 1) continue;
    int cut = -1;
    for (int x = first + 1; x <= last; ++x) {
      const bool repeats =
          std::all_of(g.rows.begin(), g.rows.end(), [x](const std::string& row) { return row[x] == row[x - 1]; });
      if (!repeats) continue;
      // Of fewer pixels, then nearer the middle (in half columns).
      const auto rank = [&](int c) { return std::pair{pixels(c), std::abs(2 * c - 1 - first - last)}; };
      // With ink in columns 1 to 6, column 4 has distance |8 - 1 - 7| = 0, columns 3 and 5 have 2.
      // The strict comparison keeps the leftmost of equals.
      if (cut < 0 || rank(x) < rank(cut)) cut = x;
    }
    if (cut < 0) continue;
    // Width and advance shrink together with the rows, so the gap to the next letter stays as it
    // was.
    for (std::string& row : g.rows) row.erase(static_cast<size_t>(cut), 1);
    --g.width;
    --g.advance;
  }
  return condensed;
}

bool ReadFontGlyphs(const std::string& folder, const SFont& font, SGlyphFont* glyphs, std::string* error) {
  if (!ReadGlyphFile(folder + "/" + font.glyphFile, glyphs, error)) return false;
  if (font.condensed) *glyphs = CondensedGlyphs(*glyphs);
  return true;
}

}  // namespace art

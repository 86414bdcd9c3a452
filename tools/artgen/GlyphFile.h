#pragma once
// A bitmap font as its glyph file writes it: the cell and text heights, and
// per character code the pen advance, the drawn width and the rows of ink.
// The file is ours and checked strictly: a glyph with a row of the wrong
// length, a missing code or ink outside the drawn width is an error.

#include "tools/artgen/ArtManifest.h"

#include <string>
#include <vector>

namespace art {

struct SGlyph {
  int advance = 0;
  int width = 0;
  std::vector<std::string> rows;  // cell-height rows of width characters: '#' ink, 'o' shadow, '.' none
};

struct SGlyphFont {
  int cellHeight = 0;
  int textHeight = 0;
  SGlyph glyphs[128];
  // The widest drawn width: the strip's width.
  int StripWidth() const;
};

// Reads the file; on failure returns false with a message naming the line.
bool ReadGlyphFile(const std::string& path, SGlyphFont* font, std::string* error);

// The font's letters a column narrower, for words its regular face cannot
// fit: each glyph loses one column that repeats the column before it (of a
// stem or a bar two or more columns wide), of those the one with the fewest
// pixels nearest the glyph's middle; the blank columns that part the letters
// stay, so that no two letters run together where the font keeps them apart.
// A glyph without such a column, one whose ink is two columns wide or less,
// and the blank keep their width.
SGlyphFont CondensedGlyphs(const SGlyphFont& font);

// The glyphs of a font of the table: its glyph file from the fonts' folder,
// condensed where the table says so.
bool ReadFontGlyphs(const std::string& folder, const SFont& font, SGlyphFont* glyphs, std::string* error);

}  // namespace art

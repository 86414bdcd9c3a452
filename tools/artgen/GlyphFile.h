#pragma once
// A bitmap font as its glyph file writes it: the cell and text heights, and
// per character code the pen advance, the drawn width and the rows of ink.
// The file is ours and checked strictly: a glyph with a row of the wrong
// length, a missing code or ink outside the drawn width is an error.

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

}  // namespace art

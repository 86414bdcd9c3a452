#pragma once
// Draws one image of the table into a cairo image surface of its size.
// Shapes are antialiased; straight edges lie on the pixel grid (1-pixel lines
// through pixel centres) so that frames stay crisp.

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/GlyphFile.h"

#include <cairo.h>

#include <string>

namespace art {

// The fonts the painters letter with.
struct SPainterFonts {
  const SGlyphFont* small;    // digits of the MIDI lights
  const SGlyphFont* caption;  // the words on buttons
  const SGlyphFont* legend;   // the panel's legends and the logo
  const SGlyphFont* tab;      // the names on tabs
  const SGlyphFont* title;    // the About picture's name, drawn twice its size
  const SGlyphFont* word;     // the positions' words on switches, as tall as the pages' values
};

// The glyph files of those fonts, read from the fonts' folder.
struct SPainterGlyphs {
  SGlyphFont mini, helv, geneva10, arial, geneva9;
  // False with a message naming the first file that cannot be read.
  bool Read(const std::string& folder, std::string* error);
  SPainterFonts Fonts() const { return {&mini, &helv, &mini, &geneva10, &arial, &geneva9}; }
};

// False when the image cannot be painted at its size. Unlettered, the image
// is painted without the words of its row in the words table: what stands
// behind them.
bool PaintImage(cairo_surface_t* surface, const SImage& image, const SPainterFonts& fonts, bool lettered = true);

// Ink of the text in the font at (x, y), the top of the cells, in an opaque
// colour 0xRRGGBB, each pixel a square of scale pixels; shadow pixels become
// half-transparent black.
void PaintGlyphText(cairo_surface_t* surface, int x, int y, const char* text, const SGlyphFont& font,
                    unsigned rgb, int scale = 1);

// The sum of the text's advances.
int GlyphTextWidth(const char* text, const SGlyphFont& font);

}  // namespace art

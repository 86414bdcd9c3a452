#pragma once
// Draws one image of the table into a cairo image surface of its size.
// Shapes are antialiased; straight edges lie on the pixel grid (1-pixel lines
// through pixel centres) so that frames stay crisp.

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/GlyphFile.h"

#include <cairo.h>

namespace art {

// The fonts the painters letter with.
struct SPainterFonts {
  const SGlyphFont* small;    // digits of the MIDI lights
  const SGlyphFont* caption;  // the words on buttons
};

// False when the image cannot be painted at its size.
bool PaintImage(cairo_surface_t* surface, const SImage& image, const SPainterFonts& fonts);

// Ink of the text in the font at (x, y), the top of the cells, in an opaque
// colour 0xRRGGBB; shadow pixels become half-transparent black.
void PaintGlyphText(cairo_surface_t* surface, int x, int y, const char* text, const SGlyphFont& font,
                    unsigned rgb);

}  // namespace art

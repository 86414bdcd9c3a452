#pragma once
// A colour given as 0xRRGGBB set as the source of a cairo drawing.

#include <cairo.h>

#include <cstdint>

namespace platform {

inline void SetCairoColour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace platform

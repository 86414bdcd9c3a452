#include "tools/artgen/ArtPainters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The knob's scale, as its control maps values to angles (radians, y up).
constexpr double kKnobStart = 3.9880764;
constexpr double kKnobEnd = -0.8203046;

void Rgb(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

unsigned SchemeColour(int scheme) {
  switch (scheme) {
    case kSchemeBlue: return 0x6178C2;
    case kSchemeRed: return 0xC0543E;
    case kSchemeParam: return 0x89AD51;
    case kSchemeNamed: return 0x3A5FB0;
    default: return 0x5A6070;
  }
}

// A 1-pixel frame whose lines cover the outer pixel rows and columns.
void Frame(cairo_t* cr, double x, double y, double w, double h, unsigned rgb) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  Rgb(cr, rgb);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, unsigned rgb, double alpha = 1.0) {
  Rgb(cr, rgb, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// A vertical gradient between two colours over the rectangle.
void Gradient(cairo_t* cr, double x, double y, double w, double h, unsigned top, unsigned bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  auto stop = [p](double at, unsigned rgb) {
    cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                     (rgb & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A small filled triangle pointing down with its top edge centred at (cx, top).
void DownArrow(cairo_t* cr, double cx, double top, double half, unsigned rgb) {
  Rgb(cr, rgb);
  cairo_move_to(cr, cx - half, top);
  cairo_line_to(cr, cx + half, top);
  cairo_line_to(cr, cx, top + half);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// An inset field: light face, darker top-left edge, frame.
void InsetField(cairo_t* cr, int w, int h, unsigned face, unsigned edge) {
  Fill(cr, 0, 0, w, h, face);
  Fill(cr, 1, 1, w - 2, 1, 0xC8CCD4);
  Frame(cr, 0, 0, w, h, edge);
}

// The knob's scale as an arc band between two radii, clockwise on screen from
// the minimum's angle to the maximum's.
void KnobBand(cairo_t* cr, double inner, double outer) {
  const double c = 18.5;
  // cairo's angles grow clockwise on screen (y down): negate ours.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, outer, -kKnobStart, -kKnobEnd);
  cairo_arc_negative(cr, c, c, inner, -kKnobEnd, -kKnobStart);
  cairo_close_path(cr);
}

void PaintKnobBack(cairo_t* cr) {
  const double c = 18.5;
  KnobBand(cr, 14.0, 18.0);
  Rgb(cr, 0x2A2F3A);
  cairo_fill(cr);
  // The body: a disc lit from above, with a light face for the value text.
  cairo_pattern_t* p = cairo_pattern_create_radial(c - 3, c - 5, 1, c, c, 12.5);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.97, 0.98);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.74, 0.78);
  cairo_set_source(cr, p);
  cairo_arc(cr, c, c, 12.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.0);
  Rgb(cr, 0x50566A);
  cairo_arc(cr, c, c, 12.5, 0, 2 * kPi);
  cairo_stroke(cr);
}

void PaintKnobMeter(cairo_t* cr) {
  KnobBand(cr, 14.0, 18.0);
  cairo_pattern_t* p = cairo_pattern_create_radial(18.5, 18.5, 14.0, 18.5, 18.5, 18.0);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.62, 0.10);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.80, 0.35);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintCheckBox(cairo_t* cr, int w, int frameHeight) {
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    Fill(cr, 1, top + 1, w - 2, frameHeight - 2, 0xF4F5F7);
    Frame(cr, 1, top + 1, w - 2, frameHeight - 2, 0x3C4150);
    if (f == 1) {
      cairo_set_line_width(cr, 2.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      Rgb(cr, 0x1E3C8C);
      cairo_move_to(cr, 3.5, top + 6.5);
      cairo_line_to(cr, 5.5, top + 9.0);
      cairo_line_to(cr, 9.5, top + 3.5);
      cairo_stroke(cr);
    }
  }
}

void PaintDropdownLeft(cairo_t* cr, int w, int h, int scheme) {
  InsetField(cr, w, h, 0xF2F3F5, 0x545A68);
  DownArrow(cr, 6.5, h / 2.0 - 1.5, 3.5, SchemeColour(scheme));
}

void PaintDropdownRight(cairo_t* cr, int w, int h, int scheme) {
  const unsigned colour = SchemeColour(scheme);
  Fill(cr, 0, 0, w, h, 0x0B0D14);
  Frame(cr, 0, 0, w, h, colour);
  DownArrow(cr, w - 10.5, h / 2.0 - 2, 4, colour);
}

void PaintDropdownSwitch(cairo_t* cr, int w, int frameHeight, int scheme) {
  const unsigned colour = SchemeColour(scheme);
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    if (f == 0) {
      Gradient(cr, 0, top, w, frameHeight, 0x1A1D28, 0x0B0D14);
    } else {
      Fill(cr, 0, top, w, frameHeight, colour, 0.35);
    }
    Frame(cr, 0, top, w, frameHeight, colour);
    Fill(cr, w - 22, top + 3, 1, frameHeight - 6, colour);
    DownArrow(cr, w - 11, top + frameHeight / 2.0 - 2, 4, colour);
  }
}

void PaintLcd(cairo_t* cr, int w, int h) {
  Gradient(cr, 0, 0, w, h, 0xB9CBA8, 0xD3E0C4);
  Fill(cr, 1, 1, w - 2, 1, 0x8FA184);
  Frame(cr, 0, 0, w, h, 0x404A3C);
}

void PaintBox(cairo_t* cr, int w, int h) { InsetField(cr, w, h, 0xFFFFFF, 0x6A7080); }

void PaintMidiIndicator(cairo_surface_t* s, cairo_t* cr, int w, int frameHeight, int channel,
                        const SPainterFonts& fonts) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02d", channel);
  // Frame 0 rests, frames 1 to 4 glow brighter, frame 5 is the disabled look.
  for (int f = 0; f < 6; ++f) {
    const int top = f * frameHeight;
    const double glow = f < 5 ? f / 4.0 : 0.0;
    Fill(cr, 0, top, w, frameHeight, f < 5 ? 0x1C2028 : 0x50545C);
    if (glow > 0) {
      cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, top + frameHeight / 2.0, 1, w / 2.0,
                                                       top + frameHeight / 2.0, w / 2.0 + 1);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 1.0, 0.35, glow);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.10, 0.55, 0.10, glow * 0.8);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, 1, top + 1, w - 2, frameHeight - 2);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    Frame(cr, 0, top, w, frameHeight, f < 5 ? 0x0A0C10 : 0x383C44);
    cairo_surface_flush(s);
    int textWidth = 0;
    for (const char* c = digits; *c; ++c) textWidth += fonts.small->glyphs[static_cast<int>(*c)].advance;
    const unsigned ink = f == 5 ? 0x8C9098 : (f >= 3 ? 0x0C200C : 0xD8E0E8);
    PaintGlyphText(s, (w - textWidth) / 2 + 1, top + (frameHeight - fonts.small->textHeight) / 2, digits,
                   *fonts.small, ink);
    cairo_surface_mark_dirty(s);
  }
}

void PaintValueBar(cairo_t* cr, int w, int h) {
  Gradient(cr, 0, 0, w, h, 0x7FA8F0, 0x2F62C8);
  if (h > 2) Fill(cr, 0, 0, w, 1, 0xA8C8FF);
}

void PaintPlane(cairo_t* cr, int w, int h) {
  Gradient(cr, 0, 0, w, h, 0xD4D9E1, 0xC2C8D2);
  Fill(cr, 0, 0, w, 1, 0xF0F2F6);
  Fill(cr, 0, 0, 1, h, 0xF0F2F6);
  Fill(cr, 0, h - 1, w, 1, 0x8A92A0);
  Fill(cr, w - 1, 0, 1, h, 0x8A92A0);
}

void PaintBlueButton(cairo_t* cr, int w, int frameHeight) {
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    if (f == 0) {
      Gradient(cr, 0, top, w, frameHeight, 0xE8ECF4, 0xC4CCDC);
    } else {
      Gradient(cr, 0, top, w, frameHeight, 0x8CA0DC, 0x6178C2);
    }
    Frame(cr, 0, top, w, frameHeight, 0x3A4A7A);
  }
}

}  // namespace

void PaintGlyphText(cairo_surface_t* surface, int x, int y, const char* text, const SGlyphFont& font,
                    unsigned rgb) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  for (; *text; ++text) {
    const SGlyph& g = font.glyphs[*text & 0x7F];
    for (int row = 0; row < font.cellHeight; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const char p = g.rows[row][col];
        const int px = x + col, py = y + row;
        if (p == '.' || px < 0 || py < 0 || px >= w || py >= h) continue;
        auto* word = reinterpret_cast<uint32_t*>(data + py * stride) + px;
        *word = p == '#' ? (0xFF000000u | rgb) : 0x80000000u;
      }
    }
    x += g.advance;
  }
  cairo_surface_mark_dirty(surface);
}

void PaintImage(cairo_surface_t* surface, const SImage& image, const SPainterFonts& fonts) {
  cairo_t* cr = cairo_create(surface);
  const int w = image.width, h = image.height;
  const int frameHeight = h / image.frames;
  switch (image.painter) {
    case EPainter::kEditField: InsetField(cr, w, h, 0xFFFFFF, 0x545A68); break;
    case EPainter::kCheckBox: PaintCheckBox(cr, w, frameHeight); break;
    case EPainter::kKnobMeterBack: PaintKnobBack(cr); break;
    case EPainter::kKnobMeter: PaintKnobMeter(cr); break;
    case EPainter::kDropdownLeft: PaintDropdownLeft(cr, w, h, image.parameter); break;
    case EPainter::kDropdownRight: PaintDropdownRight(cr, w, h, image.parameter); break;
    case EPainter::kDropdownSwitch: PaintDropdownSwitch(cr, w, frameHeight, image.parameter); break;
    case EPainter::kLcd: PaintLcd(cr, w, h); break;
    case EPainter::kBox: PaintBox(cr, w, h); break;
    case EPainter::kMidiIndicator: PaintMidiIndicator(surface, cr, w, frameHeight, image.parameter, fonts); break;
    case EPainter::kValueBar: PaintValueBar(cr, w, h); break;
    case EPainter::kPlane: PaintPlane(cr, w, h); break;
    case EPainter::kBlueButton: PaintBlueButton(cr, w, frameHeight); break;
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

}  // namespace art

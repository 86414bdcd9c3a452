#include "tools/artgen/ArtPainters.h"

#include "gui/HfcBmp.h"
#include "gui/controls/HfcKeyboardLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace art {
namespace {

// The text centred in a frame of the given width and height, moved dx
// pixels right.
void CentreGlyphText(cairo_surface_t* s, int dx, int w, int top, int frameHeight, const char* text,
                     const SGlyphFont& font, unsigned ink) {
  PaintGlyphText(s, (w - GlyphTextWidth(text, font)) / 2 + dx, top + (frameHeight - font.textHeight) / 2, text, font,
                 ink);
}

void PaintPicture(cairo_t* cr, int w, int h);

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

// The knob's scale lies in a band along its edge; the light face inside it
// is wide enough to hold a five-glyph value ("+0000", 30 pixels from x 4)
// on the face alone, clear of the band's dark ground.
constexpr double kKnobFace = 15.0, kKnobOuter = 18.0;

void PaintKnobBack(cairo_t* cr) {
  const double c = 18.5;
  KnobBand(cr, kKnobFace, kKnobOuter);
  Rgb(cr, 0x2A2F3A);
  cairo_fill(cr);
  // The body: a disc lit from above, with a light face for the value text.
  cairo_pattern_t* p = cairo_pattern_create_radial(c - 3, c - 5, 1, c, c, kKnobFace);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.97, 0.98);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.76, 0.78, 0.82);
  cairo_set_source(cr, p);
  cairo_arc(cr, c, c, kKnobFace, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The face's edge where the band leaves it open, below the value.
  cairo_set_line_width(cr, 1.0);
  Rgb(cr, 0x50566A);
  cairo_arc(cr, c, c, kKnobFace - 0.5, -kKnobEnd, 2 * kPi - kKnobStart);
  cairo_stroke(cr);
}

void PaintKnobMeter(cairo_t* cr) {
  KnobBand(cr, kKnobFace, kKnobOuter);
  cairo_pattern_t* p = cairo_pattern_create_radial(18.5, 18.5, kKnobFace, 18.5, 18.5, kKnobOuter);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.62, 0.10);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.80, 0.35);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A light face in a dark frame that fills the image to its edges, so that
// the box stands out by its frame from a light plane and by its face from
// a dark one; the on state carries a tick scaled to the box.
void PaintCheckBox(cairo_t* cr, int w, int frameHeight) {
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    Fill(cr, 0, top, w, frameHeight, 0xF4F5F7);
    Frame(cr, 0, top, w, frameHeight, 0x14161C);
    if (f == 1) {
      const double u = w / 13.0;
      cairo_set_line_width(cr, std::max(1.5, 2.0 * u));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      Rgb(cr, 0x1E3C8C);
      cairo_move_to(cr, 3.5 * u, top + 6.5 * u);
      cairo_line_to(cr, 5.5 * u, top + 9.0 * u);
      cairo_line_to(cr, 9.5 * u, top + 3.5 * u);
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
  Fill(cr, 0, 0, w, h, 0x040506);
  Frame(cr, 0, 0, w, h, colour);
  DownArrow(cr, w - 10.5, h / 2.0 - 2, 4, colour);
}

void PaintDropdownSwitch(cairo_t* cr, int w, int frameHeight, int scheme) {
  const unsigned colour = SchemeColour(scheme);
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    if (f == 0) {
      Gradient(cr, 0, top, w, frameHeight, 0x040506, 0x020304);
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
    const unsigned ink = f == 5 ? 0x8C9098 : (f >= 3 ? 0x0C200C : 0xD8E0E8);
    CentreGlyphText(s, 1, w, top, frameHeight, digits, *fonts.small, ink);
  }
}

// Variant 1 is the zone bar's slope overlay: paler, so that a slope shows
// lighter than the zone's full level beneath it.
void PaintValueBar(cairo_t* cr, int w, int h, int variant) {
  if (variant == 1) {
    Gradient(cr, 0, 0, w, h, 0xD8E4FF, 0xA4B8E8);
    return;
  }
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

// The browsers and dialogs letter their labels in their scheme's colour,
// which reads at 4.5:1 only on a face nearly black.
void PaintPanel(cairo_t* cr, int w, int h, int scheme) {
  const unsigned tint = SchemeColour(scheme);
  if (scheme == kSchemePanel) {
    Gradient(cr, 0, 0, w, h, 0x2A2E38, 0x161922);
  } else {
    Gradient(cr, 0, 0, w, h, 0x040506, 0x020304);
  }
  Fill(cr, 0, 0, w, 2, tint, 0.8);
  Frame(cr, 0, 0, w, h, 0x0A0C10);
}

// Light enough for the black titles set on it (4.5:1 and more at the foot).
void PaintHeader(cairo_t* cr, int w, int h) {
  Gradient(cr, 0, 0, w, h, 0xB4BCCC, 0x8E97AA);
  Fill(cr, 0, 0, w, 1, 0xD0D6E0);
  Fill(cr, 0, h - 1, w, 1, 0x7A8496);
}

// The routings of two filters (Single, Serial, Parallel, 24dB(4Pole)), one
// frame each: lines on a clear ground, laid among the Filter page's rows so
// that they lead from the left edge into filter A's row at y 17 and filter
// B's at y 75 (the rows' captions start at x 14) and from a row's list (which
// ends at x 96) on to its graph at the right edge.
void PaintFilterRouting(cairo_t* cr, int w, int frameHeight, int frames) {
  constexpr unsigned kInk = 0x2A303C;
  constexpr double kRowA = 17.5, kRowB = 75.5, kBetween = 46.5, kInto = 12, kOut = 98;
  auto line = [cr](std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
      if (first) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
      first = false;
    }
    cairo_stroke(cr);
  };
  // An arrow head pointing right with its tip at (x, y).
  auto head = [cr](double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 4, y - 3);
    cairo_line_to(cr, x - 4, y + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  cairo_set_line_width(cr, 1.0);
  Rgb(cr, kInk);
  for (int f = 0; f < frames; ++f) {
    cairo_save(cr);
    cairo_translate(cr, 0, f * frameHeight);
    const bool usesB = f == 1 || f == 2;
    if (f == 2) {
      line({{0, kBetween}, {3.5, kBetween}});
      line({{3.5, kRowA}, {3.5, kRowB}});
      line({{3.5, kRowA}, {kInto, kRowA}});
      line({{3.5, kRowB}, {kInto, kRowB}});
    } else {
      line({{0, kRowA}, {kInto, kRowA}});
    }
    head(kInto + 1, kRowA);
    if (usesB) head(kInto + 1, kRowB);
    if (f == 1) {
      // Filter A's output feeds filter B.
      line({{kOut, kRowA}, {108.5, kRowA}, {108.5, kBetween}, {5.5, kBetween}, {5.5, kRowB}, {kInto, kRowB}});
    } else {
      line({{kOut, kRowA}, {w - 2.0, kRowA}});
      head(w - 1.0, kRowA);
    }
    if (f == 3) line({{kOut, kRowA + 3}, {w - 5.0, kRowA + 3}});  // the steeper slope: a second line
    if (usesB) {
      line({{kOut, kRowB}, {w - 2.0, kRowB}});
      head(w - 1.0, kRowB);
    }
    cairo_restore(cr);
  }
}

// What each AMS mixer type does, one frame each, dark lines on a light
// field: two inputs summed (a plus) or scaled (a cross) into one output, an
// output lifted by an offset, a step smoothed, bent into a curve, held to
// steps, and cut into a gate's pulses.
void PaintMixerTypes(cairo_t* cr, int w, int frameHeight, int frames) {
  constexpr unsigned kInk = 0x1E2430;
  const double h = frameHeight, mid = h / 2;
  for (int f = 0; f < frames; ++f) {
    cairo_save(cr);
    cairo_translate(cr, 0, f * frameHeight);
    Gradient(cr, 0, 0, w, h, 0xEEF0F4, 0xD2D6DE);
    Frame(cr, 0, 0, w, h, 0x6A7080);
    Rgb(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    const double left = 6, right = w - 6.0, top = 4, bottom = h - 4;
    switch (f) {
      case 0:
      case 1: {
        // Two inputs meet in a junction, one output leaves it.
        const double cx = w / 2.0, r = 5;
        cairo_move_to(cr, left, top + 1);
        cairo_line_to(cr, cx - r, mid);
        cairo_move_to(cr, left, bottom - 1);
        cairo_line_to(cr, cx - r, mid);
        cairo_move_to(cr, cx + r, mid);
        cairo_line_to(cr, right, mid);
        cairo_stroke(cr);
        cairo_arc(cr, cx, mid, r, 0, 2 * kPi);
        cairo_stroke(cr);
        const double a = f == 0 ? r - 1.5 : (r - 1.5) * 0.7;
        if (f == 0) {
          cairo_move_to(cr, cx - a, mid);
          cairo_line_to(cr, cx + a, mid);
          cairo_move_to(cr, cx, mid - a);
          cairo_line_to(cr, cx, mid + a);
        } else {
          cairo_move_to(cr, cx - a, mid - a);
          cairo_line_to(cr, cx + a, mid + a);
          cairo_move_to(cr, cx - a, mid + a);
          cairo_line_to(cr, cx + a, mid - a);
        }
        cairo_stroke(cr);
        break;
      }
      case 2:
        // The input (thin) and the same lifted (the output).
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, left, bottom);
        cairo_line_to(cr, right, bottom - 5);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, left, top + 5);
        cairo_line_to(cr, right, top);
        cairo_stroke(cr);
        break;
      case 3:
        // A step and its smoothed follower.
        cairo_move_to(cr, left, bottom);
        cairo_curve_to(cr, w / 2.0, bottom, w / 2.0 - 6, top, right, top);
        cairo_stroke(cr);
        break;
      case 4:
        // A line bent into a curve.
        cairo_move_to(cr, left, bottom);
        cairo_curve_to(cr, w / 2.0 + 4, bottom, w / 2.0 - 4, top, right, top);
        cairo_move_to(cr, left, bottom);
        cairo_curve_to(cr, left + 6, top, right - 14, top, right, top);
        cairo_stroke(cr);
        break;
      case 5: {
        // A rising line held to steps.
        const int steps = 5;
        const double sw = (right - left) / steps, sh = (bottom - top) / (steps - 1);
        cairo_move_to(cr, left, bottom);
        for (int i = 0; i < steps; ++i) {
          cairo_line_to(cr, left + (i + 1) * sw, bottom - i * sh);
          if (i + 1 < steps) cairo_line_to(cr, left + (i + 1) * sw, bottom - (i + 1) * sh);
        }
        cairo_stroke(cr);
        break;
      }
      default: {
        // Pulses: the gate open and shut.
        const double pw = (right - left) / 6;
        cairo_move_to(cr, left, bottom);
        for (int i = 0; i < 3; ++i) {
          const double x = left + (2 * i) * pw;
          cairo_line_to(cr, x + pw * 0.5, bottom);
          cairo_line_to(cr, x + pw * 0.5, top);
          cairo_line_to(cr, x + pw * 1.5, top);
          cairo_line_to(cr, x + pw * 1.5, bottom);
        }
        cairo_line_to(cr, right, bottom);
        cairo_stroke(cr);
        break;
      }
    }
    cairo_restore(cr);
  }
}

// Tabs from x 2 at a stride of width + spacing; the upper row shows each tab
// active, the lower row inactive. The browsers' tabs carry their page's
// caption in light letters, so their active face is dark too, if lighter
// than the inactive one.
void PaintTabStrip(cairo_t* cr, int w, int frameHeight, int tabWidth, int spacing, bool darkActive) {
  for (int row = 0; row < 2; ++row) {
    const int top = row * frameHeight;
    for (int x = 2; x + tabWidth <= w; x += tabWidth + spacing) {
      if (row == 0 && darkActive) {
        Gradient(cr, x, top, tabWidth, frameHeight, 0x4A5A86, 0x2E3A5C);
      } else if (row == 0) {
        Gradient(cr, x, top, tabWidth, frameHeight, 0xE4E8F0, 0xB8C0CE);
      } else {
        Gradient(cr, x, top + 2, tabWidth, frameHeight - 2, 0x5A6274, 0x3A404E);
      }
      Frame(cr, x, top + (row == 0 ? 0 : 2), tabWidth, frameHeight - (row == 0 ? 0 : 2), 0x1E222A);
    }
  }
}

// One tab's name, centred in it, on one line or broken into two: at the
// '\n' the name holds, or else at the last space that lets the first line
// fit the tab.
void LetterTab(cairo_surface_t* s, int x, int top, int tabWidth, int frameHeight, const std::string& name,
               const SGlyphFont& font, unsigned ink) {
  const int room = tabWidth - 4;
  size_t cut = name.find('\n');
  if (cut == std::string::npos && GlyphTextWidth(name.c_str(), font) > room) {
    for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1)) {
      if (GlyphTextWidth(name.substr(0, at).c_str(), font) <= room) cut = at;
    }
  }
  if (cut == std::string::npos) {
    CentreGlyphText(s, x, tabWidth, top, frameHeight, name.c_str(), font, ink);
    return;
  }
  const int lineHeight = font.textHeight + 1;
  const int first = top + (frameHeight - 2 * lineHeight) / 2;
  CentreGlyphText(s, x, tabWidth, first, lineHeight, name.substr(0, cut).c_str(), font, ink);
  CentreGlyphText(s, x, tabWidth, first + lineHeight, lineHeight, name.substr(cut + 1).c_str(), font, ink);
}

// The names of the tabs: dark on a light active row, light on a dark one and
// on the inactive row, which starts 2 pixels lower.
void LetterTabStrip(cairo_surface_t* s, int w, int frameHeight, int tabWidth, int spacing, bool darkActive,
                    const char* names, const SGlyphFont& font) {
  std::string rest = names;
  for (int x = 2; x + tabWidth <= w && !rest.empty(); x += tabWidth + spacing) {
    const size_t bar = rest.find('|');
    const std::string name = rest.substr(0, bar);
    rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
    LetterTab(s, x, 0, tabWidth, frameHeight, name, font, darkActive ? 0xF0F2F6 : 0x14161C);
    LetterTab(s, x, frameHeight + 2, tabWidth, frameHeight - 2, name, font, 0xF0F2F6);
  }
}

// The display window of the panel: a light field behind the sound's number,
// name, bank, category and tempo, as an instrument's display lights its
// text.
constexpr int kLcdLeft = 460, kLcdTop = 18, kLcdWidth = 240, kLcdHeight = 56;

bool InLcd(int x, int y) {
  return x >= kLcdLeft && x < kLcdLeft + kLcdWidth && y >= kLcdTop && y < kLcdTop + kLcdHeight;
}

void PaintLcdPanel(cairo_t* cr, int w, int h, int scheme) {
  PaintPanel(cr, w, h, scheme);
  Gradient(cr, kLcdLeft, kLcdTop, kLcdWidth, kLcdHeight, 0xD8E4EC, 0xC4D4E0);
  Frame(cr, kLcdLeft - 1, kLcdTop - 1, kLcdWidth + 2, kLcdHeight + 2, 0x6A7484);
  Frame(cr, kLcdLeft, kLcdTop, kLcdWidth, kLcdHeight, 0x0A0C10);
}

// Light legends on the dark panel, dark ones on the display.
void LetterPanel(cairo_surface_t* s, const SWords& words, const SGlyphFont& font) {
  for (size_t i = 0; i < words.legendCount; ++i) {
    const SLegend& legend = words.legends[i];
    const unsigned ink = InLcd(legend.x, legend.y) ? 0x1C2430 : 0xD4D8E0;
    PaintGlyphText(s, legend.x - GlyphTextWidth(legend.text, font) / 2, legend.y, legend.text, font, ink);
  }
}

constexpr int kLegendBand = 8;

// A switch's button: at rest a dark key inside a light rim, which sets it off
// from the dark panel as a printed outline does (its dark face does so on a
// light plane); lit, a light face fading to the scheme's colour inside a
// dark frame.
void SwitchButton(cairo_t* cr, int top, int w, int height, bool lit, int scheme) {
  if (lit) {
    Gradient(cr, 0, top, w, height, 0xE8ECF4, SchemeColour(scheme));
  } else {
    Gradient(cr, 0, top, w, height, 0x4A505E, 0x2C303A);
  }
  Frame(cr, 0, top, w, height, lit ? 0x14161C : 0xB4BCCA);
}

// The button fills the frame below the clear band.
void PaintLegendSwitch(cairo_t* cr, int w, int frameHeight, int scheme) {
  for (int f = 0; f < 2; ++f) {
    SwitchButton(cr, f * frameHeight + kLegendBand, w, frameHeight - kLegendBand, f == 1, scheme);
  }
}

// The product's name: grey on a dark face while no instrument is connected,
// white on a deep blue face while one is.
void PaintLogo(cairo_surface_t* s, cairo_t* cr, int w, int frameHeight, const char* name, const SGlyphFont& font) {
  const unsigned faces[2][2] = {{0x2E323C, 0x22252D}, {0x2A4C94, 0x1A3470}};
  const unsigned inks[2] = {0xA8AEB8, 0xFFFFFF};
  for (int f = 0; f < 2; ++f) {
    const int top = f * frameHeight;
    Gradient(cr, 0, top, w, frameHeight, faces[f][0], faces[f][1]);
    Frame(cr, 0, top, w, frameHeight, f == 0 ? 0x14161C : 0x8CB4FF);
    cairo_surface_flush(s);
    CentreGlyphText(s, 0, w, top, frameHeight, name, font, inks[f]);
  }
}

// The picture with the product's name at twice the title font's size in its
// upper half.
void PaintAbout(cairo_surface_t* s, cairo_t* cr, int w, int h, const char* name, const SGlyphFont& font) {
  PaintPicture(cr, w, h);
  cairo_surface_flush(s);
  const int scale = 2;
  PaintGlyphText(s, (w - scale * GlyphTextWidth(name, font)) / 2, h / 4 - scale * font.cellHeight / 2, name, font,
                 0xF0F2F6, scale);
}

// Frame 0 rests; the others are lit, and with more than two frames a mark
// steps along the bottom edge so that each frame is told apart.
void PaintSwitch(cairo_t* cr, int w, int frameHeight, int frames, int scheme) {
  for (int f = 0; f < frames; ++f) {
    const int top = f * frameHeight;
    SwitchButton(cr, top, w, frameHeight, f > 0, scheme);
    if (frames > 2 && w > 4 && frameHeight > 4) {
      const double mark = (w - 4.0) / frames;
      Fill(cr, 2 + f * mark, top + frameHeight - 3, std::max(1.0, mark), 1, f == 0 ? 0x8A92A0 : 0x14161C);
    }
  }
}

// Every frame a lit position named by its word from the '|'-separated list,
// where it has one, in the pages' value font. The face fades only halfway to
// the scheme's colour, so that the dark word stands out.
void PaintWordSwitch(cairo_surface_t* s, cairo_t* cr, int w, int frameHeight, int frames, int scheme,
                     const char* text, const SGlyphFont& font) {
  constexpr unsigned kLight = 0xE8ECF4;
  const unsigned colour = SchemeColour(scheme);
  unsigned half = 0;
  for (int shift : {16, 8, 0}) half |= ((((kLight >> shift) & 0xFF) + ((colour >> shift) & 0xFF)) / 2) << shift;
  for (int f = 0; f < frames; ++f) {
    const int top = f * frameHeight;
    Gradient(cr, 0, top, w, frameHeight, kLight, half);
    Frame(cr, 0, top, w, frameHeight, 0x14161C);
  }
  cairo_surface_flush(s);
  int f = 0;
  for (const char* word = text; f < frames; ++f) {
    const char* end = std::strchr(word, '|');
    const std::string name = end ? std::string(word, end) : std::string(word);
    if (!name.empty()) CentreGlyphText(s, 0, w, f * frameHeight - 1, frameHeight, name.c_str(), font, 0x14161C);
    if (!end) break;
    word = end + 1;
  }
}

// Light letters on the dark off state, dark ones on the lit on state.
void PaintCaptionSwitch(cairo_surface_t* s, cairo_t* cr, int w, int frameHeight, int scheme, const char* name,
                        const SPainterFonts& fonts) {
  PaintSwitch(cr, w, frameHeight, 2, scheme);
  const char* last = std::strrchr(name, '_');
  const char* caption = last != nullptr ? last + 1 : name;
  for (int f = 0; f < 2; ++f) {
    CentreGlyphText(s, 0, w, f * frameHeight, frameHeight, caption, *fonts.caption, f == 0 ? 0xE8ECF4 : 0x14161C);
  }
}

// Pixel-sharp marks: at the cell's few pixels a blended edge would leave
// little of the mark's colour. Lit a dark amber that stands out from the
// light grid three times over; beyond the length a grey that does too.
void PaintArpCell(cairo_t* cr, int w, int frameHeight, int kind) {
  const unsigned colour = kind & kArpDisabled ? 0x6E727C : 0xB05000;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int f = 0; f < 2; ++f) {
    const double top = f * frameHeight, inset = 1.0, size = std::min(w, frameHeight) - 2 * inset;
    const bool filled = f == 1 && !(kind & kArpFrame);
    cairo_new_path(cr);
    if (kind & kArpSquare) {
      cairo_rectangle(cr, inset + 0.5, top + inset + 0.5, size - 1, size - 1);
    } else {
      cairo_arc(cr, w / 2.0, top + frameHeight / 2.0, filled ? size / 2.0 : size / 2.0 - 0.5, 0, 2 * kPi);
    }
    Rgb(cr, f == 0 ? 0x3A3E48 : colour);
    if (filled) {
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// The arrow over the frame's height; the pressed frame's arrow is darker.
void PaintArrow(cairo_t* cr, int w, int frameHeight, int frames, int kind) {
  const bool down = kind % 2 == 1;
  for (int f = 0; f < frames; ++f) {
    const double top = f * frameHeight, bottom = top + frameHeight;
    const bool pressed = f == 1;
    // The program arrows sit on the light LCD: the LCD's own ink, pressed a
    // lighter grey that still stands out from it.
    Rgb(cr, kind >= 2 ? (pressed ? 0x981818 : 0xE02828) : (pressed ? 0x4A5466 : 0x1C2430));
    cairo_move_to(cr, 0, down ? top : bottom);
    cairo_line_to(cr, w, down ? top : bottom);
    cairo_line_to(cr, w / 2.0, down ? bottom : top);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// One arrow button in the cell at (left, top); pressed cells are darker.
void StepButton(cairo_t* cr, int left, int top, int w, int frameHeight, bool pressed, bool increment,
                bool vertical) {
  Gradient(cr, left, top, w, frameHeight, pressed ? 0x303440 : 0x5A6274, pressed ? 0x4A5262 : 0x3A404E);
  Frame(cr, left, top, w, frameHeight, 0x14161C);
  const double cx = left + w / 2.0, cy = top + frameHeight / 2.0, r = std::min(w, frameHeight) / 4.0;
  const double d = increment ? r : -r;  // increments point down or right
  Rgb(cr, 0xE0E4EC);
  if (vertical) {
    cairo_move_to(cr, cx - r, cy - d / 2);
    cairo_line_to(cr, cx + r, cy - d / 2);
    cairo_line_to(cr, cx, cy + d / 2);
  } else {
    cairo_move_to(cr, cx - d / 2, cy - r);
    cairo_line_to(cr, cx - d / 2, cy + r);
    cairo_line_to(cr, cx + d / 2, cy);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

void PaintIncDec(cairo_t* cr, int w, int frameHeight, int vertical) {
  for (int f = 0; f < 4; ++f) StepButton(cr, 0, f * frameHeight, w, frameHeight, f % 2 == 1, f >= 2, vertical != 0);
}

void PaintPageSwitch(cairo_t* cr, int cellWidth, int h) {
  for (int cell = 0; cell < 2; ++cell) StepButton(cr, cell * cellWidth, 0, cellWidth, h, false, cell == 1, false);
}

// A body with a pointer that turns over the knob's scale as the frames go.
void PaintKnobStrip(cairo_t* cr, int w, int frameHeight, int frames) {
  const double r = std::min(w, frameHeight) / 2.0 - 1;
  for (int f = 0; f < frames; ++f) {
    const double cx = w / 2.0, cy = f * frameHeight + frameHeight / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r / 3, cy - r / 2, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.58, 0.64);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.17, 0.21);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double angle = kKnobStart + (kKnobEnd - kKnobStart) * f / std::max(1, frames - 1);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Rgb(cr, 0xF4F6FA);
    cairo_move_to(cr, cx + std::cos(angle) * r * 0.35, cy - std::sin(angle) * r * 0.35);
    cairo_line_to(cr, cx + std::cos(angle) * r * 0.85, cy - std::sin(angle) * r * 0.85);
    cairo_stroke(cr);
  }
}

// Ribs across the wheel move up by a step per frame; the middle frame
// carries the centre mark.
void PaintWheel(cairo_t* cr, int w, int frameHeight, int frames) {
  for (int f = 0; f < frames; ++f) {
    const int top = f * frameHeight;
    Gradient(cr, 0, top, w, frameHeight, 0x0C0D12, 0x0C0D12);
    cairo_pattern_t* p = cairo_pattern_create_linear(1, 0, w - 1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.20, 0.21, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.48, 0.50, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.20, 0.21, 0.25);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 2, top + 1, w - 4, frameHeight - 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double travel = static_cast<double>(frameHeight) * (f - frames / 2) / frames;
    for (int rib = -frameHeight; rib < 2 * frameHeight; rib += 6) {
      const double y = top + frameHeight / 2.0 + rib - frameHeight / 2.0 - travel;
      if (y < top + 2 || y > top + frameHeight - 3) continue;
      Fill(cr, 3, std::floor(y), w - 6, 1, 0x14161C, 0.7);
    }
    const double mark = top + frameHeight / 2.0 - travel;
    if (mark > top + 2 && mark < top + frameHeight - 3) Fill(cr, 3, std::floor(mark) - 1, w - 6, 2, 0xF0A030);
  }
}

// The strip is the keyboard control's own painting from the layout that the
// image's size gives, so that keys and pixel map line up.
bool PaintKeyboard(cairo_surface_t* s, int w, int h) {
  CHfcKeyboardLayout layout;
  if (!layout.Build(CHfcKeyboardLayout::GeometryForStrip(w, h))) return false;
  const std::unique_ptr<CHfcBmp> strip = layout.PaintStrip();
  if (!strip || strip->GetWidth() != w || strip->GetHeight() != h) return false;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) row[x] = strip->GetPixel(x, y);  // opaque: premultiplied as it stands
  }
  cairo_surface_mark_dirty(s);
  return true;
}

// Seven white keys an octave from C, black keys over the edges.
void PaintKeyStrip(cairo_t* cr, int w, int h, int whiteWidth) {
  Fill(cr, 0, 0, w, h, 0xF4F4F4);
  for (int x = whiteWidth - 1; x < w; x += whiteWidth) Fill(cr, x, 0, 1, h, 0x404448);
  const int blackWidth = std::max(2, whiteWidth * 5 / 8 / 2 * 2);
  for (int white = 0; (white + 1) * whiteWidth < w; ++white) {
    const int degree = white % 7;
    if (degree == 2 || degree == 6) continue;  // no black key after E and B
    Fill(cr, (white + 1) * whiteWidth - blackWidth / 2, 0, blackWidth, h * 5 / 8, 0x181818);
  }
  Frame(cr, 0, 0, w, h, 0x202226);
}

void PaintGraphBack(cairo_t* cr, int w, int h) {
  Fill(cr, 0, 0, w, h, 0x0B0D14);
  for (int x = 8; x < w - 1; x += 16) Fill(cr, x, 1, 1, h - 2, 0x1E2230);
  for (int y = 8; y < h - 1; y += 16) Fill(cr, 1, y, w - 2, 1, 0x1E2230);
  Frame(cr, 0, 0, w, h, 0x545A68);
}

void PaintLabelCells(cairo_surface_t* s, cairo_t* cr, int w, int frameHeight, int frames,
                     const SPainterFonts& fonts) {
  for (int f = 0; f < frames; ++f) {
    const int top = f * frameHeight;
    Fill(cr, 0, top, w, frameHeight, 0x3A4050, 0.85);
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", f + 1);
    if (frameHeight >= fonts.small->textHeight) CentreGlyphText(s, 0, w, top, frameHeight, digits, *fonts.small, 0xF0F2F6);
  }
}

void PaintPicture(cairo_t* cr, int w, int h) {
  Gradient(cr, 0, 0, w, h, 0x20242E, 0x14171E);
  if (h > 4) Fill(cr, 2, h / 2, w - 4, 1, 0x8A92A0);
  Frame(cr, 0, 0, w, h, 0x545A68);
}

}  // namespace

int GlyphTextWidth(const char* text, const SGlyphFont& font) {
  int width = 0;
  for (const char* c = text; *c; ++c) width += font.glyphs[*c & 0x7F].advance;
  return width;
}

void PaintGlyphText(cairo_surface_t* surface, int x, int y, const char* text, const SGlyphFont& font,
                    unsigned rgb, int scale) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  for (; *text; ++text) {
    const SGlyph& g = font.glyphs[*text & 0x7F];
    for (int row = 0; row < font.cellHeight; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const char p = g.rows[row][col];
        if (p == '.') continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int px = x + col * scale + sx, py = y + row * scale + sy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            auto* word = reinterpret_cast<uint32_t*>(data + py * stride) + px;
            *word = p == '#' ? (0xFF000000u | rgb) : 0x80000000u;
          }
        }
      }
    }
    x += g.advance * scale;
  }
  cairo_surface_mark_dirty(surface);
}

bool SPainterGlyphs::Read(const std::string& folder, std::string* error) {
  for (const auto& [file, font] : {std::pair{"FontMiniMoji5.glyphs", &mini}, std::pair{"FontHelvB11.glyphs", &helv},
                                   std::pair{"FontGeneva10.glyphs", &geneva10},
                                   std::pair{"FontArialB12.glyphs", &arial}, std::pair{"FontGeneva9.glyphs", &geneva9}}) {
    if (!ReadGlyphFile(folder + "/" + file, font, error)) return false;
  }
  return true;
}

bool PaintImage(cairo_surface_t* surface, const SImage& image, const SPainterFonts& fonts, bool lettered) {
  bool painted = true;
  cairo_t* cr = cairo_create(surface);
  const int w = image.width, h = image.height;
  const int frameHeight = h / image.frames;
  const SWords* words = lettered ? FindWords(image.name) : nullptr;
  const char* text = words ? words->text : "";
  switch (image.painter) {
    // An edge light enough for the dark text that may end on it.
    case EPainter::kEditField: InsetField(cr, image.parameter > 0 ? image.parameter : w, h, 0xFFFFFF, 0x8A91A1); break;
    case EPainter::kCheckBox: PaintCheckBox(cr, w, frameHeight); break;
    case EPainter::kKnobMeterBack: PaintKnobBack(cr); break;
    case EPainter::kKnobMeter: PaintKnobMeter(cr); break;
    case EPainter::kDropdownLeft: PaintDropdownLeft(cr, w, h, image.parameter); break;
    case EPainter::kDropdownRight: PaintDropdownRight(cr, w, h, image.parameter); break;
    case EPainter::kDropdownSwitch: PaintDropdownSwitch(cr, w, frameHeight, image.parameter); break;
    case EPainter::kLcd: PaintLcd(cr, w, h); break;
    case EPainter::kBox: PaintBox(cr, w, h); break;
    case EPainter::kMidiIndicator: PaintMidiIndicator(surface, cr, w, frameHeight, image.parameter, fonts); break;
    case EPainter::kValueBar: PaintValueBar(cr, w, h, image.parameter); break;
    case EPainter::kPlane: PaintPlane(cr, w, h); break;
    case EPainter::kBlueButton: PaintBlueButton(cr, w, frameHeight); break;
    case EPainter::kPanel: PaintPanel(cr, w, h, image.parameter); break;
    case EPainter::kHeader: PaintHeader(cr, w, h); break;
    case EPainter::kTabStrip:
    case EPainter::kBrowserTabStrip: {
      const bool browser = image.painter == EPainter::kBrowserTabStrip;
      const int spacing = browser ? 2 : 5;
      PaintTabStrip(cr, w, frameHeight, image.parameter, spacing, browser);
      LetterTabStrip(surface, w, frameHeight, image.parameter, spacing, browser, text, *fonts.tab);
      break;
    }
    case EPainter::kSwitch: PaintSwitch(cr, w, frameHeight, image.frames, image.parameter); break;
    case EPainter::kCaptionSwitch:
      // Its words where it has them (none while unlettered), else the end of its name.
      PaintCaptionSwitch(surface, cr, w, frameHeight, image.parameter, FindWords(image.name) ? text : image.name,
                         fonts);
      break;
    case EPainter::kArpCell: PaintArpCell(cr, w, frameHeight, image.parameter); break;
    case EPainter::kArrow: PaintArrow(cr, w, frameHeight, image.frames, image.parameter); break;
    case EPainter::kIncDec: PaintIncDec(cr, w, frameHeight, image.parameter); break;
    case EPainter::kPageSwitch: PaintPageSwitch(cr, w / image.frames, h); break;
    case EPainter::kKnobStrip: PaintKnobStrip(cr, w, frameHeight, image.frames); break;
    case EPainter::kWheel: PaintWheel(cr, w, frameHeight, image.frames); break;
    case EPainter::kKeyboard: painted = PaintKeyboard(surface, w, h); break;
    case EPainter::kKeyStrip: PaintKeyStrip(cr, w, h, image.parameter); break;
    case EPainter::kGraphBack: PaintGraphBack(cr, w, h); break;
    case EPainter::kLabelCells: PaintLabelCells(surface, cr, w, frameHeight, image.frames, fonts); break;
    case EPainter::kPicture:
      if (*text) {
        PaintAbout(surface, cr, w, h, text, *fonts.title);
      } else {
        cairo_translate(cr, 0, image.parameter);
        PaintPicture(cr, w, h - image.parameter);
      }
      break;
    case EPainter::kFilterRouting: PaintFilterRouting(cr, w, frameHeight, image.frames); break;
    case EPainter::kMixerTypes: PaintMixerTypes(cr, w, frameHeight, image.frames); break;
    case EPainter::kClear: break;
    case EPainter::kLegendSwitch: PaintLegendSwitch(cr, w, frameHeight, image.parameter); break;
    case EPainter::kWordSwitch:
      PaintWordSwitch(surface, cr, w, frameHeight, image.frames, image.parameter, text, *fonts.word);
      break;
    case EPainter::kLogo: PaintLogo(surface, cr, w, frameHeight, text, *fonts.legend); break;
    case EPainter::kLcdPanel:
      PaintLcdPanel(cr, w, h, image.parameter);
      if (words) LetterPanel(surface, *words, *fonts.legend);
      break;
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return painted;
}

}  // namespace art

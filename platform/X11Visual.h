#pragma once
// The visual an editor window is drawn with, and how the surface's 0x00RRGGBB
// words become that visual's pixels. A 24-bit true-colour screen takes the
// words as they are; other true-colour screens (16 bits, 8 bits) get each
// word converted. The window is made with this visual whatever its parent
// has (a compositing host's 32-bit ARGB window), so that the image fits it.

#include <X11/Xlib.h>

#include <cstdint>

namespace platform {

struct SX11Visual {
  Visual* visual = nullptr;
  int depth = 0;
  // The surface's words are the visual's pixels unchanged.
  bool direct = false;
  // Each 8-bit channel's bits in a pixel of the visual.
  unsigned long red[256] = {}, green[256] = {}, blue[256] = {};

  unsigned long Pixel(uint32_t rgb) const { return red[(rgb >> 16) & 0xFF] | green[(rgb >> 8) & 0xFF] | blue[rgb & 0xFF]; }
};

// The screen's default visual when it is true colour, else its deepest
// true-colour visual of at most 24 bits (not one with an alpha channel);
// false when the screen has no true-colour visual.
bool ChooseX11Visual(Display* display, int screen, SX11Visual* out);

}  // namespace platform

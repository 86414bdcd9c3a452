/*
 * Picks a true-colour visual and precomputes, for every 8-bit channel value, its bits in that
 * visual's pixels, so that converting a colour takes three lookups ORed together. It also decides
 * whether surface words can be used unconverted.
 */
#include "platform/X11Visual.h"

#include <X11/Xutil.h>

#include <bit>

namespace platform {

namespace {

// A channel's 8-bit values scaled to the bits of its mask, in place.
void FillChannel(unsigned long mask, unsigned long* table) {
  // A shift by countr_zero(0), the type's full width, would be undefined; an empty mask gives an
  // all-zero table.
  const int shift = mask ? std::countr_zero(mask) : 0;
  const unsigned long top = mask >> shift;  // all ones: the channel's largest value
  // Adding 127 rounds to nearest: with mask 0xF800, 128 gives 4095 / 255 = 16, stored as 0x8000.
  for (unsigned long v = 0; v < 256; ++v) table[v] = ((v * top + 127) / 255) << shift;
}

int BitsPerPixel(Display* display, int depth) {
  int count = 0, bits = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  for (int i = 0; i < count; ++i) {
    // Depth 24 may be stored in 24 or 32 bits.
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bits;
}

}  // namespace

bool ChooseX11Visual(Display* display, int screen, SX11Visual* out) {
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  if (visual->c_class != TrueColor) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    visual = nullptr, depth = 0;
    for (int i = 0; i < count; ++i) {
      if (found[i].depth <= 24 && found[i].depth > depth) visual = found[i].visual, depth = found[i].depth;
    }
    // The visuals belong to the display and outlive this list.
    if (found) XFree(found);
    // Leaves *out untouched.
    if (!visual) return false;
  }
  out->visual = visual;
  out->depth = depth;
  // Our words are little-endian 32-bit pixels.
  out->direct = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                BitsPerPixel(display, depth) == 32 && ImageByteOrder(display) == LSBFirst;
  FillChannel(visual->red_mask, out->red);
  FillChannel(visual->green_mask, out->green);
  FillChannel(visual->blue_mask, out->blue);
  return true;
}

}  // namespace platform

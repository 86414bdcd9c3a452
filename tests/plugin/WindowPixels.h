#pragma once
// What a display shows of a window: the pixels of an area of it, read back
// from the X server. Hosts of the tests' own compare them with the pictures
// the plug-in's editor should show.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "tests/plugin/PanelOnScreen.h"

namespace testsupport {

// The w x h pixels at (x, y) of the window; empty when the server has none
// to give (the window is gone, or the area lies outside it).
inline SRgbImage WindowPixels(Display* display, Window window, int x, int y, int w, int h) {
  SRgbImage out;
  XSync(display, False);
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
  if (!image) return out;
  out.width = w;
  out.height = h;
  out.pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      out.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return out;
}

// The whole screen, as the display shows it.
inline SRgbImage ScreenPixels(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return {};
  return WindowPixels(display, root, 0, 0, attributes.width, attributes.height);
}

}  // namespace testsupport

#pragma once
// The look of the framework's bitmap controls: a vertical strip of equal
// frames, frame k at source y = k x frame height, the background part under
// a control, and a disabled control's text.

#include "foundation/HfcGeometry.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <cstdint>

// The text of a disabled control: its colour taken most of the way to a
// middle grey. Greyer than the live controls' text, and dimmer where that
// text is light, it reads as inactive, while it still stands out from dark
// pages and light panel art alike; a fade by alpha, as the control's frame
// gets, would leave it unreadable on both.
inline uint32_t HfcDisabledTextColour(uint32_t colour) {
  constexpr uint32_t kGrey = 0x80;
  constexpr uint32_t kKept = 2, kParts = 5;  // two fifths of the colour, three of the grey
  const auto mix = [](uint32_t channel) { return (channel * kKept + kGrey * (kParts - kKept)) / kParts; };
  return (colour & 0xFF000000u) | mix(colour >> 16 & 0xFF) << 16 | mix(colour >> 8 & 0xFF) << 8 | mix(colour & 0xFF);
}

// A side given as 0 (or less) is the strip's side divided among its frames.
inline int HfcStripSide(int given, int stripSide, int frames) {
  if (given > 0) return given;
  return frames > 0 ? stripSide / frames : stripSide;
}

// Copies frame k of the strip into the rectangle, at alpha when below 1.
// The strip's frames are the rectangle's height apart unless given: a strip
// put in for another look may have frames of another size than the one the
// control was made with.
inline void HfcDrawStripFrame(CHfcDrawContext* ctx, const tagHfcRect& r, CHfcBmp* strip, int frame,
                              float alpha = 1.0f, int frameHeight = 0) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int top = frame * (frameHeight > 0 ? frameHeight : h);
  if (alpha < 1.0f) {
    ctx->CopyBmpAlpha(r.left, r.top, w, h, strip, alpha, 0, top);
  } else {
    ctx->CopyBmp(r.left, r.top, w, h, strip, 0, top);
  }
}

// The background part under the rectangle, or a cleared rectangle without one.
inline void HfcDrawBackground(CHfcDrawContext* ctx, const tagHfcRect& r, CHfcBmp* background, int bgX, int bgY) {
  if (background) {
    ctx->CopyBmp(&r, background, bgX, bgY);
  } else {
    ctx->ClearRect(&r);
  }
}

// One character cell of a 128-cell strip; codes above 127 (negative chars)
// select no cell and draw nothing.
inline void HfcDrawCharCell(CHfcDrawContext* ctx, int x, int y, CHfcBmp* strip, int cellWidth, int cellHeight,
                            char code) {
  if (code < 0) return;
  ctx->CopyBmp(x, y, cellWidth, cellHeight, strip, 0, code * cellHeight);
}

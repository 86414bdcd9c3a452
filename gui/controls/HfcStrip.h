#pragma once
// The look of the framework's bitmap controls: a vertical strip of equal
// frames, frame k at source y = k x frame height, and the background part
// under a control.

#include "foundation/HfcGeometry.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <cstdint>

// The colour with its alpha multiplied by the factor (a disabled control's text).
inline uint32_t HfcFadeColour(uint32_t colour, float factor) {
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * factor);
  return (alpha << 24) | (colour & 0xFFFFFF);
}

// A side given as 0 (or less) is the strip's side divided among its frames.
inline int HfcStripSide(int given, int stripSide, int frames) {
  if (given > 0) return given;
  return frames > 0 ? stripSide / frames : stripSide;
}

// Copies frame k of the strip into the rectangle, at alpha when below 1.
inline void HfcDrawStripFrame(CHfcDrawContext* ctx, const tagHfcRect& r, CHfcBmp* strip, int frame,
                              float alpha = 1.0f) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (alpha < 1.0f) {
    ctx->CopyBmpAlpha(r.left, r.top, w, h, strip, alpha, 0, frame * h);
  } else {
    ctx->CopyBmp(r.left, r.top, w, h, strip, 0, frame * h);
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

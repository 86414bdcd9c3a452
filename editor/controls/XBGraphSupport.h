#pragma once
// Small drawing, hit-testing and dragging rules that the editor's graphs
// share.

#include "foundation/HfcGeometry.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The colour with its alpha byte multiplied by alpha (truncated); the colour
// bytes stay.
inline uint32_t XBScaleAlpha(uint32_t colour, float alpha) {
  const auto a = static_cast<uint32_t>(static_cast<float>(colour >> 24) * alpha);
  return (colour & 0x00ffffffu) | ((a & 0xffu) << 24);
}

// One two-pixel corner mark per quadrant around (cx, cy): from (cx -+ outer,
// cy -+ outer) horizontally to cx -+ inner and vertically to cy -+ inner.
inline void XBDrawFocusCorners(CHfcDrawContext* ctx, uint32_t colour, int cx, int cy, int outer, int inner) {
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(colour);
  for (const int sx : {-1, 1}) {
    for (const int sy : {-1, 1}) {
      const int x = cx + sx * outer, y = cy + sy * outer;
      ctx->MoveTo(x, y);
      ctx->LineTo(cx + sx * inner, y);
      ctx->MoveTo(x, y);
      ctx->LineTo(x, cy + sy * inner);
    }
  }
}

// Whether (px, py) lies strictly inside the square of side `side` whose
// corner is `reach` pixels up and left of the point (x, y).
inline bool XBPointHit(int px, int py, int x, int y, int reach, int side) {
  return x - reach < px && px < x - reach + side && y - reach < py && py < y - reach + side;
}

// The drag of a graph point: a horizontal value h (a time, a cutoff) and a
// vertical value v (a level, a resonance) kept as float accumulators scaled
// by the drag scale, so that slow or fine motion moves by fractions. The
// vertical accumulator counts downwards from the top of the range.
struct SXBPointDrag {
  tagHfcPoint lastMouse = {0, 0};
  int lastH = 0, lastV = 0;  // the values last reported
  float accX = 0, accY = 0;

  void Seed(int x, int y, int h, int v, int maxValue, int halfPoint, float scale) {
    lastMouse = {x, y};
    lastH = h, lastV = v;
    accX = (static_cast<float>(h) + 0.5f) * scale;
    accY = (static_cast<float>(maxValue + halfPoint - v) + 0.5f) * scale;
  }
  // The values the accumulators stand for, within [minValue, maxValue].
  void Values(int* h, int* v, float scale, int minValue, int maxValue, int halfPoint) const {
    // Whole units, kept far inside int so that the sums below cannot overflow.
    const auto whole = [](float f) { return static_cast<int64_t>(std::clamp(std::trunc(f), -1e9f, 1e9f)); };
    *h = static_cast<int>(std::clamp<int64_t>(whole(accX / scale), minValue, maxValue));
    *v = static_cast<int>(std::clamp<int64_t>(int64_t{maxValue} + halfPoint - whole(accY / scale), minValue, maxValue));
  }
  // Takes the new values as the last reported; true when either changed.
  bool Take(int h, int v) {
    const bool changed = h != lastH || v != lastV;
    lastH = h, lastV = v;
    return changed;
  }
};

// An arrow key's step of a point: 28 and 29 move h by keyStepAdjust - 2 and
// 2 - keyStepAdjust, 30 and 31 move v by 1 and -1, within [minValue,
// maxValue]. False for other keys.
inline bool XBArrowKeyStep(int key, int keyStepAdjust, int minValue, int maxValue, int* h, int* v) {
  int64_t nh = *h, nv = *v;
  switch (key) {
    case 28: nh += int64_t{keyStepAdjust} - 2; break;
    case 29: nh += 2 - int64_t{keyStepAdjust}; break;
    case 30: nv += 1; break;
    case 31: nv -= 1; break;
    default: return false;
  }
  *h = static_cast<int>(std::clamp<int64_t>(nh, minValue, maxValue));
  *v = static_cast<int>(std::clamp<int64_t>(nv, minValue, maxValue));
  return true;
}

/*
 * Turns four records of key and slope into five line segments and paints them over a background
 * bitmap. A set call clamps and stores a record and runs CalcPoints at once, so Draw only has to
 * map finished (key, level) points to pixels. The set and get calls refuse while mCreated is
 * false, as it is after Destroy. Record 0's oscMode decides whether a double-only graph shows its
 * curve or a veil.
 */
#include "editor/controls/XBCtrlKeyTrkGraph.h"

#include "editor/controls/XBGraphSupport.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

const tagXBCtrlKeyTrkGraphParam CXBCtrlKeyTrkGraph::sm_mInitParam = {
    0, 0, 250, 100, 100, nullptr, nullptr, 0, 0, 0, 0, 127, 60, 0xff000000, 10.0f};

bool CXBCtrlKeyTrkGraph::Create(const tagXBCtrlKeyTrkGraphParam* param, int id, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  // The set and get calls index the four records by it.
  if (param->recordCount < 0 || param->recordCount > 4) return false;
  mParam = *param;
  CHfcControl::Create(mParam.x, mParam.y, mParam.width, mParam.height, id);
  SetMinIntValue(mParam.minValue, true);
  SetMaxIntValue(mParam.maxValue, true);
  // The index words are fixed here; later writes replace only key, intensity and mode. CalcPoints
  // is not run, so until the first set call all five segments are single points at (0, 0).
  for (int i = 0; i < 4; ++i) mRecords[static_cast<size_t>(i)] = {i, 0, 0, 0};
  mSegStart.fill({0, 0});
  mSegEnd.fill({0, 0});
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  return true;
}

void CXBCtrlKeyTrkGraph::Destroy() {
  // Drops the bitmap pointers without freeing the bitmaps. The default record count of 0 also
  // leaves no index that the set and get calls accept.
  mParam = sm_mInitParam;
  CHfcControl::Destroy();
  mCreated = false;
}

void CXBCtrlKeyTrkGraph::SetKeyTrkValue(const tagKeyTrkValue* v, bool redraw) {
  if (v) SetKeyTrkValue(v->index, v, redraw);
}

void CXBCtrlKeyTrkGraph::SetKeyTrkValue(int index, const tagKeyTrkValue* v, bool redraw) {
  if (!v || !mCreated || index < 0 || index >= mParam.recordCount) return;
  tagKeyTrkValue& r = mRecords[static_cast<size_t>(index)];
  r.key = std::clamp(v->key, 0, 127);
  r.intensity = std::clamp(v->intensity, -100, 100);
  r.oscMode = v->oscMode;
  // Runs even without a redraw, so the segments never lag behind the records.
  CalcPoints();
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlKeyTrkGraph::GetKeyTrkValue(tagKeyTrkValue* v, int index) const {
  if (!v || !mCreated || index < 0 || index >= mParam.recordCount) return false;
  const tagKeyTrkValue& r = mRecords[static_cast<size_t>(index)];
  *v = {index, r.key, r.intensity, mRecords[0].oscMode};
  return true;
}

void CXBCtrlKeyTrkGraph::SetKeyTrkAllValue(const tagKeyTrkValue* v, bool redraw) {
  if (!v) return;
  // v must hold at least recordCount entries. Early passes compute a curve from a mix of new and
  // old records; the last pass leaves the final one.
  for (int i = 0; i < mParam.recordCount; ++i) SetKeyTrkValue(i, &v[i], false);
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlKeyTrkGraph::GetKeyTrkAllValue(tagKeyTrkValue* out) const {
  if (!out || !mCreated) return false;
  for (int i = 0; i < mParam.recordCount; ++i) {
    const tagKeyTrkValue& r = mRecords[static_cast<size_t>(i)];
    out[i].key = r.key, out[i].intensity = r.intensity, out[i].oscMode = mRecords[0].oscMode;
  }
  return true;
}

void CXBCtrlKeyTrkGraph::SetPtrValue(void* value, bool redraw) {
  SetKeyTrkValue(static_cast<const tagKeyTrkValue*>(value), redraw);
}

// Levels per key: a slope of 60 units climbs one level a key; the steep
// type makes the four lowest intensities steeper still.
int CXBCtrlKeyTrkGraph::Divisor(int intensity) const {
  // With type 2 an intensity of -99 over one key gives -99 / 2 = -49 levels, where the ordinary
  // divisor gives -99 / 60 = -1.
  if (mParam.slopeType != 2) return 60;
  switch (intensity) {
    case -99: return 2;
    case -98: return 4;
    case -97: return 6;
    case -96: return 9;
    default: return 13;
  }
}

// Integer arithmetic, quotients towards zero. Keys and intensities are held
// to their ranges, so nothing here overflows.
void CXBCtrlKeyTrkGraph::CalcPoints() {
  // The level is 0 at the centre key c. Segments 1 and 0 run left from it, 3 and 4 right. An outer
  // slope starts from the level the inner one reaches, g at k0 or r at k2, kept unclamped so that
  // it comes back into range at the right key.
  const auto step = [](int i) { return i == -100 || i == 100; };
  const int k0 = mRecords[0].key, c = mRecords[1].key, k2 = mRecords[2].key;
  const int i0 = mRecords[0].intensity, i1 = mRecords[1].intensity, i2 = mRecords[2].intensity,
            i3 = mRecords[3].intensity;
  auto& s = mSegStart;
  auto& e = mSegEnd;
  s[2] = e[2] = {c, 0};
  int g = 0;
  if (step(i1)) {
    // A step leaves segment 0 with its points from the last run; DrawLines knows the step by its
    // end level and skips that segment.
    s[1] = {c, 0}, e[1] = {c, i1};
  } else {
    const int m = Divisor(i1);
    g = i1 * (c - k0) / m;
    s[1] = {k0, g}, e[1] = {c, 0};
    // With i1 = 99, c = 100, k0 = 0 and m = 60, g is 165. The slope stays in range for h / i1 =
    // 5940 / 99 = 60 keys, so the segment starts at key 40, level 99, instead of at k0.
    if (i1 != 0 && (g > 99 || g < -99)) {
      const int h = (g > 99 ? 99 : -99) * m;
      s[1] = {c - h / i1, i1 * (h / i1) / m};
    }
    const int m0 = Divisor(i0);
    if (step(i0)) {
      s[0] = {k0, std::clamp(g, -99, 99)}, e[0] = {k0, i0};
    } else {
      s[0] = {0, g + k0 * i0 / m0};
      // Cuts the line where it crosses the edge. With g = 30, k0 = 60, i0 = 90 and m0 = 60, key 0
      // would be at level 120, so the line starts at key 60 - 60 * 69 / 90 = 14. The i0 tests
      // prevent a division by zero.
      if (i0 != 0 && s[0].y > 99) s[0] = {k0 - m0 * (99 - g) / i0, 99};
      if (i0 != 0 && s[0].y < -99) s[0] = {k0 - m0 * (-g - 99) / i0, -99};
      e[0] = {k0, g};
      // Here g itself is out of range, so the end at k0 moves to the crossing. If the slope never
      // comes back, both ends are the same point.
      if (i0 != 0 && g > 99) e[0] = {k0 - m0 * (99 - g) / i0, 99};
      if (i0 != 0 && g < -99) e[0] = {k0 - m0 * (-g - 99) / i0, -99};
    }
  }
  if (step(i2)) {
    s[3] = {c, 0}, e[3] = {c, i2};
    return;
  }
  const int m2 = Divisor(i2);
  const int r = (k2 - c) * i2 / m2;
  s[3] = {c, 0}, e[3] = {k2, r};
  // The same cut on the right: c = 60, k2 = 127, i2 = 99 and m2 = 60 give r = 110, so the segment
  // ends at key 60 + 5940 / 99 = 120.
  if (i2 != 0 && r > 99) e[3] = {c + m2 * 99 / i2, 99};
  if (i2 != 0 && r < -99) e[3] = {c + m2 * -99 / i2, -99};
  const int m3 = Divisor(i3);
  if (step(i3)) {
    s[4] = {k2, std::clamp(r, -99, 99)}, e[4] = {k2, i3};
    return;
  }
  s[4] = {k2, r};
  if (i3 != 0 && r > 99) s[4] = {k2 + (99 - r) * m3 / i3, 99};
  if (i3 != 0 && r < -99) s[4] = {k2 + (-r - 99) * m3 / i3, -99};
  e[4] = {127, r + (127 - k2) * i3 / m3};
  if (i3 != 0 && e[4].y > 99) e[4] = {k2 + (99 - r) * m3 / i3, 99};
  if (i3 != 0 && e[4].y < -99) e[4] = {k2 + (-r - 99) * m3 / i3, -99};
}

void CXBCtrlKeyTrkGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const bool doubleOnly = mId == kDoubleOnlyIds[0] || mId == kDoubleOnlyIds[1];
  const bool normal = !doubleOnly || mRecords[0].oscMode == 1;
  const int x = mParam.x, y = mParam.y, w = mParam.width, h = mParam.height;
  if (mParam.backBmp) ctx->CopyBmp(x, y, w, h, mParam.backBmp, mParam.backX, mParam.backY);
  // The strip starts below the background's own height, which need not be h.
  const int keysY = y + (mParam.backBmp ? mParam.backBmp->GetHeight() : 0);
  if (mEnabled && normal) {
    DrawLines(ctx);
    if (mParam.keyBmp) ctx->CopyBmp(x, keysY, w, h, mParam.keyBmp, mParam.backX, mParam.backY);
    return;
  }
  if (mParam.keyBmp) ctx->CopyBmp(x, keysY, w, h, mParam.keyBmp, mParam.backX, mParam.backY);
  // The veil comes last, as it has to dim both bitmaps; the curve is left out.
  ctx->SetBrushColor(mVeilColour);
  ctx->FillRect(x, y, w, h + 11);
}

void CXBCtrlKeyTrkGraph::DrawLines(CHfcDrawContext* ctx) {
  // Whole pixels per key: a width of 254 gives 2, but 250 gives 1 and puts key 127 at x + 128.
  const int x = mParam.x, y = mParam.y, h = mParam.height, kx = mParam.width / 127;
  const auto px = [&](int key) { return static_cast<float>(x + 1 + kx * key); };
  const auto py = [&](int level) { return static_cast<float>(y + 1) + static_cast<float>((99 - level) * h) / 199; };
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(0xffa0a0a0);
  for (int i = 0; i < 3; ++i) {
    const int key = mRecords[static_cast<size_t>(i)].key;
    ctx->MoveTo(px(key), static_cast<float>(y + 1));
    ctx->LineTo(px(key), static_cast<float>(y + h - 1));
  }
  ctx->SetPenColor(mEnabled ? mParam.lineColour : XBScaleAlpha(mParam.lineColour, mDisabledAlpha));
  const auto isStep = [](const tagHfcPoint& p) { return p.y == 100 || p.y == -100; };
  for (size_t n = 0; n < 5; ++n) {
    if ((n == 0 && isStep(mSegEnd[1])) || (n == 4 && isStep(mSegEnd[3]))) continue;
    ctx->MoveTo(px(mSegStart[n].x), py(mSegStart[n].y));
    ctx->LineTo(px(mSegEnd[n].x), py(mSegEnd[n].y));
  }
}

void CXBCtrlKeyTrkGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.backBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.width, mParam.height, mParam.backBmp, mParam.backX, mParam.backY);
  }
}

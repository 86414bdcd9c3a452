/*
 * Keeps a level and a time for each point in mValues and derives the pixel places in mPoints from
 * them; hit testing and drawing read the places, so CalcPoints has to follow a change of value.
 * Drawing goes from the background through the active band, the filled zone and the line to the
 * points on top. A wanted value goes out through ReportPoint without being stored, and the picture
 * follows when the owner calls a setter.
 */
#include "editor/controls/XBCtrlEnvelopeGraph.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

// The state of a graph before Create and after Destroy. With no points and no flags, Create
// refuses this record as it stands.
const tagXBCtrlEnvelopeGraphParam CXBCtrlEnvelopeGraph::sm_mInitParam = {
    0,          0,          250,        100,        nullptr,    0,    0,     0, 5, nullptr, 0, 127,
    0xff000000, 0xff000000, 0xffff0000, 0xff000000, 0xff000000, 0xff000000, 1.0f, 10.0f, 1, 0, 0, nullptr};

bool CXBCtrlEnvelopeGraph::Create(const tagXBCtrlEnvelopeGraphParam* param, int id, int subId) {
  if (!param || param->width <= 0 || param->height <= 0 || param->pointCount < 2 || !param->enablePoints) {
    return false;
  }
  // The layout divides by maxValue and the drag by the segment width and the
  // usable height.
  const tagXBCtrlEnvelopeGraphParam& p = *param;
  // The second test needs the earlier check for two points, or it could divide by zero. It is the
  // same division as Segment(): width 250, point size 5 and 5 points give 245 / 4 = 61 pixels. A
  // result of 0 would leave the points no room to move across.
  if (!Divisible(p.minValue, p.maxValue, p.pointSize, p.height, p.dragScale) ||
      (p.width - p.pointSize) / (p.pointCount - 1) <= 0) {
    return false;
  }
  // This copies pointers, not what they point to: the flags and bitmaps stay the caller's and must
  // live as long as the graph uses them.
  mParam = p;
  StartPoints(p.x, p.y, p.width, p.height, {p.minValue, p.maxValue, p.pointSize, p.keyStepAdjust, false, false, false},
              p.dragScale, id, subId);
  mValues.assign(static_cast<size_t>(p.pointCount), tagEnvelopeValue{0, 0, 0});
  mPoints.assign(static_cast<size_t>(p.pointCount), tagHfcPoint{0, 0});
  // Points start at 0, or at the nearest end of a range without 0: a range of 10 to 100 starts
  // them at 10.
  for (auto& v : mValues) v.level = v.time = std::clamp(0, p.minValue, p.maxValue);
  CalcPoints();
  return true;
}

void CXBCtrlEnvelopeGraph::Destroy() {
  // With no values IsPoint rejects each index, and with no places CalcPoints and Draw stop before
  // they reach Segment(), whose divisor comes from the reset record.
  mValues.clear();
  mPoints.clear();
  mParam = sm_mInitParam;
  CXBPointGraph::Destroy();
}

// Values ------------------------------------------------------------------------

void CXBCtrlEnvelopeGraph::SetEnvelopeValue(const tagEnvelopeValue* v, bool redraw) {
  if (v) SetEnvelopeValue(v->index, v, redraw);
}

void CXBCtrlEnvelopeGraph::SetEnvelopeValue(int index, const tagEnvelopeValue* v, bool redraw) {
  if (!v || !IsPoint(index)) return;
  tagEnvelopeValue& s = mValues[static_cast<size_t>(index)];
  s.level = std::clamp(v->level, mParam.minValue, mParam.maxValue);
  s.time = std::clamp(v->time, mParam.minValue, mParam.maxValue);
  // All points are laid out again because a change of one time shifts each point after it.
  CalcPoints();
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlEnvelopeGraph::GetEnvelopeValue(tagEnvelopeValue* v, int index) const {
  if (!v || !IsPoint(index)) return false;
  const tagEnvelopeValue& s = mValues[static_cast<size_t>(index)];
  *v = {index, s.level, s.time};
  return true;
}

// Takes one record and gives its level and time to every point, ignoring its index;
// GetEnvelopeAllValue, by contrast, fills an array.
void CXBCtrlEnvelopeGraph::SetEnvelopeAllValue(const tagEnvelopeValue* v, bool redraw) {
  if (!v || mValues.empty()) return;
  for (int i = 0; i < static_cast<int>(mValues.size()); ++i) SetEnvelopeValue(i, v, false);
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlEnvelopeGraph::GetEnvelopeAllValue(tagEnvelopeValue* out) const {
  if (!out || mValues.empty()) return false;
  // The array needs room for one record per point. The index fields are left as the caller had
  // them.
  for (size_t i = 0; i < mValues.size(); ++i) out[i].level = mValues[i].level, out[i].time = mValues[i].time;
  return true;
}

void CXBCtrlEnvelopeGraph::SetPtrValue(void* value, bool redraw) {
  SetEnvelopeValue(static_cast<const tagEnvelopeValue*>(value), redraw);
}

void CXBCtrlEnvelopeGraph::SetActivePoint(int point, bool setFocus) {
  if (!IsPoint(point)) return;
  if (mTakeFocusOnClick && setFocus) SetFocus(0);
  mActivePoint = mFocusPoint = point;
  // The listener is told on each accepted call, even when the point was already the active one.
  if (mListener) mListener->OnHfcCtrlMouseLostCapture(this);
}

// Layout: the values lie within [minValue, maxValue] and maxValue is above
// 0, so every point stays within the graph.
void CXBCtrlEnvelopeGraph::CalcPoints() {
  if (mPoints.size() < 2) return;
  // The products below are formed in 64 bits, so large values cannot overflow an int.
  const int64_t ps = mParam.pointSize, seg = Segment(), usable = mParam.height - ps, max = mParam.maxValue;
  int64_t x = ps / 2;
  for (size_t i = 0; i < mPoints.size(); ++i) {
    // Time stretches the segment before the point, so the time of point 0 has no effect. With a
    // segment of 61 and a maximum of 127, time 64 adds 61 * 64 / 127 = 30 pixels, putting point 1
    // at 32 when point 0 is at 2.
    if (i > 0) x += seg * mValues[i].time / max;
    mPoints[i].x = static_cast<int>(x);
    // Height 100 and point size 5 leave 95 usable: level 127 lands at y 2 and level 0 at y 97,
    // which keeps the whole square inside.
    mPoints[i].y = static_cast<int>(usable + ps / 2 - mValues[i].level * usable / max);
  }
}

int CXBCtrlEnvelopeGraph::GetPointNumberFromPosition(const tagHfcPoint* p) const {
  if (!p) return kNone;
  const int reach = mParam.pointSize / 2 + 3, side = mParam.pointSize + 6;
  int hit = kNone;
  for (int i = 0; i < static_cast<int>(mPoints.size()); ++i) {
    const tagHfcPoint& q = mPoints[static_cast<size_t>(i)];
    // The search goes on after a hit because points can coincide (time 0, equal levels); the later
    // one is also drawn on top. Point size 5 gives a reach of 5 and a side of 11, so the target is
    // larger than the square seen.
    if (PointEnabled(i) && XBPointHit(p->x, p->y, q.x, q.y, reach, side)) hit = i;
  }
  return hit;
}

// Drawing -------------------------------------------------------------------------

void CXBCtrlEnvelopeGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int rw = GetWidth(), rh = GetHeight();
  if (mParam.backBmp) {
    ctx->CopyBmpAlpha(mRect.left, mRect.top, rw + 4, rh + 4, mParam.backBmp, mEnabled ? 1.0f : mDisabledAlpha,
                      mParam.backX - 2, mParam.backY - 2);
  } else {
    ctx->ClearRect(&mRect);
  }
  if (mPoints.size() < 2) return;
  const int ps = mParam.pointSize, x = mParam.x, y = mParam.y;
  if (IsPoint(mActivePoint)) {
    const int i = mActivePoint;
    // The band covers the travel of the active point, which starts at the point before it. With
    // that one at x 32, point size 5 and a segment of 61, it starts at 30 and is 66 wide, holding
    // the square at both ends of the time range. Point 0 has no predecessor, so its band starts
    // further left and is cut at the control's edge.
    const int from = i == 0 ? mPoints[0].x - ps : mPoints[static_cast<size_t>(i) - 1].x - ps / 2;
    const int left = std::max(x + from, static_cast<int>(mRect.left));
    ctx->SetBrushColor(0x25a5acb3);
    ctx->FillRect(left, y - 1, Segment() + ps, mParam.height + 11 - ps);
  }
  DrawZone(ctx);
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(mEnabled ? mParam.lineColour : XBScaleAlpha(mParam.lineColour, mDisabledAlpha));
  ctx->MoveTo(static_cast<float>(x + mPoints[0].x), static_cast<float>(y + mPoints[0].y));
  for (const tagHfcPoint& p : mPoints) ctx->LineTo(static_cast<float>(x + p.x), static_cast<float>(y + p.y));
  ctx->LineTo(static_cast<float>(x + mParam.width - 4), static_cast<float>(y + mPoints.back().y));
  DrawPoints(ctx);
}

// One-pixel vertical lines between the envelope and the baseline.
void CXBCtrlEnvelopeGraph::DrawZone(CHfcDrawContext* ctx) {
  const uint32_t colour = mEnabled ? mParam.zoneColour : XBScaleAlpha(mParam.zoneColour, mDisabledAlpha);
  ctx->SetPenColor(colour);
  ctx->SetBrushColor(colour);
  ctx->SetPenWidth(1.0f);
  const int ps = mParam.pointSize, x = mParam.x, y = mParam.y;
  const float base = mParam.zoneMode == 1 ? static_cast<float>(y + mParam.height / 2)
                     : mParam.zoneMode == 0 ? static_cast<float>(y + mParam.height)
                                            : 0.0f;
  const auto line = [&](int lx, float top) {
    ctx->MoveTo(static_cast<float>(lx), top);
    ctx->LineTo(static_cast<float>(lx), base);
  };
  // Fills the columns left of the first point, which sits at column ps / 2. Point size 5 gives
  // just column 1; below 4 there is none.
  if (ps >= 4) {
    for (int j = 1; j <= ps / 2 - 1; ++j) line(x + j, static_cast<float>(y + mPoints[0].y));
  }
  const size_t n = mPoints.size();
  int sx = x + ps / 2;
  for (size_t i = 0; i + 1 < n; ++i) {
    const int dx = mPoints[i + 1].x - mPoints[i].x;
    // Two points in one column would divide by zero; the loop below then draws nothing for that
    // pair.
    const float slope = dx == 0 ? 0.0f : static_cast<float>(mPoints[i + 1].y - mPoints[i].y) / static_cast<float>(dx);
    // The end column is left to the next segment, so no column is painted twice, which would show
    // with a translucent colour.
    for (int k = 0; k < dx; ++k) line(sx + k, static_cast<float>(y + mPoints[i].y) + static_cast<float>(k) * slope);
    sx += dx;
  }
  // The run after the last point includes that point's own column. It is empty when the point is
  // too far right: width 250 and x 246 give 245 - 246 = -1.
  const int dx = mParam.width - 5 - mPoints[n - 1].x;
  for (int k = dx; k >= 0; --k) line(sx + k, static_cast<float>(y + mPoints[n - 1].y));
}

void CXBCtrlEnvelopeGraph::DrawPoints(CHfcDrawContext* ctx) {
  const float alpha = mEnabled ? 1.0f : mDisabledAlpha;
  ctx->SetBrushColor(XBScaleAlpha(mParam.pointFillColour, alpha));
  ctx->SetPenColor(XBScaleAlpha(mParam.pointFrameColour, alpha));
  const int ps = mParam.pointSize, x = mParam.x, y = mParam.y;
  const int cell = mParam.labelBmp ? mParam.labelBmp->GetHeight() / 6 : 0;
  for (int i = 0; i < static_cast<int>(mPoints.size()); ++i) {
    const tagHfcPoint& p = mPoints[static_cast<size_t>(i)];
    // A point without its flag is a plain dot that cannot be picked, but SetActivePoint may still
    // make it active, and then it is drawn in full.
    if (i != mActivePoint && !PointEnabled(i)) {
      ctx->FillRect(x + p.x - 2, y + p.y - 2, 5, 5);
      continue;
    }
    ctx->FillRect(x + p.x - ps / 2, y + p.y - ps / 2, ps, ps);
    ctx->FrameRect(x + p.x - ps / 2, y + p.y - ps / 2, ps, ps);
    if (mParam.labelBmp) {
      ctx->CopyBmpAlpha(x + p.x - 1, y + p.y - 2, mParam.labelBmp->GetWidth(), cell, mParam.labelBmp, alpha, 0,
                        i * cell);
    }
    if (i == mActivePoint && IsFocused()) XBDrawFocusCorners(ctx, mFocusColor, x + p.x, y + p.y, 6, 4);
  }
}

void CXBCtrlEnvelopeGraph::DrawFocus(CHfcDrawContext* ctx) {
  if (!ctx || !mCreated || !mVisible || mFocusColor == 0 || !IsPoint(mFocusPoint)) return;
  const tagHfcPoint& p = mPoints[static_cast<size_t>(mFocusPoint)];
  XBDrawFocusCorners(ctx, mFocusColor, mParam.x + p.x, mParam.y + p.y, 6, 4);
}

void CXBCtrlEnvelopeGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.backBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.width, mParam.height, mParam.backBmp, mParam.backX, mParam.backY);
  }
}

// Mouse and keys ------------------------------------------------------------------

void CXBCtrlEnvelopeGraph::ReportPoint(int i, int h, int v) {
  if (!mListener) return;
  // The record is ordered index, level, time, hence v before h. It lives on the stack, so a
  // listener that needs it later must copy it.
  tagEnvelopeValue value{i, v, h};
  mListener->OnHfcCtrlPtrValueChanged(this, &value);
}

void CXBCtrlEnvelopeGraph::PointValues(int i, int* h, int* v) const {
  const tagEnvelopeValue& p = mValues[static_cast<size_t>(i)];
  *h = p.time, *v = p.level;
}

bool CXBCtrlEnvelopeGraph::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

// Across, the range over a segment; up and down, over the usable height.
// Slow moves count less, and a slow move half as much again.
void CXBCtrlEnvelopeGraph::MoveAccumulators(float dx, float dy, int mods) {
  const float r = GetMouseDeltaRatio();
  float fx, fy, factor = 1.0f;
  if (mods & kHfcModShift) {
    fx = dx * 0.5f, fy = dy * 0.5f;
  } else {
    // Widened first because the span of two 32-bit limits may not fit in an int. With scale 10,
    // range 0 to 127 and a segment of 61, one pixel across adds 10 * 128 / 61, about 21; with
    // shift it adds a flat 0.5, whatever the scale or speed.
    const float range = static_cast<float>(int64_t{mParam.maxValue} - mParam.minValue + 1);
    fx = dx * mDragScale * range / static_cast<float>(Segment());
    fy = dy * mDragScale * range / static_cast<float>(mParam.height - mParam.pointSize);
    // A ratio of exactly 1 counts in full and any other is halved: 0.8 becomes 0.4.
    factor = r == 1.0f ? r : r * 0.5f;
  }
  mDrag.accX += fx * factor;
  mDrag.accY += fy * factor;
}

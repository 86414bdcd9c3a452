/*
 * Draws an envelope as connected square points and lets the mouse drag them. Level and time per
 * point live in mValues; CalcPoints derives the pixel centres in mPoints from them, and both
 * drawing and hit testing read those. A drag does not change mValues: OnHfcMouseMove turns the
 * pixel position back into level and time and reports it to the listener, and the point moves once
 * the owner hands the value back through one of the setters.
 */
#include "gui/controls/HfcCtrlEnvelopeGraph.h"

#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"

#include <algorithm>

const tagHfcCtrlEnvelopeGraphParam CHfcCtrlEnvelopeGraph::sm_mInitParam = {
    0, 0, 250, 100, nullptr, 0, 0, 0, 5, 0, 127, 0xFF000000, 0xFFFF0000, 0xFF000000, 0xFF000000, 0xFF000000};

bool CHfcCtrlEnvelopeGraph::Create(tagHfcCtrlEnvelopeGraphParam* p, int id, int sub) {
  // Every division below needs a segment, a height and a maximum.
  if (!p || p->w <= 0 || p->h <= 0 || p->points <= 1 || p->pointSize < 0 || p->max <= 0 ||
      p->w - p->pointSize < p->points - 1 || p->h - p->pointSize <= 0) {
    // Refused before mParam is written, so a failed Create changes nothing. With w 250, a point
    // size of 5 and 5 points, a segment is 245 / 4 = 61 pixels; below one pixel it would be 0, and
    // OnHfcMouseMove divides by it.
    return false;
  }
  mParam = *p;
  CHfcControl::Create(p->x, p->y, p->w, p->h, id);
  mSubId = sub;
  SetMinIntValue(p->min, true);
  SetMaxIntValue(p->max, true);
  mPoints.assign(static_cast<size_t>(p->points), {0, 0});
  mValues.assign(static_cast<size_t>(p->points), {0, 0, 0});
  mSelected = kNone;
  mEnabled = true;
  return true;
}

void CHfcCtrlEnvelopeGraph::Destroy() {
  CHfcControl::Destroy();
  mParam = sm_mInitParam;
  mPoints.clear();
  mValues.clear();
}

void CHfcCtrlEnvelopeGraph::CalcPoints() {
  const int64_t n = mParam.points, s = mParam.pointSize, max = mParam.max;
  if (n < 2 || mPoints.size() != static_cast<size_t>(n) || max <= 0) return;
  const int64_t height = mParam.h - s, segment = (mParam.w - s) / (n - 1);
  // Points are built left to right because an x starts from the one before it; the first ignores
  // its time. With w 250, h 100, point size 5, 5 points and max 127, segment is 61 and height 95:
  // time 64 moves a point 30 pixels on, level 127 gives y 2 and level 0 gives y 97.
  for (size_t k = 0; k < mPoints.size(); ++k) {
    const tagEnvelopeValue& v = mValues[k];
    const int64_t x = k == 0 ? s / 2 : mPoints[k - 1].x + segment * v.time / max;
    mPoints[k] = {static_cast<int32_t>(x), static_cast<int32_t>(height + s / 2 - v.level * height / max)};
  }
}

void CHfcCtrlEnvelopeGraph::SetEnvelopeValue(tagEnvelopeValue* v, bool redraw) {
  if (v) SetEnvelopeValue(v->index, v, redraw);
}

void CHfcCtrlEnvelopeGraph::SetEnvelopeValue(int index, tagEnvelopeValue* v, bool redraw) {
  if (!v || index < 0 || index >= static_cast<int>(mValues.size())) return;
  mValues[static_cast<size_t>(index)].level = v->level;
  mValues[static_cast<size_t>(index)].time = v->time;
  // A changed time shifts the later points as well, so the whole row is computed again.
  CalcPoints();
  if (redraw) mNeedsRedraw = true;
}

bool CHfcCtrlEnvelopeGraph::GetEnvelopeValue(tagEnvelopeValue* v, int index) const {
  if (!v || index < 0 || index >= static_cast<int>(mValues.size())) return false;
  *v = {index, mValues[static_cast<size_t>(index)].level, mValues[static_cast<size_t>(index)].time};
  return true;
}

// Takes one value for every point, whereas GetEnvelopeAllValue fills an array that must hold as
// many entries as there are points.
void CHfcCtrlEnvelopeGraph::SetEnvelopeAllValue(tagEnvelopeValue* v, bool redraw) {
  if (!v) return;
  for (tagEnvelopeValue& value : mValues) {
    value.level = v->level;
    value.time = v->time;
  }
  CalcPoints();
  if (redraw) mNeedsRedraw = true;
}

bool CHfcCtrlEnvelopeGraph::GetEnvelopeAllValue(tagEnvelopeValue* array) const {
  if (!array || mValues.empty()) return false;
  for (size_t i = 0; i < mValues.size(); ++i) {
    array[i].level = mValues[i].level;
    array[i].time = mValues[i].time;
  }
  return true;
}

void CHfcCtrlEnvelopeGraph::SetPtrValue(void* value, bool redraw) {
  SetEnvelopeValue(static_cast<tagEnvelopeValue*>(value), false);
  if (redraw) mNeedsRedraw = true;
}

int CHfcCtrlEnvelopeGraph::GetPointNumberFromPosition(const tagHfcPoint* p) const {
  if (!p) return kNone;
  const int s = mParam.pointSize;
  // Searched from the last point down, the reverse of the drawing order, so the one on top wins
  // where points overlap. At size 5 and x 30 the hit range is 26 to 35, a little wider than the
  // square.
  for (int k = static_cast<int>(mPoints.size()) - 1; k >= 0; --k) {
    const tagHfcPoint& q = mPoints[static_cast<size_t>(k)];
    const int left = q.x - s / 2 - 3, top = q.y - s / 2 - 3;
    if (p->x > left && p->x < left + s + 6 && p->y > top && p->y < top + s + 6) return k;
  }
  return kNone;
}

void CHfcCtrlEnvelopeGraph::Report(int index, int level, int time) {
  // v lives on the stack, so the listener must copy what it wants to keep.
  tagEnvelopeValue v{index, level, time};
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, &v);
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  int def = 0;
  if ((mods & kHfcModCommand) && mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &def)) {
    SetIntValue(def, true);
  }
  const tagHfcPoint p = {x, y};
  const int k = GetPointNumberFromPosition(&p);
  if (k == kNone) return false;
  mSelected = k;
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  Report(k, mValues[static_cast<size_t>(k)].level, mValues[static_cast<size_t>(k)].time);
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  mNeedsRedraw = true;
  return true;
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture() || mSelected < 0) return false;
  const int64_t max = mParam.max, s = mParam.pointSize;
  const int64_t segment = (mParam.w - s) / (mParam.points - 1);
  const int k = mSelected;
  int64_t time = 0;
  // Inverse of CalcPoints: with segment 61 and max 127, 30 pixels right of the previous point give
  // time 62. Point 0 has no predecessor and starts from time 0.
  if (k >= 1) time = max * (x - mPoints[static_cast<size_t>(k - 1)].x) / segment;
  const int64_t level = max - max * (y - s / 2) / (mParam.h - s);
  // The mouse can leave the control while captured, so both results are clamped.
  Report(k, static_cast<int>(std::clamp<int64_t>(level, mParam.min, max)),
         static_cast<int>(std::clamp<int64_t>(time, mParam.min, max)));
  return true;
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  if (mSelected >= 0) {
    const int k = mSelected;
    // The closing report repeats the stored value rather than the last mouse position.
    Report(k, mValues[static_cast<size_t>(k)].level, mValues[static_cast<size_t>(k)].time);
  }
  mSelected = kNone;
  mNeedsRedraw = true;
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  return true;
}

void CHfcCtrlEnvelopeGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.background) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.w, mParam.h, mParam.background, mParam.bgX, mParam.bgY);
  }
}

void CHfcCtrlEnvelopeGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || mPoints.empty()) return;
  if (mParam.background) {
    ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  } else {
    ctx->ClearRect(&mRect);
  }
  const int ox = mRect.left, oy = mRect.top, s = mParam.pointSize;
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(mParam.lineColor);
  ctx->MoveTo(ox + mPoints[0].x, oy + mPoints[0].y);
  for (size_t k = 1; k < mPoints.size(); ++k) ctx->LineTo(ox + mPoints[k].x, oy + mPoints[k].y);
  // Squares come after the line so that they cover its joints.
  for (size_t k = 0; k < mPoints.size(); ++k) {
    const bool selected = static_cast<int>(k) == mSelected;
    const int left = ox + mPoints[k].x - s / 2, top = oy + mPoints[k].y - s / 2;
    ctx->SetBrushColor(selected ? mParam.selectedFill : mParam.pointFill);
    ctx->FillRect(left, top, s, s);
    ctx->SetPenColor(selected ? mParam.selectedFrame : mParam.pointFrame);
    ctx->FrameRect(left, top, s, s);
  }
}

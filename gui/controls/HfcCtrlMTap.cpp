/*
 * Converts taps between pan and delay pairs and points on a half disc, and turns mouse drags into
 * value requests. A press picks the nearest tap; the press and the moves after it go through
 * Report, which works out pan and delay and hands them to the listener. Dragging stores nothing in
 * the tap itself: the listener has to answer with SetPtrValue, and Draw then finds the new place
 * through GetTapPosition. mDragged links the handlers and is -1 while no tap is held.
 */
#include "gui/controls/HfcCtrlMTap.h"

#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/controls/HfcAngles.h"

#include <algorithm>
#include <cmath>

const tagHfcCtrlMTapParam CHfcCtrlMTap::sm_mInitParam = {
    0,    0,    100,  50,         0,          nullptr, 0,          0,          1,          50.0f, 47.0f,
    10.0f, 45.0f, 2.5f, 5.0f, 0xFFFFFFFF, 0xFFFFFFFF, 2.0f, 0x00000000, 0xFFFFFFFF, 2.0f};
const tagHfcCtrlMTapTap CHfcCtrlMTap::sm_mInitTapParam = {0.5f, 0.5f};

bool CHfcCtrlMTap::Create(tagHfcCtrlMTapParam* p, int id, int sub) {
  // The delay divides by the distance between the radii.
  if (!p || p->taps < 0 || p->outer == p->inner) return false;
  // The record is copied but the background bitmap is not, so it has to outlive the control's use
  // of it; Destroy drops the pointer without freeing it.
  mParam = *p;
  CHfcControl::Create(p->x, p->y, p->w, p->h, id);
  mSubId = sub;
  mTaps.assign(static_cast<size_t>(p->taps), sm_mInitTapParam);
  mDragged = mSelected = -1;
  mEnabled = true;
  return true;
}

void CHfcCtrlMTap::Destroy() {
  CHfcControl::Destroy();
  mParam = sm_mInitParam;
  mTaps.clear();
}

// Pan runs against the angle: 0 is pi (left), 1 is angle 0 (right). With centre (50, 47), radii 10
// and 45 and a tap of {0.5, 0.5}, the angle is pi / 2 and r is 27.5, giving (50, 19.5). An index
// out of range leaves the outputs untouched, so callers preset them.
void CHfcCtrlMTap::GetTapPosition(int tap, float* x, float* y) const {
  if (tap < 0 || tap >= static_cast<int>(mTaps.size())) return;
  const tagHfcCtrlMTapTap& t = mTaps[static_cast<size_t>(tap)];
  const float angle = (1.0f - t.pan) * hfcangle::kPi;
  const float r = mParam.inner + (mParam.outer - mParam.inner) * t.delay;
  if (x) *x = mParam.centreX + r * std::cos(angle);
  // Window y grows downwards, hence the minus that puts the half disc above the centre.
  if (y) *y = mParam.centreY - r * std::sin(angle);
}

// The inverse of GetTapPosition: (50, 19.5) in the example there gives dy 27.5 and dx 0, so pan
// 0.5 and delay (27.5 - 10) / 35 = 0.5.
void CHfcCtrlMTap::GetPanAndDelayTime(float x, float y, float* pan, float* delay) const {
  float dy = mParam.centreY - y;
  // A tiny positive dy keeps atan2 between 0 and pi. Below the centre line the left side thus
  // gives pan 0 and the right side pan 1, instead of a negative angle.
  if (dy <= 0.0f) dy = 1e-7f;
  const float dx = x - mParam.centreX;
  if (pan) *pan = std::clamp(1.0f - std::atan2(dy, dx) / hfcangle::kPi, 0.0f, 1.0f);
  if (delay) {
    *delay = std::clamp((std::sqrt(dy * dy + dx * dx) - mParam.inner) / (mParam.outer - mParam.inner), 0.0f, 1.0f);
  }
}

int CHfcCtrlMTap::Nearest(float x, float y, float* distance) const {
  int best = -1;
  // Also the distance returned when there are no taps; a tap this far away or farther is not
  // found.
  float bestDistance = 10000.0f;
  for (int t = 0; t < static_cast<int>(mTaps.size()); ++t) {
    float tx = 0.0f, ty = 0.0f;
    GetTapPosition(t, &tx, &ty);
    const float d = std::hypot(tx - x, ty - y);
    if (d < bestDistance) {  // ties keep the lower index
      best = t;
      bestDistance = d;
    }
  }
  *distance = bestDistance;
  return best;
}

int CHfcCtrlMTap::GetPositionTap(float x, float y) const {
  float distance = 0.0f;
  const int tap = Nearest(x, y, &distance);
  return distance <= mParam.tapRadius ? tap : -1;
}

// A record that is null or names no existing tap changes nothing, yet the redraw request still
// counts. Values are stored as given, without limiting them to [0, 1].
void CHfcCtrlMTap::SetPtrValue(void* value, bool redraw) {
  const auto* v = static_cast<const tagHfcCtrlMTapValue*>(value);
  if (v && v->tap >= 0 && v->tap < static_cast<int>(mTaps.size())) {
    tagHfcCtrlMTapTap& t = mTaps[static_cast<size_t>(v->tap)];
    switch (v->kind) {
      case 0: t.pan = v->a; break;
      case 1: t.delay = v->a; break;
      case 2: t = {v->a, v->b}; break;
      case 3: mSelected = v->tap; break;
      default: break;
    }
  }
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlMTap::Report(float x, float y) {
  tagHfcCtrlMTapValue v{2, mDragged, 0.0f, 0.0f};
  GetPanAndDelayTime(x, y, &v.a, &v.b);
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, &v);
}

bool CHfcCtrlMTap::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  // The capture is taken before the hit test, so a press that misses every tap is still consumed;
  // mDragged then stays -1 and moves are ignored.
  SetMouseCapture();
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  float distance = 0.0f;
  const int nearest = Nearest(px, py, &distance);
  if (nearest < 0 || distance > mParam.hitDistance) return true;
  mDragged = nearest;
  mAccX = mLastX = px;
  mAccY = mLastY = py;
  // Reporting at once asks for the tap to jump to the pointer, even before any movement.
  Report(px, py);
  return true;
}

bool CHfcCtrlMTap::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlMTap::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture() || mDragged < 0) return false;
  // Only the movement since the last event is scaled, so pressing or letting go of Shift during a
  // drag causes no jump. The float sum keeps the fractions: 3 pixels with Shift add 0.3.
  const float scale = (mods & kHfcModShift) ? 0.1f : 1.0f;
  mAccX += (static_cast<float>(x) - mLastX) * scale;
  mAccY += (static_cast<float>(y) - mLastY) * scale;
  mLastX = static_cast<float>(x);
  mLastY = static_cast<float>(y);
  Report(mAccX, mAccY);
  return true;
}

bool CHfcCtrlMTap::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlMTap::OnHfcMouseLostCapture(CHfcMouse*) {
  // The drag ends here, not in OnHfcMouseLButtonUp, which only gives up the capture; losing it in
  // another way ends the drag too.
  mDragged = -1;
  if (GetIntValue() != 0 && mListener) mListener->OnHfcCtrlIntValueChanged(this, 1);
  return true;
}

void CHfcCtrlMTap::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  for (int t = 0; t < static_cast<int>(mTaps.size()); ++t) {
    float tx = 0.0f, ty = 0.0f;
    GetTapPosition(t, &tx, &ty);
    const bool selected = t == mSelected;
    // Tap positions count from the control's corner, while drawing needs the offset of mRect.
    const float cx = static_cast<float>(mRect.left) + tx, cy = static_cast<float>(mRect.top) + ty;
    // The drawn circle is smaller than the radius GetPositionTap tests: a tapRadius of 2.5 draws
    // 1.25, or 0.75 when selected.
    const float r = mParam.tapRadius * (selected ? 0.3f : 0.5f);
    ctx->SetBrushColor(selected ? mParam.selectedFill : mParam.tapFill);
    ctx->FillCircle(cx, cy, r);
    ctx->SetPenWidth(selected ? mParam.selectedPen : mParam.tapPen);
    ctx->SetPenColor(selected ? mParam.selectedFrame : mParam.tapFrame);
    ctx->FrameArc(cx, cy, r, 0.0f, 2.0f * hfcangle::kPi);
  }
}

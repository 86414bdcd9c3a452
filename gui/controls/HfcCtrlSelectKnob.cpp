/*
 * Turns presses and drags on a rotary selector into positions from 0 to n - 1 and draws the strip
 * frame of the stored value. A press fixes the drag mode and its starting state, moves work out a
 * position from that state, and the loss of mouse capture ends the edit. The drag handlers only
 * report positions to mListener; the frame changes once SetIntValue stores one. Create has to
 * succeed first, as it derives the angles that the geometry methods use.
 */
#include "gui/controls/HfcCtrlSelectKnob.h"

#include "foundation/Parameter.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/controls/HfcAngles.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueStore.h"

#include <cmath>

namespace {

// Into [0, 2 pi]: 2 pi added when negative, subtracted when above.
float Wrap(float a) {
  if (a < 0.0f) return a + hfcangle::kTwoPi;
  if (a > hfcangle::kTwoPi) return a - hfcangle::kTwoPi;
  return a;
}

}  // namespace

int CHfcCtrlSelectKnob::QuantizeToInt(float v, int positions, int base) {
  return CParameter::QuantizeToInt(v, positions, base);
}

float CHfcCtrlSelectKnob::RegulateFromInt(int value, int positions, int base) {
  return CParameter::RegulateFromInt(value, positions, base);
}

bool CHfcCtrlSelectKnob::Create(tagHfcCtrlSelectKnobParam* p, int id, int sub) {
  // Zero is refused here because later code divides by it: pixelsPerStep in linear drags, the
  // sweep in mSweepReciprocal.
  if (!p || !p->strip || p->positions <= 0 || p->pixelsPerStep <= 0 || p->sweep == 0.0f) return false;
  mParam = *p;
  const int w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  const int h = HfcStripSide(p->h, p->strip->GetHeight(), p->positions);
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = sub;
  SetMinIntValue(0, true);
  SetMaxIntValue(p->positions - 1, true);
  mStart = p->startAngle * hfcangle::kDegree;
  mSweep = p->sweep * hfcangle::kDegree;
  // Half of the arc the sweep leaves free: a sweep of 270 degrees, either way round, gives 45.
  // ValueFromPoint splits the gap there between the two end values.
  mDead = (hfcangle::kTwoPi - std::fabs(mSweep)) / 2.0f;
  mSweepReciprocal = 1.0f / mSweep;
  mReference = static_cast<float>(p->w) / 2.0f;
  mEnabled = true;
  return true;
}

void CHfcCtrlSelectKnob::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, ClipIntValueRange(v), redraw);
}

void CHfcCtrlSelectKnob::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  HfcDrawStripFrame(ctx, mRect, mParam.strip, GetIntValue());
}

float CHfcCtrlSelectKnob::ValueFromPoint(int x, int y) const {
  const float r = mReference;
  float phi = std::atan2(r - static_cast<float>(y - GetHeight() / 2), static_cast<float>(x - GetWidth() / 2) - r);
  if (phi < 0.0f) phi += hfcangle::kTwoPi;
  const float s = mSweep, d = mDead;
  // Counter-clockwise sweep: the angle is measured from the start. With start 0 and sweep 270
  // degrees, a point at 135 gives 0.5; in the gap, 280 is nearer the end and gives 1, 330 is
  // nearer the start and gives 0.
  if (s >= 0.0f) {
    const float a = phi - mStart;
    const float wrapped = Wrap(a);
    if (wrapped > s + d) return 0.0f;
    if (wrapped > s) return 1.0f;
    const float unwrapped = a > s + d ? a - hfcangle::kTwoPi : (a < -d ? a + hfcangle::kTwoPi : a);
    return unwrapped * mSweepReciprocal;
  }
  // Clockwise sweep: the angle is measured from the far end, where the value is 1, so the gap
  // tests swap their results. With start 225 and sweep -270 degrees, a point at 90 is 135 from
  // that end and gives 1 - 135/270 = 0.5.
  const float a = phi - mStart - s;
  const float wrapped = Wrap(a);
  if (wrapped > d - s) return 1.0f;
  if (wrapped > -s) return 0.0f;
  const float unwrapped = a > d - s ? a - hfcangle::kTwoPi : (a < -d ? a + hfcangle::kTwoPi : a);
  return unwrapped * mSweepReciprocal + 1.0f;
}

float CHfcCtrlSelectKnob::PointToValueRelativeCircular(tagHfcPoint p0, tagHfcPoint p1) const {
  const int cx = GetWidth() / 2, cy = GetHeight() / 2;
  // Both angles run clockwise from straight up, so they jump from pi to -pi at straight down.
  const float t0 = std::atan2(static_cast<float>(p0.x - cx), static_cast<float>(cy - p0.y));
  float t1 = std::atan2(static_cast<float>(p1.x - cx), static_cast<float>(cy - p1.y));
  // The cross product of the two arms, positive for a clockwise turn on screen. Its sign undoes
  // the jump: from 3.0 clockwise to -3.0, t1 becomes 3.28 and the turn 0.28 instead of -6.0.
  const int64_t k = static_cast<int64_t>(cx - p1.x) * (p0.y - cy) - static_cast<int64_t>(p1.y - cy) * (cx - p0.x);
  if (k > 0 && t0 > t1) t1 += hfcangle::kTwoPi;
  if (k < 0 && t0 < t1) t1 -= hfcangle::kTwoPi;
  float change = (t1 - t0) * 0.5f;
  if (mSweep < -hfcangle::kPi / 2.0f) change *= 0.333f;
  return change;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  mAnchor = {x, y};
  // Starts in the middle of the current step, so either direction needs about half a step to
  // change it: position 3 at 10 pixels per step starts at 35, and 5 pixels up give 40, position 4.
  mAccumulator = GetIntValue() * mParam.pixelsPerStep + mParam.pixelsPerStep / 2;
  mDragMode = sm_iGlobalKnobMode;
  // Option turns linear into absolute, and both other modes into linear.
  if (mods & kHfcModOption) mDragMode = mDragMode == 2 ? 0 : 2;
  if (mDragMode == 0) {
    mLastFraction = ValueFromPoint(x, y);
    mLastAbsolute = Position(mLastFraction);
    if (mListener) {
      mListener->OnHfcCtrlBeginEdit(this);
      // An absolute press reports the position under the pointer at once, even if it equals the
      // stored one.
      mListener->OnHfcCtrlIntValueChanged(this, mLastAbsolute);
    }
  } else {
    if (mDragMode == 1) {
      // In relative mode this field holds the last position instead of pixels.
      mAccumulator = GetIntValue();
      mRelative = RegulateFromInt(GetIntValue(), mParam.positions, 0);
    }
    if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlSelectKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  if (mDragMode == 0) {
    float v = ValueFromPoint(x, y);
    // A jump of more than half the range means the pointer crossed the gap. The value sticks at
    // the end it left, and mLastFraction stays, so 0.95 followed by 0.1 gives 1 until the pointer
    // comes back near.
    if (mLastFraction - v > 0.5f) {
      v = 1.0f;
    } else if (v - mLastFraction > 0.5f) {
      v = 0.0f;
    } else {
      mLastFraction = v;
    }
    const int position = Position(v);
    if (position != mLastAbsolute) {
      mLastAbsolute = position;
      if (mListener) mListener->OnHfcCtrlIntValueChanged(this, position);
    }
  } else if (mDragMode == 1) {
    const float v = mRelative + PointToValueRelativeCircular(mAnchor, {x, y});
    const int position = Position(v);
    // The anchor and mRelative move on only with a new position, so turns too small to change it
    // still add up from the old anchor.
    if (position != mAccumulator) {
      mAccumulator = position;
      mRelative = v;
      mAnchor = {x, y};
      if (mListener) mListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(position));
    }
  } else {
    // The sum itself is not clipped, so travel beyond either end has to be undone before the
    // position moves again.
    mAccumulator += mAnchor.y - y;
    const int position = ClipIntValueRange(mAccumulator / mParam.pixelsPerStep);
    if (position != GetIntValue() && mListener) mListener->OnHfcCtrlIntValueChanged(this, position);
    mAnchor = {x, y};
  }
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

// Begin and end of edit pair up here, and not in the button-up handler, which only gives up the
// capture.
bool CHfcCtrlSelectKnob::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(CHfcMouse::kCursorArrow);
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
  return true;
}

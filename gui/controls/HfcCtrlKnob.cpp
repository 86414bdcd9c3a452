/*
 * Draws a rotary knob from a strip of frames and turns mouse drags into values for the listener. A
 * press fixes the drag mode, opens an edit and captures the mouse; moves then compute values from
 * the pointer and report them, and losing the capture closes the edit. Apart from a command press,
 * which first stores the listener's default, the drag handlers leave the stored value alone. Draw
 * shows the stored value, so the picture follows the owner's SetIntValue calls.
 */
#include "gui/controls/HfcCtrlKnob.h"

#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/controls/HfcAngles.h"
#include "gui/controls/HfcDragStep.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueStore.h"

#include <algorithm>
#include <cmath>

bool CHfcCtrlKnob::Create(tagHfcCtrlKnobParam* p, int id, int sub) {
  if (!p || !p->strip || p->frames <= 0 || p->step <= 0 || p->max <= p->min) return false;
  mParam = *p;
  const int w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  const int h = HfcStripSide(p->h, p->strip->GetHeight(), p->frames);
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = sub;
  SetMinIntValue(p->min, true);
  SetMaxIntValue(p->max, true);
  mReference = static_cast<float>(p->w) / 2.0f;
  mEnabled = true;
  mOffsetMode = 0;
  return true;
}

void CHfcCtrlKnob::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, ClipIntValueRange(v), redraw);
}

// The limit is kept in mParam as well as in the base class, because FrameOf and the drag
// conversions read mParam.
void CHfcCtrlKnob::SetMinIntValue(int v, bool redraw) {
  CHfcControl::SetMinIntValue(v, redraw);
  mParam.min = v;
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlKnob::SetMaxIntValue(int v, bool redraw) {
  CHfcControl::SetMaxIntValue(v, redraw);
  mParam.max = v;
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlKnob::SetBackBmp(CHfcBmp* bmp, bool redraw) {
  mParam.background = bmp;
  if (redraw) mNeedsRedraw = true;
}

int CHfcCtrlKnob::FrameOf(int value) const {
  const int frames = mParam.frames;
  const int64_t span = static_cast<int64_t>(mParam.max) - mParam.min;
  const int64_t offset = static_cast<int64_t>(value) - mParam.min;
  int frame = 0;
  if (span <= 0) return 0;
  if (mOffsetMode) {
    // Shares the span + 1 values out evenly: with 0 to 127 and 64 frames, 127 gives 127 * 64 / 128
    // = 63.
    frame = static_cast<int>(offset * frames / (span + 1));
  } else {
    // Counted from the minimum; a one-frame strip always shows frame 0.
    const float share = static_cast<float>(offset) / static_cast<float>(span);
    // Keeps the maximum inside the strip: with 11 frames it gives 11 - 0.1 = 10.9, cut to frame
    // 10.
    const float back = frames > 1 ? 1.0f / static_cast<float>(frames - 1) : 0.0f;
    frame = static_cast<int>(static_cast<float>(frames) * share - back);
  }
  return std::clamp(frame, 0, std::max(frames - 1, 0));
}

void CHfcCtrlKnob::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  HfcDrawStripFrame(ctx, mRect, mParam.strip, FrameOf(GetIntValue()), mEnabled ? 1.0f : mDisabledAlpha);
}

float CHfcCtrlKnob::ValueFromPoint(int x, int y) const {
  const int cx = GetWidth() / 2, cy = GetHeight() / 2;
  const float r = mReference;
  float a = std::atan2(r - static_cast<float>(y - cy), static_cast<float>(x - cx) - r);
  if (a < 0.0f) a += hfcangle::kTwoPi;
  float d = a - kStartAngle - kSweep;
  if (d < 0.0f) d += hfcangle::kTwoPi;
  if (d > hfcangle::kTwoPi) d -= hfcangle::kTwoPi;
  // d runs against the scale: straight up (a about 1.571) makes d about 2.723 and the fraction
  // 0.5, while the minimum's angle makes d 5.445 and the fraction 0. Straight down is d = 5.864,
  // where the two halves of the dead zone meet.
  if (d > kDeadHalf - kSweep) return 1.0f;
  if (d > -kSweep) return 0.0f;
  return 1.0f + d * kSweepReciprocal;
}

int CHfcCtrlKnob::PointToValueRelativeCircular(tagHfcPoint p1, tagHfcPoint p2) const {
  const int cx = GetWidth() / 2, cy = GetHeight() / 2;
  const float a1 = std::atan2(static_cast<float>(p1.x - cx), static_cast<float>(cy - p1.y));
  float a2 = std::atan2(static_cast<float>(p2.x - cx), static_cast<float>(cy - p2.y));
  // The cross product is positive for a clockwise turn and corrects the jump of atan2 straight
  // below the centre: going clockwise from 170 to -170 degrees, a2 becomes 190 and the turn 20
  // degrees, worth 6 on a range of 100.
  const int64_t c = static_cast<int64_t>(cx - p2.x) * (p1.y - cy) - static_cast<int64_t>(p2.y - cy) * (cx - p1.x);
  if (c > 0 && a1 > a2) a2 += hfcangle::kTwoPi;
  if (c < 0 && a1 < a2) a2 -= hfcangle::kTwoPi;
  const float span = static_cast<float>(static_cast<int64_t>(mParam.max) - mParam.min);
  return static_cast<int>(span * (a2 - a1) / kRelativeTurn);
}

int CHfcCtrlKnob::ValueOfFraction(float f) const {
  const double span = static_cast<double>(mParam.max) - mParam.min;
  // Truncating before the minimum is added rounds toward the minimum in negative ranges too: -64
  // to 63 at 0.5 gives 63 - 64 = -1.
  return static_cast<int>(std::trunc(static_cast<double>(f) * span) + mParam.min);
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  int def = 0;
  if ((mods & kHfcModCommand) && mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &def)) {
    SetIntValue(def, true);
  }
  mPress = {x, y};
  // Read after the default is stored, so that the drag starts from it.
  mDragValue = mLastValue = GetIntValue();
  mLastFraction = GetFloatValue();
  mDragMode = sm_iGlobalKnobMode;
  if (mods & kHfcModOption) mDragMode = mDragMode == 2 ? 0 : 2;
  if (mDragMode == 0) {
    mLastFraction = ValueFromPoint(x, y);
    mLastValue = ValueOfFraction(mLastFraction);
    if (mListener) {
      mListener->OnHfcCtrlBeginEdit(this);
      mListener->OnHfcCtrlIntValueChanged(this, mLastValue);
    }
  } else if (mDragMode == 1) {
    if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  } else if (mListener) {
    mListener->OnHfcCtrlBeginEdit(this);
    mListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  if (mDragMode == 1) {
    const int64_t sum = static_cast<int64_t>(mDragValue) + PointToValueRelativeCircular(mPress, {x, y});
    const int v = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // A turn too small to change the value leaves mPress in place, so slow movement adds up
    // instead of being lost to truncation.
    if (v == mDragValue) return true;
    mDragValue = v;
    mPress = {x, y};
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(v));
    return true;
  }
  int v = 0;
  if (mDragMode == 0) {
    float f = ValueFromPoint(x, y);
    // mLastFraction is not updated on a jump of more than half the scale: after 0.95, a pointer at
    // 0.05 holds the value at the maximum until it comes back within half a scale of 0.95.
    if (mLastFraction - f > 0.5f) {
      f = 1.0f;  // crossed the dead zone from the maximum end
    } else if (f - mLastFraction > 0.5f) {
      f = 0.0f;
    } else {
      mLastFraction = f;
    }
    v = ValueOfFraction(f);
  } else {
    const int factor = (mods & kHfcModShift) ? 1 : mParam.step;
    mDragValue = HfcStepDrag(mDragValue, factor, mPress.y, y);
    v = ClipIntValueRange(mDragValue);
    mPress = {x, y};
  }
  if (v != mLastValue) {
    mLastValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  return true;
}

// The end of the edit is reported from OnHfcMouseLostCapture, not here, so a drag that loses the
// capture in another way closes its edit too.
bool CHfcCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(CHfcMouse::kCursorArrow);
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  return mListener && mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
}

/*
 * Maps a value range onto a pixel track and turns presses, drags and held areas into wanted
 * values. RecalcStatus derives the track, thumb and free length that hit testing, drawing and both
 * position conversions share, so it has to follow a change of range, page or size. A press stores
 * its area in mPressArea; moves and OnIdle act on it until the capture is lost. ChangeValue only
 * tells the listener, and mIntValue moves when SetIntValue is called back, so each further step
 * counts from what the owner accepted.
 */
#include "editor/controls/PVQCtrlScrollBar.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

bool CPVQCtrlScrollBar::DivisorIsZero(int minimum, int maximum, int page) {
  // Widened to 64 bits so that extreme bounds cannot overflow. An empty range such as 0 to -1 with
  // a page of 1 gives 0.
  return static_cast<int64_t>(maximum) - minimum + page == 0;
}

bool CPVQCtrlScrollBar::Create(const tagPVQCtrlScrollBarParam* p, int id, int subId) {
  if (!p || !p->incDecBmp || DivisorIsZero(p->minValue, p->maxValue, p->pageSize)) return false;
  mBackX = p->backX, mBackY = p->backY, mBackBmp = p->backBmp;
  mIncDecBmp = p->incDecBmp;
  mVertical = p->vertical;
  mBarColor = p->barColor, mBarColor2 = p->barColor2, mTroughColor = p->troughColor;
  mPageSize = p->pageSize;
  mMarginLeft = p->marginLeft, mMarginTop = p->marginTop;
  mMarginRight = p->marginRight, mMarginBottom = p->marginBottom;
  // The four frames are stacked vertically, so a frame's height is a quarter of the strip while
  // its width is the full strip.
  mSwitchLength = mVertical ? mIncDecBmp->GetHeight() / 4 : mIncDecBmp->GetWidth();
  mIntValue = mIntMin = p->minValue;
  mIntMax = p->maxValue;
  CHfcControl::Create(p->x, p->y, p->width, p->height, id);
  mSubId = subId;
  mEnabled = true;
  mNeedsRedraw = true;
  // Has to come after the base Create, because it reads the control's width and height.
  RecalcStatus(true);
  return true;
}

void CPVQCtrlScrollBar::Destroy() {
  mPressArea = kNone;
  CHfcControl::Destroy();
  mEnabled = false;
  mNeedsRedraw = false;
  mCreated = false;
}

void CPVQCtrlScrollBar::RecalcStatus(bool redraw) {
  const int range = static_cast<int>(static_cast<int64_t>(mIntMax) - mIntMin + 1);
  int track;
  if (mVertical) {
    mThickness = GetWidth() - mMarginLeft - mMarginRight;
    track = GetHeight() - mMarginTop - mMarginBottom - 2 * mSwitchLength;
  } else {
    mThickness = GetHeight() - mMarginTop - mMarginBottom;
    track = GetWidth() - mMarginLeft - mMarginRight - 2 * mSwitchLength;
  }
  track = std::max(track, 0);
  const int64_t divisor = static_cast<int64_t>(mIntMax) - mIntMin + mPageSize;
  // For example, 0 to 90 with page 10 on a 200-pixel track gives 200 * 10 / 100 = 20 for the thumb
  // and leaves 180 free.
  int64_t thumb = divisor != 0 ? static_cast<int64_t>(track) * mPageSize / divisor : track;
  // The track limit is applied last and wins over kMinThumb: on a 6-pixel track the thumb is 6,
  // nothing is free and the bar is not scrollable.
  thumb = std::min<int64_t>(std::max<int64_t>(thumb, kMinThumb), track);
  const int free = track - static_cast<int>(thumb);
  const bool changed = range != mRange || track != mTrack || thumb != mThumb || free != mFreeTrack;
  mRange = range, mTrack = track, mThumb = static_cast<int>(thumb), mFreeTrack = free;
  if (changed && redraw) mNeedsRedraw = true;
}

void CPVQCtrlScrollBar::SetIntValue(int v, bool redraw) {
  // std::clamp needs its upper bound not below the lower one. With an empty range the maximum is
  // raised to the minimum, so every value becomes mIntMin.
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  if (v == mIntValue) return;
  mIntValue = v;
  if (redraw) mNeedsRedraw = true;
}

void CPVQCtrlScrollBar::SetMinIntValue(int v, bool redraw) {
  // Each bound is checked against the other's current value, so order matters when both change.
  // Going from 0..9 to 10..19 with page 1, the minimum first gives 9 - 10 + 1 = 0 and is refused;
  // the maximum first works.
  if (DivisorIsZero(v, mIntMax, mPageSize)) return;
  mIntMin = v;
  RecalcStatus(redraw);
}

void CPVQCtrlScrollBar::SetMaxIntValue(int v, bool redraw) {
  if (DivisorIsZero(mIntMin, v, mPageSize)) return;
  mIntMax = v;
  RecalcStatus(redraw);
}

void CPVQCtrlScrollBar::SetPageSize(int n, bool redraw) {
  n = std::max(n, 1);
  if (n == mPageSize || DivisorIsZero(mIntMin, mIntMax, n)) return;
  mPageSize = n;
  RecalcStatus(redraw);
}

bool CPVQCtrlScrollBar::ChangeValue(int v) {
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  // At either end a further step clamps to the current value, so nothing is reported.
  if (v == mIntValue) return false;
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  return true;
}

int CPVQCtrlScrollBar::ValueToPosition(int v) const {
  // Keeps mRange - 1 from being a zero divisor below.
  if (mRange < 2) return 0;
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  // The result counts from the control's own start. With no margin, switches of 20, 180 free
  // pixels and the range 0 to 90, value 45 lies at 20 + 45 * 180 / 90 = 110.
  return Lead() + mSwitchLength +
         static_cast<int>(static_cast<int64_t>(v - mIntMin) * mFreeTrack / (mRange - 1));
}

int CPVQCtrlScrollBar::PositionToValue(int p) const {
  if (mFreeTrack <= 0) return 0;
  p = std::clamp(p - mSwitchLength - Lead(), 0, mFreeTrack);
  return mIntMin + static_cast<int>(static_cast<int64_t>(p) * (mRange - 1) / mFreeTrack);
}

int CPVQCtrlScrollBar::GetMouseDownArea(int p) const {
  const int length = mVertical ? GetHeight() : GetWidth();
  // The switches are tested first and win over the thumb. On a 240-pixel bar with switches of 20
  // and a 20-pixel thumb at 110, positions 110 to 129 hit the thumb and 220 onwards the increment
  // switch.
  if (p < mSwitchLength) return kDecrement;
  if (p >= length - mSwitchLength) return kIncrement;
  const int t = ValueToPosition(mIntValue);
  if (p < t) return kPageBefore;
  if (p < t + mThumb) return kThumb;
  return kPageAfter;
}

// Mouse -------------------------------------------------------------------------------

bool CPVQCtrlScrollBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  // A listener that returns true takes the press over entirely: no capture, no step.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  OnMouseLButtonDownProc(x, y);
  return true;
}

bool CPVQCtrlScrollBar::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
  OnMouseLButtonDownProc(x, y);
  return true;
}

void CPVQCtrlScrollBar::OnMouseLButtonDownProc(int x, int y) {
  // Captured even when the bar is disabled or has nothing to scroll; with mPressArea at kNone,
  // later moves and idle calls then do nothing.
  SetMouseCapture();
  if (!mEnabled || !Scrollable()) {
    mPressArea = kNone;
    return;
  }
  const int p = mVertical ? y : x;
  switch (GetMouseDownArea(p)) {
    case kThumb:
      // A timer of 0 keeps OnIdle from repeating, since it only counts down from above 0.
      mPressArea = kThumb, mRepeatTimer = 0;
      mLastPosition = p;
      mDragPosition = ValueToPosition(mIntValue);
      break;
    case kIncrement:
      mPressArea = kIncrement, mRepeatTimer = kFirstRepeatMs;
      mNeedsRedraw = true;
      ChangeValue(mIntValue + 1);
      break;
    case kDecrement:
      mPressArea = kDecrement, mRepeatTimer = kFirstRepeatMs;
      mNeedsRedraw = true;
      ChangeValue(mIntValue - 1);
      break;
    case kPageBefore:
      mPressArea = kPageBefore, mRepeatTimer = kFirstRepeatMs;
      ChangeValue(mIntValue - mPageSize);
      mLastPosition = p;
      break;
    default:
      mPressArea = kPageAfter, mRepeatTimer = kFirstRepeatMs;
      ChangeValue(mIntValue + mPageSize);
      mLastPosition = p;
      break;
  }
}

bool CPVQCtrlScrollBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  const int p = mVertical ? y : x;
  if (mPressArea == kThumb) {
    // The drag position is kept apart from the value and unclamped, so rounding does not build up
    // over small moves. After an overshoot the value stays at its end until the mouse has come
    // back by the same distance.
    const int next = mDragPosition + p - mLastPosition;
    ChangeValue(PositionToValue(next));
    mLastPosition = p;
    mDragPosition = next;
    return true;
  }
  if (mPressArea == kPageBefore || mPressArea == kPageAfter) {
    // Remembered for StepArea, so paging follows the pointer while the button is held.
    mLastPosition = p;
    return true;
  }
  return false;
}

bool CPVQCtrlScrollBar::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  // mPressArea is not cleared here but in OnHfcMouseLostCapture.
  ReleaseMouseCapture();
  return true;
}

bool CPVQCtrlScrollBar::OnHfcMouseLostCapture(CHfcMouse*) {
  if (mListener && mListener->OnHfcCtrlMouseLostCapture(this)) return true;
  mPressArea = kNone;
  mNeedsRedraw = true;
  return true;
}

// Auto-repeat ----------------------------------------------------------------------------

void CPVQCtrlScrollBar::StepArea() {
  switch (mPressArea) {
    case kIncrement: ChangeValue(mIntValue + 1); break;
    case kDecrement: ChangeValue(mIntValue - 1); break;
    case kPageBefore:
      // Paging goes on only while the pointer is still outside the thumb on the pressed side;
      // without this test the thumb would run past it.
      if (GetMouseDownArea(mLastPosition) == kPageBefore) ChangeValue(mIntValue - mPageSize);
      break;
    case kPageAfter:
      if (GetMouseDownArea(mLastPosition) == kPageAfter) ChangeValue(mIntValue + mPageSize);
      break;
    default: break;
  }
}

void CPVQCtrlScrollBar::OnIdle(int elapsed) {
  if (mPressArea != kNone && mRepeatTimer > 0) {
    mRepeatTimer -= elapsed;
    if (mRepeatTimer <= 0) {
      // One step per idle call however long the gap was.
      mRepeatTimer = mRepeatTimer + kRepeatMs > 0 ? mRepeatTimer + kRepeatMs : kRepeatMs;
      StepArea();
    }
  }
  CHfcControl::OnIdle(elapsed);
}

// Drawing -----------------------------------------------------------------------------------

void CPVQCtrlScrollBar::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  ctx->ClearRect(l, t, w, h);
  if (mBackBmp) ctx->CopyBmp(l, t, w, h, mBackBmp, mBackX, mBackY);
  const int fw = mIncDecBmp->GetWidth(), fh = mIncDecBmp->GetHeight() / 4;
  if (mTroughColor >> 24) {
    ctx->SetBrushColor(mTroughColor);
    if (mVertical) {
      ctx->FillRect(l + mMarginLeft, t + fh, w - mMarginLeft - mMarginRight, h - 2 * fh);
    } else {
      ctx->FillRect(l + fw, t + mMarginTop, w - 2 * fw, h - mMarginTop - mMarginBottom);
    }
  }
  const bool active = mEnabled && Scrollable();
  uint32_t colour = mBarColor;
  if (!active) colour = (colour & 0xFFFFFF) | ((colour >> 1) & 0x7F000000);
  const int position = Scrollable() ? ValueToPosition(mIntValue) : mSwitchLength + Lead();
  ctx->SetBrushColor(colour);
  if (mVertical) {
    ctx->FillRect(l + mMarginLeft, t + position, mThickness, mThumb);
  } else {
    ctx->FillRect(l + position, t + mMarginTop, mThumb, mThickness);
  }
  const float alpha = active ? 1.0f : 0.5f;
  ctx->CopyBmpAlpha(l, t, fw, fh, mIncDecBmp, alpha, 0, (mPressArea == kDecrement ? 1 : 0) * fh);
  const int ix = mVertical ? l : mRect.right - fw, iy = mVertical ? mRect.bottom - fh : t;
  ctx->CopyBmpAlpha(ix, iy, fw, fh, mIncDecBmp, alpha, 0, (mPressArea == kIncrement ? 3 : 2) * fh);
  if (IsFocused()) DrawFocus(ctx);
}

/*
 * Derives the thumb's length and place from the range, view size and track, and turns presses,
 * held parts and thumb drags into value requests. PartProc and OnHfcMouseMove only tell the
 * listener which value is wanted; the bar itself moves when SetIntValue is called.
 * UpdateScrollerSize rebuilds mTrack, mThumb, mTravel and mThumbPos, and must run after any change
 * to the range or view size. mPressedPart ties the press to the repeat in OnIdle, the drag and the
 * pressed button's picture until the capture is lost.
 */
#include "gui/controls/HfcCtrlScrollBar.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"

#include <algorithm>

const tagHfcCtrlScrollBarParam CHfcCtrlScrollBar::sm_mInitParam = {
    0, 0, 1, 1, nullptr, nullptr, 0, 0, 1, 0, 100, 10, 1, 9, 0xFFFFFFFF, 0xFFFFFFFF, 0};

bool CHfcCtrlScrollBar::Create(tagHfcCtrlScrollBarParam* p, int id, int sub) {
  if (!p || !p->buttons) return false;
  mParam = *p;
  CHfcControl::Create(p->x, p->y, p->w, p->h, id);
  // The control's rectangle and the button size must be set before the range, because the range
  // setters call UpdateScrollerSize, which reads both. A strip 128 high gives frames of 16.
  mButtonWidth = p->buttons->GetWidth();
  mButtonHeight = p->buttons->GetHeight() / 8;
  mPressedPart = kNone;
  SetMinIntValue(p->min, true);
  SetMaxIntValue(p->max, true);
  SetIntValue(p->min, true);
  SetBackColor(p->backColor, true);
  UpdateScrollerSize();
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlScrollBar::Destroy() { CHfcControl::Destroy(); }

// The thumb takes the view's share of range plus view. A track of 200 with range 0 to 100 and view
// 10 gives 200 * 10 / 110 = 18 for the thumb and 182 of travel.
void CHfcCtrlScrollBar::UpdateScrollerSize() {
  const int length = mParam.vertical ? GetHeight() : GetWidth();
  mTrack = length - 2 * ButtonAlong();
  // Taken in 64 bits because the difference of two ints can overflow an int.
  const int64_t span = static_cast<int64_t>(mIntMax) - mIntMin;
  if (span <= 0) {
    mThumb = mTravel = 1;
    mThumbPos = 0;
    return;
  }
  const int64_t view = std::max(mParam.viewSize, 0);
  // On a very short track the minimum length can exceed the track and make mTravel negative; the
  // two conversions below check for that.
  mThumb = std::max(static_cast<int>(static_cast<int64_t>(mTrack) * view / (span + view)), kMinThumb);
  mTravel = mTrack - mThumb;
  mThumbPos = ValueToPosition(mIntValue);
}

// With range 0 to 100 and a travel of 182, value 50 lies at 50 * 182 / 100 = 91.
int CHfcCtrlScrollBar::ValueToPosition(int value) const {
  const int64_t span = static_cast<int64_t>(mIntMax) - mIntMin;
  if (span <= 0 || mTravel <= 0) return 0;
  return static_cast<int>((static_cast<int64_t>(value) - mIntMin) * mTravel / span);
}

// Both conversions drop the fraction, so a round trip can end lower: with the same numbers 33 goes
// to position 60, and 60 back to 32.
int CHfcCtrlScrollBar::PositionToValue(int position) const {
  const int64_t span = static_cast<int64_t>(mIntMax) - mIntMin;
  if (span <= 0 || mTravel <= 0) return mIntMin;
  return static_cast<int>(mIntMin + static_cast<int64_t>(position) * span / mTravel);
}

void CHfcCtrlScrollBar::SetIntValue(int v, bool redraw) {
  v = ClipIntValueRange(v);
  // Set ahead of the early return, so the position is refreshed even when the value stays the
  // same.
  mThumbPos = ValueToPosition(v);
  if (v == mIntValue) return;
  CHfcControl::SetIntValue(v, redraw);
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlScrollBar::SetMinIntValue(int v, bool redraw) {
  CHfcControl::SetMinIntValue(v, redraw);
  UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetMaxIntValue(int v, bool redraw) {
  CHfcControl::SetMaxIntValue(v, redraw);
  UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetViewSize(int size, bool redraw) {
  // A negative size is kept here but counts as 0 in UpdateScrollerSize.
  mParam.viewSize = size;
  UpdateScrollerSize();
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlScrollBar::SetFrameColor(uint32_t colour, bool redraw) {
  mParam.frameColor = colour;
  if (redraw) mNeedsRedraw = true;
}

// Takes coordinates from the control's corner and folds both orientations into along and across.
// The buttons are tested first, so they keep their codes on an empty range, where the track has
// none. With buttons of 16, thumb position 91 and length 18, p is 107 and 107 to 125 grab the
// thumb.
int CHfcCtrlScrollBar::GetPartCode(int x, int y) const {
  const int across = mParam.vertical ? x : y, along = mParam.vertical ? y : x;
  const int length = mParam.vertical ? GetHeight() : GetWidth();
  const int button = ButtonAlong();
  if (across < 0 || across >= ButtonAcross()) return kNone;
  if (along >= 0 && along < button) return kBack;
  if (along >= length - button && along < length) return kForward;
  if (Empty()) return kNone;
  const int p = button + ValueToPosition(mIntValue);
  if (along < p) return kPageBack;
  if (along <= p + mThumb) return kThumb;  // the first pixel after the thumb grabs it too
  return kPageForward;
}

// Asks the listener for the next value, limited to the range: from 5 a page of 9 back asks for 0.
// mIntValue is not touched, so unless the listener sets it, a repeat asks for the same value
// again. kThumb matches neither branch and does nothing.
void CHfcCtrlScrollBar::PartProc(int part) {
  if (!mListener) return;
  const int v = mIntValue;
  // 64 bits keep v plus or minus the step from overflowing before it is limited.
  const int64_t step = (part == kBack || part == kForward) ? mParam.lineStep : mParam.pageStep;
  if (part == kBack || part == kPageBack) {
    // Set even at the end of the range, so that the pressed button still shows.
    mNeedsRedraw = true;
    if (v > mIntMin) {
      mListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(std::max<int64_t>(v - step, mIntMin)));
    }
  } else if (part == kForward || part == kPageForward) {
    mNeedsRedraw = true;
    if (v < mIntMax) {
      mListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(std::min<int64_t>(v + step, mIntMax)));
    }
  }
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  if (Empty()) return false;
  mPress = {x, y};
  mPressValue = mIntValue;
  // The drag is measured from this fixed start, not from the last move, so rounding does not add
  // up.
  mPressThumbPos = ValueToPosition(mPressValue);
  mPressedPart = GetPartCode(x, y);
  if (mPressedPart == kNone) return false;
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  mCountdown = kFirstRepeatMs;
  PartProc(mPressedPart);
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

void CHfcCtrlScrollBar::OnIdle(int ms) {
  if (mPressedPart != kNone) {
    mCountdown -= ms;
    // At most one repeat per tick, however long the tick was, since the countdown restarts at
    // kRepeatMs without carrying the excess over.
    if (mCountdown < 0) {
      mCountdown = kRepeatMs;
      if (mListener) PartProc(mPressedPart);
    }
  }
  CHfcControl::OnIdle(ms);
}

bool CHfcCtrlScrollBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return false;
  if (mPressedPart == kThumb) {
    const int moved = mParam.vertical ? y - mPress.y : x - mPress.x;
    // From position 91 a move of 20 gives 111, which asks for value 60 with a travel of 182 over 0
    // to 100. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    const int position = std::clamp(mPressThumbPos + moved, 0, std::max(mTravel, 0));
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(PositionToValue(position)));
  }
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLostCapture(CHfcMouse*) {
  // Releasing the button only gives up the capture; the press and its repeat stop here, so they
  // also stop when the capture is lost in another way.
  if (mPressedPart != kNone) {
    mPressedPart = kNone;
    mNeedsRedraw = true;
  }
  return true;
}

void CHfcCtrlScrollBar::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  ctx->ClearRect(&mRect);
  if (mBackColor != 0) {
    ctx->SetBrushColor(mBackColor);
    ctx->FillRect(&mRect);
  }
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  const int l = mRect.left, t = mRect.top;
  const int bw = mButtonWidth, bh = mButtonHeight;
  if (mTrack > 0) {
    ctx->SetPenWidth(1.0f);
    ctx->SetPenColor(mParam.frameColor);
    ctx->SetBrushColor(mParam.frameColor);
    if (mParam.vertical) {
      for (int x : {l, l + bw - 1}) {
        ctx->MoveTo(x, t + bh);
        ctx->LineTo(x, t + bh + mTrack - 1);
      }
      // One pixel in from each track line, so the thumb fills the space between them.
      if (!Empty()) ctx->FillRect(l + 1, t + bh + mThumbPos, bw - 2, mThumb);
    } else {
      for (int y : {t, t + bh - 1}) {
        ctx->MoveTo(l + bw, y);
        ctx->LineTo(l + bw + mTrack - 1, y);
      }
      if (!Empty()) ctx->FillRect(l + bw + mThumbPos, t + 1, mThumb, bh - 2);
    }
  }
  if (!mParam.buttons) return;
  // Frame numbers add up: 4 for the forward button, 2 for an empty range, 1 while pressed. A
  // pressed forward button on a usable range is frame 5.
  const int empty = Empty() ? 2 : 0;
  const int back = empty + (mPressedPart == kBack ? 1 : 0);
  const int forward = 4 + empty + (mPressedPart == kForward ? 1 : 0);
  ctx->CopyBmp(l, t, bw, bh, mParam.buttons, 0, back * bh);
  const int fx = mParam.vertical ? l : mRect.right - bw, fy = mParam.vertical ? mRect.bottom - bh : t;
  ctx->CopyBmp(fx, fy, bw, bh, mParam.buttons, 0, forward * bh);
}

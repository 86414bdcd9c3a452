/*
 * Maps an int value to a thumb position along a track and mouse movement back to values, for both
 * orientations. Values set through SetIntValue pass through CalcPosition to the position that Draw
 * uses. Dragging runs the other way: it keeps its own running value and reports it limited to the
 * range, and the thumb follows only when the owner calls SetIntValue. The exception is the
 * horizontal command-click, which applies the listener's default directly.
 */
#include "gui/controls/HfcCtrlFader.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"

#include <algorithm>
#include <climits>

const tagHfcCtrlHorizontalFaderParam CHfcCtrlHorizontalFader::sm_mInitParam = {
    40, 40, 100, 30, nullptr, nullptr, 100, 30, 0, 0, 0, 23, 10, 78, 0, 48, 0, 128, 16};
const tagHfcCtrlVerticalFaderParam CHfcCtrlVerticalFader::sm_mInitParam = {
    0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16383, 0, 128, 16};

bool CHfcCtrlFaderBase::Create(tagHfcCtrlHorizontalFaderParam* p, int id, int sub) {
  if (!p || !p->thumb || p->max < p->min) return false;
  // Sizes are filled in on a copy, so a refused block changes neither the caller's data nor the
  // current parameters.
  tagHfcCtrlHorizontalFaderParam r = *p;
  if (r.thumbWidth == 0) r.thumbWidth = p->thumb->GetWidth();
  if (r.thumbHeight == 0) r.thumbHeight = p->thumb->GetHeight();
  // The travel divides the jump to the pointer.
  if (r.trackLength - (mVertical ? r.thumbHeight : r.thumbWidth) <= 0) return false;
  mParam = r;
  if (mVertical) {
    CHfcControl::Create(r.x, r.y, r.w, r.h, id);
  } else {
    // Draw copies the whole bitmap here, so the control grows by whatever exceeds the thumb size:
    // a 31 pixel bitmap with thumbWidth 23 adds 8 pixels.
    CHfcControl::Create(r.x, r.y, r.w + p->thumb->GetWidth() - r.thumbWidth,
                        r.h + p->thumb->GetHeight() - r.thumbHeight, id);
  }
  SetMinIntValue(r.min, true);
  SetMaxIntValue(r.max, true);
  // Calls the base version because the override returns early on an unchanged value. The position
  // is then recomputed even if the value matches the old one.
  CHfcControl::SetIntValue(std::clamp(r.initial, r.min, r.max), true);
  CalcPosition();
  mDragging = false;
  mSubId = sub;
  mEnabled = true;
  return true;
}

// The defaults hold a null thumb, which makes Draw return at once.
void CHfcCtrlFaderBase::Destroy() {
  CHfcControl::Destroy();
  mParam = mDefaults;
}

// Shares the t + 1 pixel positions among max - min + 1 values, in 64 bits so wide ranges can't
// overflow. With travel 55 and range 0 to 48, value 24 gives 56 * 24 / 49 = 27. The vertical fader
// subtracts from t, putting the minimum at the bottom.
void CHfcCtrlFaderBase::CalcPosition() {
  const int64_t t = mParam.trackLength - (mVertical ? mParam.thumbHeight : mParam.thumbWidth);
  const int64_t span = static_cast<int64_t>(mParam.max) - mParam.min + 1;
  const int64_t along = (t + 1) * (static_cast<int64_t>(GetIntValue()) - mParam.min) / span;
  mPosition = static_cast<int>(mVertical ? t - along : along);
}

void CHfcCtrlFaderBase::SetIntValue(int v, bool redraw) {
  v = std::clamp(v, mParam.min, mParam.max);
  if (v == GetIntValue()) return;
  CHfcControl::SetIntValue(v, redraw);
  CalcPosition();
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlFaderBase::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.thumb) return;
  if (mParam.background) {
    ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  } else {
    ctx->ClearRect(static_cast<float>(mRect.left), static_cast<float>(mRect.top), static_cast<float>(GetWidth()),
                   static_cast<float>(GetHeight()));
  }
  if (mVertical) {
    ctx->CopyBmp(mRect.left + mParam.trackX, mRect.top + mParam.trackY + mPosition, mParam.thumbWidth,
                 mParam.thumbHeight, mParam.thumb, 0, 0);
  } else {
    ctx->CopyBmp(mRect.left + mParam.trackX + mPosition, mRect.top + mParam.trackY, mParam.thumb->GetWidth(),
                 mParam.thumb->GetHeight(), mParam.thumb, 0, 0);
  }
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  SetMouseCapture();
  if (mVertical) SetMouseCursorForMouseDown();
  const tagHfcCtrlHorizontalFaderParam& r = mParam;
  // Only the coordinate across the track is tested. A press beyond either end of the track still
  // counts, and its value is limited when reported.
  const bool inBand = mVertical ? (x >= r.trackX && x < r.trackX + r.thumbWidth)
                                : (y >= r.trackY && y < r.trackY + r.thumbHeight);
  if (!inBand) {
    mDragging = false;
    return true;
  }
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  int def = 0;
  if (!mVertical && (mods & kHfcModCommand) && mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &def)) {
    SetIntValue(def, true);
    mListener->OnHfcCtrlEndEdit(this);
    ReleaseMouseCapture();
    return true;
  }
  const int64_t span = static_cast<int64_t>(r.max) - r.min;
  if (mVertical) {
    if (y >= r.trackY + mPosition && y < r.trackY + mPosition + r.thumbHeight) {
      mDragValue = GetIntValue();
    } else {
      const int64_t d = static_cast<int64_t>(r.trackY) + r.trackLength - r.thumbHeight + r.thumbHeight / 2 - y;
      mDragValue = static_cast<int>(r.min + span * d / (r.trackLength - r.thumbHeight));
    }
    mLast = y;
  } else {
    if (x >= r.trackX + mPosition && x < r.trackX + mPosition + r.thumbWidth) {
      mDragValue = GetIntValue();
    } else {
      // Measures from the thumb's centre so it lands under the pointer. With trackX 0, thumb width
      // 23, travel 55 and range 0 to 48, x = 39 gives d = 28 and the value 48 * 28 / 55 = 24.
      const int64_t d = static_cast<int64_t>(x) - r.trackX - r.thumbWidth / 2;
      mDragValue = static_cast<int>(r.min + span * d / (r.trackLength - r.thumbWidth));
    }
    mLast = x;
  }
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, std::clamp(mDragValue, r.min, r.max));
  mDragging = true;
  return true;
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlFaderBase::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture() || !mDragging) return false;
  const int step = (mods & kHfcModShift) ? mParam.fineDragStep : mParam.dragStep;
  const int coordinate = mVertical ? y : x;
  const int64_t moved = mVertical ? mLast - coordinate : coordinate - mLast;
  // The running value may leave the fader's range but not that of an int. On a 0 to 16383 vertical
  // fader at step 128, going up 5 pixels from 16000 gives 16640, reported as 16383; moving back 3
  // pixels gives 16256.
  mDragValue = static_cast<int>(std::clamp<int64_t>(mDragValue + moved * step, INT_MIN, INT_MAX));
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, std::clamp(mDragValue, mParam.min, mParam.max));
  mLast = coordinate;
  return true;
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  mDragging = false;
  ReleaseMouseCapture();
  return true;
}

/*
 * Steps or drags through a list of texts, with mIntValue as the index of the one shown. Presses
 * and the idle repeat change it through Step, drags through a fractional accumulator in
 * OnHfcMouseMove; both store the value before telling the listener. AddItem sets the upper limit,
 * so items must be added before a value is set. mMouseDownCounter links the mouse handlers to
 * OnIdle, which times the repeat with it.
 */
#include "editor/controls/XEUpdownSelector.h"

#include "editor/controls/FontManager.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Right and bottom edges are outside, so two areas that share an edge never both match.
bool Inside(const tagHfcRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

bool XEUpdownSelector::Create(const SXEUpdownSelector* p, int id, int subId) {
  mItems.clear();
  mIntValue = mIntMin = mIntMax = 0;
  if (!p || !p->bmp) return false;
  mFont = p->font;
  if (!mFont && FontManager::mInstance) mFont = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11);
  mTextColor = p->textColor;
  mBmp = p->bmp;
  mUpRect = p->upRect, mDownRect = p->downRect;
  CHfcControl::Create(p->x, p->y, mBmp->GetWidth(), mBmp->GetHeight(), id);
  mSubId = subId;
  mIntValue = mIntMin = mIntMax = 0;
  mEnabled = true;
  mTakeFocusOnClick = true;
  return true;
}

void XEUpdownSelector::Destroy() {
  // The focus is given up while the control still exists, before the base tears it down.
  if (IsFocused()) ReleaseFocus();
  CHfcControl::Destroy();
}

// Items -----------------------------------------------------------------------------------

int XEUpdownSelector::AddItem(const std::string& text) {
  mItems.push_back(text);
  // The range follows the list: the third item makes the maximum 2. The value is untouched, so
  // after Create the first item added is the one shown.
  mIntMax = GetItemCount() - 1;
  return mIntMax;
}

std::string XEUpdownSelector::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? mItems[static_cast<size_t>(index)] : std::string();
}

void XEUpdownSelector::SetItemText(int index, const std::string& text) {
  if (index >= 0 && index < GetItemCount()) mItems[static_cast<size_t>(index)] = text;
  mNeedsRedraw = true;
}

void XEUpdownSelector::ClearAllItems() {
  mItems.clear();
  mIntValue = mIntMin = mIntMax = 0;
}

void XEUpdownSelector::SetIntValue(int value, bool redraw) {
  // With an empty list even 0 becomes -1, and adding items later does not bring it back.
  mIntValue = value >= 0 && value < GetItemCount() ? value : -1;
  if (redraw) mNeedsRedraw = true;
}

// Mouse and repeat -----------------------------------------------------------------------------

bool XEUpdownSelector::Step(int delta) {
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined. From -1 a step either way lands on the minimum.
  const int v = std::clamp(mIntValue + delta, mIntMin, std::max(mIntMin, mIntMax));
  mNeedsRedraw = true;
  // False tells OnIdle that the end of the range is reached.
  if (v == mIntValue) return false;
  mIntValue = v;
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  return true;
}

bool XEUpdownSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  mPressed = true;
  mMouseDownCounter = 0;
  mDragged = false;
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  mLastDeltaTime = HfcGetSystemTimeMs();
  mLastStepDown = false;
  if (Inside(mUpRect, x, y)) {
    Step(1);
  } else if (Inside(mDownRect, x, y)) {
    mLastStepDown = true;
    Step(-1);
  } else {
    mLastReported = mIntValue;
    // The drag starts from the current value, and the capture lets it go on outside the control.
    mDragAcc = static_cast<float>(mIntValue);
    mLastPoint = {x, y};
    SetMouseCapture();
  }
  SetFocus(0);
  return true;
}

bool XEUpdownSelector::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  // Moving ends the repeat.
  mMouseDownCounter = INT_MAX;
  const bool drag = HasMouseCapture();
  if (drag) {
    mDragged = true;
    if (y != mLastPoint.y) {
      const float step = (mods & kHfcModShift) ? mFineDragStep : mDragStep * GetMouseDeltaRatio();
      // Moving up raises the value. The accumulator keeps the fractions between moves: from 5, 15
      // pixels up at 0.1 give 6.5, shown as 6, and 6 more give 7.1, shown as 7. Only the value is
      // clamped, not the accumulator.
      mDragAcc += static_cast<float>(mLastPoint.y - y) * step;
      mIntValue = std::clamp(static_cast<int>(mDragAcc), mIntMin, std::max(mIntMin, mIntMax));
      mNeedsRedraw = true;
      if (mIntValue != mLastReported && mListener) mListener->OnHfcCtrlIntValueChanged(this, mIntValue);
      // Read again after the callback, so a value the listener set back is what the next move is
      // compared with.
      mLastReported = mIntValue;
    }
  }
  mLastPoint = {x, y};
  // Moves without the capture are returned as not handled.
  return drag;
}

bool XEUpdownSelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  mPressed = false;
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  ReleaseMouseCapture();
  return true;
}

void XEUpdownSelector::OnIdle(int elapsed) {
  // Idle calls of 100 ms reach 300 on the third, which steps and restarts the count. A counter at
  // or above the limit stops the repeat until the next press; this test also keeps elapsed from
  // being added to the INT_MAX that a move stores, which would overflow.
  if (mPressed && mMouseDownCounter < kRepeatMs) {
    mMouseDownCounter += elapsed;
    // A step that changes nothing leaves the counter up: the repeat ends.
    if (mMouseDownCounter >= kRepeatMs && Step(mLastStepDown ? -1 : 1)) mMouseDownCounter = 0;
  }
  CHfcControl::OnIdle(elapsed);
}

// Drawing -------------------------------------------------------------------------------------

void XEUpdownSelector::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, h = GetHeight();
  ctx->ClearRect(l, t, GetWidth(), h);
  ctx->CopyBmp(l, t, mBmp->GetWidth(), mBmp->GetHeight(), mBmp, 0, 0);
  // An index of -1 draws the box without text.
  if (mFont && !mItems.empty() && mIntValue >= 0 && mIntValue < GetItemCount()) {
    const uint32_t colour = mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
    // The text starts 10 pixels in and leaves 20 free on the right.
    ctx->DrawBmpTextProportional(l + 10, t + h / 2 - mFont->textHeight / 2, mItems[static_cast<size_t>(mIntValue)].c_str(),
                                 GetWidth() - 30, mFont, colour, false);
  }
  if (IsFocused()) DrawFocus(ctx);
}

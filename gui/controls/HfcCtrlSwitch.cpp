/*
 * Runs a switch whose strip holds a row or two per state, and a variant that prints a caption over
 * it. A press sets the pressed look, takes the capture and reports the state with kPressed; the
 * loss of the capture clears the look, reports the plain state and ends the edit. The state itself
 * changes only through SetIntValue, so a switch whose listener does not call it returns to its old
 * look. mRows, set in CreateEx, is the row count that frame heights are worked out from.
 */
#include "gui/controls/HfcCtrlSwitch.h"

#include "foundation/HfcMemory.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cstring>

void CHfcCtrlSwitch::Initialize() {
  mStrip = nullptr;
  mBackground = nullptr;
  mBgX = mBgY = 0;
  mStates = 0;
  mOnePerState = false;
  mExtraRows = 0;
  mKeyboard = false;
  mRows = 0;
  mPressed = 0;
}

void CHfcCtrlSwitch::Destroy() {
  CHfcControl::Destroy();
  // Comes after the base class has finished; the null strip then makes Draw return early.
  Initialize();
}

bool CHfcCtrlSwitch::Create(tagHfcCtrlSwitchParam* p, int id, int sub) {
  if (!p) return false;
  tagHfcCtrlSwitchParamEx ex{p->x, p->y, p->w, p->h, p->strip, p->background, p->bgX, p->bgY, p->states, false, 0};
  return CreateEx(&ex, id, sub);
}

bool CHfcCtrlSwitch::CreateEx(tagHfcCtrlSwitchParamEx* p, int id, int sub) {
  if (!p || !p->strip || p->states <= 0) return false;
  mStrip = p->strip;
  mBackground = p->background;
  mBgX = p->bgX;
  mBgY = p->bgY;
  mStates = p->states;
  mOnePerState = p->onePerState;
  mExtraRows = p->extraRows;
  // Counts every row of the strip: 3 states and 1 extra row make 8 with pressed frames, 4 without.
  mRows = (mStates + mExtraRows) * (mOnePerState ? 1 : 2);
  mPressed = 0;
  const int w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  const int h = HfcStripSide(p->h, p->strip->GetHeight(), mRows);
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = sub;
  SetMinIntValue(0, true);
  SetMaxIntValue(mStates - 1, true);
  mEnabled = true;
  mKeyboard = true;
  return true;
}

void CHfcCtrlSwitch::SetStrip(CHfcBmp* strip, bool redraw) {
  if (!strip || strip == mStrip) return;
  mStrip = strip;
  // The control keeps its size; only the step between frames follows the new strip, so 8 rows in a
  // height of 160 give 20. Before creation mRows is 0 and nothing can be divided.
  if (mRows > 0) mFrameHeight = strip->GetHeight() / mRows;
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlSwitch::DrawFrame(CHfcDrawContext* ctx) {
  if (mEnabled) {
    // Normal and pressed frames alternate: state 2 is frame 4, or 5 while pressed.
    const int frame = mOnePerState ? GetIntValue() : GetIntValue() * 2 + (mPressed ? 1 : 0);
    HfcDrawStripFrame(ctx, mRect, mStrip, frame, 1.0f, mFrameHeight);
  } else if (mExtraRows > 0) {
    // The first row after the states is one disabled look shared by all values: frame 6 for 3
    // states with pressed frames.
    HfcDrawStripFrame(ctx, mRect, mStrip, mOnePerState ? mStates : 2 * mStates, 1.0f, mFrameHeight);
  } else {
    const int frame = mOnePerState ? GetIntValue() : GetIntValue() * 2 + (mPressed ? 1 : 0);
    HfcDrawStripFrame(ctx, mRect, mStrip, frame, mDisabledAlpha, mFrameHeight);
  }
}

void CHfcCtrlSwitch::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mStrip) return;
  HfcDrawBackground(ctx, mRect, mBackground, mBgX, mBgY);
  DrawFrame(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

void CHfcCtrlSwitch::SetIntValue(int v, bool redraw) {
  // kPressed is the sign bit, so a pressed value is negative. The bit is not masked off: with a
  // minimum of 0 such a value clamps to state 0. A plain value clears the pressed look, even
  // during a press.
  const int pressed = v < 0 ? kPressed : 0;
  if (pressed != mPressed) {
    mPressed = pressed;
    if (redraw) mNeedsRedraw = true;
  }
  const int clamped = ClipIntValueRange(v);
  if (clamped != GetIntValue()) {
    CHfcControl::SetIntValue(clamped, redraw);
    if (redraw) mNeedsRedraw = true;
  }
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (!mEnabled) return false;
  if (!mListener) return true;
  if (mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  // A listener that let go of the switch while it handled the press (a
  // dialog shutting its switches) hears nothing more of it.
  if (!mListener) return true;
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus();
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  // Set directly, since going through SetIntValue with a negative value would lose the state.
  mPressed = kPressed;
  mNeedsRedraw = true;
  mListener->OnHfcCtrlBeginEdit(this);
  mListener->OnHfcCtrlIntValueChanged(this, GetIntValue() | kPressed);
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

// Clears the look before reporting, so the listener already finds IsPressed false. The state it
// hears is whatever it stored during the press.
bool CHfcCtrlSwitch::OnHfcMouseLostCapture(CHfcMouse*) {
  mPressed = 0;
  mNeedsRedraw = true;
  if (mListener) {
    mListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
    mListener->OnHfcCtrlEndEdit(this);
  }
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseMove(this, x, y, mods);
  return true;
}

bool CHfcCtrlSwitch::OnKeyChar(int ch) {
  // While the mouse holds the switch, its press has already been reported. The key changes neither
  // mPressed nor the edit state, and the result is false even when a report went out.
  if (mKeyboard && !HasMouseCapture() && ch == ' ' && mListener) {
    mListener->OnHfcCtrlIntValueChanged(this, GetIntValue() | kPressed);
  }
  return false;
}

// ---- text switch

CHfcCtrlTextSwitch::~CHfcCtrlTextSwitch() { HfcMemFree(mCaption); }

bool CHfcCtrlTextSwitch::Create(tagHfcCtrlTextSwitchParam* p, int id, int sub) {
  if (!p) return false;
  mFontInfo = p->fontInfo;
  // The caption is copied, but fontInfo is kept as a pointer and has to outlive its use here.
  SetPtrValue(const_cast<char*>(p->caption), false);
  mTextColor = p->textColor;
  mHAlign = p->hAlign;
  mVAlign = p->vAlign;
  mHOffset = p->hOffset;
  mVOffset = p->vOffset;
  return CreateEx(p, id, sub);
}

void CHfcCtrlTextSwitch::SetPtrValue(void* value, bool redraw) {
  const char* caption = static_cast<const char*>(value);
  if (!caption) return;
  const size_t n = std::strlen(caption) + 1;
  // The copy is made before the old caption is freed, so a failed allocation changes nothing and
  // the pointer from GetPtrValue may be passed back in.
  char* copy = static_cast<char*>(HfcMemAlloc(n));
  if (!copy) return;
  std::memcpy(copy, caption, n);
  HfcMemFree(mCaption);
  mCaption = copy;
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlTextSwitch::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  ctx->ClearRect(&mRect);
  if (mBackground) ctx->CopyBmp(&mRect, mBackground, mBgX, mBgY);
  if (mStrip) DrawFrame(ctx);
  DrawText(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

// For a width of 100, a caption of 40 and an offset of 5, the start is 5 on the left, 35 centred
// and 55 on the right. A caption too wide starts at 0 and is cut at its end.
int CHfcCtrlTextSwitch::TextLeft() const {
  const int tw = mCaption && mFontInfo ? HfcGetBmpTextWidth(mFontInfo, mCaption) : 0;
  const int w = GetWidth();
  switch (mHAlign) {
    case 2: return std::max(w - mHOffset - tw, 0);
    case 1: return std::max((w - tw) / 2 + mHOffset, 0);
    case 0: return std::max(mHOffset, 0);
    default: return 0;
  }
}

// The offset counts as a margin at the left and right, so 100 less 5 leaves 95; a centred caption
// gets the full width.
int CHfcCtrlTextSwitch::TextRoom() const { return mHAlign == 0 || mHAlign == 2 ? GetWidth() - mHOffset : GetWidth(); }

// A positive offset moves the caption down, except at the bottom, where it moves it up: height 30,
// cell 10 and offset 4 give 16.
int CHfcCtrlTextSwitch::TextTop() const {
  const int h = GetHeight(), cell = mFontInfo ? mFontInfo->cellHeight : 0;
  switch (mVAlign) {
    case 2: return std::max(h - cell - mVOffset, 0);
    case 1: return std::max((h - cell) / 2 + mVOffset, 0);
    case 0: return std::max(mVOffset, 0);
    default: return 0;
  }
}

void CHfcCtrlTextSwitch::DrawText(CHfcDrawContext* ctx) {
  if (!mCaption || !mFontInfo) return;
  const uint32_t colour = mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
  ctx->DrawBmpTextProportional(mRect.left + TextLeft(), mRect.top + TextTop(), mCaption, TextRoom(), mFontInfo,
                               colour, false);
}

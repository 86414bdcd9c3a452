/*
 * Draws a rotary knob with an arc for its value, another for a modulation value and an optional
 * text field, and turns drags, keys and typed text into requests to a listener. The Create methods
 * fill the fields through TakeCommon and FinishOverOverlay, and mExtended then selects
 * pixel-counted or time-scaled dragging. Input here does not write mIntValue: the proposed value
 * goes to the listener, and the knob turns only once SetIntValue is called. While mEditing is set,
 * typing, drags and the drawing of the text field go to mEditEngine instead.
 */
#include "editor/controls/PVQCtrlKnob.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcWindowLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CPVQCtrlKnob::CPVQCtrlKnob() : mEditEngine(new CHfcEditTextEngine(this, 1024)) {}

CPVQCtrlKnob::~CPVQCtrlKnob() {
  delete mEditEngine;
  delete[] mDispText;
}

// Shared by the Create methods and run before FinishOverOverlay, because MakeDisplayText, called
// last here, may replace cell sizes of 0 that the edit engine is then given. Without a knob bitmap
// the knob's sides are 0, so IsKnobArea accepts no point and only the text field can be pressed.
void CPVQCtrlKnob::TakeCommon(const tagPVQCtrlKnobParam& p) {
  SetMinIntValue(p.minValue, true);
  SetMaxIntValue(p.maxValue, true);
  mOriginValue = p.originValue;
  mCenterX = p.centerX, mCenterY = p.centerY, mRadius = p.radius;
  mStartAngle = p.startAngle, mEndAngle = p.endAngle, mMarkHalfAngle = p.markHalfAngle;
  mTrackColour = p.trackColour, mSpareColour = p.spareColour;
  mModRangeColour = p.modRangeColour, mModMarkColour = p.modMarkColour;
  mKnobBmp = p.knobBmp, mKnobX = p.knobX, mKnobY = p.knobY;
  mCellWidth = p.cellWidth, mCellHeight = p.cellHeight, mFontBmp = p.fontBmp;
  mTextX = p.textX, mTextY = p.textY, mTextLength = p.textLength;
  mOverlayBmp = p.overlayBmp;
  mKnobWidth = mKnobBmp ? mKnobBmp->GetWidth() : 0;
  mKnobHeight = mKnobBmp ? mKnobBmp->GetHeight() : 0;
  mModValue = 0;
  MakeDisplayText();
}

// A display text buffer only with a font and a length; cells default to the strip.
void CPVQCtrlKnob::MakeDisplayText() {
  delete[] mDispText;
  mDispText = nullptr;
  if (!mFontBmp || mTextLength <= 0) return;
  mDispText = new char[mTextLength + 1]();
  if (mCellWidth == 0) mCellWidth = mFontBmp->GetWidth();
  // The font strip stacks 128 glyphs, one per 7-bit character code, so a strip 1152 pixels high
  // gives cells of 9.
  if (mCellHeight == 0) mCellHeight = mFontBmp->GetHeight() / 128;
}

void CPVQCtrlKnob::Finish(int x, int y, int w, int h, int id, int subId, bool extended) {
  CHfcControl::Create(x, y, w, h, id);
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  mExtended = extended;
}

// Sides of 0 are the overlay's.
void CPVQCtrlKnob::FinishOverOverlay(const tagPVQCtrlKnobParam& p, int id, int subId, bool extended) {
  const int w = p.width ? p.width : mOverlayBmp->GetWidth();
  const int h = p.height ? p.height : mOverlayBmp->GetHeight();
  mEditEngine->SetDrawParameters(mFontBmp, 0x2b0000ff, 0xff000000, mCellWidth, mCellHeight, 0);
  Finish(p.x, p.y, w, h, id, subId, extended);
}

bool CPVQCtrlKnob::Create(const tagPVQCtrlKnobParam* param, int id, int subId) {
  // OnMove divides by pixelsPerStep, so 0 or less is refused. CreateEx has no such check because
  // its drag works with the float steps instead.
  if (!param || !param->overlayBmp || param->pixelsPerStep <= 0) return false;
  TakeCommon(*param);
  mPixelsPerStep = param->pixelsPerStep;
  FinishOverOverlay(*param, id, subId, false);
  return true;
}

bool CPVQCtrlKnob::CreateEx(const tagPVQCtrlKnobParamEx* param, int id, int subId) {
  if (!param || !param->overlayBmp) return false;
  TakeCommon(*param);
  mDragStep = param->dragStep, mFineDragStep = param->fineDragStep, mKeyStep = param->keyStep;
  FinishOverOverlay(*param, id, subId, true);
  return true;
}

bool CPVQCtrlKnob::CreateEx2(const tagPVQCtrlKnobParamEx2* param, int id, int subId) {
  // CreateEx does the whole set-up first; the proportional font settings are then added on top,
  // and the engine gets the font metrics only when they are to be used.
  if (!param || !CreateEx(param, id, subId)) return false;
  mProportional = param->proportionalFont, mFontInfo = param->fontInfo, mTextColour = param->textColour;
  mEditEngine->mProportional = mProportional;
  if (mProportional) mEditEngine->mFontInfo = mFontInfo;
  return true;
}

void CPVQCtrlKnob::Destroy() {
  delete[] mDispText;
  mDispText = nullptr;
  CHfcControl::Destroy();
  mCreated = false;
}

// Maps a value linearly onto the dial. With a range of 0 to 100, a start angle of 240 and an end
// angle of -60, the value 50 lies at 240 - 150 = 90. The range must not be empty, since its length
// is the divisor; both arc methods return early in that case.
float CPVQCtrlKnob::AngleOf(int value) const {
  const int lo = mIntMin, hi = mIntMax;
  return mStartAngle + static_cast<float>(value - lo) * (mEndAngle - mStartAngle) / static_cast<float>(hi - lo);
}

void CPVQCtrlKnob::SetIntValue(int value, bool redraw) {
  // The upper bound is raised to the minimum if the limits are reversed, since std::clamp needs
  // its bounds in order. The other clamps to the range do the same.
  value = std::clamp(value, mIntMin, std::max(mIntMin, mIntMax));
  if (value == mIntValue) return;
  mIntValue = value;
  if (redraw) mNeedsRedraw = true;
}

void CPVQCtrlKnob::SetModValue(int value, bool redraw) {
  value = std::clamp(value, mIntMin, std::max(mIntMin, mIntMax));
  if (value == mModValue) return;
  mModValue = value;
  if (redraw) mNeedsRedraw = true;
}

// Copies at most mTextLength characters and terminates them, so longer texts are cut. During typed
// entry the engine's text is replaced as well, and what the user has typed so far is lost. A null
// text leaves the old one in place but can still ask for a redraw.
void CPVQCtrlKnob::SetPtrValue(void* text, bool redraw) {
  if (mDispText && text) {
    std::strncpy(mDispText, static_cast<const char*>(text), mTextLength);
    mDispText[mTextLength] = 0;
    if (mEditing) mEditEngine->SetText(mDispText);
  }
  if (redraw) mNeedsRedraw = true;
}

void CPVQCtrlKnob::SetBackBmp(CHfcBmp* bmp, bool redraw) {
  mOverlayBmp = bmp;
  if (redraw) mNeedsRedraw = true;
}

// Points are relative to the control's corner, unlike in Draw, which adds mRect to the same
// offsets. The right and bottom edges lie outside.
bool CPVQCtrlKnob::IsKnobArea(int x, int y) const {
  return x >= mKnobX && x < mKnobX + mKnobWidth && y >= mKnobY && y < mKnobY + mKnobHeight;
}

bool CPVQCtrlKnob::IsDisplayArea(int x, int y) const {
  return x >= mTextX && x < mTextX + mTextLength * mCellWidth && y >= mTextY && y < mTextY + mCellHeight;
}

void CPVQCtrlKnob::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  ctx->ClearRect(l, t, w, h);
  if (mKnobBmp) {
    ctx->CopyBmp(l + mKnobX, t + mKnobY, w, h, mKnobBmp, 0, 0);
  } else {
    ctx->SetBrushColor(mTrackColour);
    ctx->FillRect(l, t, w, h);
  }
  DrawValue(ctx);
  DrawModValue(ctx);
  // The tint goes on before the overlay and the text, so it dims only the knob and its arcs;
  // DrawString tints the text field itself.
  if (!mEnabled) {
    ctx->SetBrushColor(mDisabledColour);
    ctx->FillRect(l, t, w, h);
  }
  if (mOverlayBmp) ctx->CopyBmp(l, t, w, h, mOverlayBmp, 0, 0);
  if (mFontBmp && mTextLength > 0) DrawString(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

// Paints the track colour over the parts of the dial outside the stretch between origin and value,
// so that the knob bitmap shows through as the lit arc. The arithmetic expects angles that fall as
// the value rises.
void CPVQCtrlKnob::DrawValue(CHfcDrawContext* ctx) {
  if (mIntMax - mIntMin == 0) return;
  float a = AngleOf(std::min(mIntValue, mOriginValue));
  float b = AngleOf(std::max(mIntValue, mOriginValue));
  const float g = mMarkHalfAngle;
  // Keeps a gap of at least twice the half angle, so a value at its origin still shows a mark.
  // With both at 90 and a half angle of 3, the gap runs from 93 to 87.
  if (2.0 * g > static_cast<double>(a) - b) {
    const float m = (a + b) * 0.5f;
    a = m + g, b = m - g;
  }
  const float cx = mRect.left + mCenterX + 0.5f, cy = mRect.top + mCenterY + 0.5f;
  ctx->SetBrushColor(mTrackColour);
  ctx->FillArc(cx, cy, mRadius, mStartAngle, mStartAngle - a);
  ctx->FillArc(cx, cy, mRadius, b, b - mEndAngle);
}

// Draws the stretch between the value and the modulation value, then a mark over the modulation
// value's own step. Nothing is drawn when the two are equal. The end at the value depends on which
// side of the origin it lies, because that decides which edge of the lit arc is being met.
void CPVQCtrlKnob::DrawModValue(CHfcDrawContext* ctx) {
  const int v = mIntValue, m = mModValue, o = mOriginValue;
  const float g = mMarkHalfAngle;
  if (m == v || mIntMax - mIntMin <= 0) return;
  float p, q;
  if (m < v) {
    p = AngleOf(m) + g;
    q = v > o ? AngleOf(v + 1) - g : AngleOf(v) + g;
  } else {
    p = v > o ? AngleOf(v) - g : AngleOf(v) + g;
    q = AngleOf(m + 1) - g;
  }
  if (2.0 * g > static_cast<double>(p) - q) {
    const float n = (p + q) * 0.5f;
    p = n + g, q = n - g;
  }
  const float cx = mRect.left + mCenterX, cy = mRect.top + mCenterY;
  ctx->SetBrushColor(mModRangeColour);
  ctx->FillArc(cx, cy, mRadius, p, p - q);
  // The mark spans one step widened by the half angle at both ends: with 3 per step and a half
  // angle of 3, it covers 9. It is painted after the range so that it stays on top.
  const float p2 = AngleOf(m) + g, q2 = AngleOf(m + 1) - g;
  ctx->SetBrushColor(mModMarkColour);
  ctx->FillArc(cx, cy, mRadius, p2, p2 - q2);
}

void CPVQCtrlKnob::DrawString(CHfcDrawContext* ctx) {
  const int tx = mRect.left + mTextX, ty = mRect.top + mTextY;
  if (mEditing) {
    mEditEngine->Draw(ctx, tx, ty, mTextLength * mCellWidth + 1, mCellHeight);
  } else if (mProportional) {
    ctx->DrawBmpTextProportional(tx, ty, mDispText, mTextLength * mCellWidth, mFontInfo, mTextColour, false);
  } else {
    ctx->DrawBmpText(tx, ty, mDispText, mTextLength, mFontBmp, mCellWidth, mCellHeight);
  }
  if (!mEnabled) {
    ctx->SetBrushColor(mDisabledColour);
    ctx->FillRect(tx, ty, mTextLength * mCellWidth, mCellHeight);
  }
}

void CPVQCtrlKnob::DrawFocus(CHfcDrawContext* ctx) {
  if (!ctx || !mCreated || !mVisible || mFocusColor == 0) return;
  int l, t, r, b;
  if (mFocusIndex == 1) {
    l = mRect.left + mTextX - 2, t = mRect.top + mTextY - 2;
    r = mRect.left + mTextX + mTextLength * mCellWidth, b = mRect.top + mTextY + mCellHeight;
  } else {
    l = mRect.left, t = mRect.top, r = mRect.right - 1, b = mRect.bottom - 1;
  }
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(mFocusColor);
  // Each row holds a corner, the end of its horizontal arm and the end of its vertical arm; the
  // line runs from one arm's end through the corner to the other's.
  const int corners[4][6] = {
      {l, t, l + 3, t, l, t + 3}, {r, t, r - 3, t, r, t + 3}, {l, b, l + 3, b, l, b - 3}, {r, b, r - 3, b, r, b - 3}};
  for (const auto& c : corners) {
    ctx->MoveTo(c[2], c[3]);
    ctx->LineTo(c[0], c[1]);
    ctx->LineTo(c[4], c[5]);
  }
}

// Draws the engine's text cell by cell, cutting it at the width. Any selection highlights the
// whole field rather than the selected characters, and hides the caret.
void CPVQCtrlKnob::DrawTextCells(CHfcDrawContext* ctx, int x, int y, int width, bool sign, int selectionX,
                                 int selectionExtra) {
  if (!mFontBmp) return;
  const int field = std::min(mTextLength * mCellWidth, width);
  if (mEditEngine->HasSelection()) {
    ctx->SetBrushColor(0x2b0000ff);
    ctx->FillRect(x + selectionX, y - 1, field + selectionExtra, mCellHeight + 1);
  }
  const char* text = mEditEngine->GetText();
  for (int i = 0; text && text[i]; ++i) {
    const int remaining = width - i * mCellWidth;
    if (remaining <= 0) break;
    const int visible = std::min(mCellWidth, remaining);
    // A last cell less than half visible is left out: with cells of 8 and a width of 27, the
    // fourth has 3 pixels left and is skipped, while a width of 30 leaves 6 and draws it cut.
    if (visible < mCellWidth / 2) continue;
    int glyph = static_cast<unsigned char>(text[i]) & 0x7F;
    // Plain signs are shown with the strip's sign glyphs 2 and 4. OnHfcEditTextEngineReturn maps
    // the same two codes back to plain signs.
    if (sign && text[i] == '+') glyph = 2;
    if (sign && text[i] == '-') glyph = 4;
    ctx->CopyBmp(x + i * mCellWidth, y, visible, mCellHeight, mFontBmp, 0, glyph * mCellHeight);
  }
  if (!mEditEngine->HasSelection() && mEditEngine->GetBlinkCounter() >= CHfcEditTextEngine::kBlinkVisible) {
    const int caret = mCellWidth * mEditEngine->GetCursorPosition();
    if (caret < width) {
      ctx->SetPenWidth(1.0f);
      ctx->SetPenColor(0xffffffff);
      ctx->MoveTo(x + caret, y);
      ctx->LineTo(x + caret, y + mCellHeight - 1);
    }
  }
}

void CPVQCtrlKnob::DrawSignedText(CHfcDrawContext* ctx, int x, int y, int width, int) {
  DrawTextCells(ctx, x, y, width, true, 0, 1);
}

void CPVQCtrlKnob::DrawUnsignedText(CHfcDrawContext* ctx, int x, int y, int width, int) {
  DrawTextCells(ctx, x, y, width, false, -2, 2);
}

// Presses -------------------------------------------------------------------

bool CPVQCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  if (!IsKnobArea(x, y) && !IsDisplayArea(x, y)) return false;
  // The listener is asked first and can take the press over, in which case neither a drag nor a
  // text selection starts.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  return mExtended ? OnLButtonDownEx(mouse, x, y, mods) : OnLButtonDown(x, y);
}

void CPVQCtrlKnob::StartDrag(int x, int y) {
  mLastValue = mIntValue;
  mLastPoint = {x, y};
  SetMouseCapture();
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus(nullptr);
  }
}

bool CPVQCtrlKnob::OnLButtonDown(int x, int y) {
  mDragState = 1;
  // Starts in the middle of the current step so that small moves either way count alike. With 4
  // pixels per step and a value of 10 this is 42: a Shift drag of 2 pixels up reaches 44 and gives
  // 11, 3 pixels down reaches 39 and gives 9.
  mPixelAcc = mIntValue * mPixelsPerStep + mPixelsPerStep / 2;
  StartDrag(x, y);
  return true;
}

bool CPVQCtrlKnob::OnLButtonDownEx(CHfcMouse* mouse, int x, int y, int mods) {
  mDragState = IsKnobArea(x, y) ? 1 : 2;
  mLastTime = HfcGetSystemTimeMs();
  // A press in the text field during entry goes to the engine and leaves the value alone. A press
  // on the knob ends the entry without reporting the text, then starts an ordinary drag.
  if (mEditing) {
    if (IsDisplayArea(x, y)) {
      mEditEngine->MouseLButtonDown(mouse, x - mTextX, y - mTextY, mods);
      SetMouseCapture();
      return true;
    }
    StopEditing();
  }
  mValueAcc = static_cast<float>(mIntValue);
  StartDrag(x, y);
  return true;
}

bool CPVQCtrlKnob::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) {
  bool handled = false;
  if (mListener && (IsKnobArea(x, y) || IsDisplayArea(x, y))) {
    mListener->OnHfcCtrlMouseMove(this, x, y, mods);
    handled = true;
  }
  if (mDragState == 1 || mDragState == 2) handled = mExtended ? OnMoveEx(mouse, x, y, mods) : OnMove(y, mods);
  return handled;
}

bool CPVQCtrlKnob::OnMove(int y, int mods) {
  if (!HasMouseCapture()) return false;
  // The accumulator counts in units of 1 / mPixelsPerStep, so a plain drag moves one value per
  // pixel, and a Shift drag needs mPixelsPerStep pixels for each. It is not clamped: after
  // overshooting a limit, the pointer must come back the same distance before the value moves.
  const int unit = (mods & kHfcModShift) ? 1 : mPixelsPerStep;
  mPixelAcc += (mLastPoint.y - y) * unit;
  // Rounded down, also below zero.
  int v = mPixelAcc / mPixelsPerStep;
  // Integer division truncates towards zero: -1 / 4 gives 0, which this turns into -1.
  if (mPixelAcc % mPixelsPerStep != 0 && mPixelAcc < 0) --v;
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  if (v != mLastValue) {
    mLastValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  mLastPoint.y = y;
  return true;
}

bool CPVQCtrlKnob::OnMoveEx(CHfcMouse* mouse, int x, int y, int mods) {
  if (!HasMouseCapture()) return false;
  if (mEditing) {
    mEditEngine->MouseMove(mouse, x - mTextX, y - mTextY, mods);
    return true;
  }
  const int dy = mLastPoint.y - y;
  // Sideways motion leaves mLastTime alone, so its duration counts towards the next vertical move.
  if (dy == 0) {
    mLastPoint = {x, y};
    return true;
  }
  float step = (mods & kHfcModShift) ? mFineDragStep : mDragStep;
  const uint32_t now = HfcGetSystemTimeMs();
  const uint32_t dt = now - mLastTime;
  mLastTime = now;
  // Slow motion moves the value less per pixel.
  if (dt > 1600) {
    step *= 0.03125f;
  } else if (dt > 100) {
    step *= 50.0f / static_cast<float>(dt);
  }
  mValueAcc += static_cast<float>(dy) * step;
  // The clamp comes before the conversion so that a large accumulator cannot overflow the int. The
  // accumulator keeps its fraction and any overshoot for the next move.
  const int v = static_cast<int>(std::clamp(mValueAcc, static_cast<float>(mIntMin),
                                            static_cast<float>(std::max(mIntMin, mIntMax))));
  if (v != mLastValue) {
    mLastValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  mLastPoint = {x, y};
  return true;
}

// Only the capture is released here; the drag state is reset in OnHfcMouseLostCapture, which also
// covers a capture lost in other ways.
bool CPVQCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

bool CPVQCtrlKnob::OnHfcMouseLostCapture(CHfcMouse* mouse) {
  if (mEditing) mEditEngine->MouseLostCapture(mouse);
  mDragState = 0;
  if (mListener) mListener->OnHfcCtrlMouseLostCapture(this);
  return false;
}

bool CPVQCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
  return true;
}

// Typed entry ----------------------------------------------------------------

bool CPVQCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
  EnterEdit(mDispText);
  if (mExtended) mEditEngine->SetSelection(0, mEditEngine->GetLength());
  return true;
}

// The focus moves while mEditing is still false, so a focus loss reported during that call ends
// nothing. If an entry is already running, its text and cursor are kept.
void CPVQCtrlKnob::EnterEdit(const char* text) {
  if (mFocusIndex != 1) SetFocus(1);
  if (mEditing) return;
  mEditing = true;
  if (text) mEditEngine->SetText(text);
  mEditEngine->SetCursorPosition(mEditEngine->GetLength());
}

void CPVQCtrlKnob::StopEditing() {
  // Cleared before the focus is given up, so that OnKeyLostFocus, if it is called from there,
  // finds no entry to end and does not come back here.
  mEditing = false;
  SetFocus(-1);
  mNeedsRedraw = true;
}

void CPVQCtrlKnob::LeaveEdit() {
  if (mEditing) StopEditing();
}

void CPVQCtrlKnob::OnHfcEditTextEngineReturn(CHfcEditTextEngine* engine) {
  // Display texts may carry the sign glyphs; the owner reads plain signs.
  auto* text = const_cast<char*>(engine->GetText());
  if (text && text[0] == 4) text[0] = '-';
  if (text && text[0] == 2) text[0] = '+';
  // The listener gets the engine's own text, with its leading sign already rewritten in place, and
  // is called before the entry ends. Escape and a lost focus skip this call, so what was typed is
  // dropped and mDispText stays as it was.
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, text);
  StopEditing();
}

void CPVQCtrlKnob::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) { LeaveEdit(); }

void CPVQCtrlKnob::OnKeyLostFocus() { LeaveEdit(); }

bool CPVQCtrlKnob::OnKeyDown(int key, int, int mods) {
  if (HasMouseCapture()) return false;
  if (mEditing) {
    // Only control codes and 0x7F are passed on here; printable characters reach the engine
    // through OnKeyChar, and sending them from both would enter them twice.
    if (key < 0x20 || key == 0x7F) mEditEngine->KeyDown(key, mods);
    return false;
  }
  const int step = mExtended ? mKeyStep : 1;
  int v;
  if (key == 28 || key == 31) {
    v = mIntValue - step;
  } else if (key == 29 || key == 30) {
    v = mIntValue + step;
  } else {
    return false;
  }
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  // The step starts from mIntValue, so a held key advances only if the listener sets each new
  // value. At a limit nothing is reported, but the key still counts as handled.
  if (v != mIntValue && mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  return true;
}

bool CPVQCtrlKnob::OnKeyRepeat(int key, int code, int mods) { return OnKeyDown(key, code, mods); }

bool CPVQCtrlKnob::OnKeyChar(int ch) {
  if (!mEditing) return false;
  mEditEngine->Input(ch);
  return true;
}

void CPVQCtrlKnob::OnIdle(int elapsed) {
  if (mEditing) mEditEngine->Idle(elapsed);
  CHfcControl::OnIdle(elapsed);
}

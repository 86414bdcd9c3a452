/*
 * Shows an integer as a lit stretch of a bar beside a text, and turns presses, drags, arrow-like
 * keys and typed text into requests to the listener. The control does not store the values it
 * reports: the owner answers with SetIntValue and SetPtrValue, and number and text are set apart
 * from each other. A press picks the drag mode in mDragState and seeds mLastPoint, mLastValue and
 * mValueAcc, which the moves then build on. A double click on the text starts an entry in the edit
 * engine, which takes over drawing, mouse and keys for that part until LeaveEdit.
 */
#include "editor/controls/XBCtrlHorizontalValueBar.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XENarrowedArt.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcDragStep.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// ⌈a ÷ b⌉ for a ≥ 0, b > 0.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

}  // namespace

// The engine belongs to the control for its whole life. Destroy leaves it alone, so Create can run
// again on the same object.
CXBCtrlHorizontalValueBar::CXBCtrlHorizontalValueBar() : mEditEngine(new CHfcEditTextEngine(this, 1024)) {}

CXBCtrlHorizontalValueBar::~CXBCtrlHorizontalValueBar() { delete mEditEngine; }

// A zero size in the record means "take it from the image", so barBmp must not be null here; the
// callers check that. The cell size has to be settled before the text area, whose default width is
// mDispLength cells: 4 cells of 7 pixels give 28. sizeBmp stands in for a missing control size and
// may be null, which gives 0.
void CXBCtrlHorizontalValueBar::TakeRecord(const tagXBCtrlHorizontalValueBarParam& p, CHfcBmp* sizeBmp) {
  mBackX = p.backX, mBackY = p.backY, mBackBmp = p.backBmp;
  mBarX = p.barX, mBarY = p.barY, mBarBmp = p.barBmp;
  mBarWidth = p.barWidth ? p.barWidth : mBarBmp->GetWidth();
  mBarHeight = p.barHeight ? p.barHeight : mBarBmp->GetHeight();
  mDispX = p.dispX, mDispY = p.dispY, mDispLength = p.dispLength, dispFlags = p.dispFlags;
  mFontBmp = p.fontBmp;
  mCellWidth = p.cellWidth, mCellHeight = p.cellHeight;
  // A glyph strip is one cell wide and 128 cells high.
  if (mFontBmp && mCellWidth == 0) mCellWidth = mFontBmp->GetWidth();
  if (mFontBmp && mCellHeight == 0) mCellHeight = mFontBmp->GetHeight() / 128;
  mDispWidth = p.dispWidth ? p.dispWidth : mDispLength * mCellWidth;
  mDispHeight = p.dispHeight ? p.dispHeight : mCellHeight;
  SetMinIntValue(p.minValue, true);
  SetMaxIntValue(p.maxValue, true);
  mOriginValue = p.originValue;
  mDispStepPixels = p.dispStepPixels, mUnitsPerStep = p.unitsPerStep;
  mDragState = 0, mValueAcc = 0, mLastPoint = {0, 0}, mLastValue = 0;
  const int w = p.width ? p.width : (sizeBmp ? sizeBmp->GetWidth() : 0);
  const int h = p.height ? p.height : (sizeBmp ? sizeBmp->GetHeight() : 0);
  CHfcControl::Create(p.x, p.y, w, h, 0);
}

// Hands the font settings to the edit engine, so CreateEx2 must have stored mProportional,
// mFontInfo and mTextColour before calling it. The real id is set here, as TakeRecord creates the
// base with id 0.
void CXBCtrlHorizontalValueBar::Finish(int id, int subId) {
  mEditEngine->SetDrawParameters(mFontBmp, 0x2b0000ff, 0xff000000, mCellWidth, mCellHeight, 0);
  mEditEngine->mProportional = mProportional;
  if (mProportional) {
    mEditEngine->mFontInfo = mFontInfo;
    mEditEngine->mTextColor = mTextColour;
  }
  mId = id, mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  mCreated = true;
}

bool CXBCtrlHorizontalValueBar::Create(const tagXBCtrlHorizontalValueBarParam* param, int id, int subId) {
  if (!param || !param->backBmp || !param->barBmp) return false;
  TakeRecord(*param, param->backBmp);
  Finish(id, subId);
  return true;
}

bool CXBCtrlHorizontalValueBar::CreateEx(const tagXBCtrlHorizontalValueBarParamEx* param, int id, int subId) {
  if (!param || !param->backBmp || !param->barBmp) return false;
  TakeRecord(*param, param->backBmp);
  mFineUnitsPerPixel = param->fineUnitsPerPixel, mExtraStep = param->extraStep;
  Finish(id, subId);
  return true;
}

bool CXBCtrlHorizontalValueBar::CreateEx2(const tagXBCtrlHorizontalValueBarParamEx2* param, int id, int subId) {
  if (!param || !param->backBmp || !param->barBmp) return false;
  // Works on a copy because fontBmp may be replaced and the caller's record is const.
  tagXBCtrlHorizontalValueBarParamEx2 p = *param;
  // The proportional font's own strip is the glyph strip.
  if (p.fontInfo) p.fontBmp = p.fontInfo->bmp;
  // Here the control's default size comes from the bar's background art, not from backBmp as in
  // the other two forms.
  TakeRecord(p, p.barBackBmp);
  mFineUnitsPerPixel = p.fineUnitsPerPixel, mExtraStep = p.extraStep;
  mProportional = p.proportionalFont, mFontInfo = p.fontInfo, mTextColour = p.textColour;
  mShowDisp = p.showDisp, mUseMinImage = p.useMinImage, mBarBackBmp = p.barBackBmp;
  Finish(id, subId);
  return true;
}

void CXBCtrlHorizontalValueBar::Destroy() {
  mDragState = 0;
  CHfcControl::Destroy();
  mEnabled = false;
  mNeedsRedraw = false;
  mCreated = false;
}

// std::clamp needs its upper bound to be no less than the lower one. A reversed range therefore
// shrinks to its minimum: with 5 and 3 every value becomes 5.
int CXBCtrlHorizontalValueBar::ClampValue(int v) const { return std::clamp(v, mIntMin, std::max(mIntMin, mIntMax)); }

// Does not tell the listener, so an owner may call it from within a value report without causing
// another.
void CXBCtrlHorizontalValueBar::SetIntValue(int value, bool redraw) {
  value = ClampValue(value);
  if (value == mIntValue) return;
  mIntValue = value;
  if (redraw) mNeedsRedraw = true;
}

// The text is copied. Null keeps the old text but can still ask for a redraw.
void CXBCtrlHorizontalValueBar::SetPtrValue(void* text, bool redraw) {
  if (text) mDispText = static_cast<const char*>(text);
  if (redraw) mNeedsRedraw = true;
}

// DrawBar puts the bar one pixel below mBarY, so this allows 3 pixels of slack above and below the
// drawn bar. There is none sideways: the press code relies on x lying within the bar to get a
// value inside the range.
bool CXBCtrlHorizontalValueBar::IsBarArea(int x, int y) const {
  return x >= mBarX && x < mBarX + mBarWidth && y >= mBarY - 2 && y < mBarY + mBarHeight + 4;
}

bool CXBCtrlHorizontalValueBar::IsDisplayArea(int x, int y) const {
  return x >= GetDispLeft() && x < GetDispLeft() + GetDispTextWidth() && y >= mDispY && y < mDispY + mCellHeight;
}

// Drawing ----------------------------------------------------------------------

void CXBCtrlHorizontalValueBar::GetLitSpan(int* start, int* width) const {
  // The products are taken in 64 bits, since a wide range times the bar width can exceed an int.
  // For range 0 to 127, origin 0 and 100 pixels, value 64 lights ⌈6400 ÷ 127⌉ = 51 pixels from the
  // left; rounding up lets even value 1 light one.
  const int64_t m = mIntMin, M = std::max(mIntMin, mIntMax), W = mBarWidth;
  // The owner may set an origin (a descriptor's default) or keep a value
  // outside the range: both are drawn at the nearest end.
  const int64_t v = std::clamp<int64_t>(mIntValue, m, M), o = std::clamp<int64_t>(mOriginValue, m, M);
  // An origin at the minimum gives a plain bar, empty at the origin. Any other origin keeps one
  // lit pixel as its mark, which is the extra 1 in the widths below. For -50 to 50, origin 0 and
  // 101 pixels, the mark is pixel 50, value 50 lights 50-100 and value -50 lights 0-50.
  const bool unipolar = m >= o;
  int64_t p = M != m ? (o - m) * W / (M - m) : 0;
  // An origin at the maximum keeps its mark on the bar's last pixel.
  if (!unipolar && W > 0) p = std::min(p, W - 1);
  int64_t s = p, w = 0;
  // Taking equality first also keeps the divisors above 0: v above o means M is above o, and v
  // below o means o is above m.
  if (v == o) {
    w = unipolar ? 0 : 1;
  } else if (v > o) {
    w = unipolar ? CeilDiv((W - p) * (v - o), M - o) : CeilDiv((W - p - 1) * (v - o), M - o) + 1;
  } else {
    const int64_t k = CeilDiv(p * (o - v), o - m);
    s = p - k;
    w = k + 1;
  }
  const int64_t a = std::clamp<int64_t>(s, 0, W), b = std::clamp<int64_t>(s + w, 0, W);
  *start = static_cast<int>(a);
  *width = static_cast<int>(b - a);
}

bool CXBCtrlHorizontalValueBar::IsNarrowed() const { return mBarBackBmp && GetWidth() < mBarBackBmp->GetWidth(); }

// The furthest left the text may start: mDispX, or just past the bar if that is nearer the left
// edge.
int CXBCtrlHorizontalValueBar::DispRoomLeft() const {
  return std::min(mDispX, mBarX + mBarWidth + kDispClearance);
}

// Moves the text left of mDispX when it would otherwise run past the right edge, but no further
// than DispRoomLeft. With a control 200 wide, an end clearance of 4 and a text 50 wide, a mDispX
// of 160 would become 146. Hit tests, focus marks and the edit engine's coordinates all use this,
// so they follow the text as its width changes.
int CXBCtrlHorizontalValueBar::GetDispLeft() const {
  const FontManager::SFittedText shown = DrawnDispText();
  const int width = mProportional && shown.font ? HfcGetBmpTextWidth(shown.font, shown.text.c_str())
                                                : mDispLength * mCellWidth;
  return std::max(DispRoomLeft(), std::min(mDispX, GetWidth() - kDispEndClearance - width));
}

// Must not depend on GetDispLeft, which measures the fitted text and so comes back here through
// DrawnDispText.
int CXBCtrlHorizontalValueBar::GetDispTextWidth() const {
  return std::max(0, GetWidth() - kDispEndClearance - DispRoomLeft());
}

// Fitting may return another font as well as another text, so measuring and drawing must both use
// the returned pair.
FontManager::SFittedText CXBCtrlHorizontalValueBar::DrawnDispText() const {
  std::string text = mDispText.substr(0, kMaxDispChars);
  if (!mFontInfo || !FontManager::mInstance) return {mFontInfo, text};
  return FontManager::mInstance->FitText(mFontInfo, std::move(text), GetDispTextWidth());
}

void CXBCtrlHorizontalValueBar::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top;
  const int w = mBarBackBmp ? std::min(mBarBackBmp->GetWidth(), GetWidth()) : GetWidth();
  const int h = mBarBackBmp ? mBarBackBmp->GetHeight() : GetHeight();
  ctx->ClearRect(l, t, GetWidth(), GetHeight());
  ctx->CopyBmp(l, t, w, h, mBackBmp, mBackX, mBackY);
  DrawBar(ctx);
  if (mFontBmp && mShowDisp) DrawDisp(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

void CXBCtrlHorizontalValueBar::DrawBar(CHfcDrawContext* ctx) {
  const float alpha = mEnabled ? 1.0f : mDisabledAlpha;
  const int l = mRect.left, t = mRect.top;
  if (mBarBackBmp) {
    XEDrawNarrowedArt(GetWidth(), mBarBackBmp->GetWidth(), [&](int x, int width, int fromX) {
      ctx->CopyBmpAlpha(l + x, t, width, GetHeight(), mBarBackBmp, alpha, fromX, 0);
    });
  }
  const int bx = l + mBarX, by = t + mBarY + 1;
  // At the minimum a special image takes the place of the lit stretch; if it cannot be loaded, the
  // bar stays unlit.
  if (mUseMinImage && mIntValue == mIntMin) {
    ResourceManager* cache = ResourceManager::GetInstance();
    if (CHfcBmp* rnd = cache ? cache->LoadImage("HorizontalValueBar_RND") : nullptr) {
      ctx->CopyBmpAlpha(bx, by, mBarWidth, mBarHeight, rnd, alpha, 0, 0);
    }
    return;
  }
  int s = 0, w = 0;
  GetLitSpan(&s, &w);
  // The source starts at s as well, so the bar image stays in place and the span only uncovers
  // part of it.
  if (w > 0) ctx->CopyBmpAlpha(bx + s, by, w, mBarHeight, mBarBmp, alpha, s, 0);
}

void CXBCtrlHorizontalValueBar::DrawDisp(CHfcDrawContext* ctx) {
  const int dx = mRect.left + GetDispLeft(), dy = mRect.top + mDispY;
  if (mEditing) {
    mEditEngine->Draw(ctx, dx, dy, mRect.right - dx, mCellHeight);
    return;
  }
  // Only the proportional font takes this colour; the cell font is drawn as it is in its strip.
  const uint32_t colour = mEnabled ? mTextColour : HfcDisabledTextColour(mTextColour);
  if (mProportional) {
    const FontManager::SFittedText shown = DrawnDispText();
    ctx->DrawBmpTextProportional(dx, dy, shown.text.c_str(), GetDispTextWidth(), shown.font, colour, false);
  } else {
    const std::string text = mDispText.substr(0, kMaxDispChars);
    ctx->DrawBmpText(dx, dy, text.c_str(), mDispLength, mFontBmp, mCellWidth, mCellHeight);
  }
}

void CXBCtrlHorizontalValueBar::DrawFocus(CHfcDrawContext* ctx) {
  if (!ctx || !mCreated || !mVisible || mFocusColor == 0) return;
  int l, t, r, b;
  if (mFocusIndex == kFocusBar) {
    // The marks stand 3 pixels outside the bar sideways: for mBarX 10 and width 100 they are at 7
    // and 112, the last bar pixel being 109.
    l = mRect.left + mBarX - 3, t = mRect.top + mBarY - 3;
    r = l + mBarWidth + 5, b = t + mBarHeight + 5;
  } else if (mFocusIndex == kFocusDisp) {
    l = mRect.left + GetDispLeft() - 2, t = mRect.top + mDispY - 2;
    r = l + GetDispTextWidth() + 2, b = t + mCellHeight + 2;
  } else {
    return;
  }
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(mFocusColor);
  DrawCornerMarks(ctx, l, t, r, b, 3);
}

// Presses and drags ----------------------------------------------------------------

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  mLastDeltaTime = HfcGetSystemTimeMs();
  // A listener that answers true takes the press over: no focus, capture or drag follows.
  // Otherwise the bar is tried first and wins where the two areas overlap.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (IsBarArea(x, y)) {
    OnMouseLButtonDownOnTheBar(x, y);
    return true;
  }
  if (IsDisplayArea(x, y)) {
    OnMouseLButtonDownOnTheDisp(mouse, x, y, mods);
    return true;
  }
  return false;
}

// A control that does not take focus on a click still gives it up, unless the pressed part already
// has it.
void CXBCtrlHorizontalValueBar::TakePressFocus(int part) {
  if (mTakeFocusOnClick) {
    if (mFocusIndex != part) SetFocus(part);
  } else if (mFocusIndex != part) {
    ReleaseFocus(nullptr);
  }
}

void CXBCtrlHorizontalValueBar::OnMouseLButtonDownOnTheBar(int x, int y) {
  mDragState = 1;
  // An open entry is dropped first, because LeaveEdit clears the focus and would undo the one
  // taken on the next line.
  LeaveEdit();
  TakePressFocus(kFocusBar);
  SetMouseCapture();
  const int64_t m = mIntMin, M = std::max(mIntMin, mIntMax);
  // Shares the pixels evenly among all M - m + 1 values: for 0 to 127 on 256 pixels, each value
  // has two and pixel 255 gives 127. The width cannot be 0 here, as no x would then have passed
  // IsBarArea.
  const int v = static_cast<int>(m + (M - m + 1) * (x - mBarX) / mBarWidth);
  if (mListener && v != mIntValue) mListener->OnHfcCtrlIntValueChanged(this, v);
  mLastPoint = {x, y};
  mLastValue = v;
  // Starts in the middle of the value's step, so a small movement either way does not change it at
  // once.
  mValueAcc = (static_cast<float>(v) + 0.5f) * mUnitsPerStep;
}

void CXBCtrlHorizontalValueBar::OnMouseLButtonDownOnTheDisp(CHfcMouse* mouse, int x, int y, int mods) {
  mDragState = 2;
  TakePressFocus(kFocusDisp);
  SetMouseCapture();
  if (mEditing) {
    mEditEngine->MouseLButtonDown(mouse, x - GetDispLeft(), y - mDispY, mods);
    return;
  }
  mLastPoint = {x, y};
  mLastValue = mIntValue;
  // Here one value spans mDispStepPixels * mUnitsPerStep. With 4 pixels, 2 units and value 10 the
  // start is 81; four pixels up at ratio 1 add 8, and 89 ÷ 8 gives 11.
  mValueAcc = (static_cast<float>(mIntValue) * mDispStepPixels + 0.5f) * mUnitsPerStep;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) {
  bool handled = false;
  if (mListener && (IsBarArea(x, y) || IsDisplayArea(x, y))) {
    mListener->OnHfcCtrlMouseMove(this, x, y, mods);
    handled = true;
  }
  // The listener hears of moves over either part at any time, but a drag goes on only while the
  // mouse is captured.
  if (!HasMouseCapture()) return handled;
  if (mDragState == 2) {
    OnMouseMoveOnTheDisp(mouse, x, y, mods);
    return true;
  }
  if (mDragState == 1) {
    OnMouseMoveOnTheBar(x, y, mods);
    return true;
  }
  return handled;
}

// Compares with the last value of this drag, not with mIntValue, so an owner that is slow to write
// back or refuses is not told the same value twice. The point moves on even without a new value,
// because its distance is already in mValueAcc. Only v is clamped, so movement beyond an end has
// to be taken back before the value changes again.
void CXBCtrlHorizontalValueBar::ReportDragValue(int v, int x, int y) {
  v = ClampValue(v);
  if (mListener && v != mLastValue) mListener->OnHfcCtrlIntValueChanged(this, v);
  mLastPoint = {x, y};
  mLastValue = v;
}

void CXBCtrlHorizontalValueBar::OnMouseMoveOnTheBar(int x, int y, int mods) {
  const int dx = x - mLastPoint.x;
  // A record without a drag scale has no steps to count.
  if (dx == 0 || mBarWidth <= 0 || !(mUnitsPerStep > 0.0f)) return;
  const float r = GetMouseDeltaRatio();
  // With Shift a pixel adds one unit whatever the range, bar width or mouse speed, so a step takes
  // mUnitsPerStep pixels.
  if (mods & kHfcModShift) {
    mValueAcc += static_cast<float>(dx);
  } else {
    // At full speed the bar's width spans the whole range.
    const float span = static_cast<float>(static_cast<int64_t>(mIntMax) - mIntMin + 1);
    // For 0 to 127 on a 64 pixel bar, one pixel at ratio 1 adds two steps.
    mValueAcc += static_cast<float>(dx) * mUnitsPerStep * span / static_cast<float>(mBarWidth) * r;
  }
  ReportDragValue(HfcFloorSteps(mValueAcc, mUnitsPerStep), x, y);
}

void CXBCtrlHorizontalValueBar::OnMouseMoveOnTheDisp(CHfcMouse* mouse, int x, int y, int mods) {
  if (mEditing) {
    mEditEngine->MouseMove(mouse, x - GetDispLeft(), y - mDispY, mods);
    return;
  }
  // Counted upwards, so that moving the mouse up raises the value.
  const int dy = mLastPoint.y - y;
  if (dy == 0 || !(mDispStepPixels * mUnitsPerStep > 0.0f)) return;
  const float r = GetMouseDeltaRatio();
  if (mods & kHfcModShift) {
    mValueAcc += static_cast<float>(dy) * mFineUnitsPerPixel;
  } else {
    mValueAcc += static_cast<float>(dy) * mUnitsPerStep * r;
  }
  ReportDragValue(HfcFloorSteps(mValueAcc, mDispStepPixels * mUnitsPerStep), x, y);
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  // A listener that answers true also keeps the capture, and with it the drag.
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  ReleaseMouseCapture();
  return true;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLostCapture(CHfcMouse*) {
  if (mListener && mListener->OnHfcCtrlMouseLostCapture(this)) return true;
  mDragState = 0;
  return true;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
  return true;
}

// Typed entry and keys ---------------------------------------------------------------

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int mods) {
  mLastDeltaTime = HfcGetSystemTimeMs();
  // The second press on the bar acts like a first one, so fast clicking keeps setting values.
  if (IsBarArea(x, y)) {
    OnMouseLButtonDownOnTheBar(x, y);
    return true;
  }
  if (!IsDisplayArea(x, y)) return false;
  if (mListener) mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods);
  // The focus is settled before the entry starts, because losing the key focus ends an entry.
  if (mFocusIndex != kFocusDisp) SetFocus(kFocusDisp);
  EnterEdit(mDispText.c_str());
  return true;
}

// A second call leaves the typing under way untouched. The entry begins with the whole text
// selected.
void CXBCtrlHorizontalValueBar::EnterEdit(const char* text) {
  if (mEditing) return;
  mEditing = true;
  if (text) mEditEngine->SetText(text);
  mEditEngine->SetCursorPosition(mEditEngine->GetLength());
  mEditEngine->SetSelection(0, mEditEngine->GetLength());
  mEditEngine->mTextColor = 0xff000000;
}

void CXBCtrlHorizontalValueBar::LeaveEdit() {
  if (!mEditing) return;
  // Cleared before the focus changes, so that a call coming back through OnKeyLostFocus returns at
  // once.
  mEditing = false;
  SetFocus(-1);
  mNeedsRedraw = true;
}

// The typed text goes to the listener and is not put into mDispText; the owner decides what is
// shown next. An entry that ends any other way is dropped unreported.
void CXBCtrlHorizontalValueBar::OnHfcEditTextEngineReturn(CHfcEditTextEngine* engine) {
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(engine->GetText()));
  LeaveEdit();
}

void CXBCtrlHorizontalValueBar::OnKeyLostFocus() { LeaveEdit(); }

bool CXBCtrlHorizontalValueBar::OnKeyDown(int key, int, int mods) {
  if (mEditing) {
    // Printable characters are left to OnKeyChar, so that they are not entered twice.
    if (key < 0x20 || key == 0x7F) mEditEngine->KeyDown(key, mods);
    return false;
  }
  // Keys are ignored during a drag, whose accumulator would not know of the step.
  if (HasMouseCapture()) return false;
  int v;
  if (key == 28 || key == 31) {
    v = mIntValue - 1;
  } else if (key == 29 || key == 30) {
    v = mIntValue + 1;
  } else {
    return false;
  }
  // At an end of the range the clamped value equals the present one: nothing is reported, yet the
  // key counts as used.
  v = ClampValue(v);
  if (v != mIntValue && mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  return true;
}

// Each repeat steps from mIntValue, so a held key moves on only if the owner writes the reported
// value back.
bool CXBCtrlHorizontalValueBar::OnKeyRepeat(int key, int code, int mods) { return OnKeyDown(key, code, mods); }

bool CXBCtrlHorizontalValueBar::OnKeyChar(int ch) {
  if (!mEditing) return false;
  mEditEngine->Input(ch);
  return true;
}

void CXBCtrlHorizontalValueBar::OnIdle(int elapsed) {
  if (mEditing) mEditEngine->Idle(elapsed);
  CHfcControl::OnIdle(elapsed);
}

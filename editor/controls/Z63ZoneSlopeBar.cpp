/*
 * Turns mouse input into wanted limit values and draws whatever limits and marks the setters last
 * stored. A press picks one of four handles, reports a value and seeds an accumulator; moves add
 * to that accumulator and report when the resulting value changes; loss of capture clears the
 * handle. The limits change in Create and the setters, so a drag shows once the listener sets the
 * value back. The mark vector is sized by the range, so a change of mIntMin or mIntMax has to be
 * followed by ResizeNeedles.
 */
#include "editor/controls/Z63ZoneSlopeBar.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcDragStep.h"

#include <algorithm>
#include <cmath>

namespace {

// A grabbed handle's report kind.
constexpr int kHandleKind[5] = {-1, Z63ZoneSlopeBar::kZoneMin, Z63ZoneSlopeBar::kZoneMax, Z63ZoneSlopeBar::kSlopeMin,
                                Z63ZoneSlopeBar::kSlopeMax};

}  // namespace

// The bitmaps are kept as plain pointers and Destroy does not free them, so they must stay alive
// as long as the bar may draw.
bool Z63ZoneSlopeBar::Create(const tagY4CtrlZoneSlopeBarParam* p, int id, int subId) {
  if (!p) return false;
  mBackBmp = p->backBmp, mBackX = p->backX, mBackY = p->backY;
  mBarX = p->barX, mBarY = p->barY;
  mZoneBmp = p->zoneBmp, mSlopeBmp = p->slopeBmp;
  mBarWidth = p->barWidth ? p->barWidth : (mZoneBmp ? mZoneBmp->GetWidth() : 0);
  mBarHeight = p->barHeight ? p->barHeight : (mZoneBmp ? mZoneBmp->GetHeight() : 0);
  mInColour = p->inColour, mOutColour = p->outColour;
  mUnitsPerStep = p->unitsPerStep;
  const int w = p->width ? p->width : (mBackBmp ? mBackBmp->GetWidth() : 0);
  const int h = p->height ? p->height : (mBackBmp ? mBackBmp->GetHeight() : 0);
  // Emptied first, so that marks from an earlier Create are not carried into the new range by
  // ResizeNeedles.
  mNeedles.clear();
  mIntMin = p->minValue, mIntMax = p->maxValue;
  ResizeNeedles(mIntMin);
  mZoneMin = mSlopeMin = mIntMin;
  mZoneMax = mSlopeMax = mIntMax;
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  return true;
}

void Z63ZoneSlopeBar::Destroy() {
  mNeedles.clear();
  CHfcControl::Destroy();
  mCreated = false;
}

// Ranges ---------------------------------------------------------------------------

// One entry per value; the marks of values still in the range stay.
void Z63ZoneSlopeBar::ResizeNeedles(int oldMin) {
  // Counted in 64 bits because max - min + 1 can overflow an int; a reversed range gives 0
  // entries.
  const int64_t count = std::max<int64_t>(static_cast<int64_t>(mIntMax) - mIntMin + 1, 0);
  std::vector<int8_t> next(static_cast<size_t>(count), 0);
  for (size_t i = 0; i < mNeedles.size(); ++i) {
    // An entry's value is oldMin + i, and its new place is that value less the new minimum: when
    // the minimum goes from 0 to 2, the mark of value 5 moves from entry 5 to entry 3.
    const int64_t j = static_cast<int64_t>(oldMin) + static_cast<int64_t>(i) - mIntMin;
    if (j >= 0 && j < count) next[static_cast<size_t>(j)] = mNeedles[i];
  }
  mNeedles.swap(next);
}

void Z63ZoneSlopeBar::SetMinIntValue(int v, bool redraw) {
  // The old minimum is needed to tell which value each existing entry stood for. The four limits
  // are not touched here.
  const int old = mIntMin;
  mIntMin = v;
  ResizeNeedles(old);
  if (redraw) mNeedsRedraw = true;
}

void Z63ZoneSlopeBar::SetMaxIntValue(int v, bool redraw) {
  mIntMax = v;
  ResizeNeedles(mIntMin);
  if (redraw) mNeedsRedraw = true;
}

// Setters ----------------------------------------------------------------------------

void Z63ZoneSlopeBar::SetLimit(int* limit, int value, bool redraw) {
  *limit = std::clamp(value, mIntMin, std::max(mIntMin, mIntMax));
  if (redraw) mNeedsRedraw = true;
}

// These setters store and clamp without telling the listener, so a listener may call them from
// inside a report without causing another one.
void Z63ZoneSlopeBar::SetParamZoneMin(int value, bool redraw) { SetLimit(&mZoneMin, value, redraw); }
void Z63ZoneSlopeBar::SetParamZoneMax(int value, bool redraw) { SetLimit(&mZoneMax, value, redraw); }
void Z63ZoneSlopeBar::SetParamSlopeMin(int value, bool redraw) { SetLimit(&mSlopeMin, value, redraw); }
void Z63ZoneSlopeBar::SetParamSlopeMax(int value, bool redraw) { SetLimit(&mSlopeMax, value, redraw); }

// On and off are stored as 1 and -1 and a clear as 0; drawing shows just the positive state, while
// GetNeedle keeps the three apart.
void Z63ZoneSlopeBar::SetNeedle(int key, int state, bool redraw) {
  const int64_t i = static_cast<int64_t>(key) - mIntMin;
  if (i >= 0 && i < static_cast<int64_t>(mNeedles.size())) mNeedles[static_cast<size_t>(i)] = static_cast<int8_t>(state);
  if (redraw) mNeedsRedraw = true;
}

void Z63ZoneSlopeBar::SetParamNeedleOn(int key, bool redraw) { SetNeedle(key, 1, redraw); }
void Z63ZoneSlopeBar::SetParamNeedleOff(int key, bool redraw) { SetNeedle(key, -1, redraw); }

// The int is ignored; it gives the method the same shape as the other setters.
void Z63ZoneSlopeBar::SetParamClearAllNeedles(int, bool redraw) {
  std::fill(mNeedles.begin(), mNeedles.end(), 0);
  if (redraw) mNeedsRedraw = true;
}

int Z63ZoneSlopeBar::GetNeedle(int key) const {
  const int64_t i = static_cast<int64_t>(key) - mIntMin;
  return i >= 0 && i < static_cast<int64_t>(mNeedles.size()) ? mNeedles[static_cast<size_t>(i)] : 0;
}

// Kinds 0 to 3 are the numbers the bar itself reports, so a listener can pass a reported record
// straight back through SetPtrValue. Unknown kinds do nothing.
void Z63ZoneSlopeBar::SetParameter(int kind, int value, bool redraw) {
  switch (kind) {
    case kZoneMin: SetParamZoneMin(value, redraw); break;
    case kZoneMax: SetParamZoneMax(value, redraw); break;
    case kSlopeMin: SetParamSlopeMin(value, redraw); break;
    case kSlopeMax: SetParamSlopeMax(value, redraw); break;
    case kNeedleOn: SetParamNeedleOn(value, redraw); break;
    case kNeedleOff: SetParamNeedleOff(value, redraw); break;
    case kClear: SetParamClearAllNeedles(value, redraw); break;
    default: break;
  }
}

void Z63ZoneSlopeBar::SetPtrValue(void* value, bool redraw) {
  if (!value) return;
  const auto* v = static_cast<const tagZoneSlopeValue*>(value);
  SetParameter(v->kind, v->value, redraw);
}

// Geometry ----------------------------------------------------------------------------

float Z63ZoneSlopeBar::Unit() const {
  // The width of one value in pixels: a 256 pixel bar over 128 values gives 2.0. An empty range
  // gives 0 instead of a division by zero.
  const int64_t values = static_cast<int64_t>(mIntMax) - mIntMin + 1;
  return values > 0 ? static_cast<float>(mBarWidth) / static_cast<float>(values) : 0.0f;
}

// Truncated to a whole pixel and measured from value 0, not from mIntMin; DrawZonePart subtracts
// the minimum's pixel for that reason.
int Z63ZoneSlopeBar::ValueToPixel(int k) const { return static_cast<int>(Unit() * static_cast<float>(k)); }

int Z63ZoneSlopeBar::GetValueOnTheBar(int x) const {
  if (mBarWidth <= 0) return mIntMin;
  const int64_t values = static_cast<int64_t>(mIntMax) - mIntMin + 1;
  // Multiplying before dividing keeps the precision, and values makes the product 64 bits wide.
  // With the bar at 10, 256 pixels and values 0 to 127, x = 131 gives 128 * 121 / 256 = 60.
  // Positions beyond the ends are clamped below.
  const int64_t v = mIntMin + values * (x - mBarX) / mBarWidth;
  return static_cast<int>(std::clamp<int64_t>(v, mIntMin, std::max(mIntMin, mIntMax)));
}

bool Z63ZoneSlopeBar::IsBarArea(int x, int y) const {
  // Coordinates are relative to the control. The area reaches 2 rows above the bar and 4 below it,
  // so a slightly missed press still counts.
  return x >= mBarX && x < mBarX + mBarWidth && y >= mBarY - 2 && y < mBarY + mBarHeight + 4;
}

// Drawing -----------------------------------------------------------------------------

void Z63ZoneSlopeBar::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  ctx->ClearRect(l, t, w, h);
  if (mBackBmp) ctx->CopyBmp(l + mBackX, t + mBackY, w, h, mBackBmp, mBackX, mBackY);
  // A disabled bar shows its background alone.
  if (!mEnabled) return;
  // The zone with the slope overlay, then the full-level part over it plain.
  if (mZoneMin <= mZoneMax) DrawZonePart(ctx, mZoneMin, mZoneMax, true);
  // Drawn after the zone, so the overlay stays visible just where the zone reaches beyond the
  // slope limits. Crossed limits draw nothing.
  if (mSlopeMin <= mSlopeMax) DrawZonePart(ctx, mSlopeMin, mSlopeMax, false);
  DrawNeedles(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

void Z63ZoneSlopeBar::DrawZonePart(CHfcDrawContext* ctx, int from, int to, bool overlay) {
  if (!mZoneBmp) return;
  const int a = ValueToPixel(from), b = ValueToPixel(to), c = ValueToPixel(mIntMin);
  const int x0 = mRect.left + mBarX + a - c, y0 = mRect.top + mBarY;
  // The last value's own width is added, plus one pixel for truncation. At 2.0 pixels a value, 10
  // to 20 gives 40 - 20 + 2 + 1 = 23 pixels.
  const int w = b - a + static_cast<int>(std::floor(Unit())) + 1;
  // The source offset equals the offset within the bar, so the picture stays in place while the
  // limits move over it.
  ctx->CopyBmp(x0, y0, w, mBarHeight, mZoneBmp, a - c, 0);
  if (overlay && mSlopeBmp) ctx->CopyBmpAlpha(x0, y0, w, mBarHeight, mSlopeBmp, 0.7f, a - c, 0);
}

void Z63ZoneSlopeBar::DrawNeedles(CHfcDrawContext* ctx) {
  const float u = Unit();
  const float bx = static_cast<float>(mRect.left + mBarX), by = static_cast<float>(mRect.top + mBarY);
  const auto bh = static_cast<float>(mBarHeight);
  for (size_t n = 0; n < mNeedles.size(); ++n) {
    if (mNeedles[n] <= 0) continue;
    const int i = static_cast<int>(n);
    // The entry number stands for the value here, which holds for a range starting at 0.
    const uint32_t colour = (mZoneMin <= i && i <= mZoneMax) ? mInColour : mOutColour;
    const float x = bx + static_cast<float>(i) * u;
    // Halves the top byte and keeps the low 24 bits, 0xFF0000FF becoming 0x7F0000FF, for a fainter
    // band three values wide. The full colour goes over its middle afterwards.
    ctx->SetBrushColor(((colour >> 1) & 0x7F000000) | (colour & 0xFFFFFF));
    ctx->FillRect(x - u, by, 3.0f * u, bh);
    ctx->SetBrushColor(colour);
    ctx->FillRect(x, by, u, bh);
  }
}

// Mouse ---------------------------------------------------------------------------------

void Z63ZoneSlopeBar::TellValueChanged(int kind, int value) {
  // The record lives on the stack, so the listener must copy what it wants to keep.
  tagZoneSlopeValue v{kind, value};
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, &v);
}

bool Z63ZoneSlopeBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (!mEnabled) return false;
  mLastDeltaTime = HfcGetSystemTimeMs();
  if (!IsBarArea(x, y)) return false;
  OnMouseLButtonDownOnTheBar(x, y, mods);
  return true;
}

void Z63ZoneSlopeBar::OnMouseLButtonDownOnTheBar(int x, int y, int mods) {
  // A listener that returns true takes the press over: no capture, no handle and no report follow.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return;
  SetMouseCapture();
  ReleaseFocus(nullptr);
  const int v = GetValueOnTheBar(x), rx = x - mBarX;
  // Within 3 pixels either side of the limit. When limits coincide, the order of the tests below
  // decides which one is grabbed.
  const auto near = [rx](int p) { return p - 4 < rx && rx < p + 4; };
  // Zone limits before slope limits, upper before lower.
  if (near(ValueToPixel(mZoneMax))) {
    mDragHandle = 2;
  } else if (near(ValueToPixel(mZoneMin))) {
    mDragHandle = 1;
  } else if (near(ValueToPixel(mSlopeMax))) {
    mDragHandle = 4;
  } else if (near(ValueToPixel(mSlopeMin))) {
    mDragHandle = 3;
  } else {
    // Away from the handles the middle of the zone decides: with a zone of 40 to 80, value 59
    // takes the lower limit and 60 the upper.
    mDragHandle = v < (mZoneMin + mZoneMax) / 2 ? 1 : 2;
  }
  // Reported on the press itself, so a limit can jump to the pointer before any movement.
  TellValueChanged(kHandleKind[mDragHandle], v);
  mLastX = x;
  mLastValue = v;
  // Starts in the middle of the value's step, so that a tiny move either way does not change it.
  // Value 60 at 4 units a step gives 242, between 240 and 244.
  mValueAcc = (static_cast<float>(v) + 0.5f) * mUnitsPerStep;
}

bool Z63ZoneSlopeBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  bool handled = false;
  if (mListener && IsBarArea(x, y)) {
    mListener->OnHfcCtrlMouseMove(this, x, y, mods);
    handled = true;
  }
  // Tests the handle and not the bar area, so a drag goes on when the pointer leaves the bar.
  if (mEnabled && mDragHandle >= 1 && mDragHandle <= 4) {
    OnMouseMoveOnTheBar(x, mods);
    handled = true;
  }
  return handled;
}

// Not clamped: the owner's setters clamp what it sets back.
void Z63ZoneSlopeBar::OnMouseMoveOnTheBar(int x, int mods) {
  const int dx = x - mLastX;
  // Avoids dividing by an empty width; the negated comparison also rejects a NaN step.
  if (dx == 0 || mBarWidth <= 0 || !(mUnitsPerStep > 0.0f)) return;
  const float r = GetMouseDeltaRatio();
  if (mods & kHfcModShift) {
    // With Shift a pixel adds one unit whatever the bar's width, so one value takes mUnitsPerStep
    // pixels.
    mValueAcc += static_cast<float>(dx);
  } else {
    const auto values = static_cast<float>(static_cast<int64_t>(mIntMax) - mIntMin + 1);
    // At a ratio of 1 the value keeps pace with the pointer: on 256 pixels for 128 values at 4
    // units a step, 2 pixels add 2 * 4 * 128 / 256 = 4 units, one value.
    mValueAcc += static_cast<float>(dx) * mUnitsPerStep * values / static_cast<float>(mBarWidth) * r;
  }
  const int v = HfcFloorSteps(mValueAcc, mUnitsPerStep);
  // Several small moves within one value give no report. Overshoot past the range stays in
  // mValueAcc and has to be dragged back.
  if (mListener && v != mLastValue) TellValueChanged(kHandleKind[mDragHandle], v);
  mLastX = x;
  mLastValue = v;
}

bool Z63ZoneSlopeBar::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!mEnabled || !HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool Z63ZoneSlopeBar::OnHfcMouseLostCapture(CHfcMouse*) {
  // Cleared here and not in the button-up handler, so losing the capture is what ends a drag.
  mDragHandle = 0;
  return true;
}

bool Z63ZoneSlopeBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  // A double click on the bar goes to the listener alone and starts no drag.
  if (IsBarArea(x, y)) return mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods);
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

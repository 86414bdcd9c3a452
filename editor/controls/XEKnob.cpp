/*
 * Draws a knob whose value shows as a lit arc, and moves a slider by vertical dragging. Both ways
 * of creating a knob copy their record through TakeShared, pass the font to the edit engine and
 * end in Finish. Draw stacks the background, the unlit meter, the lit ring, the text and the focus
 * mark. The ring is kept in an offscreen buffer and made anew only when RingKey differs from the
 * key it was drawn with. XERTCSlider handles moves in drag mode 2 itself and leaves those of other
 * modes to CHfcCtrlKnob.
 */
#include "editor/controls/XEKnob.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cstring>

// Reads the fields by name, so a record type needs these names but no common base.
template <typename Record>
void XEKnob::TakeShared(const Record& p) {
  SetMinIntValue(p.minValue, true);
  SetMaxIntValue(p.maxValue, true);
  mBackX = p.backX, mBackY = p.backY, mBackBmp = p.backBmp;
  mOriginValue = p.originValue;
  mCenterX = p.centerX, mCenterY = p.centerY, mRadius = p.radius;
  mStartAngle = p.startAngle, mEndAngle = p.endAngle, mMarkHalfAngle = p.markHalfAngle;
  mTrackColour = p.trackColour, mSpareColour = p.spareColour;
  mModRangeColour = p.modRangeColour, mModMarkColour = p.modMarkColour;
  mKnobBmp = p.meterBmp, mMeterBackBmp = p.meterBackBmp;
  mKnobX = p.knobX, mKnobY = p.knobY;
  mCellWidth = p.cellWidth, mCellHeight = p.cellHeight, mFontBmp = p.fontBmp;
  mTextX = p.textX, mTextY = p.textY, mTextLength = p.textLength;
  mDisabledColour = 0;
  if (mKnobBmp) mKnobWidth = mKnobBmp->GetWidth(), mKnobHeight = mKnobBmp->GetHeight();
  mModValue = 0;
  MakeDisplayText();
}

// The engine holds its own settings, so this has to run after a change of font, cell size or
// mProportional.
void XEKnob::PassFontToEngine() {
  mEditEngine->SetDrawParameters(mFontBmp, 0x2b0000ff, 0xff000000, mCellWidth, mCellHeight, 0);
  mEditEngine->mProportional = mProportional;
  if (mProportional) {
    mEditEngine->mFontInfo = mFontInfo;
    mEditEngine->mAlignment = 1;
  }
}

bool XEKnob::CreateEx(const tagZ63lKnobParamEx* param, int id, int subId) {
  if (!param) return false;
  TakeShared(*param);
  mUseMinMeter = param->useMinMeter;
  mMinMeterBmp = param->minMeterBmp;
  mDragStep = param->dragStep, mFineDragStep = param->fineDragStep, mKeyStep = param->keyStep;
  mProportional = param->proportionalFont, mFontInfo = param->fontInfo, mTextColour = param->textColour;
  PassFontToEngine();
  Finish(param->x, param->y, param->width, param->height, id, subId, true);
  return true;
}

bool XEKnob::Create(const tagZ63lKnobParam* param, int id, int subId) {
  if (!param || param->pixelsPerStep <= 0) return false;
  TakeShared(*param);
  mPixelsPerStep = param->pixelsPerStep;
  mUseMinMeter = false;
  mMinMeterBmp = nullptr;
  mProportional = false;
  PassFontToEngine();
  Finish(param->x, param->y, param->width, param->height, id, subId, false);
  return true;
}

void XEKnob::SetDispInfo(int textX, int textY, int length) {
  mTextX = textX, mTextY = textY, mTextLength = length;
  delete[] mDispText;
  // One char more than the length for the closing zero. The () zeroes the buffer, so the text is
  // empty until written; a negative length still gives 1 char.
  mDispText = new char[std::max(length, 0) + 1]();
}

void XEKnob::SetFontInfo(bool proportional, tagHfcBmpFontInfo* fontInfo, CHfcBmp* fontBmp) {
  if (!fontBmp) return;
  if (proportional == mProportional && fontInfo == mFontInfo && mFontBmp) return;
  mProportional = proportional, mFontInfo = fontInfo, mFontBmp = fontBmp;
  mCellWidth = fontBmp->GetWidth();
  // The font image stacks 128 cells in one column: a height of 1408 gives cells 11 high.
  mCellHeight = fontBmp->GetHeight() / 128;
  PassFontToEngine();
}

void XEKnob::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  ctx->ClearRect(l, t, w, h);
  if (mBackBmp) ctx->CopyBmp(l, t, w, h, mBackBmp, mBackX, mBackY);
  if (mMeterBackBmp) {
    if (mEnabled) {
      ctx->CopyBmp(l + mKnobX, t + mKnobY, w, h, mMeterBackBmp, 0, 0);
    } else {
      ctx->CopyBmpAlpha(l + mKnobX, t + mKnobY, w, h, mMeterBackBmp, mDisabledAlpha, 0, 0);
    }
  }
  DrawValue(ctx);
  if (mFontBmp && mTextLength > 0) DrawString(ctx);
  if (IsFocused()) CPVQCtrlKnob::DrawFocus(ctx);
}

// Has to cover whatever DrawRing reads. A field used there but left out here could change without
// the ring being redrawn.
XEKnob::SRingKey XEKnob::RingKey() const {
  SRingKey key;
  key.meter = mKnobBmp;
  key.minMeter = mMinMeterBmp;
  key.atMinMeter = mUseMinMeter && mIntValue == mIntMin;
  key.value = mIntValue, key.origin = mOriginValue, key.min = mIntMin, key.max = mIntMax;
  key.centerX = mCenterX, key.centerY = mCenterY, key.radius = mRadius;
  key.startAngle = mStartAngle, key.endAngle = mEndAngle, key.markHalfAngle = mMarkHalfAngle;
  return key;
}

// The lit ring in a buffer of its own, copied over the unlit one.
void XEKnob::DrawValue(CHfcDrawContext* ctx) {
  if (!mKnobBmp) return;
  const SRingKey key = RingKey();
  if (!mRing || !(key == mRingKey)) {
    mRing = std::make_unique<CHfcOffscreenContext>(mKnobBmp->GetWidth(), mKnobBmp->GetHeight());
    mRingKey = key;
    DrawRing(*mRing);
  }
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  // The fade is applied at the copy, so enabling or disabling needs no new ring.
  if (mEnabled) {
    ctx->CopyBmp(l, t, w, h, mRing->GetBmp(), 0, 0);
  } else {
    ctx->CopyBmpAlpha(l, t, w, h, mRing->GetBmp(), mDisabledAlpha, 0, 0);
  }
}

// Works by removal: the fully lit picture is copied, then the arcs before and after the lit part
// are cleared. Angles fall from start to end, so a is normally the larger.
void XEKnob::DrawRing(CHfcOffscreenContext& buffer) const {
  const int mw = mKnobBmp->GetWidth(), mh = mKnobBmp->GetHeight();
  const int v = mIntValue, o = mOriginValue;
  const float g = mMarkHalfAngle;
  if (mUseMinMeter && v == mIntMin) {
    if (mMinMeterBmp) buffer.CopyBmp(0, 0, mMinMeterBmp->GetWidth(), mMinMeterBmp->GetHeight(), mMinMeterBmp, 0, 0);
  } else {
    buffer.CopyBmp(0, 0, mw, mh, mKnobBmp, 0, 0);
    if (mIntMax - mIntMin != 0) {
      const int lo = std::min(v, o);
      // From the origin upwards the value's own step is lit too: with origin 0, value 5 lights 0
      // to 6, value 0 still lights 0 to 1, and value -3 lights -3 to 0.
      const int hi = v < o ? o : v + 1;
      float a = AngleOf(lo), b = AngleOf(hi);
      // A lit part narrower than the mark is widened about its middle: with a 100, b 98 and g 3 it
      // becomes 102 to 96.
      if (2.0 * g > static_cast<double>(a) - b) {
        const float m = (a + b) * 0.5f;
        a = m + g, b = m - g;
      }
      const float cx = mCenterX + 0.5f, cy = mCenterY + 0.5f;
      buffer.ClearArc(cx, cy, mRadius, mStartAngle, mStartAngle - a);
      buffer.ClearArc(cx, cy, mRadius, b, b - mEndAngle);
    }
  }
}

void XEKnob::DrawString(CHfcDrawContext* ctx) {
  const int l = mRect.left, w = GetWidth();
  const int ty = mRect.top + mTextY - 1;
  if (mEditing) {
    mEditEngine->mTextColor = 0xff000000;
    mEditEngine->Draw(ctx, l + 5, ty, w - 10, mCellHeight);
  } else if (mProportional) {
    const int tw = HfcGetBmpTextWidth(mFontInfo, mDispText);
    // Centred on the knob's face, clear of its rim on both sides.
    ctx->DrawBmpTextProportional(l + (w - tw) / 2, ty, mDispText, mTextLength * mCellWidth, mFontInfo,
                                 mEnabled ? mTextColour : HfcDisabledTextColour(mTextColour), false);
  } else {
    const int x = l + (w - static_cast<int>(std::strlen(mDispText)) * mCellWidth) / 2 + 1;
    ctx->DrawBmpText(x, ty, mDispText, mTextLength, mFontBmp, mCellWidth, mCellHeight);
  }
}

bool XERTCSlider::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  mLastY = y;
  return CHfcCtrlKnob::OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool XERTCSlider::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) {
  if (GetDragMode() != 2) return CHfcCtrlKnob::OnHfcMouseMove(mouse, x, y, mods);
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  const int h = GetHeight(), range = mIntMax - mIntMin;
  int v;
  // Shift moves by one value per pixel from where the value stands; with a range below 128 it
  // changes nothing here.
  if (range >= 128 && (mods & kHfcModShift)) {
    v = mIntValue + (mLastY - y);
  } else {
    // For 0 to 127 at height 100, y 25 gives 75 * 128 / 100 = 96, and y 0 gives 128, which the
    // clamp takes to 127.
    v = h > 0 ? static_cast<int>(static_cast<int64_t>(h - y) * (range + 1) / h) : mIntValue;
  }
  mNeedsRedraw = true;
  // std::clamp needs its bounds in order, hence the max for a maximum below the minimum.
  v = std::clamp(v, mIntMin, std::max(mIntMin, mIntMax));
  // Kept up to date without Shift as well, so pressing it in mid-drag does not make the value
  // jump.
  mLastY = y;
  if (v != mIntValue) {
    mIntValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  return true;
}

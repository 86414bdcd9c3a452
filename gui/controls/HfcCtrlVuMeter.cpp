/*
 * Turns fed levels into a lit bar and an optional peak line, with one base class doing the work
 * for both meters. SetFloatValue only raises the level kept in the base control, Age lowers it by
 * elapsed idle time, and Draw maps level and peak to columns of the lit strip. Create must succeed
 * first, since Draw does nothing without a strip.
 */
#include "gui/controls/HfcCtrlVuMeter.h"

#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cmath>

namespace {

tagHfcCtrlHorizontalVuMeterParam DefaultVuMeterParam() {
  tagHfcCtrlHorizontalVuMeterParam p{};
  p.w = p.h = 1;
  p.min = -60.0f;
  p.max = 0.0f;
  p.fallRate = 3000.0f;
  return p;
}

}  // namespace

const tagHfcCtrlHorizontalVuMeterParam CHfcCtrlVuMeterBase::sm_mInitParam = DefaultVuMeterParam();

bool CHfcCtrlVuMeterBase::Create(tagHfcCtrlHorizontalVuMeterParam* p, int id, int sub) {
  // The last test also refuses NaN limits and keeps the span that Draw divides by above 0.
  if (!p || !p->strip || !(p->max > p->min)) return false;
  mParam = *p;
  mParam.w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  mParam.h = HfcStripSide(p->h, p->strip->GetHeight(), 1);
  CHfcControl::Create(p->x, p->y, mParam.w, mParam.h, id);
  mSubId = sub;
  SetMinFloatValue(p->min);
  SetMaxFloatValue(p->max);
  CHfcControl::SetFloatValue(p->min, false);
  mPeak = p->min;
  mHold = 0;
  mEnabled = true;
  return true;
}

void CHfcCtrlVuMeterBase::SetFloatValue(float v, bool redraw) {
  // Squaring drops the sign: 0.5 and -0.5 both give about -6 dB, and 0 gives minus infinity.
  if (mParam.linearInput == 0.0f) v = 10.0f * std::log10(v * v);
  const float level = GetFloatValue();
  // Not a number and minus infinity (silence) count as lower.
  float candidate = (std::isnan(v) || v < level) ? level : v;
  candidate = std::clamp(candidate, GetMinFloatValue(), GetMaxFloatValue());
  // Age drops mPeak to the minimum when the hold runs out, so the next feed, however quiet, starts
  // a new peak.
  if (candidate >= mPeak) {
    mPeak = candidate;
    mHold = mParam.peakHold;
  }
  if (candidate != level) {
    CHfcControl::SetFloatValue(candidate, redraw);
    if (redraw) mNeedsRedraw = true;
  }
}

void CHfcCtrlVuMeterBase::Age(int ms) {
  if (mHold > 0) {
    mHold -= ms;
    if (mHold <= 0) {
      mPeak = GetMinFloatValue();
      mHold = 0;
      mNeedsRedraw = true;
    }
  }
  const float level = GetFloatValue();
  // At a fall rate of 3000, a 20 ms tick takes off 20 * 0.001 * 3000 = 60 units, stopping at the
  // minimum.
  const float fallen = std::max(level - static_cast<float>(ms) * 0.001f * mParam.fallRate, GetMinFloatValue());
  if (fallen != level) {
    CHfcControl::SetFloatValue(fallen, false);
    mNeedsRedraw = true;
  }
}

void CHfcCtrlHorizontalVuMeter::OnIdle(int ms) {
  // Aged first, so the base's idle step already finds mNeedsRedraw set for this tick's change.
  Age(ms);
  CHfcControl::OnIdle(ms);
}

void CHfcCtrlVerticalVuMeter::OnIdle(int ms) {
  CHfcControl::OnIdle(ms);
  Age(ms);
}

void CHfcCtrlVuMeterBase::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  const float span = mParam.max - mParam.min;
  const int w = GetWidth(), h = GetHeight();
  // A level of -15 in -60..0 on a 200 pixel meter lights 45 / 60 * 200 = 150 columns.
  const int lit = static_cast<int>((GetFloatValue() - mParam.min) / span * static_cast<float>(w));
  if (lit > 0) ctx->CopyBmp(mRect.left, mRect.top, lit, h, mParam.strip, 0, 0);
  if (mHold >= 1) {
    const int p = static_cast<int>(static_cast<float>(w) * (mPeak - mParam.min) / span);
    // The line is one column of the strip itself: p = 150 copies column 149, the last one a level
    // at the peak would light.
    if (p > 0) ctx->CopyBmp(mRect.left + p - 1, mRect.top, 1, h, mParam.strip, p - 1, 0);
  }
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  // A listener that claims the press leaves focus, capture and edit state untouched here.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  SetMouseCapture();
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  return true;
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  ReleaseMouseCapture();
  return true;
}

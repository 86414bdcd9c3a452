/*
 * Turns a value into a countdown, lets idle time run it down, and picks a frame of a vertical
 * strip from the time left. Create must succeed first, since it supplies the bitmaps, step count
 * and period. SetIntValue then loads the countdown, OnIdle derives the frame and asks for a
 * redraw, and Draw copies that frame over the background.
 */
#include "editor/controls/PVQCtrlFlash.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

CPVQCtrlFlash::~CPVQCtrlFlash() { delete[] mFrameTable; }

bool CPVQCtrlFlash::Create(const tagPVQCtrlFlashParam* param, int id, int subId) {
  if (!param || !param->stripBmp || !param->backBmp || param->steps <= 0 || param->periodMs < 2) return false;
  mStripBmp = param->stripBmp;
  mBackX = param->backX, mBackY = param->backY, mBackBmp = param->backBmp;
  mSteps = param->steps, mSpareCount = param->spareCount, mPeriodMs = param->periodMs;
  delete[] mFrameTable;
  mFrameTable = new int32_t[mSteps]();
  if (param->frameTable) std::copy(param->frameTable, param->frameTable + mSteps, mFrameTable);
  mCountdown = 0, mFrame = 0;
  const int w = param->width ? param->width : mStripBmp->GetWidth();
  // The strip stacks steps + 1 frames: 100 pixels with 4 steps makes each 20 high.
  const int h = param->height ? param->height : mStripBmp->GetHeight() / (mSteps + 1);
  CHfcControl::Create(param->x, param->y, w, h, id);
  SetMinIntValue(0, true);
  SetMaxIntValue(mSteps, true);
  mSubId = subId;
  Enable(false);
  mNeedsRedraw = true;
  return true;
}

void CPVQCtrlFlash::Destroy() {
  delete[] mFrameTable;
  mFrameTable = nullptr;
  CHfcControl::Destroy();
  mCreated = false;
}

void CPVQCtrlFlash::SetIntValue(int value, bool redraw) {
  value = std::clamp(value, 0, mSteps);
  // With 4 steps of 100 ms, a value of 4 loads 399, which is frame 3. A value of 0 loads -1, which
  // still divides to frame 0.
  mCountdown = value * mPeriodMs - 1;
  if (redraw && mEnabled) mNeedsRedraw = true;
}

// The frame is taken before the countdown advances: a value v first shows
// frame v - 1.
void CPVQCtrlFlash::OnIdle(int elapsed) {
  if (mEnabled && mPeriodMs > 0 && mCountdown / mPeriodMs != mFrame) {
    mFrame = mCountdown / mPeriodMs;
    mNeedsRedraw = true;
  }
  // The countdown also runs while disabled, so OnEnabled picks up the frame of the time left by
  // then.
  if (mCountdown > 0) mCountdown = std::max(mCountdown - elapsed, 0);
  CHfcControl::OnIdle(elapsed);
}

void CPVQCtrlFlash::OnEnabled() { mFrame = mPeriodMs > 0 ? mCountdown / mPeriodMs : 0; }

void CPVQCtrlFlash::OnDisabled() { mFrame = mSteps; }

bool CPVQCtrlFlash::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  return mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods);
}

void CPVQCtrlFlash::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top, w = GetWidth(), h = GetHeight();
  ctx->ClearRect(l, t, w, h);
  if (mBackBmp) ctx->CopyBmp(l, t, w, h, mBackBmp, mBackX, mBackY);
  if (mStripBmp) ctx->CopyBmp(l, t, w, h, mStripBmp, 0, mFrame * h);
}

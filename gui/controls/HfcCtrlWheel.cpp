/*
 * Draws an integer as one frame of a strip and turns vertical drags into value reports to the
 * listener. A press fixes the anchor and the starting value, captured moves step an unclipped
 * accumulator, and losing the capture ends the edit. Moves only report: they do not store the
 * value, so the drawn frame follows what is set through SetIntValue.
 */
#include "gui/controls/HfcCtrlWheel.h"

#include "gui/HfcKey.h"
#include "gui/controls/HfcDragStep.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueStore.h"

bool CHfcCtrlWheel::Create(tagHfcCtrlWheelParam* p, int id, int sub) {
  if (!p || !p->strip || p->frames <= 0 || p->step <= 0 || p->max < p->min) return false;
  mParam = *p;
  const int w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  const int h = HfcStripSide(p->h, p->strip->GetHeight(), p->frames);
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = sub;
  SetMinIntValue(p->min, true);
  SetMaxIntValue(p->max, true);
  mEnabled = true;
  return true;
}

void CHfcCtrlWheel::Destroy() { CHfcControl::Destroy(); }

void CHfcCtrlWheel::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, ClipIntValueRange(v), redraw);
}

int CHfcCtrlWheel::FrameOf(int value) const {
  // The + 1 keeps the maximum on the last frame: in 0..127 with 64 frames, 127 gives 127 * 64 /
  // 128 = 63. It also keeps the span above 0 when min equals max.
  const int64_t span = static_cast<int64_t>(mParam.max) - mParam.min + 1;
  return static_cast<int>((static_cast<int64_t>(value) - mParam.min) * mParam.frames / span);
}

void CHfcCtrlWheel::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) {
    ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  } else {
    ctx->SetBrushColor(0xFF000000);
    ctx->FillRect(&mRect);
  }
  HfcDrawStripFrame(ctx, mRect, mParam.strip, FrameOf(GetIntValue()));
}

bool CHfcCtrlWheel::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  int def = 0;
  // Applied after the begin report and before the accumulator is read, so a drag goes on from the
  // default.
  if ((mods & kHfcModCommand) && mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &def)) {
    SetIntValue(def, true);
  }
  mAnchor = {x, y};
  // Each gesture counts its reports from the value at the press.
  mAccumulator = mLastValue = GetIntValue();
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlWheel::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  const int s = (mods & kHfcModShift) ? 1 : mParam.step;
  // The accumulator may pass the limits: from 120 with step 4 and maximum 127, 5 pixels up give
  // 140, reported as 127, and the report changes again only at the fourth pixel down, to 124.
  mAccumulator = HfcStepDrag(mAccumulator, s, mAnchor.y, y);
  const int v = ClipIntValueRange(mAccumulator);
  if (v != mLastValue) {
    mLastValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  mAnchor = {x, y};
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // The final reports are left to OnHfcMouseLostCapture.
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLostCapture(CHfcMouse*) {
  if (!mListener) return true;
  // Sent as given, without clipping, and before the end report so that it still belongs to the
  // edit.
  if (mParam.returnFlag) mListener->OnHfcCtrlIntValueChanged(this, mParam.returnValue);
  mListener->OnHfcCtrlEndEdit(this);
  return true;
}

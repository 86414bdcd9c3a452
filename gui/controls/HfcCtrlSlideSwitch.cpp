/*
 * Maps the pointer to one of n equal bands along the control and reports that band's value to the
 * listener, for a vertical and a horizontal switch alike. A press takes the capture, begins the
 * edit and reports; moves report while the capture is held; the release ends the edit. The
 * handlers leave the stored value alone, so the drawn frame follows only when SetIntValue is
 * called.
 */
#include "gui/controls/HfcCtrlSlideSwitch.h"

#include "gui/HfcKey.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueStore.h"

#include <algorithm>

bool CHfcCtrlSlideSwitchBase::CreateSlide(const tagHfcCtrlSlideSwitchParam& p, int id, int sub) {
  if (!p.strip || p.positions <= 0) return false;
  mParam = p;
  // The resolved sizes replace the requested ones, which may be 0, because PositionAt divides them
  // into bands.
  mParam.w = HfcStripSide(p.w, p.strip->GetWidth(), 1);
  mParam.h = HfcStripSide(p.h, p.strip->GetHeight(), p.positions);
  CHfcControl::Create(p.x, p.y, mParam.w, mParam.h, id);
  mSubId = sub;
  SetMinIntValue(0, true);
  SetMaxIntValue(p.positions - 1, true);
  mEnabled = true;
  return true;
}

bool CHfcCtrlSlideSwitch::Create(tagHfcCtrlSlideSwitchParam* p, int id, int sub) {
  return p && CreateSlide(*p, id, sub);
}

bool CHfcCtrlHorizontalSlideSwitch::Create(tagHfcCtrlHorizontalSlideSwitchParam* p, int id, int sub) {
  if (!p) return false;
  // Filled by position, so the order of the fields in tagHfcCtrlSlideSwitchParam matters here.
  const tagHfcCtrlSlideSwitchParam same{p->x,   p->y,   p->w,         p->h,       p->strip,
                                        p->background, p->bgX, p->bgY, p->positions, p->reserved};
  return CreateSlide(same, id, sub);
}

void CHfcCtrlSlideSwitchBase::Destroy() {
  CHfcControl::Destroy();
  // With the strip null, Draw returns early until the next Create.
  mParam = {};
}

void CHfcCtrlSlideSwitchBase::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  HfcDrawBackground(ctx, mRect, mParam.background, mParam.bgX, mParam.bgY);
  const int frame = std::clamp(GetIntValue(), 0, mParam.positions - 1);
  // The horizontal switch keeps its frame opaque when disabled.
  const float alpha = (!mEnabled && mVertical) ? mDisabledAlpha : 1.0f;
  HfcDrawStripFrame(ctx, mRect, mParam.strip, frame, alpha);
}

void CHfcCtrlSlideSwitchBase::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, ClipIntValueRange(v), redraw);
}

// For a height of 100 and 4 positions a band is 25: y 30 lies in band 1 and gives 3 - 1 = 2.
// Points outside the control, and pixels left over by the division, clamp to the nearest end. The
// inner limits of 1 and 0 keep the division and the clamp valid when there are no positions.
int CHfcCtrlSlideSwitchBase::PositionAt(int x, int y) const {
  const int side = mVertical ? mParam.h : mParam.w;
  const int band = std::max(side / std::max(mParam.positions, 1), 1);
  const int max = mParam.positions - 1;
  return std::clamp(max - (mVertical ? y : x) / band, 0, std::max(max, 0));
}

void CHfcCtrlSlideSwitchBase::ReportPosition(int x, int y) {
  const int v = PositionAt(x, y);
  // Compared with the stored value, so a move within one band is silent once the listener has set
  // it.
  if (v != GetIntValue() && mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
}

bool CHfcCtrlSlideSwitchBase::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (!mEnabled) return false;
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  mPress = {x, y};
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  ReportPosition(x, y);
  return true;
}

bool CHfcCtrlSlideSwitchBase::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlSlideSwitchBase::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (HasMouseCapture()) ReportPosition(x, y);
  return true;
}

bool CHfcCtrlSlideSwitchBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // Without the capture no edit is open here, so none is ended.
  if (!HasMouseCapture()) return false;
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlSlideSwitchBase::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  return mListener && mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
}

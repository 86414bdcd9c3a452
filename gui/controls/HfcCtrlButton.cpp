/*
 * Draws small controls as frames of a vertical strip and turns mouse presses into reports to the
 * listener. Create sizes the control, dividing the strip's height by its frames where the record
 * gives no height, and Draw picks the frame from the value. The handlers leave the value alone, so
 * a new state shows only once the owner answers with SetIntValue. The push button and the LED hold
 * the mouse capture from press to release, so they also learn how a press ends outside them.
 */
#include "gui/controls/HfcCtrlButton.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueStore.h"

#include <algorithm>
#include <cstdint>

namespace {

void ReleaseKeyService() {
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
}

}  // namespace

// ---- on/off button

bool CHfcCtrlOnOffButton::Create(tagHfcCtrlOnOffButtonParam* p, int id, int sub) {
  if (!p || !p->strip) return false;
  mStrip = p->strip;
  mBackground = p->background;
  mBgX = p->bgX;
  mBgY = p->bgY;
  CHfcControl::Create(p->x, p->y, HfcStripSide(p->w, p->strip->GetWidth(), 1),
                      HfcStripSide(p->h, p->strip->GetHeight(), 2), id);
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlOnOffButton::Destroy() {
  CHfcControl::Destroy();
  mStrip = mBackground = nullptr;
}

void CHfcCtrlOnOffButton::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mStrip) return;
  if (mBackground) ctx->CopyBmp(&mRect, mBackground, mBgX, mBgY);
  HfcDrawStripFrame(ctx, mRect, mStrip, GetIntValue() != 0 ? 1 : 0);
}

void CHfcCtrlOnOffButton::SetIntValue(int v, bool redraw) {
  // Reduced to 0 or 1 before the comparison, so 5 on a lit toggle counts as no change and marks no
  // redraw.
  v = v != 0 ? 1 : 0;
  if (v == GetIntValue()) return;
  CHfcControl::SetIntValue(v, redraw);
  if (redraw) mNeedsRedraw = true;
}

bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  ReleaseKeyService();
  if (mListener) {
    mListener->OnHfcCtrlBeginEdit(this);
    // Relies on SetIntValue keeping the value at 0 or 1. Begin and end enclose the request
    // directly, because a toggle's edit is over at once and needs no capture.
    mListener->OnHfcCtrlIntValueChanged(this, 1 - GetIntValue());
    mListener->OnHfcCtrlEndEdit(this);
  }
  return true;
}

// The second press of a quick pair arrives here instead of as a button down, so passing it on
// keeps fast clicking from losing every other click.
bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

// ---- push button

const tagHfcCtrlButtonParam CHfcCtrlButton::sm_mInitParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, 0};

bool CHfcCtrlButton::Create(tagHfcCtrlButtonParam* p, int id, int sub) {
  if (!p || !p->strip || p->states <= 0) return false;
  mParam = *p;
  mParam.w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  // Each state has two frames: a strip 120 high with 3 states gives a control 20 high.
  mParam.h = HfcStripSide(p->h, p->strip->GetHeight(), 2 * p->states);
  CHfcControl::Create(p->x, p->y, mParam.w, mParam.h, id);
  mSubId = sub;
  mPressed = 0;
  mEnabled = true;
  return true;
}

void CHfcCtrlButton::Destroy() {
  CHfcControl::Destroy();
  mParam = sm_mInitParam;
}

void CHfcCtrlButton::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  // State 1 held down is frame 2 * 1 + 1 = 3.
  const int frame = 2 * GetIntValue() + (mPressed ? 1 : 0);
  if (!mEnabled) {
    HfcDrawStripFrame(ctx, mRect, mParam.strip, frame, mDisabledAlpha);
    return;
  }
  HfcDrawStripFrame(ctx, mRect, mParam.strip, frame);
  if (IsFocused()) DrawFocus(ctx);
}

void CHfcCtrlButton::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, std::clamp(v, 0, mParam.states - 1), redraw);
}

void CHfcCtrlButton::SetPressed(bool on) {
  const int pressed = on ? kPressed : 0;
  // Moves call this over and over during a press; only a crossing of the edge needs a redraw.
  if (pressed == mPressed) return;
  mPressed = pressed;
  mNeedsRedraw = true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  SetPressed(true);
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

// While captured, the pressed picture follows whether the pointer is over the control, and the
// release goes by it. Points are relative to the control: at width 20, x 19 is inside and x 20
// outside.
bool CHfcCtrlButton::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return false;
  SetPressed(x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight());
  return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  // A pointer dragged off has already cleared mPressed, so letting go there reports nothing. The
  // pressed mark goes before the report and the capture after it.
  if (mPressed) {
    SetPressed(false);
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
  }
  ReleaseMouseCapture();
  return true;
}

// A capture lost in mid-press cancels the click: the button comes up and nothing is reported.
bool CHfcCtrlButton::OnHfcMouseLostCapture(CHfcMouse*) {
  SetPressed(false);
  return true;
}

// ---- LED

bool CHfcCtrlLed::Create(tagHfcCtrlLedParam* p, int id, int sub) {
  if (!p || !p->strip || p->states <= 0) return false;
  mParam = *p;
  CHfcControl::Create(p->x, p->y, HfcStripSide(p->w, p->strip->GetWidth(), 1),
                      HfcStripSide(p->h, p->strip->GetHeight(), p->states), id);
  // SetIntValue clips to this range, so the value cannot pass the last state: 4 states allow 0 to
  // 3.
  SetMinIntValue(0, true);
  SetMaxIntValue(p->states - 1, true);
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlLed::Destroy() {
  CHfcControl::Destroy();
  mParam = {};
}

void CHfcCtrlLed::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  ctx->ClearRect(&mRect);
  if (mBackColor != 0) {
    ctx->SetBrushColor(mBackColor);
    ctx->FillRect(&mRect);
  }
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  if (mParam.strip) HfcDrawStripFrame(ctx, mRect, mParam.strip, GetIntValue());
}

void CHfcCtrlLed::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, ClipIntValueRange(v), redraw);
}

// Returns null for the two bitmap indexes as well as for unknown ones; both callers handle the
// bitmaps before asking.
int32_t* CHfcCtrlLed::IntField(int index) {
  switch (index) {
    case kX: return &mParam.x;
    case kY: return &mParam.y;
    case kW: return &mParam.w;
    case kH: return &mParam.h;
    case kBgX: return &mParam.bgX;
    case kBgY: return &mParam.bgY;
    case kReserved: return &mParam.reserved;
    case kStates: return &mParam.states;
    default: return nullptr;
  }
}

bool CHfcCtrlLed::GetParameter(int index, void** out) {
  if (!out) return false;
  if (index == kStrip || index == kBackground) {
    *out = index == kStrip ? mParam.strip : mParam.background;
    return true;
  }
  const int32_t* field = IntField(index);
  if (!field) return false;
  *out = reinterpret_cast<void*>(static_cast<intptr_t>(*field));
  return true;
}

// Writes the record alone: the rect and the value range keep what Create gave them, while a new
// strip shows at the next draw.
void CHfcCtrlLed::SetParameter(int index, int value, void* pointer, bool) {
  if (index == kStrip) {
    mParam.strip = static_cast<CHfcBmp*>(pointer);
  } else if (index == kBackground) {
    mParam.background = static_cast<CHfcBmp*>(pointer);
  } else if (int32_t* field = IntField(index)) {
    *field = value;
  }
}

bool CHfcCtrlLed::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  ReleaseKeyService();
  SetMouseCapture();
  if (mListener) {
    mListener->OnHfcCtrlBeginEdit(this);
    // The top bit tells a press from a release: state 2 goes out as 0x80000002 here and as plain 2
    // from OnHfcMouseLostCapture.
    mListener->OnHfcCtrlIntValueChanged(this, GetIntValue() | static_cast<int>(0x80000000u));
  }
  return true;
}

bool CHfcCtrlLed::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

// The report and the end of the edit wait for OnHfcMouseLostCapture, so a release and a capture
// taken away finish the press alike.
bool CHfcCtrlLed::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlLed::OnHfcMouseLostCapture(CHfcMouse*) {
  if (mListener) {
    mListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
    mListener->OnHfcCtrlEndEdit(this);
  }
  return true;
}

bool CHfcCtrlLed::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
  return true;
}

bool CHfcCtrlLed::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener) mListener->OnHfcCtrlMouseMove(this, x, y, mods);
  return true;
}

// ---- bitmap list

const tagHfcCtrlBitmapListParam CHfcCtrlBitmapList::sm_mInitParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 1};

bool CHfcCtrlBitmapList::Create(tagHfcCtrlBitmapListParam* p, int id, int sub) {
  if (!p || !p->strip || p->frames <= 0) return false;
  mParam = *p;
  mParam.w = HfcStripSide(p->w, p->strip->GetWidth(), 1);
  mParam.h = HfcStripSide(p->h, p->strip->GetHeight(), p->frames);
  CHfcControl::Create(p->x, p->y, mParam.w, mParam.h, id);
  // SetIntValue clamps to these, so they have to be set before a value is: 5 frames allow 0 to 4.
  mIntMin = 0;
  mIntMax = p->frames - 1;
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlBitmapList::Destroy() {
  CHfcControl::Destroy();
  mParam = sm_mInitParam;
}

void CHfcCtrlBitmapList::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mParam.strip) return;
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  HfcDrawStripFrame(ctx, mRect, mParam.strip, GetIntValue());
}

void CHfcCtrlBitmapList::SetIntValue(int v, bool redraw) {
  HfcStoreIntValue(this, std::clamp(v, mIntMin, mIntMax), redraw);
}

/*
 * Turns a pointer position into a value and a value back into a marker position. The mouse
 * handlers pass to the inherited press and move handling, and Follow does the conversion, stores
 * the value and reports it. SetIntValue stores without reporting, so an owner can set a corrected
 * value from inside the report without causing another one.
 */
#include "editor/controls/XESlider.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <cstdint>

bool XESlider::Create(int x, int y, int w, int h, CHfcBmp* back, int backX, int backY, int id) {
  ResourceManager* cache = ResourceManager::GetInstance();
  mMarkerBmp = cache ? cache->LoadImage("Image_RedArrow_Up_W6") : nullptr;
  if (!mMarkerBmp) return false;
  mBackBmp = back, mBackX = backX, mBackY = backY;
  mIntValue = 0, mIntMin = 0, mIntMax = 100;
  CHfcControl::Create(x, y, w, h, id);
  mSubId = 0;
  mEnabled = true;
  return true;
}

void XESlider::SetIntValue(int value, bool redraw) {
  mIntValue = value;
  if (redraw) mNeedsRedraw = true;
}

void XESlider::Follow(int x) {
  const int w = GetWidth();
  if (w <= 0) return;
  // Integer division splits the width into equal shares, one per value: with 0..100 and a width of
  // 202, x = 101 gives 50 and x = 201 gives 100, while x = 202 already gives 101. The 64-bit
  // product cannot overflow for int inputs of ordinary size.
  mIntValue = static_cast<int>(static_cast<int64_t>(x) * (static_cast<int64_t>(mIntMax) - mIntMin + 1) / w);
  mNeedsRedraw = true;
  Report(mIntValue);
}

bool XESlider::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) { return PressFollows(x, y, mods); }

bool XESlider::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) { return MoveFollows(x, y, mods); }

int XESlider::MarkerLeft() const {
  const int64_t values = static_cast<int64_t>(mIntMax) - mIntMin + 1;
  // The reverse of Follow, rounded down: value 50 in a width of 202 puts the marker's left edge at
  // 202 * 50 / 101 = 100.
  return mRect.left + (values > 0 ? static_cast<int>(GetWidth() * static_cast<int64_t>(mIntValue) / values) : 0);
}

void XESlider::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top;
  if (mBackBmp) ctx->CopyBmp(l, t, GetWidth(), GetHeight(), mBackBmp, mBackX, mBackY);
  const int mw = mMarkerBmp->GetWidth(), mh = mMarkerBmp->GetHeight();
  ctx->CopyBmpAlpha(MarkerLeft(), t + (GetHeight() - mh) / 2, mw, mh, mMarkerBmp, mEnabled ? 1.0f : mDisabledAlpha, 0, 0);
}

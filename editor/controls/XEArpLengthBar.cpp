/*
 * Shows a value as a filled bar and lets the mouse set it. Press and move go through the base
 * class, which offers them to the listener first and then calls Follow to store and report the
 * value; Draw paints the length that FillWidth derives from it. Create must succeed before
 * drawing, since Draw uses the back image unchecked.
 */
#include "editor/controls/XEArpLengthBar.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>
#include <cstdint>

bool XEArpLengthBar::Create(int x, int y, int id) {
  ResourceManager* cache = ResourceManager::GetInstance();
  mBackBmp = cache ? cache->LoadImage("HorizontalValueBar_ArpLength_Back") : nullptr;
  if (!mBackBmp) return false;
  mIntValue = 0, mIntMin = 0, mIntMax = 127;
  mDisabledAlpha = 0.25f;
  CHfcControl::Create(x, y, mBackBmp->GetWidth(), mBackBmp->GetHeight(), id);
  mSubId = 0;
  mEnabled = true;
  return true;
}

void XEArpLengthBar::SetIntValue(int value, bool redraw) {
  mIntValue = value;
  if (redraw) mNeedsRedraw = true;
}

void XEArpLengthBar::Follow(int x) {
  const int inner = GetWidth() - 2;
  if (inner <= 0) return;
  const int64_t v = static_cast<int64_t>(x) * (static_cast<int64_t>(mIntMax) - mIntMin + 1) / inner;
  // A captured drag can run past either edge, so the result is clamped. With 128 inner pixels and
  // the range 0 to 127, x = 64 gives 64 and x = 200 gives 127.
  mIntValue = static_cast<int>(std::clamp<int64_t>(v, mIntMin, std::max(mIntMin, mIntMax)));
  mNeedsRedraw = true;
  Report(mIntValue);
}

bool XEArpLengthBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) { return PressFollows(x, y, mods); }

bool XEArpLengthBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) { return MoveFollows(x, y, mods); }

int XEArpLengthBar::FillWidth() const {
  const double values = static_cast<double>(mIntMax) - mIntMin + 1;
  if (values <= 0) return 0;
  // Adding 0.5 rounds to the nearest pixel: with 64 inner pixels, value 5 of 128 gives 2.5 + 0.5 =
  // 3.
  const int inner = std::max(GetWidth() - 2, 0);
  // The owner may set a value beyond the range: the fill stays inside the bar.
  return std::clamp(static_cast<int>(inner * static_cast<double>(mIntValue) / values + 0.5), 0, inner);
}

void XEArpLengthBar::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top;
  ctx->ClearRect(l, t, GetWidth(), GetHeight());
  ctx->CopyBmpAlpha(l, t, mBackBmp->GetWidth(), mBackBmp->GetHeight(), mBackBmp, mEnabled ? 1.0f : mDisabledAlpha, 0, 0);
  ctx->SetBrushColor(mEnabled ? kFillColour : kDisabledFillColour);
  ctx->FillRect(l + 1, t + 1, FillWidth(), GetHeight() - 2);
}

/*
 * Draws a keyboard image with an arrow over the key that mIntValue names, and hands presses on
 * without working out a key. Create loads both images and takes the control's size from them, so
 * it has to succeed before Draw.
 */
#include "editor/controls/XEKeySelector.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

bool XEKeySelector::Create(int x, int y, CHfcBmp* back, int backX, int backY, int id) {
  ResourceManager* cache = ResourceManager::GetInstance();
  mKeyboardBmp = cache ? cache->LoadImage("Image_Keyboard") : nullptr;
  mMarkerBmp = cache ? cache->LoadImage("Image_RedArrow_Down") : nullptr;
  if (!mKeyboardBmp || !mMarkerBmp) return false;
  mBackBmp = back, mBackX = backX, mBackY = backY;
  mIntValue = 0, mIntMin = 0, mIntMax = 127;
  // The 4 extra columns include the 2 that Draw leaves left of the keyboard; the extra row
  // separates it from the arrow.
  CHfcControl::Create(x, y, mKeyboardBmp->GetWidth() + 4, mKeyboardBmp->GetHeight() + mMarkerBmp->GetHeight() + 1, id);
  mSubId = 0;
  mEnabled = true;
  return true;
}

void XEKeySelector::SetIntValue(int value, bool redraw) {
  mIntValue = std::clamp(value, 0, 127);
  if (redraw) mNeedsRedraw = true;
}

bool XEKeySelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  ListenerTookPress(x, y, mods);
  return true;
}

// Key 60 is octave 5, note 0: 5 * 49 + 4 - 3 puts the arrow 246 pixels from the control's left
// edge.
int XEKeySelector::MarkerLeft() const {
  const int v = std::clamp(mIntValue, 0, 127);
  return mRect.left + v / 12 * kOctavePixels + kOffsets[v % 12] - 3;
}

void XEKeySelector::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top;
  ctx->ClearRect(l, t, GetWidth(), GetHeight());
  if (mBackBmp) ctx->CopyBmp(l, t, GetWidth(), GetHeight(), mBackBmp, mBackX, mBackY);
  const int mh = mMarkerBmp->GetHeight();
  ctx->CopyBmp(l + 2, t + mh + 1, mKeyboardBmp->GetWidth(), mKeyboardBmp->GetHeight(), mKeyboardBmp, 0, 0);
  ctx->CopyBmp(MarkerLeft(), t, mMarkerBmp->GetWidth(), mh, mMarkerBmp, 0, 0);
}

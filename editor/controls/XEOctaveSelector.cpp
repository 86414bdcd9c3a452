/*
 * Picks an octave from the pointer's x over a keyboard picture. Both mouse handlers give the
 * listener first refusal, then convert x with OctaveAt, store the result in mIntValue and only
 * then report it, so a listener reading the control sees the new octave. Draw places the frame
 * from that same value and needs the bitmap that a successful Create loads.
 */
#include "editor/controls/XEOctaveSelector.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

bool XEOctaveSelector::Create(int x, int y, CHfcBmp* back, int backX, int backY, int id) {
  ResourceManager* cache = ResourceManager::GetInstance();
  mKeyboardBmp = cache ? cache->LoadImage("Image_Keyboard") : nullptr;
  if (!mKeyboardBmp) return false;
  mBackBmp = back, mBackX = backX, mBackY = backY;
  mIntValue = 0, mIntMin = 0, mIntMax = 10;
  // The 4 extra pixels give a margin of 2 on each side of the picture, which Draw therefore copies
  // to (2, 2).
  CHfcControl::Create(x, y, mKeyboardBmp->GetWidth() + 4, mKeyboardBmp->GetHeight() + 4, id);
  mSubId = 0;
  mEnabled = true;
  return true;
}

// x = 120 gives 120 / 49 = 2; a drag beyond the right end at x = 600 gives 12, held to 10, and one
// far to the left is held to 0.
int XEOctaveSelector::OctaveAt(int x) const { return std::max(std::min(x / kOctavePixels, mIntMax), mIntMin); }

bool XEOctaveSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (ListenerTookPress(x, y, mods)) return true;
  mIntValue = OctaveAt(x);
  Report(mIntValue);
  mNeedsRedraw = true;
  return true;
}

bool XEOctaveSelector::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (ListenerTookMove(x, y, mods) || !HasMouseCapture()) return true;
  const int octave = OctaveAt(x);
  if (octave == mIntValue) return true;
  mIntValue = octave;
  Report(octave);
  mNeedsRedraw = true;
  return true;
}

void XEOctaveSelector::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int l = mRect.left, t = mRect.top;
  ctx->ClearRect(l, t, GetWidth(), GetHeight());
  if (mBackBmp) ctx->CopyBmp(l, t, GetWidth(), GetHeight(), mBackBmp, mBackX, mBackY);
  ctx->CopyBmp(l + 2, t + 2, mKeyboardBmp->GetWidth(), mKeyboardBmp->GetHeight(), mKeyboardBmp, 0, 0);
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(kFrameColour);
  const int fx = l + mIntValue * kOctavePixels, w = FrameWidth(mIntValue);
  ctx->FrameRect(fx, t, w, 26);
  // The second outline, one pixel right and down, thickens the frame.
  ctx->FrameRect(fx + 1, t + 1, w, 26);
}

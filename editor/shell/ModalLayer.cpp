/*
 * Paints the veil and sorts presses on it: swallowed while input is held, passed on over a
 * control, otherwise finishing the layer.
 */
#include "editor/shell/ModalLayer.h"

#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"

#include <vector>

bool ModalLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  if (mInputHeld) return true;
  for (const CHfcControl* control : GetControls()) {
    const tagHfcRect& r = control->mRect;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
  }
  // Walks a copy, so a Hide that changes the control list can't break the loop.
  for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) control->Hide(true);
  mDone = true;
  return true;
}

void ModalLayer::OnDrawBackground(CHfcOffscreenContext* buffer) {
  buffer->SetBrushColor(0x80000000);
  buffer->FillRect(0, 0, GetWidth(), GetHeight());
}

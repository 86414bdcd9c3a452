/*
 * Keeps a group's visibility flag in step with its controls and paints the group's area into the
 * layer's buffer; Show and Hide leave that area to the next OnRefresh.
 */
#include "editor/shell/XEControlContainer.h"

#include "editor/shell/XELayerBase.h"
#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"

#include <algorithm>

void XEControlContainer::AddControl(CHfcControl* control) {
  // A control listed twice would be shown and hidden twice.
  if (std::find(mControls.begin(), mControls.end(), control) == mControls.end()) mControls.push_back(control);
}

void XEControlContainer::Show(bool redraw) {
  mVisible = true;
  for (CHfcControl* control : mControls) control->Show(redraw);
}

void XEControlContainer::Hide(bool redraw) {
  mVisible = false;
  for (CHfcControl* control : mControls) control->Hide(redraw);
}

void XEControlContainer::OnRefresh() {
  if (!mLayer || !mVisible) return;
  CHfcOffscreenContext* buffer = mLayer->GetBuffer();
  if (!buffer) return;
  if (mBackBmp) {
    buffer->CopyBmp(mX, mY, mWidth, mHeight, mBackBmp, 0, 0);
  } else if (mBrushColor != 0) {
    buffer->SetBrushColor(mBrushColor);
    buffer->FillRect(mX, mY, mWidth, mHeight);
  }
  // Comes last, since the picture or fill covers the same rectangle and would paint over the
  // frame.
  if (mFrame && mActive) {
    buffer->SetPenColor(0xFFFFFFFF);
    buffer->FrameRect(mX, mY, mWidth, mHeight);
  }
}

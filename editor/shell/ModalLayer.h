#pragma once
// The half-transparent black veil under a modal browser or dialog: a press on
// it outside every control hides the controls and marks the layer done, and
// the main window closes it on its next tick. While its input is held (a
// dialog's command runs) a press on it is taken and changes nothing.

#include "editor/shell/XELayerBase.h"

class ModalLayer : public XELayerBase {
public:
  // False (nothing changes) inside any control's rectangle, shown or not.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void OnDrawBackground(CHfcOffscreenContext* buffer) override;

  bool mDone = false;
  bool mInputHeld = false;
};

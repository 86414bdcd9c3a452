#pragma once
// How the framework's controls take a value the owner sets back: a changed
// value is stored and, when asked, marks the control for redraw; the same
// value changes nothing. Returns whether it changed.

#include "gui/HfcControl.h"

inline bool HfcStoreIntValue(CHfcControl* control, int v, bool redraw) {
  if (v == control->mIntValue) return false;
  control->mIntValue = v;
  if (redraw) control->mNeedsRedraw = true;
  return true;
}

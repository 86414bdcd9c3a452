#pragma once
// A keyboard picture of one octave per 49 pixels with a red arrow above the
// selected key (0..127). It computes no key from a press: a press goes to
// the listener and captures the mouse until the release.

#include "editor/controls/XECaptureControl.h"

class XEKeySelector : public XECaptureControl {
public:
  // The arrow's position within an octave, for C to B.
  static constexpr int kOffsets[12] = {4, 8, 11, 15, 20, 25, 29, 32, 36, 39, 43, 48};
  static constexpr int kOctavePixels = 49;

  // False when the keyboard or the arrow image is missing.
  bool Create(int x, int y, CHfcBmp* back, int backX, int backY, int id);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  // Clamped to 0..127: the arrow's position is looked up by the key's note.
  void SetIntValue(int value, bool redraw) override;

  // The arrow's left edge in the layer.
  int MarkerLeft() const;

private:
  CHfcBmp* mKeyboardBmp = nullptr;
  CHfcBmp* mMarkerBmp = nullptr;
  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
};

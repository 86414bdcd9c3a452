#pragma once
// The keyboard picture with a frame around the selected octave (0..10). A
// press or a drag picks the octave under the pointer (x ÷ 49, within the
// range), stores it and reports it: a press also when unchanged, a drag
// only when it changes.

#include "editor/controls/XECaptureControl.h"

class XEOctaveSelector : public XECaptureControl {
public:
  static constexpr int kOctavePixels = 49;
  static constexpr uint32_t kFrameColour = 0xff4e62db;

  // False when the keyboard image is missing.
  bool Create(int x, int y, CHfcBmp* back, int backX, int backY, int id);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;

  // The frame's width around an octave: the last one is short.
  static int FrameWidth(int octave) { return octave == 10 ? 37 : 51; }

private:
  int OctaveAt(int x) const;

  CHfcBmp* mKeyboardBmp = nullptr;
  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
};

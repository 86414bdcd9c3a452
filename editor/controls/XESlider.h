#pragma once
// A horizontal slider over a background part with a small red arrow as its
// marker (0..100). A press and every captured move store and report
// x × values ÷ width, unclamped: the owner clamps what it sets back.

#include "editor/controls/XECaptureControl.h"

class XESlider : public XECaptureControl {
public:
  // False when the marker image is missing.
  bool Create(int x, int y, int w, int h, CHfcBmp* back, int backX, int backY, int id);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int value, bool redraw) override;

  // The marker's left edge in the layer.
  int MarkerLeft() const;

private:
  void Follow(int x) override;

  CHfcBmp* mMarkerBmp = nullptr;
  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
};

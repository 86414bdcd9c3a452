#pragma once
// A rotary selector of n positions, one strip frame each, turned with the
// plain knob's three drags (absolute, relative, linear; option swaps linear
// and absolute) over a freely chosen start angle and sweep. In linear mode a
// position takes `pixelsPerStep` pixels of vertical travel.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlSelectKnobParam {
  int32_t x, y, w, h;  // 0: from the strip
  CHfcBmp* strip;      // required, one frame per position
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t positions;  // above 0
  int32_t reserved;
  int32_t pixelsPerStep;  // above 0
  float startAngle;       // degrees, 0 right, counter-clockwise positive
  float sweep;            // degrees, not 0; negative turns clockwise
};

class CHfcCtrlSelectKnob : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;
  virtual bool Create(tagHfcCtrlSelectKnobParam* param, int id, int sub);

  static int QuantizeToInt(float v, int positions, int base);
  static float RegulateFromInt(int value, int positions, int base);
  // The normalised value (0 to 1) of a control-local point in absolute mode.
  float ValueFromPoint(int x, int y) const;
  // The normalised change of a turn from one point to the next.
  float PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to) const;

private:
  int Position(float v) const { return QuantizeToInt(v, mParam.positions, 0); }

  tagHfcCtrlSelectKnobParam mParam{};
  tagHfcPoint mAnchor = {0, 0};
  int mAccumulator = 0;  // pixels (linear) or the last position (relative)
  float mRelative = 0.0f;
  int mLastAbsolute = 0;
  int mDragMode = 2;
  float mStart = 0.0f;
  float mSweep = 0.0f;
  float mDead = 0.0f;
  float mSweepReciprocal = 0.0f;
  float mReference = 0.0f;
  float mLastFraction = 0.0f;
};

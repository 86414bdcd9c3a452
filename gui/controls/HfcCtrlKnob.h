#pragma once
// A rotary knob drawn as one frame of a vertical strip. Three drags, chosen
// at the press from the framework-wide sm_iGlobalKnobMode (option swaps
// linear and absolute): 0 circular absolute (the pointer's angle sets the
// value), 1 circular relative (turning by 300 degrees sweeps the range),
// 2 linear (each pixel up adds the step, 1 with shift). The knob only
// reports; the listener sets the value back.
//
// The circular scale runs clockwise over the top from 246 degrees (lower
// left, the minimum) to -66 degrees (lower right, the maximum); the dead zone
// at the bottom belongs to the minimum up to straight down and to the
// maximum right of it.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlKnobParam {
  int32_t x, y, w, h;  // 0: from the strip
  CHfcBmp* strip;      // required
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t frames;  // above 0
  int32_t reserved;
  int32_t min, max;  // min below max
  int32_t step;      // above 0
};

class CHfcCtrlKnob : public CHfcControl {
public:
  static constexpr float kStartAngle = 4.29351f;
  static constexpr float kSweep = -5.4454274f;
  static constexpr float kDeadHalf = 0.41887903f;
  static constexpr float kSweepReciprocal = -0.18364032f;
  // A turn of this many radians sweeps the whole range in relative mode.
  static constexpr float kRelativeTurn = 5.235988f;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetBackBmp(CHfcBmp* bmp, bool redraw) override;
  void SetIntValue(int v, bool redraw) override;
  // The range the owner gives the knob is the one its frames and its circular
  // drags span; a range of one value shows the first frame.
  void SetMinIntValue(int v, bool redraw) override;
  void SetMaxIntValue(int v, bool redraw) override;
  // What one pixel of the linear drag adds (above 0; 1 with shift).
  int GetStep() const { return mParam.step; }
  void SetStep(int step) {
    if (step > 0) mParam.step = step;
  }
  virtual void SetKnobMode(int) {}
  virtual void SetOffsetMode(int mode) { mOffsetMode = mode; }

  // Refused without a strip, frames, a step or a range.
  bool Create(tagHfcCtrlKnobParam* param, int id, int sub);
  // The pointer's fraction of the circular scale, 0 to 1 (control-local point).
  float ValueFromPoint(int x, int y) const;
  // The value change of a turn from one point to the next.
  int PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to) const;
  // The strip frame the value shows.
  int FrameOf(int value) const;

protected:
  const tagHfcCtrlKnobParam& Param() const { return mParam; }
  // The creation range's value at a fraction of the scale.
  int ValueOfFraction(float f) const;
  int GetDragMode() const { return mDragMode; }

private:
  tagHfcCtrlKnobParam mParam{};
  tagHfcPoint mPress = {0, 0};
  int mDragValue = 0;
  int mLastValue = 0;
  int mOffsetMode = 0;
  int mDragMode = 2;
  float mReference = 0.0f;
  float mLastFraction = 0.0f;
};

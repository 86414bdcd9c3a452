#pragma once
// A vertical performance wheel drawn from a strip of frames. Dragging up
// raises the value by the step per pixel (1 with shift); a spring wheel
// reports its return value when the drag ends. A command-click applies the
// listener's default value at once.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlWheelParam {
  int32_t x, y, w, h;  // 0: from the strip
  CHfcBmp* strip;      // required
  CHfcBmp* background;  // null: black
  int32_t bgX, bgY;
  int32_t frames;    // above 0
  int32_t min, max;  // min not above max
  int32_t step;      // above 0
  int32_t returnValue;
  int32_t returnFlag;
};

class CHfcCtrlWheel : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;

  bool Create(tagHfcCtrlWheelParam* param, int id, int sub);
  int FrameOf(int value) const;

private:
  tagHfcCtrlWheelParam mParam{};
  tagHfcPoint mAnchor = {0, 0};
  int mAccumulator = 0;
  int mLastValue = 0;
};

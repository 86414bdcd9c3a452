#pragma once
// A multi-tap delay pad: each tap is a circle on a half disc whose angle is
// the tap's pan (0 left, 1 right) and whose distance from the centre is its
// delay (0 on the inner radius, 1 on the outer). Dragging a tap reports
// {2, tap, pan, delay}.

#include "gui/HfcControl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct tagHfcCtrlMTapParam {
  int32_t x, y, w, h;
  int32_t reserved;
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t taps;           // 0 or more
  float centreX, centreY;  // from the control's top-left
  float inner, outer;      // delay 0 and 1; outer differs from inner
  float tapRadius;
  float hitDistance;
  uint32_t selectedFill, selectedFrame;
  float selectedPen;
  uint32_t tapFill, tapFrame;
  float tapPen;
};

struct tagHfcCtrlMTapTap {
  float pan;
  float delay;
};

// Reports and SetPtrValue records. Kinds set: 0 pan = a, 1 delay = a,
// 2 pan = a and delay = b, 3 the selected tap.
struct tagHfcCtrlMTapValue {
  int32_t kind;
  int32_t tap;
  float a;
  float b;
};

class CHfcCtrlMTap : public CHfcControl {
public:
  static const tagHfcCtrlMTapParam sm_mInitParam;
  static const tagHfcCtrlMTapTap sm_mInitTapParam;

  CHfcCtrlMTap() : mParam(sm_mInitParam) {}

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetPtrValue(void* value, bool redraw) override;

  bool Create(tagHfcCtrlMTapParam* param, int id, int sub);
  void GetTapPosition(int tap, float* x, float* y) const;
  // Points below the centre line count as on it; both limited to [0, 1].
  void GetPanAndDelayTime(float x, float y, float* pan, float* delay) const;
  int GetPositionTap(float x, float y) const;
  const tagHfcCtrlMTapTap& GetTap(int tap) const { return mTaps[static_cast<size_t>(tap)]; }

private:
  void Report(float x, float y);
  // The tap whose centre is nearest, -1 without taps; its distance.
  int Nearest(float x, float y, float* distance) const;

  tagHfcCtrlMTapParam mParam;
  std::vector<tagHfcCtrlMTapTap> mTaps;
  int mDragged = -1;
  int mSelected = -1;
  float mAccX = 0.0f, mAccY = 0.0f;
  float mLastX = 0.0f, mLastY = 0.0f;
};

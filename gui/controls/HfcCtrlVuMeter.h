#pragma once
// Level meters: the owner feeds levels with SetFloatValue (amplitudes shown
// in decibels, or values shown as they are); the shown level rises at once,
// falls at a fixed rate on the idle tick and can leave a peak line that is
// held for a while. The lit part grows from the left edge in both meters; a
// click is only reported.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlHorizontalVuMeterParam {
  int32_t x, y, w, h;  // 0: the strip's width or height
  CHfcBmp* strip;      // the fully lit meter; required
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t reserved;
  float min, max;     // min below max
  float linearInput;  // 0: amplitudes shown in decibels
  float fallRate;     // level units per second
  int32_t peakHold;   // milliseconds; 0: no peak line
};
using tagHfcCtrlVerticalVuMeterParam = tagHfcCtrlHorizontalVuMeterParam;

class CHfcCtrlVuMeterBase : public CHfcControl {
public:
  static const tagHfcCtrlHorizontalVuMeterParam sm_mInitParam;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  // Raises the shown level (never lowers it) and restarts the peak hold.
  void SetFloatValue(float v, bool redraw) override;

  bool Create(tagHfcCtrlHorizontalVuMeterParam* param, int id, int sub);
  float GetPeak() const { return mPeak; }
  int GetHoldLeft() const { return mHold; }

protected:
  CHfcCtrlVuMeterBase() = default;
  // The hold and the fall of one idle tick of ms milliseconds.
  void Age(int ms);

private:
  tagHfcCtrlHorizontalVuMeterParam mParam = sm_mInitParam;
  float mPeak = -40.0f;
  int mHold = 0;
};

class CHfcCtrlHorizontalVuMeter : public CHfcCtrlVuMeterBase {
public:
  void OnIdle(int ms) override;
};

// Repaints before it ages, so its changes show one tick later.
class CHfcCtrlVerticalVuMeter : public CHfcCtrlVuMeterBase {
public:
  void OnIdle(int ms) override;
};

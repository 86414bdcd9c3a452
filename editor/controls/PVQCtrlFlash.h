#pragma once
// A timed indicator: a value starts a countdown, and each idle tick shows the
// strip frame of the time left, so a light flares up and fades out in steps
// down to frame 0 (at rest). The frame after the last step is the disabled
// look. It reports no values; a press goes only to the listener's hook.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagPVQCtrlFlashParam {
  int32_t x, y;
  int32_t width;   // 0: the strip's
  int32_t height;  // 0: the strip's height / (steps + 1)
  CHfcBmp* stripBmp;
  int32_t backX, backY;
  CHfcBmp* backBmp;
  int32_t steps;     // activity frames 0 .. steps - 1; above 0
  int32_t spareCount;
  int32_t periodMs;  // per frame; above 1
  const int32_t* frameTable;  // steps entries, kept but not used
};

class CPVQCtrlFlash : public CHfcControl {
public:
  CPVQCtrlFlash() = default;
  ~CPVQCtrlFlash() override;

  // False without a strip or background, for steps not above 0, or for a
  // period below 2 ms: with one, a value of 0 would show frame -1.
  bool Create(const tagPVQCtrlFlashParam* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void OnIdle(int elapsed) override;
  // Restarts the countdown at value x period; the control's value is untouched.
  void SetIntValue(int value, bool redraw) override;
  void OnEnabled() override;
  void OnDisabled() override;

  int GetCountdown() const { return mCountdown; }
  int GetFrame() const { return mFrame; }
  int GetSteps() const { return mSteps; }
  int GetPeriod() const { return mPeriodMs; }
  int GetSpareCount() const { return mSpareCount; }
  const int32_t* GetFrameTable() const { return mFrameTable; }

private:
  CHfcBmp* mStripBmp = nullptr;
  int mBackX = 0, mBackY = 0;
  CHfcBmp* mBackBmp = nullptr;
  int mSteps = 0;
  int mSpareCount = 0;
  int mPeriodMs = 0;
  int32_t* mFrameTable = nullptr;
  int mCountdown = 0;
  int mFrame = 0;
};

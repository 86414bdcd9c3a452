#pragma once
// A key (or velocity) zone with its slopes on one horizontal bar: the zone's
// lower and upper limits and the slope's, over a range, and a row of key
// marks that show notes as they are played, blue inside the zone and red
// outside. The user grabs a limit by pressing near it (the nearer zone limit
// elsewhere) and drags it; the bar reports the wanted limit through
// OnHfcCtrlPtrValueChanged with a tagZoneSlopeValue and never moves a limit
// itself. Limits and marks come back through the setters or SetPtrValue.
//
// Pixels follow the stored values (px(k) = ⌊k × barWidth ÷ values⌋), which
// fits ranges that start at 0, as the editor's do.

#include "gui/HfcControl.h"

#include <cstdint>
#include <vector>

struct tagY4CtrlZoneSlopeBarParam {
  int32_t x, y;
  int32_t width, height;  // 0: the size of backBmp
  int32_t backX, backY;   // source of the drawn part and its offset in the control
  CHfcBmp* backBmp;
  int32_t barX, barY;
  int32_t barWidth, barHeight;  // 0: the size of zoneBmp
  CHfcBmp* zoneBmp;
  CHfcBmp* slopeBmp;
  uint32_t inColour, outColour;  // key marks inside and outside the zone
  int32_t minValue, maxValue;
  float unitsPerStep;
};

// Kinds: 0 zone lower, 1 zone upper, 2 slope lower, 3 slope upper limit;
// SetPtrValue also takes 4 mark key, 5 unmark key, 6 unmark every key.
struct tagZoneSlopeValue {
  int32_t kind;
  int32_t value;
};

class Z63ZoneSlopeBar : public CHfcControl {
public:
  enum : int { kZoneMin = 0, kZoneMax = 1, kSlopeMin = 2, kSlopeMax = 3, kNeedleOn = 4, kNeedleOff = 5, kClear = 6 };

  // False for a null record.
  bool Create(const tagY4CtrlZoneSlopeBarParam* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // A tagZoneSlopeValue.
  void SetPtrValue(void* value, bool redraw) override;
  // The key marks follow the range: a mark outside the new range goes.
  void SetMinIntValue(int v, bool redraw) override;
  void SetMaxIntValue(int v, bool redraw) override;

  // Clamped to the range, not checked against each other.
  void SetParamZoneMin(int value, bool redraw);
  void SetParamZoneMax(int value, bool redraw);
  void SetParamSlopeMin(int value, bool redraw);
  void SetParamSlopeMax(int value, bool redraw);
  // Keys outside the range are ignored.
  void SetParamNeedleOn(int key, bool redraw);
  void SetParamNeedleOff(int key, bool redraw);
  void SetParamClearAllNeedles(int, bool redraw);
  using CHfcControl::SetParameter;
  void SetParameter(int kind, int value, bool redraw);

  int GetZoneMin() const { return mZoneMin; }
  int GetZoneMax() const { return mZoneMax; }
  int GetSlopeMin() const { return mSlopeMin; }
  int GetSlopeMax() const { return mSlopeMax; }
  // 1 marked, -1 unmarked, 0 cleared; 0 outside the range.
  int GetNeedle(int key) const;
  int GetNeedleCount() const { return static_cast<int>(mNeedles.size()); }
  int GetDragHandle() const { return mDragHandle; }
  int GetBarX() const { return mBarX; }
  int GetBarY() const { return mBarY; }
  int GetBarWidth() const { return mBarWidth; }
  int GetBarHeight() const { return mBarHeight; }

  int GetValueOnTheBar(int x) const;
  bool IsBarArea(int x, int y) const;
  // The pixel of a value along the bar.
  int ValueToPixel(int k) const;

private:
  void TellValueChanged(int kind, int value);
  void SetLimit(int* limit, int value, bool redraw);
  void SetNeedle(int key, int state, bool redraw);
  void ResizeNeedles(int oldMin);
  void OnMouseLButtonDownOnTheBar(int x, int y, int mods);
  void OnMouseMoveOnTheBar(int x, int mods);
  float Unit() const;
  void DrawZonePart(CHfcDrawContext* ctx, int from, int to, bool overlay);
  void DrawNeedles(CHfcDrawContext* ctx);

  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
  int mBarX = 0, mBarY = 0, mBarWidth = 0, mBarHeight = 0;
  CHfcBmp* mZoneBmp = nullptr;
  CHfcBmp* mSlopeBmp = nullptr;
  uint32_t mInColour = 0, mOutColour = 0;
  float mUnitsPerStep = 1.0f;
  int mZoneMin = 0, mZoneMax = 0, mSlopeMin = 0, mSlopeMax = 0;
  std::vector<int8_t> mNeedles;  // entry i for value min + i
  int mDragHandle = 0;           // 0 none, 1 zone lower, 2 zone upper, 3 slope lower, 4 slope upper
  int mLastX = 0;
  int mLastValue = 0;
  float mValueAcc = 0;
};

#pragma once
// The scroll bar beside the browsers' lists: a track with a thumb, a
// decrement switch at its start and an increment switch at its end, and the
// page areas between switches and thumb. Its value is the list's first
// shown line. Pressing a switch or a page area steps at once and repeats
// while held (after 500 ms, then every 30 ms, one step per idle call);
// dragging the thumb follows the mouse. It reports the wanted value and
// never sets it: the browser sets it back.
//
// The thumb's length is track × page ÷ (max − min + page): a range and page
// that make that divisor 0 are refused.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagPVQCtrlScrollBarParam {
  int32_t x, y, width, height;
  int32_t backX, backY;
  CHfcBmp* backBmp;   // may be null
  CHfcBmp* incDecBmp;  // required: four frames, decrement, pressed, increment, pressed
  bool vertical;
  uint32_t barColor;
  uint32_t barColor2;  // not drawn
  uint32_t troughColor;  // drawn when its alpha is not 0
  int32_t minValue, maxValue;
  int32_t pageSize;
  int32_t marginLeft, marginTop, marginRight, marginBottom;
};

class CPVQCtrlScrollBar : public CHfcControl {
public:
  // Press areas.
  enum : int { kNone = 0, kThumb = 1, kIncrement = 2, kDecrement = 3, kPageBefore = 4, kPageAfter = 5 };
  static constexpr int kMinThumb = 10;
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 30;

  // False for a null record, a missing switch strip, or a range and page
  // whose thumb divisor is 0.
  bool Create(const tagPVQCtrlScrollBarParam* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void OnIdle(int elapsed) override;
  void SetIntValue(int v, bool redraw) override;
  // A bound that would make the thumb divisor 0 is refused.
  void SetMinIntValue(int v, bool redraw) override;
  void SetMaxIntValue(int v, bool redraw) override;

  // Below 1 counts as 1; refused when it would make the thumb divisor 0.
  void SetPageSize(int n, bool redraw);
  int GetPageSize() const { return mPageSize; }
  void RecalcStatus(bool redraw);
  // Reports the clamped value when it differs; true when it did.
  bool ChangeValue(int v);
  int ValueToPosition(int v) const;
  int PositionToValue(int p) const;
  int GetMouseDownArea(int p) const;

  int GetTrack() const { return mTrack; }
  int GetThumb() const { return mThumb; }
  int GetFreeTrack() const { return mFreeTrack; }
  int GetSwitchLength() const { return mSwitchLength; }
  int GetPressArea() const { return mPressArea; }

private:
  static bool DivisorIsZero(int minimum, int maximum, int page);
  int Lead() const { return mVertical ? mMarginTop : mMarginLeft; }
  bool Scrollable() const { return mThumb < mTrack; }
  void OnMouseLButtonDownProc(int x, int y);
  void StepArea();

  int mBackX = 0, mBackY = 0;
  CHfcBmp* mBackBmp = nullptr;
  CHfcBmp* mIncDecBmp = nullptr;
  bool mVertical = false;
  uint32_t mBarColor = 0, mBarColor2 = 0, mTroughColor = 0;
  int mPageSize = 0;
  int mMarginLeft = 0, mMarginTop = 0, mMarginRight = 0, mMarginBottom = 0;
  int mPressArea = kNone;
  int mRange = 1;
  int mTrack = 1;
  int mThumb = 1;
  int mThickness = 0;
  int mFreeTrack = 1;
  int mLastPosition = 0;
  int mDragPosition = 0;
  int mRepeatTimer = kFirstRepeatMs;
  int mSwitchLength = 0;
};

#pragma once
// A horizontal or vertical scroll bar: arrow buttons from a strip of eight
// frames at the ends, a track drawn as two lines and a thumb as a filled bar
// whose length shows the view size against the range. Arrows step by a
// line, clicks beside the thumb by a page, both repeating on the idle tick
// while held (after 500 ms, then every 16 ms); dragging the thumb reports
// values continuously. Positions count from the range's minimum.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlScrollBarParam {
  int32_t x, y, w, h;
  CHfcBmp* buttons;  // required: eight frames, one under the other
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t vertical;  // buttons at top and bottom
  int32_t min, max;
  int32_t viewSize;
  int32_t lineStep;
  int32_t pageStep;
  uint32_t frameColor;     // track lines and thumb
  uint32_t reservedColor;
  uint32_t backColor;      // 0: no fill
};

class CHfcCtrlScrollBar : public CHfcControl {
public:
  // Parts of the bar.
  enum : int { kNone = 0, kBack = 1, kForward = 2, kPageBack = 3, kPageForward = 4, kThumb = 5 };
  static constexpr int kMinThumb = 8;
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 16;
  static const tagHfcCtrlScrollBarParam sm_mInitParam;

  CHfcCtrlScrollBar() : mParam(sm_mInitParam) {}

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // Auto-repeat of a held part, then the base's repaint.
  void OnIdle(int ms) override;
  void SetIntValue(int v, bool redraw) override;
  void SetMinIntValue(int v, bool redraw) override;
  void SetMaxIntValue(int v, bool redraw) override;

  // Refused without a record or a button strip.
  bool Create(tagHfcCtrlScrollBarParam* param, int id, int sub);
  void UpdateScrollerSize();
  void SetViewSize(int size, bool redraw);
  void SetFrameColor(uint32_t colour, bool redraw);
  // Pixels from the track's start; 0 for an empty range or no travel.
  int ValueToPosition(int value) const;
  // The value at a position; the minimum for an empty range or no travel.
  int PositionToValue(int position) const;
  int GetPartCode(int x, int y) const;
  void PartProc(int part);

  int GetTrackLength() const { return mTrack; }
  int GetThumbLength() const { return mThumb; }
  int GetTravel() const { return mTravel; }
  int GetThumbPosition() const { return mThumbPos; }
  int GetPressedPart() const { return mPressedPart; }

private:
  bool Empty() const { return mIntMin >= mIntMax; }
  int ButtonAlong() const { return mParam.vertical ? mButtonHeight : mButtonWidth; }
  int ButtonAcross() const { return mParam.vertical ? mButtonWidth : mButtonHeight; }

  tagHfcCtrlScrollBarParam mParam;
  int mButtonWidth = 1, mButtonHeight = 1;
  int mPressedPart = kNone;
  int mTrack = 1, mTravel = 1, mThumb = 1, mThumbPos = 1;
  int mCountdown = 0;
  tagHfcPoint mPress = {0, 0};
  int mPressValue = 0;
  int mPressThumbPos = 0;
};

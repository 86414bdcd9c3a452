#pragma once
// Faders: a thumb bitmap sliding along a track. Dragging the thumb, or
// clicking beside it (the thumb jumps centred under the pointer), edits the
// int value by the drag step per pixel (the fine step with shift); the
// horizontal fader's command-click applies the listener's default value.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlHorizontalFaderParam {
  int32_t x, y, w, h;
  CHfcBmp* thumb;       // required
  CHfcBmp* background;  // null: cleared
  int32_t bgX, bgY;
  int32_t reserved;
  int32_t trackX, trackY;           // the travel's offset in the control
  int32_t thumbWidth, thumbHeight;  // 0: the thumb bitmap's size
  int32_t trackLength;              // thumb included; longer than the thumb
  int32_t min, max;                 // min not above max
  int32_t initial;
  int32_t dragStep, fineDragStep;
};
using tagHfcCtrlVerticalFaderParam = tagHfcCtrlHorizontalFaderParam;

class CHfcCtrlFaderBase : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;

  bool Create(tagHfcCtrlHorizontalFaderParam* param, int id, int sub);
  // The thumb's pixel position along the travel for the current value.
  void CalcPosition();
  int GetPosition() const { return mPosition; }
  int GetDragValue() const { return mDragValue; }
  const tagHfcCtrlHorizontalFaderParam& GetParam() const { return mParam; }

protected:
  CHfcCtrlFaderBase(bool vertical, const tagHfcCtrlHorizontalFaderParam& defaults)
      : mVertical(vertical), mDefaults(defaults), mParam(defaults) {}

private:
  bool mVertical;
  const tagHfcCtrlHorizontalFaderParam& mDefaults;
  tagHfcCtrlHorizontalFaderParam mParam;
  int mPosition = 0;
  int mDragValue = 0;
  int mLast = 0;
  bool mDragging = false;
};

class CHfcCtrlHorizontalFader : public CHfcCtrlFaderBase {
public:
  static const tagHfcCtrlHorizontalFaderParam sm_mInitParam;
  CHfcCtrlHorizontalFader() : CHfcCtrlFaderBase(false, sm_mInitParam) {}
};

class CHfcCtrlVerticalFader : public CHfcCtrlFaderBase {
public:
  static const tagHfcCtrlVerticalFaderParam sm_mInitParam;
  CHfcCtrlVerticalFader() : CHfcCtrlFaderBase(true, sm_mInitParam) {}
};

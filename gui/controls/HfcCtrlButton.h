#pragma once
// Small controls that show one frame of a vertical strip: a two-state toggle
// (a click asks the owner to invert it), a push button of any number of
// states (a click completed over it reports its state), an LED that
// reports presses the way a switch does, and a picture chosen by its value.
// None changes its own value on a click.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlOnOffButtonParam {
  int32_t x, y, w, h;  // w 0: the strip's width; h 0: its height / 2
  CHfcBmp* strip;      // required: off, on
  CHfcBmp* background;
  int32_t bgX, bgY;
};

struct tagHfcCtrlButtonParam {
  int32_t x, y, w, h;  // h 0: strip height / (2 x states)
  CHfcBmp* strip;      // required: normal and pressed frame per state
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t states;  // above 0
  int32_t reserved;
};

struct tagHfcCtrlLedParam {
  int32_t x, y, w, h;  // h 0: strip height / states
  CHfcBmp* strip;      // required: one frame per state
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t reserved;
  int32_t states;  // above 0
};

struct tagHfcCtrlBitmapListParam {
  int32_t x, y, w, h;  // h 0: strip height / frames
  CHfcBmp* strip;      // required: one frame per value
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t reserved;
  int32_t frames;  // above 0
};

class CHfcCtrlOnOffButton : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // Any value but 0 is 1.
  void SetIntValue(int v, bool redraw) override;
  bool Create(tagHfcCtrlOnOffButtonParam* param, int id, int sub);

private:
  CHfcBmp* mStrip = nullptr;
  CHfcBmp* mBackground = nullptr;
  int mBgX = 0, mBgY = 0;
};

class CHfcCtrlButton : public CHfcControl {
public:
  static const tagHfcCtrlButtonParam sm_mInitParam;
  static constexpr int kPressed = static_cast<int>(0x80000000u);

  CHfcCtrlButton() : mParam(sm_mInitParam) {}

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;
  bool Create(tagHfcCtrlButtonParam* param, int id, int sub);
  bool IsPressed() const { return mPressed != 0; }

private:
  void SetPressed(bool on);

  tagHfcCtrlButtonParam mParam;
  int mPressed = 0;
};

class CHfcCtrlLed : public CHfcControl {
public:
  // Record fields by index for GetParameter and SetParameter.
  enum : int { kX, kY, kW, kH, kStrip, kBackground, kBgX, kBgY, kReserved, kStates };

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;
  // The field of the index through out: the bitmaps as they are, the ints
  // as pointer-sized integers; false (out untouched) for other indexes.
  bool GetParameter(int index, void** out) override;
  // The bitmaps from pointer, the others from value; no redraw mark.
  void SetParameter(int index, int value, void* pointer, bool redraw) override;
  bool Create(tagHfcCtrlLedParam* param, int id, int sub);

private:
  int32_t* IntField(int index);

  tagHfcCtrlLedParam mParam{};
};

class CHfcCtrlBitmapList : public CHfcControl {
public:
  static const tagHfcCtrlBitmapListParam sm_mInitParam;

  CHfcCtrlBitmapList() : mParam(sm_mInitParam) {}

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;
  bool Create(tagHfcCtrlBitmapListParam* param, int id, int sub);

private:
  tagHfcCtrlBitmapListParam mParam;
};

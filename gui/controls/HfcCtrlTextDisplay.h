#pragma once
// Two controls that show text: a string in the system font drawn through an
// offscreen buffer of its own, whose value setters turn numbers into text;
// and a fixed grid of lines x columns cells from a bitmap character strip.

#include "gui/HfcControl.h"

#include <cstdint>
#include <memory>

class CHfcOffscreenContext;

struct tagHfcCtrlStringDisplayParam {
  int32_t x, y, w, h;  // the control and buffer size, above 0
  int32_t capacity;    // text bytes, the terminator included; above 0
  int32_t reserved1, reserved2;
  uint32_t textColor;
  int32_t reserved3;
};

struct tagHfcCtrlCharStaticTextParam {
  int32_t x, y, w, h;  // w 0: cells x columns; h 0: cells x lines
  CHfcBmp* m_pBmpChar;  // required: 128 cells, code c at row c
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t cellWidth, cellHeight;  // 0: strip width, strip height / 128
  int32_t m_iLines, m_iColumns;   // at least 1
};

class CHfcCtrlStringDisplay : public CHfcControl {
public:
  CHfcCtrlStringDisplay();
  ~CHfcCtrlStringDisplay() override;

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // "%f" of the value.
  void SetFloatValue(float v, bool redraw) override;
  // "%d" of the value.
  void SetIntValue(int v, bool redraw) override;
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return mText; }
  virtual bool Create(tagHfcCtrlStringDisplayParam* param, int id, int sub);

private:
  void StoreText(const char* text, bool redraw);

  tagHfcCtrlStringDisplayParam mParam{};
  char* mText = nullptr;
  std::unique_ptr<CHfcOffscreenContext> mBuffer;
};

class CHfcCtrlCharStaticText : public CHfcControl {
public:
  static const tagHfcCtrlCharStaticTextParam sm_mInitParam;

  CHfcCtrlCharStaticText() : mParam(sm_mInitParam) {}
  ~CHfcCtrlCharStaticText() override;

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // At most lines x columns characters: a long text runs on into the next lines.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return mText; }
  // Each refused record is named in the debug output.
  bool Create(tagHfcCtrlCharStaticTextParam* param, int id, int sub);

private:
  tagHfcCtrlCharStaticTextParam mParam;
  char* mText = nullptr;
};

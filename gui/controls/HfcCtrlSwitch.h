#pragma once
// Push and multi-state switches drawn from a vertical strip, one frame per
// state and, as a rule, a pressed frame under each. A press reports the
// state with the pressed bit (value | 0x80000000); the end of the press
// reports it plain; the listener decides the new state and sets it back.
// The text switch also prints a caption in a proportional bitmap font.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcBmpFontInfo;

struct tagHfcCtrlSwitchParam {
  int32_t x, y, w, h;  // 0: from the strip
  CHfcBmp* strip;      // required
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t states;  // above 0
};

struct tagHfcCtrlSwitchParamEx {
  int32_t x, y, w, h;
  CHfcBmp* strip;
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t states;
  bool onePerState;   // the strip has no pressed frames
  uint8_t extraRows;  // rows after the states; the first is the disabled look
};

// Alignments: 0 left or top, 1 centred, 2 right or bottom; other values put
// the caption at the edge without the offset.
struct tagHfcCtrlTextSwitchParam : tagHfcCtrlSwitchParamEx {
  tagHfcBmpFontInfo* fontInfo;
  const char* caption;
  uint32_t textColor;
  int32_t hAlign, hOffset, vAlign, vOffset;
};

class CHfcCtrlSwitch : public CHfcControl {
public:
  static constexpr int kPressed = static_cast<int>(0x80000000u);

  CHfcCtrlSwitch() { CHfcCtrlSwitch::Initialize(); }

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Initialize() override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // A negative value sets the pressed look, then the value is clamped.
  void SetIntValue(int v, bool redraw) override;
  // Space reports a press (no release follows) unless the mouse is held.
  bool OnKeyChar(int ch) override;

  // Two rows per state, no extra rows.
  bool Create(tagHfcCtrlSwitchParam* param, int id, int sub);
  bool CreateEx(tagHfcCtrlSwitchParamEx* param, int id, int sub);

  bool IsPressed() const { return mPressed != 0; }
  // Another strip of the same frame layout, for a look that follows data
  // the switch does not hold; null keeps the present one. Its frames may be
  // of another size than the control: each is drawn from its own top.
  void SetStrip(CHfcBmp* strip, bool redraw);
  CHfcBmp* GetStrip() const { return mStrip; }
  int GetRows() const { return mRows; }
  bool mKeyboard = false;

protected:
  void DrawFrame(CHfcDrawContext* ctx);

  CHfcBmp* mStrip = nullptr;
  int mFrameHeight = 0;  // a put-in strip's rows from one frame's top to the next's; 0: the height
  CHfcBmp* mBackground = nullptr;
  int mBgX = 0, mBgY = 0;

private:
  int mStates = 0;
  bool mOnePerState = false;
  uint8_t mExtraRows = 0;
  int mRows = 0;
  int mPressed = 0;
};

class CHfcCtrlTextSwitch : public CHfcCtrlSwitch {
public:
  ~CHfcCtrlTextSwitch() override;

  void Draw(CHfcDrawContext* ctx) override;
  // A copy of the caption; null, or no memory, keeps the old one.
  void SetPtrValue(void* caption, bool redraw) override;
  void* GetPtrValue() override { return mCaption; }
  const tagHfcBmpFontInfo* GetFont() const { return mFontInfo; }
  // The face the caption is drawn in from now on; null keeps the old one.
  void SetFont(tagHfcBmpFontInfo* font) {
    if (font) mFontInfo = font;
    mNeedsRedraw = true;
  }
  virtual void DrawText(CHfcDrawContext* ctx);
  // Where the caption starts within the switch, and the width it may take
  // from there before it is cut.
  int TextLeft() const;
  int TextRoom() const;
  // Where the caption's cells start, from the switch's top.
  int TextTop() const;

  bool Create(tagHfcCtrlTextSwitchParam* param, int id, int sub);

private:
  tagHfcBmpFontInfo* mFontInfo = nullptr;
  char* mCaption = nullptr;
  uint32_t mTextColor = 0;
  int mHAlign = 1, mVAlign = 1;
  int mHOffset = 0, mVOffset = 0;
};

#pragma once
// The editor's rotary knob: the value drawn as pie-shaped arcs around a
// centre between a knob bitmap below and an overlay above, the display text
// in a bitmap font, a second (modulation) value as a coloured range. The
// user drags vertically, steps with the arrow keys or types a value after a
// double click; the knob only reports, and hands typed text over raw.
//
// The plain form counts drag distance in whole pixels; the extended forms
// accumulate a float with a per-pixel step that shrinks for slow motion.

#include "gui/HfcControl.h"
#include "gui/controls/HfcEditTextEngine.h"

#include <cstdint>

struct tagHfcBmpFontInfo;

// The fields every knob record begins with.
struct tagPVQCtrlKnobParam {
  int32_t x, y;
  int32_t width, height;  // 0: the overlay's
  int32_t minValue, maxValue;
  int32_t originValue;
  int32_t pixelsPerStep;  // plain form only; above 0
  float centerX, centerY, radius;
  float startAngle, endAngle, markHalfAngle;
  uint32_t trackColour, spareColour, modRangeColour, modMarkColour;
  CHfcBmp* knobBmp;
  int32_t knobX, knobY;
  int32_t cellWidth, cellHeight;  // 0: from fontBmp
  CHfcBmp* fontBmp;               // null: no display text
  int32_t textX, textY, textLength;
  CHfcBmp* overlayBmp;  // required
};

struct tagPVQCtrlKnobParamEx : tagPVQCtrlKnobParam {
  float dragStep, fineDragStep;
  int32_t keyStep;
};

struct tagPVQCtrlKnobParamEx2 : tagPVQCtrlKnobParamEx {
  bool proportionalFont;
  tagHfcBmpFontInfo* fontInfo;
  uint32_t textColour;
};

class CPVQCtrlKnob : public CHfcControl, public CHfcEditTextEngineListener {
public:
  CPVQCtrlKnob();
  ~CPVQCtrlKnob() override;

  // False for a null record, one without an overlay, or a plain record whose
  // pixels per step is not above 0 (the drag divides by it).
  bool Create(const tagPVQCtrlKnobParam* param, int id, int subId);
  bool CreateEx(const tagPVQCtrlKnobParamEx* param, int id, int subId);
  bool CreateEx2(const tagPVQCtrlKnobParamEx2* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void DrawFocus(CHfcDrawContext* ctx) override;
  void OnIdle(int elapsed) override;
  void SetBackBmp(CHfcBmp* bmp, bool redraw) override;
  void SetIntValue(int value, bool redraw) override;
  // A C string: at most textLength characters are shown.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return mDispText; }
  void OnKeyLostFocus() override;
  bool OnKeyDown(int key, int code, int mods) override;
  bool OnKeyRepeat(int key, int code, int mods) override;
  bool OnKeyChar(int ch) override;
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { mNeedsRedraw = true; }
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override;

  void SetModValue(int value, bool redraw);
  int GetModValue() const { return mModValue; }
  void EnterEdit(const char* text);
  void LeaveEdit();
  bool IsEditing() const { return mEditing; }
  CHfcEditTextEngine* GetEngine() const { return mEditEngine; }
  bool IsKnobArea(int x, int y) const;
  bool IsDisplayArea(int x, int y) const;
  void DrawValue(CHfcDrawContext* ctx);
  void DrawModValue(CHfcDrawContext* ctx);
  void DrawString(CHfcDrawContext* ctx);
  // Offered painters of the engine's text in the fixed cells; the signed one
  // draws '+' and '-' with the sign glyphs.
  void DrawSignedText(CHfcDrawContext* ctx, int x, int y, int width, int);
  void DrawUnsignedText(CHfcDrawContext* ctx, int x, int y, int width, int);

  // The value's angle on the scale, in single precision.
  float AngleOf(int value) const;

  // The anchor of the value arc; owners set it and mark the knob for redraw.
  int mOriginValue = 0;

protected:
  // The shared part of the create forms after the range is set.
  void TakeCommon(const tagPVQCtrlKnobParam& p);
  void MakeDisplayText();
  // Rectangle, ids, redraw mark, enabled, created.
  void Finish(int x, int y, int w, int h, int id, int subId, bool extended);
  void FinishOverOverlay(const tagPVQCtrlKnobParam& p, int id, int subId, bool extended);
  // Ends typed entry without a report.
  void StopEditing();
  void DrawTextCells(CHfcDrawContext* ctx, int x, int y, int width, bool sign, int selectionX, int selectionExtra);

  bool mExtended = false;
  int mPixelsPerStep = 10;
  float mDragStep = 1.0f, mFineDragStep = 0.1f;
  int mKeyStep = 10;
  bool mProportional = false;
  tagHfcBmpFontInfo* mFontInfo = nullptr;
  uint32_t mTextColour = 0;
  float mCenterX = 0, mCenterY = 0, mRadius = 0, mStartAngle = 0, mEndAngle = 0, mMarkHalfAngle = 0;
  uint32_t mTrackColour = 0xff000000, mSpareColour = 0xffffffff, mModRangeColour = 0x7fff0000,
           mModMarkColour = 0xffff0000;
  CHfcBmp* mKnobBmp = nullptr;
  int mKnobX = 0, mKnobY = 0;
  int mKnobWidth = 0, mKnobHeight = 0;
  int mCellWidth = 1, mCellHeight = 1;
  CHfcBmp* mFontBmp = nullptr;
  int mTextX = 0, mTextY = 0, mTextLength = 0;
  CHfcBmp* mOverlayBmp = nullptr;
  int mModValue = 0;
  char* mDispText = nullptr;
  bool mEditing = false;
  CHfcEditTextEngine* mEditEngine = nullptr;
  int mPixelAcc = 0;
  int mLastValue = 0;
  float mValueAcc = 0;
  tagHfcPoint mLastPoint = {0, 0};
  uint32_t mLastTime = 0;
  int mDragState = 0;
  uint32_t mDisabledColour = 0x7f000000;

private:
  bool OnLButtonDown(int x, int y);
  bool OnLButtonDownEx(CHfcMouse* mouse, int x, int y, int mods);
  bool OnMove(int y, int mods);
  bool OnMoveEx(CHfcMouse* mouse, int x, int y, int mods);
  void StartDrag(int x, int y);
};

#pragma once
// The editor's horizontal value bar: the value as a lit part of a bar image,
// running from an origin value to the value (growing from the left when the
// origin is the minimum, left or right of the origin's pixel otherwise), and
// the value text beside it. A press on the bar jumps to the value under the
// pointer and a horizontal drag moves it; a vertical drag on the text moves
// it; a double click on the text starts typed entry, handed to the listener
// as typed. Arrow keys step by one. The bar only reports; the owner sets
// value and text back.
//
// Points are local to the control. Focus parts: 0x400 the bar, 1 the text.

#include "editor/controls/FontManager.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcEditTextEngine.h"

#include <cstdint>
#include <string>

struct tagHfcBmpFontInfo;

struct tagXBCtrlHorizontalValueBarParam {
  int32_t x, y;
  int32_t width, height;  // 0: the size of barBackBmp (Create, CreateEx: of backBmp)
  int32_t backX, backY;
  CHfcBmp* backBmp;  // required
  int32_t barX, barY;  // the bar is drawn one pixel below barY
  int32_t barWidth, barHeight;  // 0: the size of barBmp
  CHfcBmp* barBmp;              // required
  int32_t dispX, dispY;
  int32_t dispWidth, dispHeight;  // 0: dispLength cells wide, one cell high
  int32_t dispLength;             // characters
  int32_t dispFlags;              // kept for the owner
  int32_t cellWidth, cellHeight;  // 0: from fontBmp
  CHfcBmp* fontBmp;               // null: no value text
  int32_t minValue, maxValue;
  int32_t originValue;
  float dispStepPixels;  // pixels of text drag per value step
  float unitsPerStep;    // accumulator units per value step
};

struct tagXBCtrlHorizontalValueBarParamEx : tagXBCtrlHorizontalValueBarParam {
  float fineUnitsPerPixel;  // text drag with shift
  int32_t extraStep;
};

struct tagXBCtrlHorizontalValueBarParamEx2 : tagXBCtrlHorizontalValueBarParamEx {
  bool proportionalFont;
  tagHfcBmpFontInfo* fontInfo;  // when set, its glyph strip becomes fontBmp
  uint32_t textColour;
  bool showDisp;
  bool useMinImage;     // at the minimum draw "HorizontalValueBar_RND" over the bar
  CHfcBmp* barBackBmp;  // may be null
};

class CXBCtrlHorizontalValueBar : public CHfcControl, public CHfcEditTextEngineListener {
public:
  enum : int { kFocusBar = 0x400, kFocusDisp = 1 };
  // Value texts longer than this show their start.
  static constexpr int kMaxDispChars = 30;
  // The blank columns the value's text keeps from the lit bar and from the
  // bar's end, and the columns it keeps clear of at that end, its frame's
  // among them.
  static constexpr int kDispClearance = 2;
  static constexpr int kDispEndClearance = kDispClearance + 1;

  CXBCtrlHorizontalValueBar();
  ~CXBCtrlHorizontalValueBar() override;

  // False for a null record, backBmp or barBmp.
  bool Create(const tagXBCtrlHorizontalValueBarParam* param, int id, int subId);
  bool CreateEx(const tagXBCtrlHorizontalValueBarParamEx* param, int id, int subId);
  bool CreateEx2(const tagXBCtrlHorizontalValueBarParamEx2* param, int id, int subId);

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
  void SetIntValue(int value, bool redraw) override;
  // A C string, the value text.
  void SetPtrValue(void* text, bool redraw) override;
  void OnKeyLostFocus() override;
  bool OnKeyDown(int key, int code, int mods) override;
  bool OnKeyRepeat(int key, int code, int mods) override;
  bool OnKeyChar(int ch) override;
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { mNeedsRedraw = true; }
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine* engine) override;
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override { LeaveEdit(); }

  void EnterEdit(const char* text);
  void LeaveEdit();
  bool IsEditing() const { return mEditing; }
  CHfcEditTextEngine* GetEngine() const { return mEditEngine; }
  bool IsBarArea(int x, int y) const;
  bool IsDisplayArea(int x, int y) const;
  const std::string& GetDispText() const { return mDispText; }
  int GetBarWidth() const { return mBarWidth; }
  int GetBarHeight() const { return mBarHeight; }
  int GetDispX() const { return mDispX; }
  int GetDispLength() const { return mDispLength; }
  // Drawn narrower than its picture: the picture's left part and its frame.
  bool IsNarrowed() const;
  // Where the value's text starts: at its display's place where it ends
  // there clear of the bar's end (its frame and two blank columns: a glyph's
  // ink may reach its cell's end), else as far before it as it needs, but
  // clear of the lit bar.
  int GetDispLeft() const;
  // The pixels the value's text may take: from two blank columns after the
  // lit bar, or from its display's place where that is before, to the
  // clearance before the bar's end.
  int GetDispTextWidth() const;
  // The value's text as it is drawn within them, and its face.
  FontManager::SFittedText DrawnDispText() const;
  bool GetShowDisp() const { return mShowDisp; }

  // The lit part as [start, start + width) in bar pixels, always inside the
  // bar: value and origin count as within the range for drawing.
  void GetLitSpan(int* start, int* width) const;

  // Set by the owner, who marks the bar for redraw.
  int mOriginValue = 0;
  int dispFlags = 0;

private:
  // Where the room for the value's text begins.
  int DispRoomLeft() const;
  void TakeRecord(const tagXBCtrlHorizontalValueBarParam& p, CHfcBmp* sizeBmp);
  void Finish(int id, int subId);
  void DrawBar(CHfcDrawContext* ctx);
  void DrawDisp(CHfcDrawContext* ctx);
  void TakePressFocus(int part);
  void OnMouseLButtonDownOnTheBar(int x, int y);
  void OnMouseLButtonDownOnTheDisp(CHfcMouse* mouse, int x, int y, int mods);
  void OnMouseMoveOnTheBar(int x, int y, int mods);
  void OnMouseMoveOnTheDisp(CHfcMouse* mouse, int x, int y, int mods);
  // Reports a drag's value when it differs from the last one.
  void ReportDragValue(int v, int x, int y);
  int ClampValue(int v) const;

  std::string mDispText;
  int mBackX = 0, mBackY = 0;
  CHfcBmp* mBackBmp = nullptr;
  int mBarX = 0, mBarY = 0, mBarWidth = 0, mBarHeight = 0;
  CHfcBmp* mBarBmp = nullptr;
  int mDispX = 0, mDispY = 0, mDispWidth = 0, mDispHeight = 0, mDispLength = 0;
  int mCellWidth = 0, mCellHeight = 0;
  CHfcBmp* mFontBmp = nullptr;
  float mDispStepPixels = 0, mUnitsPerStep = 0, mFineUnitsPerPixel = 0;
  int mExtraStep = 0;
  bool mProportional = false;
  tagHfcBmpFontInfo* mFontInfo = nullptr;
  uint32_t mTextColour = 0;
  bool mShowDisp = true;
  bool mUseMinImage = false;
  CHfcBmp* mBarBackBmp = nullptr;
  int mDragState = 0;  // 0 none, 1 on the bar, 2 on the text
  float mValueAcc = 0;
  tagHfcPoint mLastPoint = {0, 0};
  int mLastValue = 0;
  bool mEditing = false;
  CHfcEditTextEngine* mEditEngine;
};

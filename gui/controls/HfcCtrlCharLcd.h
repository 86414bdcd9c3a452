#pragma once
// One line of bitmap characters, like a hardware LCD. At rest a vertical
// drag reports int values (the press reports the pressed marker
// 0x80000000); after a double click an edit range of the line is edited in
// place: a cursor that blinks as strip cell 1, a mouse selection, overwrite
// typing, delete and backspace. ConfirmEdit hands the edited text to the
// owner, who stores it with SetPtrValue. Keys come through the keyboard
// service (CHfcKey).
//
// Positions count characters from the start of the line; the edit buffer
// holds the characters from the edit start on.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlCharLcdParam {
  int32_t x, y, w, h;  // h 0: the strip's cell height
  CHfcBmp* strip;      // required: 128 cells, code c at row c, cell 1 the cursor
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t reserved1;
  int32_t columns;  // characters shown, at least 1
  int32_t lines;    // sizes the text buffer only, at least 1
  int32_t reserved2, reserved3;
  int32_t min, max;
  int32_t dragStep, fineDragStep;
  float floatMin, floatMax;
  float reserved4, reserved5;
};

class CHfcCtrlCharLcd : public CHfcControl {
public:
  static constexpr int kEditBytes = 1024;
  static constexpr int kBlinkPeriod = 250;
  static constexpr int kPressed = static_cast<int>(0x80000000u);
  static const tagHfcCtrlCharLcdParam sm_mInitParam;

  CHfcCtrlCharLcd() : mParam(sm_mInitParam) {}
  ~CHfcCtrlCharLcd() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // The cursor blink, then the control reaches the window at once when dirty.
  void OnIdle(int ms) override;
  void SetFloatValue(float v, bool redraw) override;
  void SetIntValue(int v, bool redraw) override;
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return mText; }
  void OnRemoveFromParent(CHfcWindowLayer* layer) override;
  using CHfcControl::OnHfcKeyChar;
  using CHfcControl::OnHfcKeyDown;
  using CHfcControl::OnHfcKeyLostFocus;
  using CHfcControl::OnHfcKeyUp;
  bool OnHfcKeyDown(CHfcKey*, int, int) override { return false; }
  bool OnHfcKeyUp(CHfcKey*, int, int) override { return false; }
  // Typing while editing: replaces a selection by nothing, else overwrites.
  bool OnHfcKeyChar(CHfcKey* key, int ch, int code) override;
  bool OnHfcKeyLostFocus(CHfcKey* key) override;

  bool Create(tagHfcCtrlCharLcdParam* param, int id, int sub);

  // Opens or re-targets an edit of positions start to end (end outside the
  // line: to its end); always false.
  bool EnterEdit(int start, int end, bool selectAll);
  void ExitEdit();
  void ConfirmEdit();
  // At most kEditBytes - 1 characters, kept terminated.
  void SetEditBuf(const char* text);
  void SetEditSelect(int a, int b);
  bool GetEditSelect(int* a, int* b) const;
  void SetEditCursor(int position);
  void EditSetCursorStart();
  void EditSetCursorEnd();
  void EditIncrementCursor();
  void EditDecrementCursor();
  void EditDelete();
  void EditBackSpace();

  bool IsEditing() const { return mEdit != nullptr; }
  const char* GetEditBuf() const { return mEdit; }
  int GetCursor() const { return mCursor; }
  int GetEditStart() const { return mEditStart; }
  int GetEditEnd() const { return mEditEnd; }
  bool IsSelectionActive() const { return mSelectionActive; }
  bool IsCursorShown() const { return mBlinkShown != 0; }

private:
  void StoreText(const char* text, bool redraw);
  int ColumnAt(int x) const;
  int ClampToEdit(int position) const { return position < mEditStart ? mEditStart : (position > mEditEnd ? mEditEnd : position); }
  void RestartBlink();
  // Removes positions a to b (inclusive) from the edit text.
  void RemoveRange(int a, int b);
  void DrawCells(CHfcDrawContext* ctx, const char* text, int from, int to, int* x, bool* ended);

  tagHfcCtrlCharLcdParam mParam;
  int mCellWidth = 1, mCellHeight = 1;
  char* mText = nullptr;
  char* mEdit = nullptr;
  int mEditStart = 0, mEditEnd = 0;
  int mSelStart = 0, mSelEnd = 0;
  bool mSelectionActive = false;
  int mCursor = 0;
  int mAnchor = 0;
  int mBlinkCountdown = 0;
  int mBlinkShown = 0;
  int mBlinkPeriod = kBlinkPeriod;
  bool mDoubleClick = false;
  bool mMouseSelecting = false;
  tagHfcPoint mDragAnchor = {0, 0};
  int mDragValue = 0;
  float mPressFloat = 0.0f;
  int mLastDragValue = 0;
};

#pragma once
// A framed text field in a bitmap font that doubles as a number box: at rest
// it shows its text (its pointer value); dragged vertically or stepped with
// the arrow keys it reports integer values; in edit mode its engine takes
// keys, characters and the mouse so that a value can be typed. Return
// reports the typed text with OnHfcCtrlPtrValueChanged; Esc, a click
// elsewhere (by default) and LeaveEdit drop it. The listener sets values back.
//
// Create gives the plain behaviour (drag in steps, begin and end of edit);
// CreateEx and CreateEx2 the extended one (drag by a factor with
// acceleration, double click edits, the mouse reaches the engine). With
// mClickEdits a click that does not drag edits too, as a double click does.

#include "gui/HfcControl.h"
#include "gui/controls/HfcEditTextEngine.h"

#include <cstdint>

struct tagHfcBmpFontInfo;

struct tagHfcCtrlCharEditTextParam {
  int32_t x, y, w, h;  // w, h 0: from the cells
  CHfcBmp* font;       // required: 128 cells, code c at row c
  CHfcBmp* background;
  CHfcBmp* overlay;
  int32_t bgX, bgY;
  int32_t cellWidth, cellHeight;  // 0: strip width, strip height / 128
  int32_t lines, characters;      // both above 0
  int32_t min, max;
  int32_t step;
  int32_t reserved;
  uint32_t selectionColor;
  uint32_t backColor;  // 0: none
};

struct tagHfcCtrlCharEditTextParamEx {
  int32_t x, y, w, h;
  CHfcBmp* font;
  CHfcBmp* background;
  CHfcBmp* overlay;
  int32_t bgX, bgY;
  int32_t cellWidth, cellHeight;
  int32_t lines, characters;
  int32_t min, max;
  int32_t reserved1;
  int32_t reserved2;
  uint32_t selectionColor;
  uint32_t backColor;
  uint32_t cursorColor;
  double dragFactor, fineDragFactor;
  int32_t reserved3;
};

struct tagHfcCtrlCharEditTextParamEx2 : tagHfcCtrlCharEditTextParamEx {
  bool proportional;            // needs fontInfo
  tagHfcBmpFontInfo* fontInfo;  // its strip becomes the record's font
  uint32_t textColor;
};

class CHfcCtrlCharEditText : public CHfcControl, public CHfcEditTextEngineListener {
public:
  CHfcCtrlCharEditText();
  ~CHfcCtrlCharEditText() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  void OnIdle(int ms) override;
  void Hide(bool redraw) override;
  void* GetPtrValue() override { return mText; }
  // At most characters-per-line bytes of the text; the engine gets it too while editing.
  void SetPtrValue(void* text, bool redraw) override;
  void OnKeyLostFocus() override;
  bool OnKeyDown(int ch, int key, int mods) override;
  bool OnKeyRepeat(int ch, int key, int mods) override;
  bool OnKeyChar(int ch) override;
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { mNeedsRedraw = true; }
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override;
  virtual void Disable(bool redraw);

  bool Create(tagHfcCtrlCharEditTextParam* param, int id, int sub);
  bool CreateEx(tagHfcCtrlCharEditTextParamEx* param, int id, int sub);
  // Refused for proportional text without font info.
  bool CreateEx2(tagHfcCtrlCharEditTextParamEx2* param, int id, int sub);

  // False when already editing; null text edits the control's own text.
  bool EnterEdit(const char* text);
  // Leaves without committing.
  void LeaveEdit();
  // While editing, ends the edit as Return does: the listener hears the
  // text shown, so that whoever reads the field next reads what was typed.
  void CommitEdit();
  void SetSelection(int start, int end);
  void SetSelectionAll();
  void SetCursorPos(int pos, int);
  void DeleteSelection();
  bool IsEditing() const { return mEditing; }
  CHfcEditTextEngine* GetEngine() const { return mEngine; }

  bool OnMouseLButtonDownInEdit(CHfcMouse*, int, int, int) { return true; }
  bool OnMouseLButtonDoubleClickInEdit(CHfcMouse*, int, int, int) { return true; }
  bool OnMouseMoveInEdit(CHfcMouse*, int, int, int) { return true; }
  bool OnMouseLButtonUpInEdit(CHfcMouse*, int, int, int);
  bool OnMouseLostCaptureEx(CHfcMouse*);

  bool mDoubleClickEdits = true;
  bool mClickEdits = false;  // extended behaviour, with mDoubleClickEdits
  bool mLeaveOnFocusLoss = true;

private:
  // The fields every form shares, in one place.
  struct SCommon {
    int32_t x, y, w, h;
    CHfcBmp* font;
    CHfcBmp* background;
    CHfcBmp* overlay;
    int32_t bgX, bgY, cellWidth, cellHeight, lines, characters, min, max;
    uint32_t selectionColor, backColor;
  };
  enum class EForm { kPlain, kEx, kEx2 };
  template <typename Record>
  static SCommon CommonOf(const Record& r);
  void StoreEx(const tagHfcCtrlCharEditTextParamEx& p);
  bool CreateCommon(const SCommon& c, EForm form, int id, int sub, const tagHfcCtrlCharEditTextParamEx2* ex2);
  void StopEditing();
  // Edit mode with the whole text selected, as a double click opens it.
  void EditAllSelected();
  void Commit();
  void DrawBackground(CHfcDrawContext* ctx);
  void DrawText(CHfcDrawContext* ctx);
  void FreeText();

  CHfcBmp* mFont = nullptr;
  CHfcBmp* mBackground = nullptr;
  CHfcBmp* mOverlay = nullptr;
  int mBgX = 0, mBgY = 0;
  int mCellWidth = 1, mCellHeight = 1;
  int mLines = 1, mCharacters = 1;
  int mStep = 1;
  uint32_t mSelectionColor = 0x7F007FFF;
  uint32_t mBackgroundColor = 0;
  uint32_t mCursorColor = 0xFFFFFFFF;
  double mDragFactor = 1.0, mFineDragFactor = 0.1;
  int32_t mReserved = 0;
  bool mProportional = false;
  tagHfcBmpFontInfo* mFontInfo = nullptr;
  uint32_t mTextColor = 0;
  char* mText = nullptr;
  bool mExtended = false;
  bool mEditing = false;
  tagHfcPoint mAnchor = {0, 0};
  tagHfcPoint mPressPoint = {0, 0};
  bool mClickPending = false;  // pressed, not yet dragged: the release edits
  int mDragValue = 0;
  int mLastValue = 0;
  double mAccumulator = 0.0;
  CHfcEditTextEngine* mEngine;
};

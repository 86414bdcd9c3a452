#pragma once
// One line of editable text with a cursor, a selection, an optional filter of
// accepted characters, a blinking cursor and drawing in a bitmap font (fixed
// cells or proportional). It owns no window: its owner forwards keys,
// characters, presses and idle ticks and lets it draw inside its own
// rectangle. Return and Esc are only reported: what the text means, and
// whether it is committed, is the owner's business.
//
// Keys are the editing codes: 8 backspace, 13 Return, 27 Esc, 28 left,
// 29 right, 30 up (start of text), 31 down (end of text), 127 delete.

#include <cstdint>

class CHfcBmp;
class CHfcDrawContext;
class CHfcMouse;
class CHfcEditTextEngine;
struct tagHfcBmpFontInfo;

class CHfcEditTextEngineListener {
public:
  virtual ~CHfcEditTextEngineListener() = default;
  virtual void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int) {}
  virtual void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int, int) {}
  virtual void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineKeyDown(CHfcEditTextEngine*, int, int) {}
};

class CHfcEditTextEngine {
public:
  static constexpr uint32_t kMinCapacity = 1024;
  // The blink counter steps down by this much per tick, modulo kBlinkCycle;
  // the cursor shows while it is at kBlinkVisible or more.
  static constexpr int kBlinkStep = 20;
  static constexpr int kBlinkCycle = 500;
  static constexpr int kBlinkVisible = 250;

  // The capacity is at least kMinCapacity bytes.
  CHfcEditTextEngine(CHfcEditTextEngineListener* listener, uint32_t size);
  CHfcEditTextEngine(const CHfcEditTextEngine&) = delete;
  CHfcEditTextEngine& operator=(const CHfcEditTextEngine&) = delete;
  virtual ~CHfcEditTextEngine();

  // Null or empty: every character is accepted.
  void SetInputFilter(const char* chars);
  bool InputFilter(int c) const;
  // Types one character: codes below 32 and filtered ones are ignored; a
  // selection is replaced.
  virtual void Input(int c);
  // An editing key; modifier 1 (shift) extends the selection.
  void KeyDown(int key, int modifiers);
  void OnBackSpace();
  void OnDelete();
  void OnCursorLeft(int modifiers);
  void OnCursorRight(int modifiers);
  void OnCursorUp(int modifiers);
  void OnCursorDown(int modifiers);
  void OnReturn();
  void OnEsc();
  void DeleteSelection();
  // Inserts at the cursor without a report; dropped when the buffer cannot grow.
  void InsertChar(int c);
  // Keeps the old text when the buffer cannot grow; the cursor goes to the end.
  void SetText(const char* text);
  // Ignored outside 0..length.
  void SetCursorPosition(int pos);
  // Ignored unless 0 <= start < end <= length, start < length.
  void SetSelection(int start, int end);
  // Doubles the capacity; false (nothing changed) without memory.
  bool ExtendBuffer();
  // One blink tick.
  void Idle(int);
  // A cell side of 0 or less is taken from the font strip (height / 128).
  void SetDrawParameters(CHfcBmp* font, uint32_t selectionColour, uint32_t cursorColour, int cellWidth,
                         int cellHeight, int columns);
  // Nothing without a font bitmap. x is the field's left edge.
  void Draw(CHfcDrawContext* ctx, int x, int y, int width, int height);
  void DrawSelection(CHfcDrawContext* ctx, int x, int y, int width);
  void DrawCharacters(CHfcDrawContext* ctx, int x, int y, int width);
  void DrawCursor(CHfcDrawContext* ctx, int x, int y, int width);
  // x from the field's left edge; each answers true.
  bool MouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
  bool MouseMove(CHfcMouse* mouse, int x, int y, int modifiers);
  bool MouseLostCapture(CHfcMouse* mouse);
  int MousePositionToCursorPosition(int x) const;

  const char* GetText() const { return mBuffer; }
  int GetLength() const;
  uint32_t GetCapacity() const { return mCapacity; }
  int GetCursorPosition() const { return mCursor; }
  int GetSelectionStart() const { return mSelStart; }
  int GetSelectionEnd() const { return mSelEnd; }
  bool HasSelection() const { return mSelEnd > mSelStart; }
  bool IsCursorVisible() const { return mBlink >= kBlinkVisible; }
  int GetBlinkCounter() const { return mBlink; }
  CHfcBmp* GetFont() const { return mFont; }
  int GetCellWidth() const { return mCellWidth; }
  int GetCellHeight() const { return mCellHeight; }

  // Drawing settings that owners assign after SetDrawParameters.
  bool mProportional = false;
  tagHfcBmpFontInfo* mFontInfo = nullptr;
  uint32_t mTextColor = 0;
  int mAlignment = 0;  // 0 left, 1 centred, 2 right (proportional only)

private:
  // Pixels from the text's left edge to the character index.
  int OffsetOf(int index) const;
  // The text's shift inside a field of the width, by the alignment.
  int AlignShift(int width, int textWidth) const;
  void SetAll(int pos);
  void NotifyModified();
  void NotifyRedraw();
  void NotifySelection(int start, int end);

  CHfcEditTextEngineListener* mListener;
  char* mBuffer = nullptr;
  uint32_t mCapacity = 0;
  char* mFilter = nullptr;
  int mCursor = 0;
  int mSelStart = 0;
  int mSelEnd = 0;
  int mColumns = 0;
  int mBlink = 0;
  CHfcBmp* mFont = nullptr;
  int mCellWidth = 0;
  int mCellHeight = 0;
  uint32_t mSelectionColor = 0xFF3F3F7F;
  uint32_t mCursorColor = 0xFFFFFFFF;
  int mAnchor = -1;
};

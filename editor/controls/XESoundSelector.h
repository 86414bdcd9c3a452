#pragma once
// A name box: a bitmap frame with one line of text, showing the current
// program, combination, kit, pattern or parameter by name. It does nothing
// by itself on a press: the page reacts in its listener's press hook.

#include "editor/controls/FontManager.h"
#include "gui/HfcControl.h"

#include <cstdint>
#include <string>

struct tagHfcBmpFontInfo;

struct SXESoundSelector {
  uint32_t kind;  // the page's, kept and not used
  int32_t x, y;
  CHfcBmp* boxBmp;   // required: the control has its size
  CHfcBmp* backBmp;  // null: the area is cleared
  int32_t backX, backY;
  tagHfcBmpFontInfo* font;  // null: the value font
  int32_t textInset;        // from both sides
  bool nameOnly;            // only what follows the first ':' and its separator
  uint32_t textColor;
};

class XESoundSelector : public CHfcControl {
public:
  bool Create(SXESoundSelector* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  // Values outside the range are kept as -1.
  void SetIntValue(int v, bool redraw) override;
  // A C string: the text shown.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return const_cast<char*>(mText.c_str()); }

  // The text as drawn: with the name-only flag, what follows the first ':'
  // and the character after it, never reading past the end.
  std::string ShownText() const;
  // The width the text has between the insets.
  int TextRoom() const { return GetWidth() - 2 * mTextInset; }
  // Where the text starts within the box.
  int TextLeft() const { return mTextInset; }
  // The shown text as it is drawn within that width, and its face.
  FontManager::SFittedText DrawnText() const;
  unsigned GetKind() const { return mKind; }
  // Another kind for a box whose value changes meaning (a multisample or a
  // drum kit by the oscillator mode).
  void SetKind(unsigned kind) { mKind = kind; }
  bool IsPressed() const { return mPressed; }
  uint32_t GetPressTime() const { return mPressTime; }

private:
  unsigned mKind = 0;
  tagHfcBmpFontInfo* mFont = nullptr;
  std::string mText;
  uint32_t mTextColor = 0;
  CHfcBmp* mBoxBmp = nullptr;
  CHfcBmp* mBackBmp = nullptr;
  int mTextInset = 0;
  int mBackX = 0, mBackY = 0;
  bool mPressed = false;
  bool mNameOnly = false;
  uint32_t mPressTime = 0;
};

#pragma once
// A label in a bitmap font, with colour and alignment, drawn over the page's
// background part. An unhandled click on it goes on to the layer.

#include "gui/HfcControl.h"

#include <cstdint>
#include <string>

struct tagHfcBmpFontInfo;

struct SXEStaticText {
  int32_t x, y, width, height;  // height 0: the font's cell height
  CHfcBmp* backBmp;
  int32_t backX, backY;
  tagHfcBmpFontInfo* font;  // required
  const char* text;         // copied
  uint32_t textColor;
  int32_t hAlign, xOffset, vAlign, yOffset;  // 0 left/top, 1 centre, 2 right/bottom
};

class XEStaticText : public CHfcControl {
public:
  // False for a null record or one without a font.
  bool Create(SXEStaticText* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  // A C string; always marks for redraw.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return const_cast<char*>(mText.c_str()); }
  // Stores the colour; the caller redraws.
  virtual void SetTextColor(unsigned colour) { mTextColor = colour; }
  virtual unsigned GetTextColor() const { return mTextColor; }

  // The face the text is drawn in: the label's font, or its narrower face
  // where only that fits the text within the label.
  tagHfcBmpFontInfo* GetFont() const { return mFont; }
  // The text as drawn in that face: ended with an ellipsis where not even
  // the narrower face holds it whole.
  const std::string& ShownText() const { return mShown; }
  int GetHAlign() const { return mHAlign; }
  // Moves the text in from the edge it is aligned to.
  void SetXOffset(int offset) {
    mXOffset = offset;
    mNeedsRedraw = true;
  }
  // Where the shown text's cells start within the label.
  int TextLeft() const;
  int TextTop() const;
  int GetVAlign() const { return mVAlign; }
  int GetBackX() const { return mBackX; }
  int GetBackY() const { return mBackY; }
  CHfcBmp* GetBackBmp() const { return mBackBmp; }
  // The height the drawing erases: taller than the label when centred.
  int EraseHeight() const;

private:
  void FitText();

  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
  tagHfcBmpFontInfo* mRegularFont = nullptr;
  tagHfcBmpFontInfo* mFont = nullptr;
  std::string mText;
  std::string mShown;
  unsigned mTextColor = 0;
  int mHAlign = 1, mVAlign = 1;
  int mXOffset = 0, mYOffset = 0;
};

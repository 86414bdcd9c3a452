/*
 * Draws a label whose text is fitted to its width in advance. mText and mRegularFont hold what was
 * asked for; FitText derives mShown and mFont from them, and measuring and drawing use only the
 * derived pair. Any change of text must therefore run FitText again before the next Draw.
 */
#include "editor/controls/XEStaticText.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/XETextPlacement.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <utility>

bool XEStaticText::Create(SXEStaticText* param, int id, int subId) {
  if (!param || !param->font) return false;
  mBackBmp = param->backBmp, mBackX = param->backX, mBackY = param->backY;
  mRegularFont = param->font;
  mText = param->text ? param->text : "";
  mTextColor = param->textColor;
  mHAlign = param->hAlign, mVAlign = param->vAlign;
  mXOffset = param->xOffset, mYOffset = param->yOffset;
  const int height = param->height ? param->height : mRegularFont->cellHeight;
  mSubId = subId;
  const bool created = CHfcControl::Create(param->x, param->y, param->width, height, id);
  // Must follow the base Create, since the fitting reads GetWidth.
  FitText();
  return created;
}

void XEStaticText::FitText() {
  if (!FontManager::mInstance) {
    mFont = mRegularFont, mShown = mText;
    return;
  }
  FontManager::SFittedText fitted = FontManager::mInstance->FitText(mRegularFont, mText, GetWidth());
  mFont = fitted.font, mShown = std::move(fitted.text);
}

void XEStaticText::SetPtrValue(void* text, bool) {
  // A null pointer keeps the old text; an empty string is what clears the label.
  if (!text) return;
  mText = static_cast<const char*>(text);
  FitText();
  mNeedsRedraw = true;
}

int XEStaticText::EraseHeight() const {
  const int h = GetHeight();
  // For a height of 20, a text height of 10 and no offset, this gives 20 + 5 = 25.
  return mVAlign == 1 ? h + (h - mFont->textHeight) / 2 + mYOffset : h;
}

void XEStaticText::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mFont) return;
  const int w = GetWidth(), e = EraseHeight();
  if (mBackBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, w, e, mBackBmp, mBackX, mBackY);
  } else {
    ctx->ClearRect(mRect.left, mRect.top, w, e);
  }
  int width = w;
  // Called only for its effect on width: left and right alignment lose the offset, centring leaves
  // the width whole. The returned position is dropped because TextLeft supplies it.
  XETextX(mHAlign, mXOffset, &width, 0);
  const uint32_t colour = mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
  ctx->DrawBmpTextProportional(mRect.left + TextLeft(), mRect.top + TextTop(), mShown.c_str(), width, mFont, colour,
                               false);
}

int XEStaticText::TextTop() const {
  return mFont ? std::max(XETextY(mVAlign, mYOffset, GetHeight(), mFont->textHeight), 0) : 0;
}

int XEStaticText::TextLeft() const {
  int width = GetWidth();
  const int tw = mFont ? HfcGetBmpTextWidth(mFont, mShown.c_str()) : 0;
  // Centring here shifts the text by the whole offset: width 100, text 40 and offset 5 give 35,
  // where XETextX would treat the offset as an inset and give 30. Right alignment with the same
  // numbers gives 95 - 40 = 55.
  const int x = mHAlign == 1 ? (width - tw) / 2 + mXOffset : XETextX(mHAlign, mXOffset, &width, tw);
  // The fitting ignores the offset, so a right-aligned text of the full width would start at
  // -offset; it starts at the left edge instead.
  return std::max(x, 0);
}

bool XEStaticText::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  return mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods);
}

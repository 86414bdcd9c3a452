/*
 * Shows one line of text in a bitmap box and passes presses to its listener. SetPtrValue keeps a
 * copy of the text; on drawing, ShownText cuts it to the name if asked, DrawnText fits that to the
 * room between the insets, and Draw paints background, box, text and focus frame in that order.
 * The integer value is stored beside the text and does not affect what is drawn.
 */
#include "editor/controls/XESoundSelector.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/XENarrowedArt.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>

bool XESoundSelector::Create(SXESoundSelector* param, int id, int subId) {
  mText.clear();
  if (!param || !param->boxBmp) return false;
  mKind = param->kind;
  mFont = param->font;
  // mFont stays null when there is neither a given font nor a font manager; Draw then leaves out
  // the text.
  if (!mFont && FontManager::mInstance) mFont = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_Geneva9);
  mTextColor = param->textColor;
  mBoxBmp = param->boxBmp, mBackBmp = param->backBmp;
  mBackX = param->backX, mBackY = param->backY;
  mTextInset = param->textInset;
  mNameOnly = param->nameOnly;
  const bool created = CHfcControl::Create(param->x, param->y, mBoxBmp->GetWidth(), mBoxBmp->GetHeight(), id);
  mSubId = subId;
  if (created) Enable(true);
  return created;
}

void XESoundSelector::SetPtrValue(void* text, bool redraw) {
  mText = text ? static_cast<const char*>(text) : "";
  if (redraw) mNeedsRedraw = true;
}

void XESoundSelector::SetIntValue(int v, bool redraw) {
  mIntValue = v >= mIntMin && v <= mIntMax ? v : -1;
  if (redraw) mNeedsRedraw = true;
}

std::string XESoundSelector::ShownText() const {
  if (!mNameOnly) return mText;
  // "A012: Piano" has its colon at 4, so the name starts at 6. For "A:" the start would be 3 in a
  // text of length 2; the min below holds it to 2, because substr throws for a start past the end.
  const size_t colon = mText.find(':');
  if (colon == std::string::npos) return mText;
  // The separator after the colon is skipped only when there is one.
  return mText.substr(std::min(colon + 2, mText.size()));
}

// The fitted text and its font belong together: the width was checked for that face, so Draw must
// use the returned font and not mFont.
FontManager::SFittedText XESoundSelector::DrawnText() const {
  if (!FontManager::mInstance) return {mFont, ShownText()};
  return FontManager::mInstance->FitText(mFont, ShownText(), TextRoom());
}

void XESoundSelector::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  HfcDrawBackground(ctx, mRect, mBackBmp, mBackX, mBackY);
  const int w = GetWidth(), h = GetHeight();
  if (mBoxBmp) {
    // Runs once for a box at full width and twice for a narrowed one: at 60 of 80 columns it
    // copies columns 0 to 57, then columns 78 and 79 at x = 58.
    const auto copy = [&](int x, int width, int fromX) {
      if (mEnabled) {
        ctx->CopyBmp(mRect.left + x, mRect.top, width, h, mBoxBmp, fromX, 0);
      } else {
        ctx->CopyBmpAlpha(mRect.left + x, mRect.top, width, h, mBoxBmp, mDisabledAlpha, fromX, 0);
      }
    };
    // A selector narrowed to the room it has keeps the box's right edge.
    XEDrawNarrowedArt(w, mBoxBmp->GetWidth(), copy);
  }
  if (mFont) {
    const uint32_t colour = mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
    const FontManager::SFittedText shown = DrawnText();
    ctx->DrawBmpTextProportional(mRect.left + TextLeft(), mRect.top + (h - shown.font->textHeight) / 2,
                                 shown.text.c_str(), TextRoom(), shown.font, colour, false);
  }
  if (IsFocused()) DrawFocus(ctx);
}

bool XESoundSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  mPressed = true;
  mMouseDownCounter = 0;
  // The listener is called with mPressed already set, but mPressTime still holds the previous
  // press. If it takes the press, neither the time nor the focus changes.
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  mPressTime = HfcGetSystemTimeMs();
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus();
  }
  return true;
}

bool XESoundSelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  mPressed = false;
  // A listener that takes the release also keeps this control from giving up the mouse capture.
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

/*
 * Keeps a list of texts and shows the one that belongs to the current value. An item carries no
 * value of its own: ItemOf finds it as value minus minimum, so drawing, selection and the menu's
 * check mark all depend on the minimum staying in step with the list. Draw paints the strip frame,
 * then DrawText lays out the short text within the box. A press runs the pop-up menu, stores the
 * pick and then tells the listener, while the setters store a value without telling it.
 */
#include "editor/controls/XEDropdownList.h"

#include "editor/controls/FontManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcPopupMenu.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cctype>

XEDropdownList::XEDropdownList() {
  mIntValue = kNoItem;
  mIntMin = -1;
  mIntMax = -1;
}

bool XEDropdownList::Create(SXEDropdownListParam* param, int id, int subId) {
  if (!param) return false;
  const bool created = CHfcCtrlTextSwitch::Create(param, id, subId);
  mRightMargin = param->textRightMargin;
  mEnableFlags = nullptr;
  mEnableLastIndex = 0;
  mTakeFocusOnClick = true;
  mKeyboard = false;
  mText.font = param->fontInfo, mText.colour = param->textColor;
  mText.hAlign = param->hAlign, mText.hOffset = param->hOffset;
  mText.vAlign = param->vAlign, mText.vOffset = param->vOffset;
  mFrames = param->onePerState ? 1 : 2;
  mHasDisabledFrame = param->extraRows > 0;
  // Rows count from 0, so the disabled row is the first one after the states' rows: 1 state of 2
  // rows gives row 2.
  mDisabledFrame = param->states * mFrames;
  return created;
}

// Each add overwrites a range set before it, so a caller that wants another minimum sets it after
// the last item.
void XEDropdownList::AddItem(const char* text, const char* shortText, bool redraw) {
  mItems.push_back({text ? text : "", shortText ? shortText : (text ? text : "")});
  mIntMin = 0;
  mIntMax = GetItemCount() - 1;
  if (redraw) mNeedsRedraw = true;
}

void XEDropdownList::AddItem(const char* text, bool redraw) { AddItem(text, text, redraw); }

void XEDropdownList::DeleteAllItems() {
  mItems.clear();
  mIntValue = -1;
  mNeedsRedraw = true;
}

bool XEDropdownList::GetItemText(std::string& out, int index) const { return ItemPart(&stItem::text, out, index); }

bool XEDropdownList::GetItemShortText(std::string& out, int index) const {
  return ItemPart(&stItem::shortText, out, index);
}

bool XEDropdownList::ItemPart(std::string stItem::*part, std::string& out, int index) const {
  if (index < 0 || index >= GetItemCount()) {
    out.clear();
    return false;
  }
  out = mItems[index].*part;
  return true;
}

// With minimum 5 and three items, value 7 is item 2 and value 8 is none. The subtraction is done
// in 64 bits because kNoItem minus a positive minimum does not fit an int.
int XEDropdownList::ItemOf(int value) const {
  const int64_t i = static_cast<int64_t>(value) - mIntMin;
  return i >= 0 && i < GetItemCount() ? static_cast<int>(i) : -1;
}

void XEDropdownList::SetIntValue(int v, bool redraw) {
  mIntValue = ItemOf(v) < 0 ? kNoItem : v;
  if (redraw) mNeedsRedraw = true;
}

void XEDropdownList::SetSelectedItemIndex(int index, bool redraw) {
  mIntValue = index >= 0 && index < GetItemCount() ? static_cast<int>(mIntMin + static_cast<int64_t>(index)) : kNoItem;
  if (redraw) mNeedsRedraw = true;
}

void XEDropdownList::SetEnableParameterList(bool* flags, int lastIndex) {
  mEnableFlags = flags;
  mEnableLastIndex = lastIndex;
}

void XEDropdownList::SetEnableIndex(int index, bool enabled) {
  // The last index is itself valid, so the caller's array holds mEnableLastIndex + 1 flags.
  if (mEnableFlags && index >= 0 && index <= mEnableLastIndex) mEnableFlags[index] = enabled;
}

bool XEDropdownList::IsItemEnabled(int index) const {
  if (index < 0 || index >= GetItemCount()) return false;
  return !mEnableFlags || index > mEnableLastIndex || mEnableFlags[index];
}

void XEDropdownList::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  HfcDrawBackground(ctx, mRect, mBackground, mBgX, mBgY);
  if (mStrip) {
    if (mEnabled) {
      HfcDrawStripFrame(ctx, mRect, mStrip, 0);
    } else if (mHasDisabledFrame) {
      HfcDrawStripFrame(ctx, mRect, mStrip, mDisabledFrame);
    } else {
      HfcDrawStripFrame(ctx, mRect, mStrip, 0, mDisabledAlpha);
    }
  }
  DrawText(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

void XEDropdownList::DrawText(CHfcDrawContext* ctx) {
  const int i = ItemOf(mIntValue);
  if (i < 0 || !mText.font) return;
  std::string text = mItems[i].shortText;
  // The value fonts draw the sharp, flat and note signs at 0x19-0x1E; any
  // other control character (a tab stop) shows as a blank.
  for (char& c : text) {
    // The cast keeps bytes above 0x7F from reaching isprint as negative numbers, which it does not
    // accept.
    if (!std::isprint(static_cast<unsigned char>(c)) && (c < 0x19 || c > 0x1E)) c = ' ';
  }
  const STextLayout layout = LayoutText(text);
  const int y = std::max(XETextY(mText.vAlign, mText.vOffset, GetHeight(), layout.font->textHeight), 0);
  const uint32_t colour = mEnabled ? mText.colour : HfcDisabledTextColour(mText.colour);
  ctx->DrawBmpTextProportional(mRect.left + layout.x, mRect.top + y, text.c_str(), layout.width, layout.font, colour,
                               false);
}

// The first placing finds the room, FaceToFit picks a face for it, and a changed face is placed
// again because its text width can move the start.
XEDropdownList::STextLayout XEDropdownList::LayoutText(const std::string& text) const {
  STextLayout layout{mText.font, 0, 0};
  PlaceText(HfcGetBmpTextWidth(layout.font, text.c_str()), &layout.x, &layout.width);
  if (FontManager::mInstance) layout.font = FontManager::mInstance->FaceToFit(mText.font, text.c_str(), layout.width);
  if (layout.font != mText.font) PlaceText(HfcGetBmpTextWidth(layout.font, text.c_str()), &layout.x, &layout.width);
  return layout;
}

// A box 154 wide whose text starts at 13 leaves it at most 154 - 1 - 2 - 13 = 138 pixels.
void XEDropdownList::PlaceText(int textWidth, int* x, int* width) const {
  int w = GetWidth() - mRightMargin;
  int left = XETextX(mText.hAlign, mText.hOffset, &w, textWidth);
  // A start left of the box would hide the text's beginning; from the offset it loses its end
  // instead.
  if (left < 0) left = mText.hOffset;
  *x = left;
  // A text stops two blank columns inside its frame: a glyph's ink may reach
  // its cell's end.
  *width = std::min(w, GetWidth() - kFrameWidth - kTextClearance - left);
}

// The menu lists the values of the range that have an item; a range wider
// than the items (a list emptied and not refilled) lists only what exists.
bool XEDropdownList::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  CHfcWindowLayer* layer = GetParent();
  int x = mRect.left, y = mRect.bottom;
  if (layer) x += layer->GetRect().left, y += layer->GetRect().top;
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus();
  }
  CHfcPopupMenu menu;
  menu.Create(0, false);
  const int64_t span = static_cast<int64_t>(mIntMax) - mIntMin;
  const int64_t count = mIntMin <= mIntMax ? std::min<int64_t>(span + 1, GetItemCount()) : 0;
  for (int i = 0; i < count; ++i) {
    // Ids start at 1 because a result of 0 or less is taken as no choice.
    menu.InsertItem(i, i + 1, mItems[i].text.c_str(), 0);
    if (mEnableFlags && i <= mEnableLastIndex) menu.EnableItem(i, mEnableFlags[i]);
  }
  const int current = ItemOf(mIntValue);
  if (mIntValue != kNoItem && current >= 0) menu.CheckItem(current, true);
  const int chosen = menu.TrackPopupById(x, y, layer ? layer->GetWindow() : nullptr, std::max(current, 0));
  if (chosen > 0) {
    // Id 1 stands for the minimum: with minimum 5, the second entry stores 6.
    mIntValue = static_cast<int>(mIntMin + static_cast<int64_t>(chosen) - 1);
    mNeedsRedraw = true;
    // Picking the current item again is reported too.
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, mIntValue);
  }
  menu.Destroy();
  return true;
}

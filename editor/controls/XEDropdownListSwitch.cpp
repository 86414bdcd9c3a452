/*
 * Joins two controls in one: the left part works as the inherited switch, the right part of
 * mListWidth pixels opens a menu. Two states are kept apart: the switch's integer value, which
 * picks the text colour, and mSelected, which picks the text. A menu choice changes only mSelected
 * and is reported as an event, not as a value change.
 */
#include "editor/controls/XEDropdownListSwitch.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcPopupMenu.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>

bool XEDropdownListSwitch::Create(SXEDropdownListSwitchParam* param, int id, int subId) {
  mAltTextColour = 0xffffffff;
  if (!param) return false;
  mText.font = param->fontInfo, mText.colour = param->textColor;
  mText.hAlign = param->hAlign, mText.hOffset = param->hOffset;
  mText.vAlign = param->vAlign, mText.vOffset = param->vOffset;
  return CHfcCtrlTextSwitch::Create(param, id, subId);
}

void XEDropdownListSwitch::AddItem(const char* text, bool redraw) {
  mItems.emplace_back(text ? text : "");
  if (redraw) mNeedsRedraw = true;
}

void XEDropdownListSwitch::DeleteAllItems() {
  mItems.clear();
  mSelected = -1;
  mNeedsRedraw = true;
}

void XEDropdownListSwitch::SetSelectedItemIndex(int index, bool redraw) {
  mSelected = index >= 0 && index < GetItemCount() ? index : -1;
  if (redraw) mNeedsRedraw = true;
}

void XEDropdownListSwitch::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  if (mBackground) {
    ctx->CopyBmp(&mRect, mBackground, mBgX, mBgY);
  } else {
    ctx->ClearRect(&mRect);
  }
  DrawFrame(ctx);
  DrawText(ctx);
  if (IsFocused()) DrawFocus(ctx);
}

void XEDropdownListSwitch::DrawText(CHfcDrawContext* ctx) {
  if (mSelected < 0 || mSelected >= GetItemCount() || !mText.font) return;
  const char* text = mItems[mSelected].c_str();
  uint32_t colour = GetIntValue() != 0 ? mAltTextColour : mText.colour;
  if (!mEnabled) colour = HfcDisabledTextColour(colour);
  // A control 100 wide keeps 100 - 22 - 2 = 76 pixels for the text.
  int w = GetWidth() - mListWidth - 2;
  const int tw = HfcGetBmpTextWidth(mText.font, text);
  int x = mText.hAlign == 1 ? (w - tw) / 2 + mText.hOffset : XETextX(mText.hAlign, mText.hOffset, &w, tw);
  // With 76 pixels and offset 1, a centred text of 90 would start at -6; it starts at 1 and loses
  // its end instead.
  x = std::max(x, mText.hOffset);
  const int y = std::max(XETextY(mText.vAlign, mText.vOffset, GetHeight(), mText.font->textHeight), 0);
  ctx->DrawBmpTextProportional(mRect.left + x, mRect.top + y, text, w, mText.font, colour, false);
}

bool XEDropdownListSwitch::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  // x counts from the control's left edge: at width 100, 77 still belongs to the switch and 78 to
  // the list.
  if (x < GetWidth() - mListWidth) {
    CHfcCtrlSwitch::OnHfcMouseLButtonDown(mouse, x, y, mods);
    return true;
  }
  CHfcWindowLayer* layer = GetParent();
  int ax = mRect.right - mListWidth, ay = mRect.top;
  if (layer) ax += layer->GetRect().left, ay += layer->GetRect().top;
  CHfcPopupMenu menu;
  menu.Create(0, false);
  for (int i = 0; i < GetItemCount(); ++i) {
    menu.InsertItem(i, i + 1, mItems[i].c_str(), 0);
    if (i == mSelected) menu.CheckItem(i, true);
  }
  const int chosen = menu.TrackPopupById(ax, ay, layer ? layer->GetWindow() : nullptr, 0);
  // Ids are index + 1, so a result of 0 or less leaves the selection as it was.
  if (chosen > 0) {
    mSelected = chosen - 1;
    mNeedsRedraw = true;
    if (mListener) mListener->OnHfcCtrlEvent(this, 0, chosen - 1, nullptr);
  }
  menu.Destroy();
  return true;
}

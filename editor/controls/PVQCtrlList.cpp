/*
 * Paints a grid list with its captions and turns mouse releases and keys into selection steps.
 * Keys enter at OnKeyDown, which finds a target with ArrowTarget or, in hold mode, NearestHeld,
 * and hands it to Pick to select, scroll to and finish. Draw repaints background and cells
 * together, while DrawCell works in the coordinates of a single cell. mPressKind carries the kind
 * of press over to the release, which acts on it and clears it.
 */
#include "editor/controls/PVQCtrlList.h"

#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int { kReturn = 13, kLeft = 28, kRight = 29, kUp = 30, kDown = 31 };

}  // namespace

bool CPVQCtrlList::CreateEx(tagPVQCtrlListParamEx* p, int id, int subId) {
  // The framework's set-up refuses a missing glyph bitmap, an empty size and
  // a grid without columns or lines (the cell sizes divide by them).
  if (!p || !CHfcCtrlList::Create(p, id, subId)) return false;
  mProportional = p->proportional;
  mFont = p->fontInfo;
  mTextColor = p->textColor;
  // The strip is written into the caller's font record and the list keeps the pointer, so the
  // record must outlive its use here. Lists that share one record also share the strip set last.
  if (mFont) mFont->bmp = p->font;
  mNeedsRedraw = true;
  return true;
}

CHfcCtrlListItem* CPVQCtrlList::GetSelectedItem() const { return GetItem(GetSelectedItemIndex()); }

// Drawing ------------------------------------------------------------------------------

void CPVQCtrlList::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mCreated) return;
  const int m = mFocusMargin;
  // Grown by the focus margin so that whatever was drawn there is wiped too. The background source
  // moves back equally to stay aligned: bgX 20 with a margin of 2 copies from 18.
  const tagHfcRect area = {mRect.left - m, mRect.top - m, mRect.right + m, mRect.bottom + m};
  ctx->ClearRect(&area);
  if (mParam.background) ctx->CopyBmp(&area, mParam.background, mParam.bgX - m, mParam.bgY - m);
  DrawList(ctx, true);
  if (GetParent()) GetParent()->CopyToWindow(&area, mFlush);
  if (IsFocused()) DrawFocus(ctx);
}

void CPVQCtrlList::Erase(CHfcDrawContext* ctx) {
  if (!ctx) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
}

void CPVQCtrlList::DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int, int w, int h) {
  const int mx = mParam.marginX, my = mParam.marginY;
  const int iw = w - 2 * mx;
  CHfcBmp* glyphs = DrawCellState(ctx, item, w, h);
  char caption[256] = "";
  item->GetCaption(caption, sizeof caption);
  const int cw = mParam.charWidth;
  // Only whole glyph cells that fit are drawn: 192 pixels at charWidth 8 cut a 30-character
  // caption to 24. A charWidth of 0 gives no characters instead of a division by zero.
  const int n = cw > 0 ? std::min(static_cast<int>(std::strlen(caption)), std::max(iw, 0) / cw) : 0;
  // A textX of 0 means centred: 10 characters of 8 pixels in 192 start at 96 - 40 = 56, plus the
  // margin.
  const int x = mx + (mParam.textX ? mParam.textX : iw / 2 - n * cw / 2);
  const int y = my + mParam.textY;
  const uint32_t colour = item->mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
  if (mProportional) {
    ctx->DrawBmpTextProportional(x, y, caption, iw, mFont, colour, true);
  } else {
    ctx->DrawBmpText(x, y, caption, n, glyphs, cw, mParam.charHeight);
  }
}

// Mouse --------------------------------------------------------------------------------

bool CPVQCtrlList::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  const bool handled = CHfcCtrlList::OnHfcMouseLButtonDown(mouse, x, y, mods);
  if (!IsFocused()) SetFocus(0);
  return handled;
}

bool CPVQCtrlList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  ReleaseMouseCapture();
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  const int index = PointToIndex(x, y);
  const CHfcCtrlListItem* item = GetItem(index);
  // A plain press selected on the press; only a command-click toggles here.
  if (mPressKind == 2 && item && (!GetHoldEnabled() || item->mHold)) {
    SelectCell(index, 2);
    mNeedsRedraw = true;
    SelectFinish();
  }
  mPressKind = 0;
  mPressed = -1;
  mDragCandidate = false;
  return true;
}

// Keys ---------------------------------------------------------------------------------

int CPVQCtrlList::ArrowTarget(int key, int sel) const {
  const int count = GetNumItems();
  const bool cm = mParam.columnMajor != 0;
  const int lines = mParam.rows, cols = mParam.columns;
  // A move that would leave the list stays where it is.
  const auto within = [count](int t, int from) { return t >= 0 && t < count ? t : from; };
  // In column-major order a sideways move jumps a whole column: with 4 lines and 10 items, 7 goes
  // left to 3 but stays put going right, as 11 is past the end. Disabled items are not skipped
  // here.
  if (key == kLeft) return cm ? within(sel - lines, sel) : std::max(sel - 1, 0);
  if (key == kRight) return cm ? within(sel + lines, sel) : std::min(sel + 1, count - 1);
  // Up and down go on over disabled items while they still move.
  const auto step = [&](int from) {
    if (key == kUp) return cm ? std::max(from - 1, 0) : within(from - cols, from);
    return cm ? std::min(from + 1, count - 1) : within(from + cols, from);
  };
  int t = sel;
  // Steps run one way inside the list, so the loop must end. With 4 and 5 disabled, down from 3 in
  // column-major order lands on 6; if no enabled item follows, the last one reached is returned.
  for (;;) {
    const int next = step(t);
    const bool moved = next != t;
    t = next;
    const CHfcCtrlListItem* item = GetItem(t);
    if (!moved || (item && item->mEnabled)) return t;
  }
}

int CPVQCtrlList::NearestHeld(int sel, int step) const {
  // The search starts beside sel, so sel itself is not a candidate and -1 with step 1 begins at
  // item 0.
  for (int i = sel + step; i >= 0 && i < GetNumItems(); i += step) {
    if (GetItem(i)->mHold) return i;
  }
  return -1;
}

bool CPVQCtrlList::Pick(int target) {
  SelectCell(target, 0);
  if (CheckNeedScroll(target)) SendEvent(kEventScrollTo, target, nullptr);
  mNeedsRedraw = true;
  SelectFinish();
  return true;
}

bool CPVQCtrlList::OnKeyDown(int ch, int, int) {
  const int sel = GetSelectedItemIndex();
  const bool arrow = ch >= kLeft && ch <= kDown, vertical = ch == kUp || ch == kDown;
  const bool hold = GetHoldEnabled();
  if (sel < 0) {
    if (!hold && arrow && GetNumItems() > 0) return Pick(0);
    if (hold && vertical) {
      const int t = NearestHeld(-1, 1);
      // With nothing held to go to, the key still counts as handled and the selection stays.
      return t < 0 ? true : Pick(t);
    }
  } else if (ch == kReturn) {
    SelectCell(sel, 0);
    if (CHfcCtrlListItem* item = GetItem(sel); item->mEnabled) SendEvent(kEventActivate, sel, item);
    return true;
  } else if (hold && vertical) {
    const int t = NearestHeld(sel, ch == kDown ? 1 : -1);
    return t < 0 ? true : Pick(t);
  } else if (!hold && arrow) {
    return Pick(ArrowTarget(ch, sel));
  }
  // Keys that cause no move end here, such as left and right in hold mode or Return without a
  // selection, so sel can be -1.
  tagHfcCtrlListKeyParam key{ch, 0};
  SendEvent(kEventKey, sel, &key);
  return false;
}

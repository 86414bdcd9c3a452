/*
 * Shows a scrolling grid of items and turns mouse and key input into events for the listener.
 * Pointer positions become view indexes (cells on screen) and then item indexes, which differ by
 * mFirstLine times the items per line. Input does not change the selection flags itself:
 * SelectCell asks the listener through select events, and SetItemSelected stores the result.
 * Changes mark items dirty and set mNeedsRedraw; Update then calls Draw, which repaints either the
 * few dirty cells or the whole grid. mCellMap remembers which cells have content, so that cells
 * that have become empty are erased once.
 */
#include "gui/controls/HfcCtrlList.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// OnHfcKeyChar tests for an arrow key with a range from left to down, so these four codes have to
// stay consecutive.
enum : int { kKeyReturn = 13, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };
constexpr int kDebugRedraws = 120;

tagHfcCtrlListParam DefaultListParam() {
  tagHfcCtrlListParam p{};
  p.columnMajor = p.multipleSelection = p.drag = p.showIcons = 1;
  return p;
}

}  // namespace

const tagHfcCtrlListParam CHfcCtrlList::sm_mInitParam = DefaultListParam();

CHfcCtrlList::CHfcCtrlList() : mParam(sm_mInitParam) {}

// Items can be added without Create, so they are deleted here even when Destroy is not called.
// After Destroy the list is empty and the second ClearItems has nothing to delete.
CHfcCtrlList::~CHfcCtrlList() {
  if (mCreated) CHfcCtrlList::Destroy();
  ClearItems();
}

bool CHfcCtrlList::Create(tagHfcCtrlListParam* p, int id, int sub) {
  if (!p || !p->font || p->w <= 0 || p->h <= 0 || p->columns <= 0 || p->rows <= 0) return false;
  mParam = *p;
  CHfcControl::Create(p->x, p->y, p->w, p->h, id);
  mSubId = sub;
  SetMinIntValue(0, true);
  SetMaxIntValue(p->maxItems, true);
  mFirstLine = 0;
  // Cell sizes stay fractional so that the cells fill the control: a width of 50 in 4 columns
  // gives 12.5, with cells starting at 0, 12, 25 and 37.
  mCellWidth = static_cast<float>(p->w) / static_cast<float>(p->columns);
  mCellHeight = static_cast<float>(p->h) / static_cast<float>(p->rows);
  if (mParam.charWidth <= 0) mParam.charWidth = p->font->GetWidth();
  if (mParam.charHeight <= 0) mParam.charHeight = p->font->GetHeight() / 128;
  // A textY of 0 asks for vertical centring. The margin is taken off because DrawCell adds it
  // again: with a cell height of 20, characters 8 high and a margin of 1, textY is 10 - 4 - 1 = 5
  // and the text starts at 6. The character height must be settled before this.
  if (mParam.textY == 0) {
    mParam.textY = static_cast<int>(mCellHeight * 0.5f) - mParam.charHeight / 2 - mParam.marginY;
  }
  // Every cell starts as filled, so the first individual pass also paints the background of cells
  // without an item.
  mCellMap.assign(static_cast<size_t>(p->columns) * static_cast<size_t>(p->rows), 1);
  mEnabled = true;
  mIndividual = false;
  mFlush = true;
  return true;
}

void CHfcCtrlList::Destroy() {
  ClearItems();
  mCellMap.clear();
  mParam = sm_mInitParam;
  mCell.reset();
  CHfcControl::Destroy();
}

// ---- geometry

int CHfcCtrlList::ItemsPerLine() const { return mParam.columnMajor ? mParam.rows : mParam.columns; }

// The check avoids a division by zero while the list is not created, when the default record has
// no rows or columns.
int CHfcCtrlList::GetItemLine(int index) const {
  const int n = ItemsPerLine();
  return n > 0 ? index / n : 0;
}

int CHfcCtrlList::GetNumLines() const {
  const int n = ItemsPerLine();
  if (n <= 0) return 0;
  return static_cast<int>(static_cast<float>(GetNumItems()) / static_cast<float>(n) + 0.5f);
}

int CHfcCtrlList::GetNumViewLines() const { return mParam.columnMajor ? mParam.columns : mParam.rows; }

int CHfcCtrlList::GetNumViewItems() const { return mParam.columns * mParam.rows; }

// With 4 rows in column-major order, view index 5 is column 1, row 1. With 4 columns in row-major
// order it is also column 1, row 1, but index 6 is then column 2, row 1 rather than column 1, row
// 2.
void CHfcCtrlList::ViewIndexToCellIndicator(int v, int* column, int* row) const {
  if (mParam.columnMajor) {
    *column = v / mParam.rows;
    *row = v % mParam.rows;
  } else {
    *column = v % mParam.columns;
    *row = v / mParam.columns;
  }
}

// Gives the cell's corner in the coordinates of mRect, not control-local ones. Multiplying the
// fractional size before truncating keeps rounding errors from adding up across the grid.
void CHfcCtrlList::CellIndicatorToPoint(int column, int row, tagHfcPoint* point) const {
  point->x = mRect.left + static_cast<int>(static_cast<float>(column) * mCellWidth);
  point->y = mRect.top + static_cast<int>(static_cast<float>(row) * mCellHeight);
}

void CHfcCtrlList::ViewIndexToPoint(int v, tagHfcPoint* point) const {
  int column = 0, row = 0;
  ViewIndexToCellIndicator(v, &column, &row);
  CellIndicatorToPoint(column, row, point);
}

// Takes a control-local point. dx and dy, both optional, lead from the point back to the cell's
// corner: with cells 20 wide, x = 47 is column 2, whose corner is at 40, so dx is -7. They are not
// written when the result is -1.
int CHfcCtrlList::PointToViewIndex(int x, int y, int* dx, int* dy) const {
  // Points outside the grid hit no cell.
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return -1;
  // The upper bound catches a division that rounds up to the column count at the right edge.
  const int column = std::min(static_cast<int>(static_cast<float>(x) / mCellWidth), mParam.columns - 1);
  const int row = std::min(static_cast<int>(static_cast<float>(y) / mCellHeight), mParam.rows - 1);
  if (dx || dy) {
    tagHfcPoint origin;
    CellIndicatorToPoint(column, row, &origin);
    if (dx) *dx = origin.x - mRect.left - x;
    if (dy) *dy = origin.y - mRect.top - y;
  }
  return mParam.columnMajor ? column * mParam.rows + row : row * mParam.columns + column;
}

// With 4 items per line and mFirstLine 2, view index 3 is item 11. A cell past the last item gives
// -1, which callers use as "no item".
int CHfcCtrlList::ViewIndexToIndex(int v) const {
  const int index = v + mFirstLine * ItemsPerLine();
  return (v < 0 || index < 0 || index >= GetNumItems()) ? -1 : index;
}

int CHfcCtrlList::IndexToViewIndex(int index) const {
  const int v = index - mFirstLine * ItemsPerLine();
  return (v < 0 || v >= GetNumViewItems()) ? -1 : v;
}

int CHfcCtrlList::PointToIndex(int x, int y) const {
  const int v = PointToViewIndex(x, y, nullptr, nullptr);
  return v < 0 ? -1 : ViewIndexToIndex(v);
}

// The right and bottom edges are the next cell's corner, so neighbours share an edge without gap
// or overlap, and widths may differ by a pixel: 12, 13, 12 and 13 for 4 columns in 50.
tagHfcRect CHfcCtrlList::CellRect(int v) const {
  int column = 0, row = 0;
  ViewIndexToCellIndicator(v, &column, &row);
  tagHfcPoint a, b;
  CellIndicatorToPoint(column, row, &a);
  CellIndicatorToPoint(column + 1, row + 1, &b);
  return {a.x, a.y, b.x, b.y};
}

// ---- items

void CHfcCtrlList::Reindex(int from) {
  // mIndex has to match the position in mItems. Each item from here on may now be in another cell,
  // so all of them are marked for redrawing.
  for (int i = std::max(from, 0); i < GetNumItems(); ++i) {
    mItems[static_cast<size_t>(i)]->mIndex = i;
    mItems[static_cast<size_t>(i)]->mDirty = true;
  }
  mNeedsRedraw = true;
}

CHfcCtrlListItem* CHfcCtrlList::AddItem() { return InsertItem(GetNumItems()); }

// An index past the end appends; a negative index or a full list gives null, and maxItems 0 means
// no limit. The list owns the new item and deletes it in DeleteItem or ClearItems, after which the
// returned pointer is invalid.
CHfcCtrlListItem* CHfcCtrlList::InsertItem(int index) {
  if (index < 0) return nullptr;
  if (mParam.maxItems > 0 && GetNumItems() >= mParam.maxItems) return nullptr;
  index = std::min(index, GetNumItems());
  auto* item = new CHfcCtrlListItem;
  mItems.insert(mItems.begin() + index, item);
  Reindex(index);
  return item;
}

// The target is the position after removal: moving item 0 of a, b, c, d to 2 gives b, c, a, d.
// Numbering is repaired from the lower of the two positions, since nothing before it moves.
bool CHfcCtrlList::MoveItem(int to, int from) {
  if (!GetItem(to) || !GetItem(from)) return false;
  CHfcCtrlListItem* item = mItems[static_cast<size_t>(from)];
  mItems.erase(mItems.begin() + from);
  mItems.insert(mItems.begin() + to, item);
  Reindex(std::min(to, from));
  return true;
}

bool CHfcCtrlList::DeleteItem(int index) {
  CHfcCtrlListItem* item = GetItem(index);
  if (!item) return false;
  delete item;
  mItems.erase(mItems.begin() + index);
  Reindex(index);
  return true;
}

// No item is left to carry a dirty mark; the vacated cells are found through mCellMap at the next
// draw.
void CHfcCtrlList::ClearItems() {
  for (CHfcCtrlListItem* item : mItems) delete item;
  mItems.clear();
  mNeedsRedraw = true;
}

CHfcCtrlListItem* CHfcCtrlList::GetItem(int index) const {
  return (index < 0 || index >= GetNumItems()) ? nullptr : mItems[static_cast<size_t>(index)];
}

// ---- selection and item state

void CHfcCtrlList::SetItemSelected(int index, bool on) {
  if (CHfcCtrlListItem* item = GetItem(index)) {
    item->SetSelected(on);
    if (item->mDirty) mNeedsRedraw = true;
  }
}

bool CHfcCtrlList::GetItemSelected(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->mSelected;
}

int CHfcCtrlList::FirstIndexWith(bool CHfcCtrlListItem::*flag) const {
  for (int i = 0; i < GetNumItems(); ++i) {
    if (mItems[static_cast<size_t>(i)]->*flag) return i;
  }
  return -1;
}

int CHfcCtrlList::GetSelectedItemIndex() const { return FirstIndexWith(&CHfcCtrlListItem::mSelected); }

int CHfcCtrlList::GetNumSelectedItems() const {
  return static_cast<int>(std::count_if(mItems.begin(), mItems.end(), [](auto* i) { return i->mSelected; }));
}

// Only asks the listener to deselect. The flags change when it answers with SetItemSelected.
void CHfcCtrlList::ClearItemSelected() {
  for (int i = 0; i < GetNumItems(); ++i) {
    CHfcCtrlListItem* item = mItems[static_cast<size_t>(i)];
    if (item->mSelected) SendEvent(kEventSelect, 0, item);
  }
}

// Type 0 makes the item the only selection, 1 adds it and 2 toggles it. Type 0 first deselects
// everything, the item itself included, so an item that was already selected gets an event with 0
// and then one with 1. Disabled items are ignored, and callers follow up with SelectFinish once
// their batch of events is complete.
void CHfcCtrlList::SelectCell(int index, int type) {
  CHfcCtrlListItem* item = GetItem(index);
  if (!item || !item->mEnabled || !mListener) return;
  switch (type) {
    case 0:
      ClearItemSelected();
      SendEvent(kEventSelect, 1, item);
      break;
    case 1:
      if (!item->mSelected) SendEvent(kEventSelect, 1, item);
      break;
    case 2:
      SendEvent(kEventSelect, item->mSelected ? 0 : 1, item);
      break;
    default:
      break;
  }
}

void CHfcCtrlList::SelectFinish() { SendEvent(kEventSelectFinish, 0, nullptr); }

void CHfcCtrlList::SetItemEnabled(int index, bool on) {
  if (CHfcCtrlListItem* item = GetItem(index)) {
    item->SetEnabled(on);
    if (item->mDirty) mNeedsRedraw = true;
  }
}

bool CHfcCtrlList::GetItemEnabled(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->mEnabled;
}

// At most one item is the drop target, so the others are cleared even when this one is being
// switched off. An index outside the list changes nothing.
void CHfcCtrlList::SetItemDropTarget(int index, bool on) {
  if (!GetItem(index)) return;
  for (int i = 0; i < GetNumItems(); ++i) {
    if (i != index) mItems[static_cast<size_t>(i)]->SetDropTarget(false);
  }
  mItems[static_cast<size_t>(index)]->SetDropTarget(on);
  mNeedsRedraw = true;
}

void CHfcCtrlList::ClearItemDropTarget() {
  for (CHfcCtrlListItem* item : mItems) item->SetDropTarget(false);
  mNeedsRedraw = true;
}

int CHfcCtrlList::GetDropTargetItemIndex() const { return FirstIndexWith(&CHfcCtrlListItem::mDropTarget); }

bool CHfcCtrlList::GetItemDropTarget(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->mDropTarget;
}

// In hold mode, shift ranges, command clicks and the up and down keys pass over items without
// mHold, while a plain click still selects any enabled item. Only held items are marked dirty
// here.
void CHfcCtrlList::SetHoldEnabled(bool on) {
  mHoldMode = on;
  for (CHfcCtrlListItem* item : mItems) {
    if (item->mHold) item->mDirty = true;
  }
  mNeedsRedraw = true;
}

void CHfcCtrlList::SetShowIcon(bool on) {
  mParam.showIcons = on ? 1 : 0;
  for (CHfcCtrlListItem* item : mItems) {
    if (item->mIcon) item->mDirty = true;
  }
  mNeedsRedraw = true;
}

bool CHfcCtrlList::SendEvent(int event, int argument, void* pointer) {
  return mListener && mListener->OnHfcCtrlEvent(this, event, argument, pointer);
}

// ---- scrolling

void CHfcCtrlList::SetCurrentLine(int line) {
  // The outer max has to come last: an empty list makes the upper bound -1, and the result must
  // still be 0.
  line = std::max(std::min(line, GetNumLines() - 1), 0);
  if (line == mFirstLine) return;
  mFirstLine = line;
  for (CHfcCtrlListItem* item : mItems) item->mDirty = true;
  mNeedsRedraw = true;
}

void CHfcCtrlList::AutoScroll(int index, int mode) {
  const int line = GetItemLine(index);
  const int view = GetNumViewLines();
  int first = mFirstLine;
  if (mode == 1) {
    first = line - line % view;
  } else if (mode == 0) {
    if (line < mFirstLine) first = line;
    if (line > mFirstLine + view - 1) first = line - view + 1;
  } else {
    return;
  }
  if (first != mFirstLine) {
    // Every cell now shows another item.
    mFirstLine = first;
    for (CHfcCtrlListItem* item : mItems) item->mDirty = true;
  }
  mNeedsRedraw = true;
}

bool CHfcCtrlList::CheckNeedScroll(int index) const {
  const int line = GetItemLine(index);
  return line < mFirstLine || line > mFirstLine + GetNumViewLines() - 1;
}

// ---- mouse

void CHfcCtrlList::SelectAndFinish(int index) {
  SelectCell(index, 0);
  mNeedsRedraw = true;
  SelectFinish();
}

// The range starts at the lowest selected item, or at 0 without a selection, not at the item
// clicked last. With 2 and 5 selected, a shift click on 8 adds 2 to 8; nothing is deselected. The
// index must be valid, and the end test follows the selection so that the clicked item is
// included.
void CHfcCtrlList::SelectRange(int index) {
  const int first = std::max(GetSelectedItemIndex(), 0);
  const int step = index >= first ? 1 : -1;
  for (int i = first;; i += step) {
    if (!mHoldMode || mItems[static_cast<size_t>(i)]->mHold) SelectCell(i, 1);
    if (i == index) break;
  }
  mNeedsRedraw = true;
  SelectFinish();
}

bool CHfcCtrlList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  const int i = PointToIndex(x, y);
  // A control press asks for the context menu and then goes on as an ordinary press. The point
  // lives on the stack, so the listener can use it only during the event.
  if (mods & kHfcModControl) {
    tagHfcPoint p = {x + mRect.left, y + mRect.top};
    SendEvent(kEventContext, i, &p);
  }
  // mPressKind tells the release what remains to be done: 0 nothing, 1 reduce the selection to one
  // item, 2 toggle the item, 3 nothing more because the range was selected at the press.
  mPressKind = 0;
  CHfcCtrlListItem* item = GetItem(i);
  if (!item || !item->mEnabled) return true;
  if (mParam.multipleSelection && (mods & kHfcModCommand)) {
    mPressKind = 2;
  } else if (mParam.multipleSelection && (mods & kHfcModShift)) {
    SelectRange(i);
    mPressKind = 3;
  } else {
    // Pressing an item that is already selected leaves the selection alone, so that several items
    // can be dragged together. A release without a drag then reduces it to the one under the
    // pointer.
    if (!item->mSelected) SelectAndFinish(i);
    mPressKind = 1;
  }
  mPressed = i;
  mDragCandidate = true;
  mPress = {x, y};
  return true;
}

bool CHfcCtrlList::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  // The distance is the sum of both axes: 3 across and 2 down count as 5. Clearing mDragCandidate
  // below lets a press start one drag at most, and clearing mPressKind keeps the release from
  // changing the selection.
  if (!mDragCandidate || std::abs(x - mPress.x) + std::abs(y - mPress.y) < kDragDistance) return true;
  mDragCandidate = false;
  mPressKind = 0;
  if (!mParam.drag) return true;
  tagHfcCtrlListDragParam drag{};
  drag.index = mPressed;
  tagHfcPoint p = {x, y};
  LocalToGlobal(&p);
  if (GetParent() && GetParent()->GetWindow()) GetParent()->GetWindow()->GlobalToLocal(&p);
  drag.x = p.x;
  drag.y = p.y;
  tagHfcPoint origin = {0, 0};
  ViewIndexToPoint(IndexToViewIndex(mPressed), &origin);
  // The offset from the pointer to the pressed cell's corner lets the drag image keep its place
  // under the pointer: with the corner at 40 and the pointer at 47, dx is -7.
  drag.dx = origin.x - mRect.left - x;
  drag.dy = origin.y - mRect.top - y;
  SendEvent(kEventDrag, mPressed, &drag);
  return true;
}

bool CHfcCtrlList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  ReleaseMouseCapture();
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  // The item under the release counts, not the pressed one. A plain release over no item changes
  // no selection but still sends the finish event.
  const int i = PointToIndex(x, y);
  if (mPressKind == 2 || mPressKind == 1) {
    if (mPressKind == 2) {
      const CHfcCtrlListItem* item = GetItem(i);
      if (item && (!mHoldMode || item->mHold)) SelectCell(i, 2);
    } else if (i != -1) {
      SelectCell(i, 0);
    }
    mNeedsRedraw = true;
    SelectFinish();
  }
  mPressed = -1;
  mDragCandidate = false;
  mPressKind = 0;
  return true;
}

bool CHfcCtrlList::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  const int i = PointToIndex(x, y);
  if (i == -1) return false;
  SelectCell(i, 0);
  if (mItems[static_cast<size_t>(i)]->mEnabled) SendEvent(kEventActivate, i, mItems[static_cast<size_t>(i)]);
  return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods)) return true;
  const int i = PointToIndex(x, y);
  // A right press on a selected item keeps the whole selection, so the context event sent at the
  // release can apply to all of it.
  if (GetItemSelected(i)) return false;
  SelectAndFinish(i);
  return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseRButtonUp(this, x, y, mods)) return true;
  tagHfcPoint p = {x + mRect.left, y + mRect.top};
  SendEvent(kEventContext, PointToIndex(x, y), &p);
  return true;
}

bool CHfcCtrlList::OnHfcMouseLostCapture(CHfcMouse*) {
  return mListener && mListener->OnHfcCtrlMouseLostCapture(this);
}

// The four drag handlers only pass the drag on; without a listener they answer false.
bool CHfcCtrlList::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) {
  return mListener && mListener->OnHfcCtrlDragTrackingEnterControl(this, f, x, y, mods, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) {
  return mListener && mListener->OnHfcCtrlDragTrackingInControl(this, f, x, y, mods, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingLeaveWindow(CHfcDrag*) {
  return mListener && mListener->OnHfcCtrlDragTrackingLeaveControl(this);
}

bool CHfcCtrlList::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) {
  return mListener && mListener->OnHfcCtrlDragReceive(this, f, x, y, mods, effect);
}

// ---- keys

bool CHfcCtrlList::KeyMove(int code, int s) {
  const int count = GetNumItems();
  int target = s;
  if (s < 0) {
    target = 0;
  } else {
    const bool cm = mParam.columnMajor != 0;
    // The step depends on the fill order: with 4 rows in column-major order, right goes from 5 to
    // 9 and down from 3 to 4, the top of the next column. A step outside the list keeps the
    // current item, which is then selected again.
    const int across = cm ? mParam.rows : 1, along = cm ? 1 : mParam.columns;
    int next = s;
    if (code == kKeyLeft) next = s - across;
    if (code == kKeyRight) next = s + across;
    if (code == kKeyUp) next = s - along;
    if (code == kKeyDown) next = s + along;
    if (next >= 0 && next < count) target = next;
  }
  SelectCell(target, 0);
  // Scrolling is left to the listener, which is told the item that is out of view.
  if (CheckNeedScroll(target)) SendEvent(kEventScrollTo, target, nullptr);
  mNeedsRedraw = true;
  SelectFinish();
  return true;
}

bool CHfcCtrlList::OnHfcKeyChar(CHfcKey*, int code, int value) {
  const int s = GetSelectedItemIndex();
  const bool arrow = code >= kKeyLeft && code <= kKeyDown;
  const bool vertical = code == kKeyUp || code == kKeyDown;
  // Without a selection, an arrow key selects item 0, or in hold mode up and down both select the
  // first held item. Return makes the first selected item the only one and activates it if
  // enabled. Keys that no branch returns for reach the listener as kEventKey, and the false result
  // reports them as not handled.
  if (s < 0 && GetNumItems() > 0 && arrow) {
    if (!mHoldMode) return KeyMove(code, -1);
    if (vertical) {
      for (int i = 0; i < GetNumItems(); ++i) {
        if (mItems[static_cast<size_t>(i)]->mHold) {
          SelectCell(i, 0);
          if (CheckNeedScroll(i)) SendEvent(kEventScrollTo, i, nullptr);
          mNeedsRedraw = true;
          SelectFinish();
          break;
        }
      }
      return true;
    }
  } else if (s >= 0 && code == kKeyReturn) {
    SelectCell(s, 0);
    if (mItems[static_cast<size_t>(s)]->mEnabled) SendEvent(kEventActivate, s, mItems[static_cast<size_t>(s)]);
    return true;
  } else if (s >= 0 && mHoldMode && vertical) {
    const int step = code == kKeyDown ? 1 : -1;
    for (int i = s + step; i >= 0 && i < GetNumItems(); i += step) {
      if (mItems[static_cast<size_t>(i)]->mHold) {
        SelectCell(i, 0);
        mNeedsRedraw = true;
        SelectFinish();
        break;
      }
    }
    return true;
  } else if (s >= 0 && !mHoldMode && arrow) {
    return KeyMove(code, s);
  }
  tagHfcCtrlListKeyParam key{code, value};
  SendEvent(kEventKey, s, &key);
  return false;
}

// ---- drawing

void CHfcCtrlList::FillBackground(CHfcDrawContext* ctx, const tagHfcRect& r) {
  ctx->ClearRect(&r);
  if (mParam.background) {
    // The source is shifted by the rectangle's place in the control, so a single cell shows the
    // same part of the background as a full redraw.
    ctx->CopyBmp(&r, mParam.background, mParam.bgX + r.left - mRect.left, mParam.bgY + r.top - mRect.top);
  }
}

void CHfcCtrlList::CopyCellToWindow(const tagHfcRect& r) {
  if (GetParent()) GetParent()->CopyToWindow(&r, mFlush);
}

void CHfcCtrlList::Update(bool force, bool flush) {
  if (!GetParent()) return;
  if (mVisible) {
    if ((!force && !mNeedsRedraw) || WaitsForLayerRedraw(force)) return;
    // Cleared before drawing, so a redraw requested while drawing is kept for the next Update.
    // mFlush must be set first as well, because Draw and CopyCellToWindow pass it on.
    mNeedsRedraw = false;
    mFlush = flush;
    Draw(GetParent()->GetBuffer());
  } else if (mNeedsErase) {
    mNeedsErase = false;
    Erase(GetParent()->GetBuffer());
    GetParent()->CopyToWindow(&mRect, flush);
  }
}

// Counts only dirty items in view. From kIndividualLimit on, one full repaint with a single window
// copy replaces the separate cell copies.
bool CHfcCtrlList::CheckIndividualUpdate() const {
  int dirty = 0;
  for (int v = 0; v < GetNumViewItems(); ++v) {
    const int i = ViewIndexToIndex(v);
    if (i >= 0 && mItems[static_cast<size_t>(i)]->mDirty) ++dirty;
  }
  return dirty < kIndividualLimit;
}

void CHfcCtrlList::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mCreated) return;
  // DrawCell and EraseCell read mIndividual, so it has to be decided before DrawList runs. In the
  // full case the background is painted once up front and the window is copied once at the end.
  mIndividual = CheckIndividualUpdate();
  if (mIndividual) {
    DrawList(ctx, false);
    return;
  }
  FillBackground(ctx, mRect);
  DrawList(ctx, true);
  if (GetParent()) GetParent()->CopyToWindow(&mRect, mFlush);
}

void CHfcCtrlList::DrawList(CHfcDrawContext* ctx, bool force) {
  for (int v = 0; v < GetNumViewItems(); ++v) {
    const int i = ViewIndexToIndex(v);
    if (i < 0) {
      if (mCellMap[static_cast<size_t>(v)]) {
        mCellMap[static_cast<size_t>(v)] = 0;
        // In a full repaint this call does nothing, as the background has already covered the
        // cell; only the map entry matters then.
        EraseCell(ctx, v, force);
      }
    } else {
      DrawCell(ctx, i, force);
      mCellMap[static_cast<size_t>(v)] = 1;
    }
  }
}

void CHfcCtrlList::DrawCell(CHfcDrawContext* ctx, int index, bool force) {
  const int v = IndexToViewIndex(index);
  CHfcCtrlListItem* item = GetItem(index);
  if (v < 0 || !item || (!force && !item->mDirty) || !item->mVisible) return;
  item->mDirty = false;
  const tagHfcRect r = CellRect(v);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // Neighbouring cells can differ by a pixel, so the buffer is replaced whenever the size changes.
  // A reused one must be cleared, or the previous cell would show through.
  if (!mCell || mCell->GetBmp()->GetWidth() != w || mCell->GetBmp()->GetHeight() != h) {
    mCell = std::make_unique<CHfcOffscreenContext>(w, h);
  } else {
    mCell->ClearRect(0, 0, w, h);
  }
  // A cell drawn alone needs its own piece of the background; in a full repaint that is already in
  // the target.
  if (mIndividual && mParam.background) {
    mCell->CopyBmp(0, 0, w, h, mParam.background, mParam.bgX + r.left - mRect.left, mParam.bgY + r.top - mRect.top);
  }
  DrawCell(mCell.get(), item, index, w, h);
  // A cell drawn alone replaces what it showed before.
  if (mIndividual) ctx->ClearRect(&r);
  mCell->CopyToContext(ctx, r.left, r.top, w, h, 0, 0);
  ++mCellsDrawn;
  if (mIndividual) CopyCellToWindow(r);
}

void CHfcCtrlList::EraseCell(CHfcDrawContext* ctx, int v, bool) {
  if (!mIndividual) return;
  tagHfcRect r = CellRect(v);
  r.left += mParam.marginX;
  r.top += mParam.marginY;
  r.right -= mParam.marginX;
  r.bottom -= mParam.marginY;
  FillBackground(ctx, r);
  CopyCellToWindow(r);
}

CHfcBmp* CHfcCtrlList::DrawCellState(CHfcOffscreenContext* ctx, const CHfcCtrlListItem* item, int w, int h) {
  const int mx = mParam.marginX, my = mParam.marginY;
  const int iw = w - 2 * mx, ih = h - 2 * my;
  CHfcBmp* font = mParam.font;
  // The selected colour wins over the hold colour, the drop target frame goes on top of either,
  // and the disabled font replaces the selected one.
  if (item->mSelected) {
    ctx->SetBrushColor(mParam.selectedColor);
    ctx->FillRect(mx, my, iw, ih);
    if (mParam.selectedFont) font = mParam.selectedFont;
  } else if (item->mHold) {
    ctx->SetBrushColor(mParam.holdColor);
    ctx->FillRect(mx, my, iw, ih);
  }
  if (item->mDropTarget) {
    ctx->SetPenColor(mParam.dropTargetColor);
    ctx->SetPenWidth(1.0f);
    ctx->FrameRect(mx, my, iw, ih);
  }
  if (!item->mEnabled && mParam.disabledFont) font = mParam.disabledFont;
  return font;
}

void CHfcCtrlList::DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int, int w, int h) {
  const int mx = mParam.marginX, my = mParam.marginY;
  const int iw = w - 2 * mx, ih = h - 2 * my;
  CHfcBmp* font = DrawCellState(ctx, item, w, h);
  int left = mx, width = iw;
  if (mParam.showIcons && item->mIcon) {
    CHfcBmp* icon = item->mIcon;
    // Centres the icon vertically, but a taller one starts at the margin and is cut to the inner
    // height.
    const int iy = std::max(my, my + ih / 2 - icon->GetHeight() / 2);
    ctx->CopyBmp(mx + mParam.textX, iy, icon->GetWidth(), std::min(icon->GetHeight(), ih), icon, 0, 0);
    left += mParam.textX + icon->GetWidth();
    width -= mParam.textX + icon->GetWidth();
  }
  const char* caption = item->Caption();
  if (!caption || mParam.charWidth <= 0) return;
  // Captions are cut to whole characters that fit: 50 pixels at 8 per character hold 6. An icon
  // wider than the cell makes the width negative, which counts as 0.
  const int count = std::min(static_cast<int>(std::strlen(caption)), std::max(width, 0) / mParam.charWidth);
  // A textX of 0 centres the text: 4 characters of 8 pixels in a width of 50 start at 25 - 16 = 9.
  const int x = left + (mParam.textX ? mParam.textX : width / 2 - count * mParam.charWidth / 2);
  ctx->DrawBmpText(x, my + mParam.textY, caption, count, font, mParam.charWidth, mParam.charHeight);
}

void CHfcCtrlList::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.background) ctx->CopyBmp(mRect.left, mRect.top, mParam.w, mParam.h, mParam.background, mParam.bgX, mParam.bgY);
}

void CHfcCtrlList::DrawDragImage(CHfcDrawContext* ctx, int index) {
  CHfcCtrlListItem* item = GetItem(index);
  const int w = static_cast<int>(mCellWidth), h = static_cast<int>(mCellHeight);
  if (!ctx || !item || w <= 0 || h <= 0) return;
  // Works on a copy so that the item in the list keeps its state. The copy is marked held, which
  // gives the drag image the hold colour as its fill, and it is drawn at the target's origin.
  CHfcCtrlListItem copy;
  copy.Assign(*item);
  copy.mEnabled = true;
  copy.mHold = true;
  copy.mSelected = false;
  copy.mDropTarget = false;
  CHfcOffscreenContext image(w, h);
  DrawCell(&image, &copy, index, w, h);
  image.CopyToContext(ctx, 0, 0, w, h, 0, 0);
}

void CHfcCtrlList::Debug() {
  const uint32_t start = HfcGetSystemTimeMs();
  for (int i = 0; i < kDebugRedraws; ++i) Update(true, false);
  HfcDebugPrintf("Time : %d ms", static_cast<int>(HfcGetSystemTimeMs() - start));
}

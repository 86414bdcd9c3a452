#pragma once
// A fixed grid of cells (columns x rows) showing a scrolling window onto a
// longer sequence of items, each a caption in a fixed-cell bitmap font with
// an optional icon. The list never selects by itself: it asks its listener
// through OnHfcCtrlEvent and the listener answers with SetItemSelected.
// It redraws only the cells that changed when few did.
//
// Events (event, argument, pointer):
//   0 select request (new state, the item)     1 selection finished
//   2 item activated (index, the item)         4 scroll the item into view (index)
//   5 start dragging (pressed index, tagHfcCtrlListDragParam*)
//   6 context click (index or -1, tagHfcPoint* in the layer's coordinates)
//   7 key not handled (selected index or -1, tagHfcCtrlListKeyParam*)

#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlListItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHfcOffscreenContext;

struct tagHfcCtrlListParam {
  int32_t x, y, w, h;  // w, h above 0
  int32_t bgX, bgY;
  CHfcBmp* background;
  CHfcBmp* font;          // required: 128 cells, code c at row c
  CHfcBmp* selectedFont;  // null: the font
  CHfcBmp* disabledFont;  // null: the font in use
  int32_t charWidth, charHeight;  // 0: the font's width, its height / 128
  int32_t maxItems;               // 0: no limit
  int32_t columns, rows;          // above 0
  int32_t marginX, marginY;
  int32_t textX;  // 0: captions centred
  int32_t textY;  // 0: centred
  uint8_t columnMajor;
  uint8_t multipleSelection;
  uint8_t drag;
  uint8_t reserved;
  uint8_t showIcons;
  uint32_t selectedColor;
  uint32_t holdColor;
  uint32_t dropTargetColor;
};

struct tagHfcCtrlListDragParam {
  int32_t index;
  int32_t x, y;    // the pointer in window coordinates
  int32_t dx, dy;  // the cell's origin minus the pointer
  int32_t reserved[5];
};

struct tagHfcCtrlListKeyParam {
  int32_t code;
  int32_t value;
};

class CHfcCtrlList : public CHfcControl {
public:
  enum : int {
    kEventSelect = 0,
    kEventSelectFinish = 1,
    kEventActivate = 2,
    kEventScrollTo = 4,
    kEventDrag = 5,
    kEventContext = 6,
    kEventKey = 7,
  };
  // Fewer dirty items in view than this are redrawn cell by cell.
  static constexpr int kIndividualLimit = 5;
  // A press that moves this far (|dx| + |dy|) becomes a drag.
  static constexpr int kDragDistance = 4;
  static const tagHfcCtrlListParam sm_mInitParam;

  CHfcCtrlList();
  ~CHfcCtrlList() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  void Update(bool force, bool flush) override;
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override;
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override;
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override;
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override;
  using CHfcControl::OnHfcKeyChar;
  // Codes 13 Return, 37 left, 38 up, 39 right, 40 down.
  bool OnHfcKeyChar(CHfcKey* key, int code, int value) override;

  bool Create(tagHfcCtrlListParam* param, int id, int sub);

  // Items.
  CHfcCtrlListItem* AddItem();
  CHfcCtrlListItem* InsertItem(int index);
  bool MoveItem(int to, int from);
  bool DeleteItem(int index);
  void ClearItems();
  CHfcCtrlListItem* GetItem(int index) const;
  int GetNumItems() const { return static_cast<int>(mItems.size()); }

  // Selection and item state.
  void SetItemSelected(int index, bool on);
  bool GetItemSelected(int index) const;
  int GetSelectedItemIndex() const;
  int GetNumSelectedItems() const;
  void ClearItemSelected();
  // Type 0 only this one, 1 add, 2 toggle: requests to the listener.
  void SelectCell(int index, int type);
  void SelectFinish();
  void SetItemEnabled(int index, bool on);
  bool GetItemEnabled(int index) const;
  void SetItemDropTarget(int index, bool on);
  void ClearItemDropTarget();
  int GetDropTargetItemIndex() const;
  bool GetItemDropTarget(int index) const;
  void SetHoldEnabled(bool on);
  bool GetHoldEnabled() const { return mHoldMode; }
  void SetShowIcon(bool on);
  bool GetShowIcon() const { return mParam.showIcons != 0; }

  // Scrolling: the first shown line.
  void SetCurrentLine(int line);
  int GetCurrentLine() const { return mFirstLine; }
  // Mode 0 scrolls as little as needed, 1 pages.
  void AutoScroll(int index, int mode);
  bool CheckNeedScroll(int index) const;
  bool SendEvent(int event, int argument, void* pointer);
  void DrawDragImage(CHfcDrawContext* ctx, int index);
  void Debug();

  // Geometry.
  virtual int GetItemLine(int index) const;
  int GetNumLines() const;
  int GetNumViewLines() const;
  int GetNumViewItems() const;
  virtual void ViewIndexToCellIndicator(int view, int* column, int* row) const;
  virtual void CellIndicatorToPoint(int column, int row, tagHfcPoint* point) const;
  virtual void ViewIndexToPoint(int view, tagHfcPoint* point) const;
  virtual int PointToViewIndex(int x, int y, int* dx, int* dy) const;
  virtual int ViewIndexToIndex(int view) const;
  virtual int IndexToViewIndex(int index) const;
  int PointToIndex(int x, int y) const;

  // Drawing.
  bool CheckIndividualUpdate() const;
  virtual void DrawList(CHfcDrawContext* ctx, bool force);
  virtual void DrawCell(CHfcDrawContext* ctx, int index, bool force);
  virtual void EraseCell(CHfcDrawContext* ctx, int view, bool force);
  virtual void DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int index, int w, int h);
  // Cells drawn since the counter was last cleared (for measurements).
  int mCellsDrawn = 0;

protected:
  // The layer rectangle of a grid cell, tiling without gaps.
  tagHfcRect CellRect(int view) const;
  // A cell's fill or frame for the item's state inside the margins; the
  // glyph bitmap its caption is drawn with.
  CHfcBmp* DrawCellState(CHfcOffscreenContext* ctx, const CHfcCtrlListItem* item, int w, int h);

  std::vector<uint8_t> mCellMap;
  float mCellWidth = 1.0f;
  float mCellHeight = 1.0f;
  bool mFlush = true;
  int mPressKind = 0;  // 0 none, 1 select on press, 2 toggle on release, 3 range
  int mPressed = -1;
  bool mDragCandidate = false;
  tagHfcCtrlListParam mParam;

private:
  int ItemsPerLine() const;
  int FirstIndexWith(bool CHfcCtrlListItem::*flag) const;
  void CopyCellToWindow(const tagHfcRect& r);
  void FillBackground(CHfcDrawContext* ctx, const tagHfcRect& r);
  void Reindex(int from);
  void SelectAndFinish(int index);
  void SelectRange(int index);
  bool KeyMove(int code, int selected);

  std::vector<CHfcCtrlListItem*> mItems;
  int mFirstLine = 0;
  bool mHoldMode = false;
  bool mIndividual = false;
  tagHfcPoint mPress = {0, 0};
  std::unique_ptr<CHfcOffscreenContext> mCell;
};

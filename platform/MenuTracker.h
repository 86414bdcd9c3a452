#pragma once
// The pop-up menu as we draw and track it, whatever shows it: a column of
// panels (the menu, then each open sub-menu to the right of its item), the
// highlighted items, and the user's decision.
//
// The user decides by releasing a button over a choosable item once the
// pointer has moved or a button was pressed during tracking (so the click that
// opened the menu, released where it was, leaves it open), by pressing a
// button outside every panel (nothing chosen), or with the keys: up and down
// move the highlight, right opens a sub-menu, left closes one, return chooses
// and escape dismisses.
//
// A panel taller than the screen shows a part of its items and scrolls: while
// the pointer rests on the arrow at either end (Tick), with the wheel, and to
// keep the item the keys highlight in view. An anchored item stays under the
// point the menu was opened at.

#include "platform/PopupMenu.h"
#include "platform/WindowHost.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class CMenuTracker {
public:
  static constexpr int32_t kItemHeight = 20;
  static constexpr int32_t kSeparatorHeight = 9;
  static constexpr int32_t kBorder = 4;
  static constexpr int32_t kArrowHeight = 16;  // the scroll arrows of a long panel
  static constexpr int32_t kScrollStep = 2;    // pixels per tick on an arrow

  struct SPanel {
    const SPopupMenu* menu = nullptr;
    int32_t left = 0, top = 0, width = 0, height = 0;  // global
    std::vector<int32_t> itemTops;                     // panel-local before scrolling, one per item
    int32_t highlighted = -1;
    int32_t contentHeight = 0;  // of all items with the borders
    int32_t scroll = 0;         // how far the items are moved up
    bool CanScrollUp() const { return scroll > 0; }
    bool CanScrollDown() const { return scroll < contentHeight - height; }
    // The panel-local band where items show: inside the arrows, shown at an
    // end where there is more to scroll to.
    int32_t ViewTop() const { return CanScrollUp() ? kArrowHeight : 0; }
    int32_t ViewBottom() const { return CanScrollDown() ? height - kArrowHeight : height; }
  };

  // Lays the menu out inside a screen of the given size.
  CMenuTracker(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem, int32_t screenWidth,
               int32_t screenHeight);
  ~CMenuTracker();
  CMenuTracker(const CMenuTracker&) = delete;
  CMenuTracker& operator=(const CMenuTracker&) = delete;

  const std::vector<SPanel>& Panels() const { return mPanels; }
  // Grows whenever a panel opens, closes or changes its highlight.
  uint32_t Revision() const { return mRevision; }
  // The centre of an item in global coordinates; false outside the panels.
  bool ItemCentre(size_t panel, int32_t item, int32_t* x, int32_t* y) const;

  void Pointer(const SHostPointerEvent& event);
  void Key(int32_t hostKeyCode);
  // Scrolls the panel whose arrow the pointer rests on by one step; the
  // presenter calls it every few milliseconds.
  void Tick();
  // Ends tracking with nothing chosen (the presenter lost its screen).
  void Dismiss();

  bool Done() const { return mDone; }
  SPopupChoice Choice() const { return mChoice; }

  // Paints one panel into a premultiplied buffer of the panel's size.
  void Paint(size_t panel, const SPixelBuffer& buffer) const;

private:
  SPanel Layout(const SPopupMenu& menu) const;
  // The panel and item under a global point; false outside every panel.
  bool Hit(int32_t x, int32_t y, size_t* panel, int32_t* item) const;
  void Highlight(size_t panel, int32_t item);
  void OpenSubMenu(size_t panel);
  // Sets the panel's scroll, kept inside its range; true when it moved.
  bool ScrollTo(size_t panel, int32_t scroll);
  void ScrollIntoView(size_t panel, int32_t item);
  void Finish(const SPopupMenu* menu, int32_t item);

  struct SText;
  std::unique_ptr<SText> mText;
  int32_t mScreenWidth, mScreenHeight;
  std::vector<SPanel> mPanels;
  uint32_t mRevision = 0;
  bool mArmed = false;  // a release may choose
  int32_t mStartX, mStartY;
  int32_t mPointerX = -1, mPointerY = -1;
  bool mDone = false;
  SPopupChoice mChoice;
};

}  // namespace platform

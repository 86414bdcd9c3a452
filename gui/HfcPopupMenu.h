#pragma once
// A context or pop-up menu built at run time and tracked at a point of a
// window; each item carries an id, which tracking by id returns.
//
// Item positions are 0-based. Every operation reports failure through its
// result (false, 0 or -1) and changes nothing else.

#include "platform/PopupMenu.h"

#include <memory>

class CHfcWindow;

class CHfcPopupMenu {
public:
  // Flags of InsertItem.
  enum : unsigned { kItemSeparator = 1u, kItemDisabled = 2u };

  CHfcPopupMenu() = default;
  CHfcPopupMenu(const CHfcPopupMenu&) = delete;
  CHfcPopupMenu& operator=(const CHfcPopupMenu&) = delete;
  virtual ~CHfcPopupMenu() = default;

  // A new empty menu with that id (the editor uses 0); false when the object
  // already has a menu. The flag has no effect.
  bool Create(int menuId, bool flag);
  // There are no menu resources or interface files here: both always fail.
  bool Load(int resourceId);
  bool LoadFromNib(const char* nibName, const char* menuName);
  // False when there is no menu.
  bool Destroy();

  // Inserts a text item after the first position items (a position beyond the
  // end appends), with id as its value. The text is shown literally.
  bool InsertItem(int position, int id, const char* text, unsigned flags);
  bool DeleteItem(int position);
  bool RenameItem(int position, const char* text);
  // False when the item has no text or the text and its NUL do not fit.
  bool GetItemText(int position, char* buffer, int size);
  bool EnableItem(int position, bool on);
  bool EnableAllItems(bool on);
  bool IsItemEnabled(int position);
  bool CheckItem(int position, bool on);
  bool CheckAllItems(bool on);
  bool IsItemChecked(int position);
  int GetNumItems();
  // 0 outside the menu.
  int GetItemId(int position);
  bool SetItemId(int position, int id);
  // Attaches sub's menu as the item's sub-menu (the item keeps it alive); a
  // null sub, or one without a menu, removes it. False when the item does not
  // exist or sub's menu holds this menu (a menu never contains itself).
  bool SetSubMenu(int position, CHfcPopupMenu* sub);
  // Always null.
  CHfcPopupMenu* GetSubMenu(int position);

  // Tracking at a global point, the item at position under it (-1 or a
  // position outside the menu: the menu's top-left corner at the point). The
  // result: the chosen item's position with its menu's id in the upper 16
  // bits, -1 when nothing was chosen. The mouse capture is released after.
  // Without a menu: releases the capture and returns 0.
  int TrackPopup(int x, int y, void* unused, int position);
  // The same at a point of the window (global without a window); the capture
  // is released before. Without a menu: 0.
  int TrackPopup(int x, int y, CHfcWindow* window, int position);
  // Tracking with the 1-based item number under the point (0: the top-left
  // corner at the point); returns the chosen item's id wherever it lies, 0
  // when nothing was chosen or there is no menu.
  int TrackPopupById(int x, int y, CHfcWindow* window, int item);

private:
  platform::SPopupItem* Item(int position);
  static void Global(CHfcWindow* window, int* x, int* y);
  int Result(const platform::SPopupChoice& choice) const;

  std::shared_ptr<platform::SPopupMenu> mMenu;  // null while no menu exists
};

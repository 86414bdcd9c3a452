/*
 * Builds a menu tree held by shared pointers and turns the platform's tracking choice into an
 * integer for the caller. Changes to an existing item go through one bounds-checked lookup, so a
 * bad position or an object without a menu fails before anything is touched. Create has to succeed
 * before items can be added. Tracking takes its own reference to the menu and reads the choice
 * while that reference lives.
 */
#include "gui/HfcPopupMenu.h"

#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

void ReleaseMouseCapture() {
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
}

// Searches depth-first by address, so two menus with equal ids or items stay distinct. The
// recursion ends because SetSubMenu, its caller, refuses links that would close a loop.
bool Holds(const platform::SPopupMenu& menu, const platform::SPopupMenu* wanted) {
  if (&menu == wanted) return true;
  for (const platform::SPopupItem& item : menu.items) {
    if (item.subMenu && Holds(*item.subMenu, wanted)) return true;
  }
  return false;
}

}  // namespace

bool CHfcPopupMenu::Create(int menuId, bool) {
  if (mMenu) return false;
  mMenu = std::make_shared<platform::SPopupMenu>();
  mMenu->id = menuId;
  return true;
}

bool CHfcPopupMenu::Load(int) { return false; }

bool CHfcPopupMenu::LoadFromNib(const char*, const char*) { return false; }

bool CHfcPopupMenu::Destroy() {
  if (!mMenu) return false;
  // Drops only this object's reference: a parent item or a running track that shares the menu
  // keeps it alive.
  mMenu.reset();
  return true;
}

// The pointer leads into the item vector, so an insertion or deletion can invalidate it; callers
// use it at once.
platform::SPopupItem* CHfcPopupMenu::Item(int position) {
  if (!mMenu || position < 0 || position >= static_cast<int>(mMenu->items.size())) return nullptr;
  return &mMenu->items[static_cast<size_t>(position)];
}

bool CHfcPopupMenu::InsertItem(int position, int id, const char* text, unsigned flags) {
  if (!mMenu || !text) return false;
  platform::SPopupItem item;
  item.text = text;
  item.separator = (flags & kItemSeparator) != 0;
  item.enabled = (flags & kItemDisabled) == 0;
  item.refCon = static_cast<uint32_t>(id);
  // Negative positions are caught before the cast, which would turn them into huge values. With 3
  // items, position -2 gives 0 and position 7 gives 3, the end.
  const size_t at = position <= 0 ? 0 : std::min(static_cast<size_t>(position), mMenu->items.size());
  mMenu->items.insert(mMenu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return true;
}

bool CHfcPopupMenu::DeleteItem(int position) {
  if (!Item(position)) return false;
  mMenu->items.erase(mMenu->items.begin() + position);
  return true;
}

bool CHfcPopupMenu::RenameItem(int position, const char* text) {
  platform::SPopupItem* item = Item(position);
  if (!item || !text) return false;
  item->text = text;
  return true;
}

bool CHfcPopupMenu::GetItemText(int position, char* buffer, int size) {
  const platform::SPopupItem* item = Item(position);
  // The size has to exceed the text length to leave room for the NUL: "Copy" needs 5 bytes, and a
  // size of 4 fails with the buffer untouched.
  if (!item || !buffer || item->text.empty() || static_cast<int>(item->text.size()) >= size) return false;
  memcpy(buffer, item->text.c_str(), item->text.size() + 1);
  return true;
}

bool CHfcPopupMenu::EnableItem(int position, bool on) {
  platform::SPopupItem* item = Item(position);
  if (!item) return false;
  item->enabled = on;
  return true;
}

bool CHfcPopupMenu::EnableAllItems(bool on) {
  if (!mMenu) return false;
  for (platform::SPopupItem& item : mMenu->items) item.enabled = on;
  return true;
}

bool CHfcPopupMenu::IsItemEnabled(int position) {
  const platform::SPopupItem* item = Item(position);
  return item && item->enabled;
}

bool CHfcPopupMenu::CheckItem(int position, bool on) {
  platform::SPopupItem* item = Item(position);
  if (!item) return false;
  item->checked = on;
  return true;
}

bool CHfcPopupMenu::CheckAllItems(bool on) {
  if (!mMenu) return false;
  for (platform::SPopupItem& item : mMenu->items) item.checked = on;
  return true;
}

bool CHfcPopupMenu::IsItemChecked(int position) {
  const platform::SPopupItem* item = Item(position);
  return item && item->checked;
}

int CHfcPopupMenu::GetNumItems() { return mMenu ? static_cast<int>(mMenu->items.size()) : 0; }

int CHfcPopupMenu::GetItemId(int position) {
  const platform::SPopupItem* item = Item(position);
  return item ? static_cast<int>(item->refCon) : 0;
}

bool CHfcPopupMenu::SetItemId(int position, int id) {
  platform::SPopupItem* item = Item(position);
  if (!item) return false;
  item->refCon = static_cast<uint32_t>(id);
  return true;
}

bool CHfcPopupMenu::SetSubMenu(int position, CHfcPopupMenu* sub) {
  platform::SPopupItem* item = Item(position);
  if (!item) return false;
  const std::shared_ptr<platform::SPopupMenu> menu = sub ? sub->mMenu : nullptr;
  // Checked before linking: a loop of shared pointers would never be freed, and Holds would
  // recurse without end.
  if (menu && Holds(*menu, mMenu.get())) return false;
  item->subMenu = menu;
  return true;
}

CHfcPopupMenu* CHfcPopupMenu::GetSubMenu(int) { return nullptr; }

void CHfcPopupMenu::Global(CHfcWindow* window, int* x, int* y) {
  tagHfcPoint point = {*x, *y};
  if (window) window->LocalToGlobal(&point);
  *x = point.x, *y = point.y;
}

int CHfcPopupMenu::Result(const platform::SPopupChoice& choice) const {
  if (!choice.Chosen()) return -1;
  // Item 3 of menu 2 gives 0x20004, and taking 1 off again returns 0x20003; item 0 of menu 0 gives
  // 0. Only the low 16 bits of the menu id survive.
  const uint32_t code = (static_cast<uint32_t>(choice.menu->id) & 0xFFFFu) << 16 | static_cast<uint32_t>(choice.item + 1);
  return static_cast<int>(code) - 1;
}

int CHfcPopupMenu::TrackPopup(int x, int y, void*, int position) {
  if (!mMenu) {
    ReleaseMouseCapture();
    return 0;
  }
  const std::shared_ptr<platform::SPopupMenu> menu = mMenu;  // alive even if a timer destroys ours
  const platform::SPopupChoice choice = platform::TrackMenu(*menu, HfcShortCoord(x), HfcShortCoord(y), position);
  ReleaseMouseCapture();
  return Result(choice);
}

int CHfcPopupMenu::TrackPopup(int x, int y, CHfcWindow* window, int position) {
  if (!mMenu) return 0;
  Global(window, &x, &y);
  ReleaseMouseCapture();
  const std::shared_ptr<platform::SPopupMenu> menu = mMenu;
  return Result(platform::TrackMenu(*menu, HfcShortCoord(x), HfcShortCoord(y), position));
}

int CHfcPopupMenu::TrackPopupById(int x, int y, CHfcWindow* window, int item) {
  if (!mMenu) return 0;
  Global(window, &x, &y);
  ReleaseMouseCapture();
  const std::shared_ptr<platform::SPopupMenu> menu = mMenu;
  const platform::SPopupChoice choice = platform::TrackMenu(*menu, HfcShortCoord(x), HfcShortCoord(y), item - 1);
  // The position counts within the menu that holds the choice, perhaps a sub-menu, so the id is
  // looked up there. An item with id 0 looks the same as no choice.
  return choice.Chosen() ? static_cast<int>(choice.menu->items[static_cast<size_t>(choice.item)].refCon) : 0;
}

/*
 * Wraps the platform's menus and menu bars in objects that own one handle each. A handle is
 * obtained by one of the creating or loading operations, used by the rest and given back by
 * Destroy, which the destructors also call. A second creation is refused while a handle is held,
 * so no handle is overwritten and lost. Item texts pass through a length-prefixed string in both
 * directions, which enforces their length limit.
 */
#include "gui/HfcMenu.h"

#include "foundation/HfcMacCompat.h"
#include "platform/MenuSystem.h"

#include <string>

namespace {

// The text as a length-prefixed string would keep it: at most 255 characters.
std::string Counted(const char* text) {
  // Byte 0 of the length-prefixed form is the count and the characters follow it: "File" gives a
  // count of 4 and the text from byte 1. Null text is treated as empty.
  HfcPString counted;
  HfcMacC2PStringCopy(counted, text ? text : "");
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

}  // namespace

CHfcMenu::~CHfcMenu() { Destroy(); }

bool CHfcMenu::Create(int menuId, const char* title) {
  if (mMenu) return false;
  mMenu = platform::NewMenu(static_cast<int16_t>(menuId), Counted(title));
  return mMenu != nullptr;
}

bool CHfcMenu::Load(int resourceId) {
  if (mMenu) return false;
  mMenu = platform::GetMenu(static_cast<int16_t>(resourceId));
  return mMenu != nullptr;
}

bool CHfcMenu::Destroy() {
  if (!mMenu) return false;
  platform::DisposeMenu(mMenu);
  // Clearing the pointer makes a second Destroy answer false and lets Create or Load be used
  // again.
  mMenu = nullptr;
  return true;
}

bool CHfcMenu::CheckItem(int item, bool on) {
  if (!mMenu) return false;
  // An item number without an entry is skipped, yet the answer is still true: it tells that a menu
  // exists, not that the item was found.
  if (platform::SMenuItem* entry = mMenu->Item(item)) entry->checked = on;
  return true;
}

int CHfcMenu::SetItemText(int item, const char* text) {
  if (mMenu) {
    if (platform::SMenuItem* entry = mMenu->Item(item)) entry->text = Counted(text);
  }
  return 0;
}

int CHfcMenu::GetItemText(int item, char* buffer) {
  if (!mMenu || !buffer) return 0;
  platform::SMenuItem* entry = mMenu->Item(item);
  HfcPString counted;
  // A missing item yields an empty string in the buffer. Without a menu the buffer is not touched
  // at all, so the caller should not read it uninitialised.
  HfcMacC2PStringCopy(counted, entry ? entry->text.c_str() : "");
  HfcMacP2CStringCopy(buffer, counted);
  return 0;
}

int CHfcMenu::EnableItem(int item) {
  if (mMenu) {
    if (platform::SMenuItem* entry = mMenu->Item(item)) entry->enabled = true;
  }
  return 0;
}

int CHfcMenu::DisableItem(int item) {
  if (mMenu) {
    if (platform::SMenuItem* entry = mMenu->Item(item)) entry->enabled = false;
  }
  return 0;
}

bool CHfcMenu::IsItemEnabled(int item) {
  platform::SMenuItem* entry = mMenu ? mMenu->Item(item) : nullptr;
  return entry && entry->enabled;
}

// During destruction the virtual call reaches this class's Destroy, not an override in a derived
// bar. A derived class with clean-up of its own must do it in its own destructor.
CHfcMenuBar::~CHfcMenuBar() { Destroy(); }

bool CHfcMenuBar::Load(int resourceId) {
  if (mBar) return false;
  // A newly loaded bar may contain a Quit item again, so the check starts afresh with it.
  mQuitChecked = false;
  mBar = platform::GetNewMBar(static_cast<int16_t>(resourceId));
  return mBar != nullptr;
}

bool CHfcMenuBar::LoadFromNib(const char* nibName, const char* menuBarName) {
  if (mBar || !nibName || !menuBarName) return false;
  mQuitChecked = false;
  mBar = platform::CreateMenuBarFromNib(nibName, menuBarName);
  return mBar != nullptr;
}

bool CHfcMenuBar::Destroy() {
  if (!mBar) return false;
  platform::DisposeMenuBar(mBar);
  mBar = nullptr;
  return true;
}

bool CHfcMenuBar::SetMenuBar() {
  if (!mBar) return false;
  platform::SetMenuBar(mBar);
  // The bar is already in force when the hook runs, so a derived class can work on the current
  // menu bar.
  if (!mQuitChecked && (platform::MenuManagerAttributes() & platform::kMenuAttrAquaLayout)) OnMacRemoveQuitMenu();
  return true;
}

void CHfcMenuBar::ClearMenuBar() { platform::ClearMenuBar(); }

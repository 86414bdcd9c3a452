#pragma once
// A menu and a menu bar of an application built on the framework. Menu items
// are numbered from 1; texts are at most 255 characters. Every operation of a
// menu answers false, or 0, while it has no menu.

#include <cstdint>

namespace platform {
class CHostMenu;
struct SHostMenuBar;
}  // namespace platform

class CHfcMenu {
public:
  CHfcMenu() = default;
  CHfcMenu(const CHfcMenu&) = delete;
  CHfcMenu& operator=(const CHfcMenu&) = delete;
  virtual ~CHfcMenu();

  // A new menu; false when one exists already.
  bool Create(int menuId, const char* title);
  // The menu of a menu resource; false when one exists already or there is none.
  bool Load(int resourceId);
  bool Destroy();

  bool CheckItem(int item, bool on);
  // Always 0.
  int SetItemText(int item, const char* text);
  // Copies the text into the buffer, which takes 256 bytes; always 0.
  int GetItemText(int item, char* buffer);
  int EnableItem(int item);
  int DisableItem(int item);
  bool IsItemEnabled(int item);

  platform::CHostMenu* GetMenuRef() const { return mMenu; }

private:
  platform::CHostMenu* mMenu = nullptr;
};

class CHfcMenuBar {
public:
  CHfcMenuBar() = default;
  CHfcMenuBar(const CHfcMenuBar&) = delete;
  CHfcMenuBar& operator=(const CHfcMenuBar&) = delete;
  virtual ~CHfcMenuBar();

  // From a menu-bar resource, or a menu bar of an interface file of the
  // application; both fail while a bar is loaded.
  virtual bool Load(int resourceId);
  virtual bool LoadFromNib(const char* nibName, const char* menuBarName);
  virtual bool Destroy();
  // Called when the system's menu layout puts Quit into the application menu,
  // so that a derived bar removes its own Quit item.
  virtual void OnMacRemoveQuitMenu() {}

  // Makes the bar the one in force; false without a bar.
  bool SetMenuBar();
  // Leaves the application without a menu bar in force; the bar stays loaded.
  void ClearMenuBar();
  platform::SHostMenuBar* GetMenuBarRef() const { return mBar; }

private:
  platform::SHostMenuBar* mBar = nullptr;
  // Nothing sets it, so the Quit check runs on every SetMenuBar.
  bool mQuitChecked = false;
};

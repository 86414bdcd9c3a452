#pragma once
// A top-level window of the program's own on an X11 display, with its own
// connection: a title, a content area of a given size, and, when the program
// has menus, a menu strip along the top (the program's menus live in its
// windows, not in a bar of the screen's). The content area is a child window
// below the strip whose id is handed to whatever draws there (a plug-in's
// view, a framework window host).
//
// Everything runs on the thread that runs the run loop: the connection's
// events are handled from a read watch of the loop, so the close notice and
// the menu commands reach their callbacks on the loop's thread. Create, use
// and destroy the window on that thread. A callback may destroy the window.
//
// Menu strip: each menu's title is a label in the strip; a press on one opens
// the menu's items as a pop-up (PopupMenu.h, through the installed presenter)
// just under the label. Disabled items are greyed and cannot be chosen; a
// chosen item is reported as its command id. Separators are items whose text
// is "-".
//
// Locked: the window stays where the program put it; when the window manager
// moves it anyway, it is put back.
//
// A display that goes away does not end the process: the window stops using
// the connection (its calls do nothing) and Lost() answers true.

#include "platform/MenuSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class CX11TopLevelWindow {
public:
  // The height of the menu strip when the window has menus.
  static constexpr int32_t kMenuStripHeight = 22;

  // Connects to the display (null or empty: $DISPLAY) and makes the window,
  // not yet shown: contentWidth x contentHeight pixels below the strip (no
  // strip without menus). Null when the display cannot be opened, its screen
  // is not a 24-bit true-colour screen, or a side is below 1.
  static std::unique_ptr<CX11TopLevelWindow> Create(const std::string& title, int32_t contentWidth,
                                                    int32_t contentHeight, std::vector<SMenuDefinition> menus = {},
                                                    const char* displayName = nullptr);
  // Destroys the window and closes the connection; whatever was embedded in
  // the content window must have let go of it before.
  ~CX11TopLevelWindow();
  CX11TopLevelWindow(const CX11TopLevelWindow&) = delete;
  CX11TopLevelWindow& operator=(const CX11TopLevelWindow&) = delete;

  // The top-level's X id (what a dialog is transient for).
  uint64_t WindowId() const;
  // The content child's X id: the parent for an embedded view.
  uint64_t ContentWindowId() const;

  void SetTitle(const std::string& title);
  const std::string& Title() const;

  // The content area's size; the window is the strip's height taller.
  void SetContentSize(int32_t width, int32_t height);
  int32_t ContentWidth() const;
  int32_t ContentHeight() const;
  int32_t MenuStripHeight() const;  // 0 without menus
  int32_t ScreenWidth() const;
  int32_t ScreenHeight() const;
  // The height of the window manager's title bar above the window (0 without
  // a window manager, or before it has framed the window).
  int32_t TitleBarHeight() const;

  // Puts the window's client area (strip and content) at (x, y) on the screen.
  void MoveTo(int32_t x, int32_t y);
  // Centres the client area (W x H) on the screen: x = (screen width - W) / 2,
  // y = (screen height - H) / 2; with t the title bar's height and m the
  // screen's menu-bar height (GetMBarHeight()), when m > y - t the window
  // goes to y = t + m + 2, so its title bar stays reachable. A window centred
  // before the window manager framed it is centred again once it is framed.
  void Centre();
  // The client area's position on the screen as last placed or reported.
  void GetPosition(int32_t* x, int32_t* y) const;

  void Show();  // maps the window and brings it to the front
  void Hide();
  bool Shown() const;

  void SetLocked(bool locked);
  bool Locked() const;

  // The menus of the strip; replacing them (an item enabled or disabled,
  // checked) redraws the strip. The strip appears or goes with the first or
  // last menu, and the window's height follows.
  void SetMenus(std::vector<SMenuDefinition> menus);
  const std::vector<SMenuDefinition>& Menus() const;
  // The strip label of a menu: its left edge and width in window pixels.
  void GetMenuTitleBounds(size_t menu, int32_t* left, int32_t* width) const;

  // The window manager asked to close the window (WM_DELETE_WINDOW); the
  // window stays until its owner destroys it.
  void SetCloseHandler(std::function<void()> handler);
  // A menu item was chosen: its command id.
  void SetCommandHandler(std::function<void(uint32_t commandId)> handler);

  // Handles every event the display has sent; the run loop calls it too.
  // Returns how many it handled.
  int32_t DispatchEvents();
  // The display went away.
  bool Lost() const;

  struct SImpl;

private:
  explicit CX11TopLevelWindow(std::unique_ptr<SImpl> impl);
  std::unique_ptr<SImpl> m;
};

}  // namespace platform

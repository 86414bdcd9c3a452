#pragma once
// A virtual X display of the test's own for the plug-in's editor, as a host
// uses one: a top-level window whose id the editor is handed, what the
// display shows of it, and the user's pointer on it (XTest). The X library
// stays behind this header: its event union shares a name with the model's
// event class.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tests/plugin/PanelOnScreen.h"

namespace testsupport {

class CHostDisplay {
public:
  // Starts Xvfb with a screen of width x height.
  CHostDisplay(int width, int height);
  ~CHostDisplay();
  CHostDisplay(const CHostDisplay&) = delete;
  CHostDisplay& operator=(const CHostDisplay&) = delete;

  bool Ok() const;
  const std::string& Why() const;
  // The display's name (":N"), for $DISPLAY.
  std::string Name() const;

  // Starts a window manager of the display's own (openbox); false, with the
  // reason in Why(), when it cannot run. Windows made after it are framed.
  bool StartWindowManager();
  // A shown top-level window at (x, y), w x h: the host's window.
  uint64_t MakeWindow(int x, int y, int w, int h);
  // How many windows the window holds.
  int ChildCount(uint64_t window);
  // What the display shows of the window's w x h at its top left, or at (x, y).
  SRgbImage Shown(uint64_t window, int w, int h) { return Shown(window, 0, 0, w, h); }
  SRgbImage Shown(uint64_t window, int x, int y, int w, int h);
  // Where the window's top left lies on the screen.
  void ScreenOrigin(uint64_t window, int* x, int* y);
  // The user's pointer: moves to (x, y) of the screen, presses or releases
  // the first button.
  void MovePointer(int x, int y);
  void Button(bool down);
  // A click of the first button at (x, y) of the screen.
  void Click(int x, int y);
  // How many pop-up menus the screen shows.
  int MenusShown();
  // Where the one pop-up menu shown has its top left on the screen; false
  // unless exactly one is shown.
  bool MenuOrigin(int* x, int* y);
  // Whether another client can grab the pointer and the keyboard.
  bool InputIsFree();
  // The user double-clicks at (x, y) of the window; `between` runs while
  // the hand is between the two clicks.
  void DoubleClickIn(uint64_t window, int x, int y, const std::function<void()>& between);
  // The host puts the keyboard's focus on the window.
  void Focus(uint64_t window);
  // The user types the text's characters; '\n' is Return.
  void Type(const std::string& text);

private:
  struct SServer;
  std::unique_ptr<SServer> mServer;
};

}  // namespace testsupport

#pragma once
// The windows a dialog program shows for us, made to belong to the window
// they were asked for. A program given that window (zenity's --attach) may
// honour it for some of its dialogs only: zenity's file chooser names no
// window it belongs to, so a window manager stacks it as a window of its
// own, and a click on the window that asked hides it. Each new top-level
// window that names the program's process (_NET_WM_PID) and no window it
// belongs to is therefore made transient for that window (WM_TRANSIENT_FOR),
// which a window manager honours also once the window is shown.
//
// The windows are found on the display the dialog programs show on
// ($DISPLAY), through a connection of the watch's own. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _XDisplay Display;

namespace platform {

class CX11ProcessDialogs {
public:
  // Watches for the top-level windows made from now on, to be owned by the
  // window; null without a window or an X display.
  static std::unique_ptr<CX11ProcessDialogs> Watch(uint64_t owner);
  ~CX11ProcessDialogs();
  CX11ProcessDialogs(const CX11ProcessDialogs&) = delete;
  CX11ProcessDialogs& operator=(const CX11ProcessDialogs&) = delete;

  // Makes the windows made so far by the process, or by a process it started,
  // that name no window of their own transient for the owner. Called again
  // and again while the process runs: a window may name its process only
  // some time after it is made.
  void Adopt(int pid);

private:
  CX11ProcessDialogs(Display* display, uint64_t owner) : mDisplay(display), mOwner(owner) {}

  Display* mDisplay;
  uint64_t mOwner;
  bool mLost = false;
  // The top-level windows made since the watch began whose process is not
  // known yet.
  std::vector<uint64_t> mUnknown;
};

}  // namespace platform

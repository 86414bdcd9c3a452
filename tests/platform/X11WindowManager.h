#pragma once
// A window manager of the test's own (openbox) on the test's display, as a
// desktop runs one: it frames the top-level windows and moves the keyboard's
// focus to the window the user clicks into. Its home and configuration
// folders are the test's own, empty, so the user's settings play no part.

#include "tests/platform/XvfbServer.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace xtest {

class CX11WindowManager {
public:
  // Starts openbox on the server's display and waits until it manages the
  // screen; Ok() tells whether it does, Why() why not.
  explicit CX11WindowManager(const CXvfbServer& server) {
    if (!server.Ok()) {
      mWhy = server.Why();
      return;
    }
    char folder[] = "/tmp/pv-wm-XXXXXX";
    if (!mkdtemp(folder)) {
      mWhy = "no folder for the window manager's home";
      return;
    }
    mHome = folder;
    const std::string display = server.Name();
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1), dup2(null, 2);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("HOME", mHome.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (mHome + "/config").c_str(), 1);
      setenv("XDG_CACHE_HOME", (mHome + "/cache").c_str(), 1);
      setenv("XDG_DATA_HOME", (mHome + "/data").c_str(), 1);
      unsetenv("SESSION_MANAGER");
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (mPid < 0) {
      mPid = 0;
      mWhy = "no process for openbox";
      return;
    }
    Display* d = server.Dpy();
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    for (uint64_t waited = 0; waited < kWait; waited += 10'000) {
      if (HasWindowProperty(d, DefaultRootWindow(d), check)) {
        mOk = ManagesANewWindow(d);
        if (!mOk) mWhy = "openbox does not show a new window";
        return;
      }
      int status = 0;
      if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mPid = 0;
        mWhy = "openbox did not start (is the openbox package installed?)";
        return;
      }
      usleep(10'000);
    }
    mWhy = "openbox does not manage the screen";
  }

  ~CX11WindowManager() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
    std::error_code ignored;
    if (!mHome.empty()) std::filesystem::remove_all(mHome, ignored);
  }
  CX11WindowManager(const CX11WindowManager&) = delete;
  CX11WindowManager& operator=(const CX11WindowManager&) = delete;

  bool Ok() const { return mOk; }
  const std::string& Why() const { return mWhy; }

private:
  // openbox names itself on the root before it has finished starting, and a
  // window mapped in between is never shown: a probe window, mapped again
  // until it shows, tells when it really manages the screen.
  static bool ManagesANewWindow(Display* d) {
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    bool shown = false;
    for (uint64_t waited = 0; waited < 4 * kWait && !shown; waited += 10'000) {
      if (waited % 250'000 == 0) XMapWindow(d, probe);
      XWindowAttributes a;
      shown = XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable;
      if (!shown) usleep(10'000);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return shown;
  }

  static bool HasWindowProperty(Display* d, Window w, Atom property) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &actual, &format, &count, &after,
                                          &data) == Success &&
                       data && count == 1;
    if (data) XFree(data);
    return found;
  }

  pid_t mPid = 0;
  bool mOk = false;
  std::string mHome;
  std::string mWhy;
};

// A top-level window of the test, as MakeHostWindow makes it, once the
// window manager has framed and shown it; 0 when it is not shown in time.
inline Window MakeManagedHostWindow(Display* d, int x, int y, int w, int h) {
  const Window win = MakeHostWindow(d, x, y, w, h);
  // A window manager on a loaded machine can take seconds to frame a window.
  for (uint64_t waited = 0; waited < 4 * kWait; waited += 10'000) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, win, &a) && a.map_state == IsViewable) return win;
    usleep(10'000);
  }
  return 0;
}

// The user's pointer at (x, y) of the window.
inline void MovePointerInto(Display* d, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  XSync(d, False);
}

// While it lives, errors about windows on the test's connection are ignored:
// the window manager's list of its windows may name one that has just gone,
// which the questions about it then skip.
class CGoneWindowsIgnored {
public:
  explicit CGoneWindowsIgnored(Display* d) : mD(d) {
    XSync(d, False);
    mPrevious = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~CGoneWindowsIgnored() {
    XSync(mD, False);
    XSetErrorHandler(mPrevious);
  }
  CGoneWindowsIgnored(const CGoneWindowsIgnored&) = delete;
  CGoneWindowsIgnored& operator=(const CGoneWindowsIgnored&) = delete;

private:
  Display* mD;
  XErrorHandler mPrevious = nullptr;
};

// The windows the window manager manages, lowest first.
inline std::vector<Window> ClientStacking(Display* d) {
  std::vector<Window> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), 0, 4096, False,
                         XA_WINDOW, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    out.assign(windows, windows + count);
  }
  if (data) XFree(data);
  return out;
}

// The managed windows of the dialog type that are shown, lowest first.
inline std::vector<Window> ShownDialogClients(Display* d) {
  std::vector<Window> out;
  const CGoneWindowsIgnored ignored(d);
  for (const Window w : ClientStacking(d)) {
    if (ShownDialog(d, w)) out.push_back(w);
  }
  return out;
}

// The shown managed window of that title; 0 when none.
inline Window ShownClient(Display* d, const std::string& title) {
  const CGoneWindowsIgnored ignored(d);
  for (const Window w : ClientStacking(d)) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && WindowTitle(d, w) == title) return w;
  }
  return 0;
}

// The window a dialog says it belongs to (WM_TRANSIENT_FOR); 0 for none.
inline Window TransientFor(Display* d, Window w) {
  const CGoneWindowsIgnored ignored(d);
  Window owner = 0;
  return XGetTransientForHint(d, w, &owner) ? owner : 0;
}

// Waits until the window manager has handled what reached it before (a
// click it raises a window for): it answers a request for a new window's
// frame extents in its turn. False when it does not answer in time.
inline bool WindowManagerCaughtUp(Display* d) {
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = probe;
  ev.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  ev.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XSync(d, False);
  bool answered = false;
  for (uint64_t waited = 0; waited < 4 * kWait && !answered; waited += 10'000) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    answered = XGetWindowProperty(d, probe, extents, 0, 4, False, XA_CARDINAL, &actual, &format, &count, &after,
                                  &data) == Success &&
               data && count == 4;
    if (data) XFree(data);
    if (!answered) usleep(10'000);
  }
  XDestroyWindow(d, probe);
  XSync(d, False);
  return answered;
}

// The user types the keys, to wherever the keyboard's focus is.
inline void TypeKeys(Display* d, std::initializer_list<KeySym> keys) {
  for (KeySym key : keys) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, CurrentTime);
  }
  XSync(d, False);
}

}  // namespace xtest

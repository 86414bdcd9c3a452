#pragma once
// A virtual X display of the test's own: Xvfb started on a free display
// number, ended with the fixture. Tests that need a display skip, saying why,
// only when no Xvfb can be started here.

// gtest comes before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/platform/X11TestWindow.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace xtest {

// How long a test waits for what the server should bring, in microseconds.
inline constexpr uint64_t kWait = 5'000'000;
// The clipboard's and drags' text flavour, 'TEXT'.
inline constexpr uint32_t kText = 0x54455854;

class CXvfbServer {
public:
  // Starts the server with a screen of width x height and colour of the
  // depth; Ok() tells whether it runs and answers, Why() why not.
  CXvfbServer(int width = 640, int height = 480, int depth = 24) {
    int fds[2];
    if (pipe(fds) != 0) {
      mWhy = "no pipe";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                          "-noreset", nullptr};
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
      // The server ends with the test, also when a sanitizer ends it at once;
      // it keeps none of the test's output open (a test runner waits for it).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1), dup2(null, 2);
      execvp("Xvfb", const_cast<char* const*>(argv));
      _exit(127);
    }
    close(fds[1]);
    if (mPid < 0) {
      mPid = 0;
      close(fds[0]);
      mWhy = "no process for Xvfb";
      return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      mWhy = "Xvfb did not report a display (is the xvfb package installed?)";
      return;
    }
    mName = ":" + number;
    mDisplay = XOpenDisplay(mName.c_str());
    if (!mDisplay) mWhy = "Xvfb's display " + mName + " does not answer";
  }

  ~CXvfbServer() { Kill(); }

  // Ends the server now, as a display that goes away under its clients; the
  // test's own connection is closed first.
  void Kill() {
    if (mDisplay) XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
    mPid = 0;
  }

  bool Ok() const { return mDisplay != nullptr; }
  const std::string& Why() const { return mWhy; }
  const char* Name() const { return mName.c_str(); }
  // The test's own connection to the display.
  Display* Dpy() const { return mDisplay; }

private:
  pid_t mPid = 0;
  std::string mName;
  std::string mWhy;
  Display* mDisplay = nullptr;
};

inline int ChildCount(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return -1;
  if (children) XFree(children);
  return static_cast<int>(n);
}

// Holds the server for the test's connection alone while it walks the
// root's children: another client (a menu closing) cannot destroy a window
// between the listing and the questions about it, which would end the test
// with a BadWindow error.
class CServerHeld {
public:
  explicit CServerHeld(Display* d) : mD(d) { XGrabServer(d); }
  ~CServerHeld() {
    XUngrabServer(mD);
    XFlush(mD);
  }
  CServerHeld(const CServerHeld&) = delete;
  CServerHeld& operator=(const CServerHeld&) = delete;

private:
  Display* mD;
};

// The override-redirect windows on the screen that are shown: open menus.
inline std::vector<XWindowAttributes> MenuWindows(Display* d) {
  std::vector<XWindowAttributes> out;
  const CServerHeld held(d);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || !a.override_redirect || a.map_state != IsViewable) continue;
    // A window manager keeps a window of its own shown out of sight.
    if (a.x + a.width > 0 && a.y + a.height > 0) out.push_back(a);
  }
  if (children) XFree(children);
  return out;
}

// Whether the window is shown and of the dialog type (the alerts we draw
// are).
inline bool ShownDialog(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool dialog = XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM,
                                         &actual, &format, &count, &after, &data) == Success &&
                      data && count == 1 &&
                      reinterpret_cast<Atom*>(data)[0] == XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  if (data) XFree(data);
  return dialog;
}

// The top-level dialog windows on the screen that are shown.
inline std::vector<Window> DialogWindows(Display* d) {
  std::vector<Window> out;
  const CServerHeld held(d);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    if (ShownDialog(d, children[i])) out.push_back(children[i]);
  }
  if (children) XFree(children);
  return out;
}

// The user answers an alert we draw with a key: the window has the focus,
// as a desktop gives it to a new dialog.
inline void PressKeyIn(Display* d, Window w, KeySym key) {
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, CurrentTime);
  XSync(d, False);
}

// The user clicks a button (1 for the first) of an alert we draw whose
// labels are short: the buttons are 84 pixels wide, 10 apart, in a row from
// the right, 20 pixels from the right and bottom edges, 28 pixels high.
inline void ClickAlertButton(Display* d, Window alert, int item) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, alert, &a)) return;
  const int x = a.x + a.width - 20 - (item - 1) * (84 + 10) - 42;
  const int y = a.y + a.height - 20 - 14;
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
}

// The window manager's request to close a window, as its close box sends it.
inline void AskToClose(Display* d, Window w) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &event);
  XSync(d, False);
}

// Whether the test's connection can grab the pointer and the keyboard: nobody
// else holds them.
inline bool InputIsFree(Display* d) {
  const Window root = DefaultRootWindow(d);
  const bool pointer =
      XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
      GrabSuccess;
  const bool keyboard = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  XUngrabPointer(d, CurrentTime);
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return pointer && keyboard;
}

}  // namespace xtest

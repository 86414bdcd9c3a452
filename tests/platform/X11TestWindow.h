#pragma once
// A window of the test's own on an X display, and what the desktop shows of
// a window: needing no test framework, they serve the tests' own X clients
// that are programs of their own (a host's window for the plug-in's editor,
// a hand on a real host's windows) as well as the tests on XvfbServer.h.

#include <X11/Xlib.h>

#include <string>

namespace xtest {

// A top-level window of the test, standing for a plug-in host's editor window.
inline Window MakeHostWindow(Display* d, int x, int y, int w, int h) {
  const Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                         static_cast<unsigned>(h), 0, 0, 0x203040);
  XMapWindow(d, win);
  XSync(d, False);
  return win;
}

// A window's title as the desktop shows it (_NET_WM_NAME, UTF-8).
inline std::string WindowTitle(Display* d, Window w) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after, &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

}  // namespace xtest

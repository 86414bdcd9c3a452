#include "platform/X11ProcessDialogs.h"

#include "platform/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {

namespace {

// The process that says it shows the window (_NET_WM_PID); 0 while it says
// nothing.
long ShowingProcess(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1) {
    pid = *reinterpret_cast<const long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

// The process's parent, from /proc; 0 when it cannot be read.
long ParentProcess(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The name in parentheses may hold spaces and parentheses: the state and
  // the parent follow the last closing one.
  const size_t end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  char state = 0;
  long parent = 0;
  return sscanf(stat.c_str() + end + 1, " %c %ld", &state, &parent) == 2 ? parent : 0;
}

// Whether the process is the program or was started by it (the dialog
// program on PATH may be a script that starts the real one).
bool OfProgram(long pid, long program) {
  for (int depth = 0; depth < 8 && pid > 1; ++depth) {
    if (pid == program) return true;
    pid = ParentProcess(pid);
  }
  return false;
}

}  // namespace

std::unique_ptr<CX11ProcessDialogs> CX11ProcessDialogs::Watch(uint64_t owner) {
  if (owner == 0) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<CX11ProcessDialogs> watch(new CX11ProcessDialogs(display, owner));
  TrapErrorsOf(display, [lost = &watch->mLost] { *lost = true; });
  // Every top-level window is made as a child of the root: the server tells
  // of each one made after it has taken this request.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  return watch;
}

CX11ProcessDialogs::~CX11ProcessDialogs() { CloseTrapped(mDisplay); }

void CX11ProcessDialogs::Adopt(int pid) {
  if (mLost) return;
  const Window root = DefaultRootWindow(mDisplay);
  while (!mLost && XPending(mDisplay) > 0) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root && !event.xcreatewindow.override_redirect) {
      mUnknown.push_back(event.xcreatewindow.window);
    } else if (event.type == DestroyNotify) {
      std::erase(mUnknown, event.xdestroywindow.window);
    }
  }
  // A window gone meanwhile makes the questions about it fail, which are
  // then ignored.
  std::erase_if(mUnknown, [&](uint64_t w) {
    if (mLost) return true;
    const Window window = static_cast<Window>(w);
    const long shower = ShowingProcess(mDisplay, window);
    if (shower == 0) return false;
    Window owner = 0;
    if (OfProgram(shower, pid) && !XGetTransientForHint(mDisplay, window, &owner)) {
      XSetTransientForHint(mDisplay, window, static_cast<Window>(mOwner));
    }
    return true;
  });
  Failed(mDisplay);
}

}  // namespace platform

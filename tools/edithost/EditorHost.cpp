// A small VST host that opens the plug-in's editor in a window of its own on
// the display of $DISPLAY, as a host opens it: it loads the shared object,
// makes the effect, asks for the editor's size, makes a top-level window of
// that size, hands its id to the editor and sends the idle calls hosts send
// (every 40 ms) until the window is closed; then it closes the editor and
// the effect.
//   pocketVERSAL-EditorHost <path>/pocketVERSAL.so

#include "tests/plugin/PluginHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <csignal>
#include <cstdio>

namespace {

namespace vst2 = platform::vst2;

constexpr int kIdleMs = 40;

volatile std::sig_atomic_t gStop = 0;
void Stop(int) { gStop = 1; }

// Handles what the display sent; false once the window was closed.
bool HandleEvents(Display* display, Window window, Atom deleteWindow) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) return false;
    if (event.type == DestroyNotify && event.xdestroywindow.window == window) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <path>/pocketVERSAL.so\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: no display to open the editor on (is DISPLAY set?)\n", argv[0]);
    return 1;
  }
  testsupport::CTestHost host;
  host.product = "pocketVERSAL Editor Host";
  testsupport::CPluginLibrary library(argv[1]);
  if (!library.Loaded() || !library.main) {
    std::fprintf(stderr, "%s: cannot load %s: %s\n", argv[0], argv[1], dlerror());
    XCloseDisplay(display);
    return 1;
  }
  testsupport::CPluginInstance effect(library.main(testsupport::CTestHost::Callback));
  vst2::ERect* rect = nullptr;
  if (!effect.effect || !(effect.effect->flags & vst2::kFlagHasEditor) ||
      !effect.Send(vst2::kEffEditGetRect, 0, 0, &rect) || !rect) {
    std::fprintf(stderr, "%s: the plug-in opened no editor\n", argv[0]);
    effect.Close();
    XCloseDisplay(display);
    return 1;
  }
  effect.Send(vst2::kEffOpen);
  const unsigned width = static_cast<unsigned>(rect->right - rect->left);
  const unsigned height = static_cast<unsigned>(rect->bottom - rect->top);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
  const std::string title = effect.Text(vst2::kEffGetEffectName);
  XStoreName(display, window, title.c_str());
  // The editor keeps its size: the window manager is asked not to change it.
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = static_cast<int>(width);
  hints->min_height = hints->max_height = static_cast<int>(height);
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XSync(display, False);

  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  effect.Send(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
  std::printf("The editor is open in the window \"%s\"; close the window (or press Ctrl-C) to end.\n",
              title.c_str());
  std::fflush(stdout);
  pollfd watch = {ConnectionNumber(display), POLLIN, 0};
  while (!gStop && HandleEvents(display, window, deleteWindow)) {
    poll(&watch, 1, kIdleMs);
    effect.Send(vst2::kEffEditIdle);
  }
  effect.Send(vst2::kEffEditClose);
  effect.Close();
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}

// A person's hand on a real host's windows, on a display of the test's own
// under its window manager: finds a window by its title, gives it the
// keyboard's focus as a click on it would (the window manager's activation)
// and types a key there, or clicks at a place of the screen (XTest).
//   plugin_host_window_input <display> wait <title part> <seconds>
//     prints the window's place on the screen, "x y width height"
//   plugin_host_window_input <display> key <title part> <key> <seconds>
//     <key>: an X key name with modifiers before it, as "ctrl+s" or "space"
//   plugin_host_window_input <display> click <x> <y> [clicks] [button]
//     one click, or as many as asked in a row (2: a double click), of the
//     pointer's first button or the one asked for (3: the right one)
//   plugin_host_window_input <display> list
//     what a person sees, for a failure's report: each shown window with a
//     title, bottom to top, its place, and which has the keyboard's focus
// Exits 0 when done, 1 when the window was not there (or took no focus)
// within the time, saying which, 2 on a wrong call or a display that does
// not answer.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/platform/X11TestWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The title the desktop shows, or else the window's plain name (WM_NAME).
std::string Title(Display* display, Window window) {
  std::string title = xtest::WindowTitle(display, window);
  if (!title.empty()) return title;
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) && plain != nullptr) {
    title = plain;
    XFree(plain);
  }
  return title;
}

// The window's children, bottom to top.
std::vector<Window> Children(Display* display, Window parent) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return {};
  const std::vector<Window> list(children, children + count);
  if (children != nullptr) XFree(children);
  return list;
}

// Where the window lies on the screen: "x y width height".
std::string Place(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(attributes.width) + " " +
         std::to_string(attributes.height);
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The first shown window whose title holds the text, the window manager's
// frames looked through.
Window Find(Display* display, Window parent, const std::string& text, int depth) {
  const std::vector<Window> list = Children(display, parent);
  for (Window child : list) {
    if (Title(display, child).find(text) != std::string::npos && Viewable(display, child)) return child;
  }
  if (depth == 0) return 0;
  for (Window child : list) {
    if (Window found = Find(display, child, text, depth - 1)) return found;
  }
  return 0;
}

Window WaitFor(Display* display, const std::string& text, Clock::time_point end) {
  for (;;) {
    if (Window found = Find(display, DefaultRootWindow(display), text, 3)) return found;
    if (Clock::now() >= end) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool Within(Display* display, Window inner, Window outer) {
  for (Window w = inner; w != 0 && w != PointerRoot;) {
    if (w == outer) return true;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &root, &up, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    if (up == root) return false;
    w = up;
  }
  return false;
}

// What a click on the window does: the window manager raises and activates it.
void Activate(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: the user's own wish
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

bool Key(Display* display, const std::string& keys) {
  std::vector<KeyCode> codes;
  size_t start = 0;
  for (;;) {
    const size_t plus = keys.find('+', start);
    std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (name == "ctrl") name = "Control_L";
    if (name == "shift") name = "Shift_L";
    if (name == "alt") name = "Alt_L";
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(display, sym) : 0;
    if (code == 0) return false;
    codes.push_back(code);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display, *it, False, CurrentTime);
  XSync(display, False);
  return true;
}

// Every shown window with a title under the parent, the frames looked
// through, in their stacking order (bottom first).
void List(Display* display, Window parent, int depth, Window focus) {
  for (Window child : Children(display, parent)) {
    if (!Viewable(display, child)) continue;
    const std::string title = Title(display, child);
    if (title.empty()) {
      if (depth > 0) List(display, child, depth - 1, focus);
      continue;
    }
    std::printf("%s \"%s\"%s\n", Place(display, child).c_str(), title.c_str(),
                Within(display, focus, child) ? " (focus)" : "");
  }
}

// A window may go between the look at the tree and the look at it (a
// dialog closes, a menu pops down): the call fails and the window is passed
// over, where Xlib's own handler would end the program.
int PassOver(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 2 ? argv[2] : "";
  const bool known = (command == "wait" && argc == 5) || (command == "key" && argc == 6) ||
                     (command == "click" && argc >= 5 && argc <= 7) || (command == "list" && argc == 3);
  if (!known) {
    std::fprintf(stderr,
                 "usage: %s <display> wait <title part> <seconds>\n"
                 "       %s <display> key <title part> <key> <seconds>\n"
                 "       %s <display> click <x> <y> [clicks] [button]\n"
                 "       %s <display> list\n",
                 argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  XSetErrorHandler(PassOver);
  Display* display = XOpenDisplay(argv[1]);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "%s: the display %s does not answer, or has no XTest\n", argv[0], argv[1]);
    return 2;
  }
  int status = 0;
  if (command == "list") {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    List(display, DefaultRootWindow(display), 3, focus);
  } else if (command == "click") {
    XTestFakeMotionEvent(display, DefaultScreen(display), std::atoi(argv[3]), std::atoi(argv[4]), CurrentTime);
    const unsigned button = argc == 7 ? static_cast<unsigned>(std::atoi(argv[6])) : 1;
    for (int i = argc >= 6 ? std::atoi(argv[5]) : 1; i > 0; --i) {
      XTestFakeButtonEvent(display, button, True, CurrentTime);
      XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
  } else {
    const std::string text = argv[3];
    const int seconds = std::atoi(argv[command == "wait" ? 4 : 5]);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    const Window window = WaitFor(display, text, end);
    if (window == 0) {
      std::printf("No window titled \"%s\" was shown within %d s\n", text.c_str(), seconds);
      status = 1;
    } else if (command == "wait") {
      std::printf("%s\n", Place(display, window).c_str());
    } else {
      bool focused = false;
      while (!focused && Clock::now() < end) {
        Activate(display, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        focused = Within(display, focus, window);
      }
      if (!focused) {
        std::printf("The window titled \"%s\" took no keyboard focus within %d s\n", text.c_str(), seconds);
        status = 1;
      } else if (!Key(display, argv[4])) {
        std::fprintf(stderr, "%s: no key %s on this display\n", argv[0], argv[4]);
        status = 2;
      }
    }
  }
  XCloseDisplay(display);
  return status;
}

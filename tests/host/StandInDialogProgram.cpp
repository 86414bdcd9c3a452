// The desktop's dialog program as the tests play it (put on the program's
// PATH as "zenity" by a script that names the files below): it shows its
// dialog as a window of the dialog type, titled as asked and transient for
// the window named by --attach=<id>, naming its process (_NET_WM_PID), as the
// real program does for its message boxes (not for its file chooser), and
// waits for the user. Return answers (a file dialog
// says the path the answer file holds), Escape or the window's close cancels.
//   PV_STANDIN_LOG     a file each run appends its arguments to, a line each
//                      (their own lines joined); and the file of that name
//                      with ".ends" added, how each run's window ended
//   PV_STANDIN_ANSWER  the file whose text a file dialog answers with

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Value(int argc, char** argv, const char* option) {
  const size_t length = std::strlen(option);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], option, length) == 0) return argv[i] + length;
  return {};
}

bool Has(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

void Log(int argc, char** argv) {
  const char* path = std::getenv("PV_STANDIN_LOG");
  if (!path) return;
  std::ofstream out(path, std::ios::app);
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::replace(argument.begin(), argument.end(), '\n', ' ');
    out << (i > 1 ? " " : "") << argument;
  }
  out << "\n";
}

std::string Answer() {
  const char* path = std::getenv("PV_STANDIN_ANSWER");
  if (!path) return {};
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int main(int argc, char** argv) {
  Log(argc, argv);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 255;
  const Window root = DefaultRootWindow(d);
  XSetWindowAttributes a{};
  a.background_pixel = 0xE8E8E8;
  a.event_mask = KeyPressMask | StructureNotifyMask;
  const Window w = XCreateWindow(d, root, 100, 100, 360, 140, 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWEventMask, &a);
  const std::string attach = Value(argc, argv, "--attach=");
  if (!attach.empty()) XSetTransientForHint(d, w, static_cast<Window>(std::strtoul(attach.c_str(), nullptr, 10)));
  const std::string title = Value(argc, argv, "--title=");
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  const long pid = getpid();
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XMapRaised(d, w);
  XFlush(d);
  int status = 1;
  for (bool done = false; !done;) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == KeyPress) {
      const KeySym key = XLookupKeysym(&ev.xkey, 0);
      if (key == XK_Return || key == XK_KP_Enter) status = 0, done = true;
      if (key == XK_Escape) done = true;
    } else if (ev.type == ClientMessage && static_cast<Atom>(ev.xclient.data.l[0]) == close) {
      done = true;
    } else if (ev.type == DestroyNotify) {
      done = true;
    }
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  if (const char* path = std::getenv("PV_STANDIN_LOG")) {
    std::ofstream out(std::string(path) + ".ends", std::ios::app);
    out << "window " << w << " ended with status " << status << "\n";
  }
  if (status == 0 && Has(argc, argv, "--file-selection")) std::fputs(Answer().c_str(), stdout);
  return status;
}

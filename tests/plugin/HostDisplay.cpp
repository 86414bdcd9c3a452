/*
 * Drives a virtual X server through one connection of the test's own: it makes windows there,
 * reads back what they show and injects pointer and key input through XTest. The server, the
 * optional window manager and that manager's failure text live together in one private struct,
 * which keeps the X types out of the header. StartWindowManager has to come before MakeWindow for
 * the window to be made as a managed one.
 */
#include "tests/plugin/HostDisplay.h"

#include "tests/platform/X11WindowManager.h"
#include "tests/plugin/WindowPixels.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

// Members are destroyed in reverse order, so the window manager goes before the server it was
// built on.
struct CHostDisplay::SServer {
  SServer(int width, int height) : server(width, height) {}
  xtest::CXvfbServer server;
  std::unique_ptr<xtest::CX11WindowManager> manager;
  std::string why;
};

CHostDisplay::CHostDisplay(int width, int height) : mServer(std::make_unique<SServer>(width, height)) {}
CHostDisplay::~CHostDisplay() = default;

bool CHostDisplay::Ok() const { return mServer->server.Ok(); }
// The window manager's reason, set only when its start failed, takes precedence over the server's
// own.
const std::string& CHostDisplay::Why() const {
  return mServer->why.empty() ? mServer->server.Why() : mServer->why;
}

bool CHostDisplay::StartWindowManager() {
  mServer->manager = std::make_unique<xtest::CX11WindowManager>(mServer->server);
  if (!mServer->manager->Ok()) mServer->why = mServer->manager->Why();
  return mServer->manager->Ok();
}
std::string CHostDisplay::Name() const { return mServer->server.Name(); }

uint64_t CHostDisplay::MakeWindow(int x, int y, int w, int h) {
  Display* d = mServer->server.Dpy();
  if (mServer->manager) return xtest::MakeManagedHostWindow(d, x, y, w, h);
  return xtest::MakeHostWindow(d, x, y, w, h);
}

int CHostDisplay::ChildCount(uint64_t window) {
  XSync(mServer->server.Dpy(), False);
  return xtest::ChildCount(mServer->server.Dpy(), static_cast<Window>(window));
}

SRgbImage CHostDisplay::Shown(uint64_t window, int x, int y, int w, int h) {
  return WindowPixels(mServer->server.Dpy(), static_cast<Window>(window), x, y, w, h);
}

void CHostDisplay::ScreenOrigin(uint64_t window, int* x, int* y) {
  Display* d = mServer->server.Dpy();
  Window child = 0;
  XSync(d, False);
  // The translation fails when the two windows are on different screens; the origin is then given
  // as 0, 0.
  if (!XTranslateCoordinates(d, static_cast<Window>(window), DefaultRootWindow(d), 0, 0, x, y, &child)) *x = *y = 0;
}

void CHostDisplay::MovePointer(int x, int y) {
  Display* d = mServer->server.Dpy();
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XSync(d, False);
}

void CHostDisplay::Button(bool down) {
  Display* d = mServer->server.Dpy();
  XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
  XSync(d, False);
}

void CHostDisplay::Click(int x, int y) {
  MovePointer(x, y);
  Button(true);
  Button(false);
}

int CHostDisplay::MenusShown() {
  XSync(mServer->server.Dpy(), False);
  return static_cast<int>(xtest::MenuWindows(mServer->server.Dpy()).size());
}

bool CHostDisplay::MenuOrigin(int* x, int* y) {
  XSync(mServer->server.Dpy(), False);
  const std::vector<XWindowAttributes> menus = xtest::MenuWindows(mServer->server.Dpy());
  // With no menu or several, x and y are left untouched.
  if (menus.size() != 1) return false;
  *x = menus.front().x;
  *y = menus.front().y;
  return true;
}

bool CHostDisplay::InputIsFree() { return xtest::InputIsFree(mServer->server.Dpy()); }

void CHostDisplay::DoubleClickIn(uint64_t window, int x, int y, const std::function<void()>& between) {
  Display* d = mServer->server.Dpy();
  xtest::MovePointerInto(d, static_cast<Window>(window), x, y);
  for (int click = 0; click < 2; ++click) {
    // The first click's XSync has returned by now, so the server has processed that press and
    // release before the callback runs.
    if (click == 1) between();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }
}

void CHostDisplay::Focus(uint64_t window) {
  Display* d = mServer->server.Dpy();
  XSetInputFocus(d, static_cast<Window>(window), RevertToParent, CurrentTime);
  XSync(d, False);
}

void CHostDisplay::Type(const std::string& text) {
  Display* d = mServer->server.Dpy();
  for (char c : text) {
    // A letter or digit is its own keysym name, so 'a' gives XK_a; a newline is no such name and
    // is mapped by hand.
    const KeySym key = c == '\n' ? XK_Return : XStringToKeysym(std::string(1, c).c_str());
    xtest::TypeKeys(d, {key});
  }
}

}  // namespace testsupport

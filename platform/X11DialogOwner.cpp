#include "platform/X11DialogOwner.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<IX11DialogOwner*>& Owners() {
  static std::vector<IX11DialogOwner*> owners;
  return owners;
}

struct STopWindow {
  Window top = 0;     // what a dialog is transient for
  Window stacked = 0;  // the root's child that holds it: the window manager's frame, or itself
};

// Up from a view to the top window a window manager keeps its state on
// (WM_STATE), else the child of the root; a top-level window is its own top
// (a window manager that frames it may not have marked it yet); and the
// root's child above it.
STopWindow TopOf(Display* display, Window window, bool topLevel) {
  const Atom state = XInternAtom(display, "WM_STATE", False);
  STopWindow found;
  if (topLevel) found.top = window;
  for (Window w = window;;) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (!topLevel &&
        XGetWindowProperty(display, w, state, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        type != None)
      found.top = w;
    if (data) XFree(data);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    const bool asked = XQueryTree(display, w, &root, &parent, &children, &n);
    if (children) XFree(children);
    if (!asked) return {};
    if (parent == root || parent == 0) {
      if (!found.top) found.top = w;
      found.stacked = w;
      return found;
    }
    w = parent;
  }
}

// Where the window stands among the root's children, lowest first; -1 when
// it is not one of them.
long StackingPlace(Display* display, Window stacked) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  long place = -1;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; ++i)
      if (children[i] == stacked) place = static_cast<long>(i);
  }
  if (children) XFree(children);
  return place;
}

}  // namespace

void AddDialogOwner(IX11DialogOwner* owner) { Owners().push_back(owner); }

void RemoveDialogOwner(IX11DialogOwner* owner) {
  auto& owners = Owners();
  owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
}

uint64_t DialogOwnerWindow() {
  uint64_t front = 0, newest = 0;
  long frontPlace = -2;
  // A copy: nothing below makes or ends a window, but the walk stays safe
  // should an owner's answer do so.
  const std::vector<IX11DialogOwner*> owners = Owners();
  for (IX11DialogOwner* owner : owners) {
    Display* display = owner->OwnerDisplay();
    const auto window = static_cast<Window>(owner->OwnerWindow());
    if (!display || !window) continue;
    const STopWindow top = TopOf(display, window, owner->OwnerIsTopLevel());
    const bool shown = top.top && owner->OwnerShown();
    const long place = shown ? StackingPlace(display, top.stacked) : -2;
    owner->OwnerAsked();
    if (!top.top) continue;
    newest = top.top;
    // Of two shown at one place (a view in a window of ours), the newer.
    if (shown && place >= frontPlace) {
      front = top.top;
      frontPlace = place;
    }
  }
  return front ? front : newest;
}

}  // namespace platform

#pragma once
// The window a dialog of the process belongs to. Every window of ours on an
// X11 display takes part (an editor's view in a plug-in host's window, a
// top-level window of the program's own, the settings window's view in it):
// a dialog is made transient for the top-level window of the one the user
// sees in front, so that a window manager keeps it above that window, and a
// click there never hides it. A window out of sight (the settings window
// kept hidden) never owns a dialog while another is shown.
//
// Main thread only.

#include <cstdint>

typedef struct _XDisplay Display;

namespace platform {

class IX11DialogOwner {
public:
  virtual ~IX11DialogOwner() = default;
  // The connection to ask about the window and the window; null or 0 while
  // it cannot own a dialog (its display lost, the window taken out of its
  // host).
  virtual Display* OwnerDisplay() const = 0;
  virtual uint64_t OwnerWindow() const = 0;
  // Whether the window is a top-level one itself (a dialog belongs to it)
  // rather than a view inside another program's window.
  virtual bool OwnerIsTopLevel() const = 0;
  // Whether the user sees it: a top-level window shown by the program, a view
  // mapped and viewable.
  virtual bool OwnerShown() const = 0;
  // The questions on the connection are done: events the library read while
  // it waited for the answers are handled later.
  virtual void OwnerAsked() = 0;
};

// Registration from the window's making to its end, in the order made.
void AddDialogOwner(IX11DialogOwner* owner);
void RemoveDialogOwner(IX11DialogOwner* owner);

// The top-level window (the one a window manager keeps its state on, else the
// child of the root) that holds the shown window of ours standing highest on
// the screen; the newest one while none is shown (a start-up alert); 0
// without one.
uint64_t DialogOwnerWindow();

}  // namespace platform

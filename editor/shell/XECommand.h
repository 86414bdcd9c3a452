#pragma once
// A request to the main window, queued by whoever asks (a page's sound
// selector, the logo menu, the utility menu) and carried out at the window's
// next idle tick, when no control is in the middle of its own event.

#include <cstdint>

struct XECommand {
  enum : int32_t { kOpenAbout = 0, kOpenRedBrowser = 1, kOpenWriteBrowser = 2, kOpenParamBrowser = 3 };

  int32_t type;  // one of the four above
  int32_t a;     // browser kind (types 1 and 3), else 0
  int32_t b;     // target mode (types 1 and 3), else 0
  int32_t c;     // the parameter the browser edits (types 1 and 3), else 0

  bool operator==(const XECommand&) const = default;
};

// What the pages see of the main window: the queue they post to, and the
// page an overview's click opens. The main window lies above this folder and
// implements it.
class IXECommandSink {
public:
  virtual void PostCommand(const XECommand& command) = 0;
  // Shows a page of a mode's tab (and its lower tab page unless -1), putting
  // the instrument into that mode first when it is in another; a window
  // without mode tabs does nothing.
  virtual void SelectEditTabPage(int, int, int) {}

protected:
  ~IXECommandSink() = default;
};

#pragma once
// A request queued to the main window by a page or a menu and run on the
// window's next idle tick, after the mouse handler that asked has returned.

#include <cstdint>

struct XECommand {
  enum : int32_t { kOpenAbout = 0, kOpenRedBrowser = 1, kOpenWriteBrowser = 2, kOpenParamBrowser = 3 };

  int32_t type = -1;
  int32_t a = 0;  // browser kind (red and parameter browsers)
  int32_t b = 0;  // target mode (red and parameter browsers)
  int32_t c = 0;  // parameter id the browser edits (red and parameter browsers)
};

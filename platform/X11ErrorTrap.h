#pragma once
// The errors of our own X connections. A failed request (a parent window the
// plug-in host destroyed before us, say) is noted for Failed and otherwise
// ignored; a lost connection (the server went away) is told to the
// connection's owner instead of ending the process, as Xlib would. Every
// other connection of the process keeps the handlers installed before ours.

#include <X11/Xlib.h>

#include <functional>

namespace platform {

// Traps the connection's errors; onLost runs once, on the thread whose call
// found the connection broken, after which every call on it does nothing.
void TrapErrorsOf(Display* display, std::function<void()> onLost);
// Closes the connection, its errors still ours while it closes (closing a
// connection to a server that has gone reports one more), then gives them
// back to the handlers from before.
void CloseTrapped(Display* display);
// Waits for the connection's answers and tells whether any request failed
// since the last call (or since ForgetErrorsOf).
bool Failed(Display* display);
// Drops the errors noted so far.
void ForgetErrorsOf(Display* display);

}  // namespace platform

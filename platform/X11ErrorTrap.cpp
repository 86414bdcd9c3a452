/*
 * Keeps a mutex-guarded table of trapped X connections and routes Xlib's process-wide error
 * handlers through it. The first connection trapped installs the handlers, and closing the last
 * one puts the earlier handlers back. In between, errors on connections in the table are noted
 * there and those of other connections are passed on. Closing, syncing and callbacks happen
 * outside the mutex, because the handlers take it themselves.
 */
#include "platform/X11ErrorTrap.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct STrappedConnection {
  std::function<void()> onLost;
  // The latest X error code, 0 for none; X numbers its errors from 1.
  int lastError = 0;
  // A closed connection's address may come back with the next one opened.
  uint64_t generation = 0;
};

struct SErrorTrap {
  std::mutex lock;
  std::map<Display*, STrappedConnection> connections;
  XErrorHandler previous = nullptr;
  XIOErrorHandler previousIO = nullptr;
  uint64_t generations = 0;
};

SErrorTrap& Trap() {
  static SErrorTrap trap;
  return trap;
}

int OnXError(Display* display, XErrorEvent* error) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(Trap().lock);
    const auto it = Trap().connections.find(display);
    if (it != Trap().connections.end()) {
      it->second.lastError = error->error_code;
      return 0;
    }
    previous = Trap().previous;
  }
  return previous ? previous(display, error) : 0;
}

// Xlib calls the I/O error handler first and, when it returns, the
// connection's exit handler; the library's own handler would end the process.
int OnXIOError(Display* display) {
  XIOErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(Trap().lock);
    if (Trap().connections.count(display)) return 0;
    previous = Trap().previousIO;
  }
  return previous ? previous(display) : 0;
}

// The callback is moved out under the lock and called after it, so it runs at most once and may
// itself call functions that lock the trap.
void OnConnectionLost(Display* display, void*) {
  std::function<void()> onLost;
  {
    std::lock_guard<std::mutex> guard(Trap().lock);
    const auto it = Trap().connections.find(display);
    if (it == Trap().connections.end()) return;
    onLost = std::move(it->second.onLost);
    it->second.onLost = nullptr;
  }
  if (onLost) onLost();
}

}  // namespace

void TrapErrorsOf(Display* display, std::function<void()> onLost) {
  {
    std::lock_guard<std::mutex> guard(Trap().lock);
    if (Trap().connections.empty()) {
      Trap().previous = XSetErrorHandler(OnXError);
      Trap().previousIO = XSetIOErrorHandler(OnXIOError);
    }
    Trap().connections[display] = STrappedConnection{std::move(onLost), 0, ++Trap().generations};
  }
  XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
}

void CloseTrapped(Display* display) {
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> guard(Trap().lock);
    const auto it = Trap().connections.find(display);
    if (it != Trap().connections.end()) generation = it->second.generation;
  }
  // Closing syncs with the server and can call OnXError on this thread, which would deadlock if
  // the lock were still held.
  XCloseDisplay(display);
  std::lock_guard<std::mutex> guard(Trap().lock);
  const auto it = Trap().connections.find(display);
  // Once closed, the address may already belong to a connection another thread opened and trapped:
  // if ours had generation 3 and the entry now says 4, the entry stays.
  if (it == Trap().connections.end() || it->second.generation != generation) return;
  Trap().connections.erase(it);
  if (Trap().connections.empty()) {
    XSetErrorHandler(Trap().previous);
    XSetIOErrorHandler(Trap().previousIO);
  }
}

bool Failed(Display* display) {
  // Errors arrive asynchronously, so this round trip is needed to bring in those of requests
  // already sent.
  XSync(display, False);
  std::lock_guard<std::mutex> guard(Trap().lock);
  const auto it = Trap().connections.find(display);
  if (it == Trap().connections.end()) return false;
  const bool failed = it->second.lastError != 0;
  it->second.lastError = 0;
  return failed;
}

void ForgetErrorsOf(Display* display) {
  std::lock_guard<std::mutex> guard(Trap().lock);
  const auto it = Trap().connections.find(display);
  if (it != Trap().connections.end()) it->second.lastError = 0;
}

}  // namespace platform

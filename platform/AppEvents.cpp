/*
 * Keeps the application's event handlers, the quit handler and a running flag in plain globals
 * with no lock. An event is offered to a snapshot of the handler list, newest first, and the first
 * real answer ends the search. The application loop is a modal run of the run loop under its own
 * id, and quitting ends that run by the same id.
 */
#include "platform/AppEvents.h"

#include "platform/RunLoop.h"

#include <cstdlib>

namespace platform {

namespace {

struct SAppHandler {
  uint64_t ref;
  std::vector<SHostEventType> types;
  HostEventHandler handler;
};

std::vector<SAppHandler> gAppHandlers;
// Starts at 1, because 0 is the answer for an empty handler.
uint64_t gNextHandlerRef = 1;
std::function<int32_t()> gQuitHandler;
bool gLoopRunning = false;
// The run id of the application loop among the run loop's modal runs.
const uint64_t kApplicationLoopRun = FourCC("appl");

bool Takes(const SAppHandler& entry, const SHostEvent& event) {
  for (const SHostEventType& type : entry.types) {
    if (type.eventClass == event.eventClass && type.kind == event.kind) return true;
  }
  return false;
}

}  // namespace

uint64_t InstallApplicationEventHandler(const std::vector<SHostEventType>& types, HostEventHandler handler) {
  if (!handler) return 0;
  gAppHandlers.push_back({gNextHandlerRef, types, std::move(handler)});
  return gNextHandlerRef++;
}

void RemoveApplicationEventHandler(uint64_t handlerRef) {
  std::erase_if(gAppHandlers, [handlerRef](const SAppHandler& e) { return e.ref == handlerRef; });
}

int32_t SendApplicationEvent(SHostEvent& event) {
  // A handler may install or remove handlers, so the list is copied.
  std::vector<SAppHandler> handlers = gAppHandlers;
  // A handler removed during this pass can still get the event from the copy, and one installed
  // during it waits for the next event.
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (!Takes(*it, event)) continue;
    int32_t result = it->handler(event);
    if (result != kEventNotHandledErr) return result;
  }
  return kEventNotHandledErr;
}

bool InstallQuitHandler(std::function<int32_t()> handler) {
  if (!handler) return false;
  gQuitHandler = std::move(handler);
  return true;
}

void RemoveQuitHandler() { gQuitHandler = nullptr; }

int32_t SendQuitRequest() { return gQuitHandler ? gQuitHandler() : kEventNotHandledErr; }

void RunApplicationEventLoop() {
  // A nested call returns at once, so only the outermost one clears the flag.
  if (gLoopRunning) return;
  gLoopRunning = true;
  RunModal(kApplicationLoopRun);
  gLoopRunning = false;
}

void QuitApplicationEventLoop() {
  if (gLoopRunning) EndModal(kApplicationLoopRun);
}

bool IsApplicationEventLoopRunning() { return gLoopRunning; }

void ExitToShell() { std::exit(0); }

}  // namespace platform

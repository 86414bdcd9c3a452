#pragma once
// The application as the toolkit sees it: handlers of the events sent to the
// application as a whole (commands and keys that no window took), the
// system's request to quit, and the application's event loop, which is the
// process's run loop running until asked to end. Main thread only.

#include "platform/HostEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

using HostEventHandler = std::function<int32_t(SHostEvent& event)>;

struct SHostEventType {
  uint32_t eventClass = 0;
  uint32_t kind = 0;
};

// Installs a handler for the listed event types of the application; returns a
// nonzero reference for RemoveApplicationEventHandler.
uint64_t InstallApplicationEventHandler(const std::vector<SHostEventType>& types, HostEventHandler handler);
void RemoveApplicationEventHandler(uint64_t handlerRef);
// Offers the event to the handlers of its type, the most recently installed
// first, until one handles it; kEventNotHandledErr when none does.
int32_t SendApplicationEvent(SHostEvent& event);

// The handler of the system's request to quit (the user quits from the dock,
// the session ends); one at a time, a new one replaces the old. Returns false
// for an empty handler.
bool InstallQuitHandler(std::function<int32_t()> handler);
void RemoveQuitHandler();
// The system asks the application to quit: the handler's answer, or
// kEventNotHandledErr without a handler.
int32_t SendQuitRequest();

// Runs the process's run loop until QuitApplicationEventLoop.
void RunApplicationEventLoop();
// Ends the running application loop; nothing when none runs.
void QuitApplicationEventLoop();
bool IsApplicationEventLoopRunning();

// Ends the process at once.
[[noreturn]] void ExitToShell();

}  // namespace platform

#pragma once
// The main event loop of the process: custom events posted from any thread and
// handled on the main thread, repeating timers, the main-thread identity and
// nested modal runs.
//
// The main thread is the thread that first installs a handler, adds a timer or
// runs the loop, unless a thread claims it explicitly with SetMainThread (tests,
// or a plug-in that runs the loop on a thread of its own). Handlers and timer
// callbacks only ever run on the thread that runs the loop.
//
// Time is read through MonotonicMicros(), so a test that installs a
// CManualClock moves timers forward by advancing the clock and pumping.

#include <cstdint>
#include <functional>

namespace platform {

// Handles one custom event; returns true when handled. An unhandled event is
// offered to the handler installed before it.
using CustomEventHandler = std::function<bool(uint64_t payload)>;
// Called when a timer fires, with the timer's reference.
using TimerCallback = std::function<void(uint64_t timerRef)>;

// Makes the calling thread the main thread.
void SetMainThread();
// True on the main thread; false on every thread while none has been claimed.
bool IsMainThread();

// Installs a handler for custom events; the most recently installed handler is
// asked first. Returns a nonzero reference for RemoveCustomEventHandler.
uint64_t InstallCustomEventHandler(CustomEventHandler handler);
void RemoveCustomEventHandler(uint64_t handlerRef);

// Appends a custom event to the main queue; any thread may post. An event that
// no handler takes is dropped.
void PostCustomEvent(uint64_t payload);

// Adds a timer that first fires delayMicros from now and then every
// intervalMicros (0: fires once and is removed). Returns a nonzero reference.
uint64_t AddTimer(uint64_t delayMicros, uint64_t intervalMicros, TimerCallback callback);
// Removes a timer; unknown references are ignored.
void RemoveTimer(uint64_t timerRef);

// Handles every event pending at the call and every timer due at the call,
// then returns how many were handled. Never blocks.
int32_t RunPending();

// Blocks until an event is pending, a timer is due, the innermost modal run was
// asked to end, or maxMicros have passed (UINT64_MAX: no limit). Returns true
// when there is work. A thread that runs the loop alternates this with
// RunPending.
bool WaitForWork(uint64_t maxMicros);

// Runs the loop until done() holds (checked after each pass and at least every
// few milliseconds) or timeoutMicros have passed; returns done()'s last answer.
bool RunUntil(const std::function<bool()>& done, uint64_t timeoutMicros);

// Runs the loop until EndModal is called; runs may nest, EndModal ends the
// innermost one. EndModal may be called from any thread.
void RunModal();
void EndModal();

}  // namespace platform

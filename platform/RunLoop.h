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
// The loop's lock: the thread that runs the loop holds it while it handles an
// event or a timer and releases it while it waits for work, in modal runs as
// well. A thread that must find the main thread's state at rest while it
// works (a plug-in's host calls, when the loop runs on a thread of its own)
// takes it meanwhile. It is recursive.
//
// Time is read through MonotonicMicros(), so a test that installs a
// CManualClock moves timers forward by advancing the clock and pumping.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

namespace platform {

// Custom events carry a kind and a payload. Every receiver of custom events
// takes a kind of its own and installs its handlers for that kind only, so an
// event reaches only the receiver it was posted for, whatever its payload.
using CustomEventKind = uint32_t;
// Handles one custom event; returns true when handled. An unhandled event is
// offered to the handler of its kind installed before it.
using CustomEventHandler = std::function<bool(uint64_t payload)>;
// Called when a timer fires, with the timer's reference.
using TimerCallback = std::function<void(uint64_t timerRef)>;

// Makes the calling thread the main thread.
void SetMainThread();
// True on the main thread; false on every thread while none has been claimed.
bool IsMainThread();
// Makes `to` the main thread when `from` is (a thread that ends hands its
// part on).
void HandMainThreadTo(std::thread::id from, std::thread::id to);
// Wakes this thread of the threads that run the loop, for work of its own
// that no event carries: its WaitForWork returns.
void WakeThread(std::thread::id thread);

// A kind that no other caller is given; any thread may ask.
CustomEventKind NewCustomEventKind();
// Installs a handler for the custom events of one kind; of the handlers of a
// kind the most recently installed is asked first. Returns a nonzero reference
// for RemoveCustomEventHandler.
uint64_t InstallCustomEventHandler(CustomEventKind kind, CustomEventHandler handler);
void RemoveCustomEventHandler(uint64_t handlerRef);

// Appends a custom event to the main queue; any thread may post. An event that
// no handler of its kind takes is dropped.
void PostCustomEvent(CustomEventKind kind, uint64_t payload);

// Adds a timer that first fires delayMicros from now and then every
// intervalMicros (0: fires once and is removed). Returns a nonzero reference.
// A pause timer measures time the loop lets pass on purpose: while it is
// pending, the loop's waits for timers are a pause (platform/Clock.h).
uint64_t AddTimer(uint64_t delayMicros, uint64_t intervalMicros, TimerCallback callback, bool pause = false);
// Removes a timer; unknown references are ignored. A timer removed on the
// loop's thread or under the loop's lock never fires afterwards.
void RemoveTimer(uint64_t timerRef);

// Handlers (of events, timers, descriptors and deferred work) may start
// nested runs of the loop: a modal run, or a pause that waits for a
// condition. What a handler below uses must outlive it, so what a handler or
// another thread would delete while other handlers run is deferred until
// none runs.
//
// True when a handler runs other than the calling thread's innermost one: on
// this thread below it, or on another thread (parked in a nested run while
// the caller holds the loop's lock).
bool OtherHandlersRunning();
// Runs work on the loop's thread as soon as no handler runs: at the end of
// the outermost pass. Returns a nonzero reference for CancelDeferred.
uint64_t DeferUntilNoHandlerRuns(std::function<void()> work);
// Work cancelled under the loop's lock, or on the loop's thread, never runs.
void CancelDeferred(uint64_t workRef);

// Calls the callback on the loop's thread whenever the descriptor has data
// to read; a thread waiting for work wakes for it at once. Returns a nonzero
// reference. The callback must read what is there, else it is called again.
uint64_t AddReadWatch(int fd, std::function<void()> callback);
// A watch removed on the loop's thread or under the loop's lock is never
// called afterwards.
void RemoveReadWatch(uint64_t watchRef);

// Handles every event pending at the call, every descriptor that has data
// and every timer due at the call, then returns how many were handled. Never
// blocks.
int32_t RunPending();

// Blocks until an event is pending, a timer is due, a watched descriptor has
// data, the innermost modal run was
// asked to end, or maxMicros have passed (UINT64_MAX: no limit). Returns true
// when there is work. A thread that runs the loop alternates this with
// RunPending.
bool WaitForWork(uint64_t maxMicros);

// Runs the loop until done() holds (checked after each pass and at least every
// few milliseconds) or timeoutMicros have passed; returns done()'s last answer.
bool RunUntil(const std::function<bool()>& done, uint64_t timeoutMicros);

// Runs the loop until EndModal is called with the same run id. Runs may nest;
// each ends only by its own id, and a run asked to end while a run inside it
// still goes returns once that one has returned. The id is the caller's choice
// (one run at a time per id). EndModal may be called from any thread; an id
// that is not running is ignored.
void RunModal(uint64_t run);
// A run that holds what any run inside it needs (a menu holds the pointer and
// the keyboard): before a modal run starts inside it, giveWay is called on
// the loop's thread to let go, and this run ends as soon as that one has
// returned. A run ended before then calls nothing.
void RunModalGivingWay(uint64_t run, std::function<void()> giveWay);
void EndModal(uint64_t run);
// How many modal runs are going; the next run started nests at this depth.
size_t ModalDepth();
// Asks every run at the depth or deeper to end, innermost first: what owned
// them (a window that opened a menu or an alert) has gone away.
void EndModalRunsFrom(size_t depth);

void LockLoop();
void UnlockLoop();
// Takes the lock only when no other thread holds it; never waits.
bool TryLockLoop();
// True when the calling thread holds the loop's lock.
bool HoldsLoop();

// Puts the loop's lock down whole for a scope when the calling thread holds
// it, so that a wait on the main thread (a pause between messages to the
// instrument) never keeps other threads out; takes it up again at the same
// depth. Nothing when the thread does not hold it.
class CLoopReleased {
public:
  CLoopReleased();
  ~CLoopReleased();
  CLoopReleased(const CLoopReleased&) = delete;
  CLoopReleased& operator=(const CLoopReleased&) = delete;

private:
  uint32_t mHeld;
};

// Holds the loop's lock for a scope.
class CLoopLock {
public:
  CLoopLock() { LockLoop(); }
  ~CLoopLock() { UnlockLoop(); }
  CLoopLock(const CLoopLock&) = delete;
  CLoopLock& operator=(const CLoopLock&) = delete;
};

}  // namespace platform

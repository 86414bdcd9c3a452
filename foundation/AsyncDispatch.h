#pragma once
// The cross-thread dispatcher: carries work from any thread to the main thread
// and runs millisecond timers there.
//
// NotifyEvent delivers handler->OnAsyncEvent(type, param) on the main thread:
// at once when called on the dispatcher's owner thread without forceQueue
// (overtaking anything still queued), otherwise from the run loop in posting
// order. Timers (ids 128 to 1151) call their handler's OnAsyncTimer(id) on the
// main thread every period. Handlers are not owned and must outlive every item
// queued for them and every timer of theirs.

#include <cstdint>

class IAsyncDispatchHandler {
public:
  virtual ~IAsyncDispatchHandler() = default;
  virtual void OnAsyncTimer(int32_t id) = 0;
  virtual void OnAsyncEvent(int32_t type, int32_t param) = 0;
};

class IAsyncDispatch {
public:
  static constexpr int32_t kFirstTimerId = 128;
  static constexpr int32_t kLastTimerId = 1151;

  virtual ~IAsyncDispatch() = default;
  // Takes the lowest free id into *id; the timer does not run yet. False when
  // every id is taken. Timer operations belong to the owner thread.
  virtual bool CreateTimer(IAsyncDispatchHandler* handler, int32_t* id) = 0;
  // ms > 0 (re)starts the timer with that period; ms <= 0 stops it. False for
  // an unknown id. A pause timer measures a pause (platform::AddTimer).
  virtual bool SetTimerPeriod(int32_t id, int32_t ms, bool pause = false) = 0;
  // Stops the timer and frees its id. False for an unknown id.
  virtual bool DestroyTimer(int32_t id) = 0;
  // Any thread may post.
  virtual void NotifyEvent(IAsyncDispatchHandler* handler, int32_t type, int32_t param,
                           bool forceQueue) = 0;
};

// Creates a dispatcher owned by the calling thread, which must be the main
// thread. The caller deletes it.
IAsyncDispatch* AsyncDispatchCreate();

// Threads that share the run loop each handle whatever event comes first, so
// a handler of a dispatcher the calling thread owns may run on another one,
// parked there in a nested run while the owner goes on. Runs the loop until
// no such handler runs: what they use may go then. For an owner about to
// tear down what its dispatchers' handlers use.
void AsyncDispatchAwaitHandlersElsewhere();

#pragma once
// The dispatcher on the platform run loop. Queued work is announced by a
// custom run-loop event of the dispatchers' own kind that carries the
// dispatcher's id; the handler looks the id up among the live dispatchers, so
// an announcement that outlives its dispatcher is dropped without touching it.

#include "foundation/AsyncDispatch.h"
#include "foundation/TQBMutex.h"
#include "platform/RunLoop.h"

#include <deque>
#include <map>
#include <thread>

class CAsyncDispatchImpl : public IAsyncDispatch {
public:
  CAsyncDispatchImpl();
  ~CAsyncDispatchImpl() override;

  bool CreateTimer(IAsyncDispatchHandler* handler, int32_t* id) override;
  bool SetTimerPeriod(int32_t id, int32_t ms, bool pause = false) override;
  bool DestroyTimer(int32_t id) override;
  void NotifyEvent(IAsyncDispatchHandler* handler, int32_t type, int32_t param,
                   bool forceQueue) override;

  // The kind of run-loop event that every dispatcher's announcements share;
  // no other receiver sees it.
  static platform::CustomEventKind AnnouncementKind();

private:
  struct QueuedEvent {
    IAsyncDispatchHandler* handler;
    int32_t type;
    int32_t param;
  };
  struct TimerEvent {
    IAsyncDispatchHandler* handler;
    int32_t periodMs;  // 0: stopped
  };

  static bool EventHandler(uint64_t dispatcherId);
  static void OnFlushQueue(uint64_t dispatcherId);
  static void EventLoopTimerProc(uint64_t dispatcherId, uint64_t timerRef);
  void StopRunningTimer(int32_t id);

  const uint64_t mId;  // never reused, so a stale announcement cannot name a new dispatcher
  const std::thread::id mOwnerThread;
  uint64_t mHandlerRef = 0;
  TQBMutex mQueueLock{TQBMutex::kRecursive};
  std::deque<QueuedEvent> mQueue;            // guarded by mQueueLock
  std::map<int32_t, uint64_t> mRunningTimers;  // id -> run-loop timer, 0 when not running
  std::map<int32_t, TimerEvent> mTimers;
};

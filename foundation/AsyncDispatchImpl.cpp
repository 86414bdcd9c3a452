#include "foundation/AsyncDispatchImpl.h"

#include "platform/RunLoop.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// The live dispatchers by id. Announcements and timer firings name a
// dispatcher by id and reach it only through this table, so nothing ever
// touches a dispatcher after its destructor has begun.
struct Registry {
  std::mutex mutex;
  std::map<uint64_t, CAsyncDispatchImpl*> live;
  // How many handlers run on a thread other than their dispatcher's owner,
  // by owner.
  std::map<std::thread::id, size_t> elsewhere;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Counts a handler while it runs, when its dispatcher's owner is another
// thread. Made under the registry's lock, with the look-up that chose the
// handler, so that no look of the owner's falls between the two.
class CHandlerElsewhere {
public:
  explicit CHandlerElsewhere(std::thread::id owner) : mOwner(owner) {
    if (mOwner != std::this_thread::get_id()) ++TheRegistry().elsewhere[mOwner];
  }
  ~CHandlerElsewhere() {
    if (mOwner == std::this_thread::get_id()) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (--registry.elsewhere[mOwner] == 0) registry.elsewhere.erase(mOwner);
  }
  CHandlerElsewhere(const CHandlerElsewhere&) = delete;
  CHandlerElsewhere& operator=(const CHandlerElsewhere&) = delete;

private:
  const std::thread::id mOwner;
};

uint64_t NextDispatcherId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

IAsyncDispatch* AsyncDispatchCreate() { return new CAsyncDispatchImpl(); }

void AsyncDispatchAwaitHandlersElsewhere() {
  const std::thread::id owner = std::this_thread::get_id();
  platform::RunUntil(
      [owner] {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        return registry.elsewhere.count(owner) == 0;
      },
      std::numeric_limits<uint64_t>::max());
}

platform::CustomEventKind CAsyncDispatchImpl::AnnouncementKind() {
  static const platform::CustomEventKind kind = platform::NewCustomEventKind();
  return kind;
}

CAsyncDispatchImpl::CAsyncDispatchImpl()
    : mId(NextDispatcherId()), mOwnerThread(std::this_thread::get_id()) {
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.live.emplace(mId, this);
  }
  mHandlerRef = platform::InstallCustomEventHandler(AnnouncementKind(), &CAsyncDispatchImpl::EventHandler);
}

CAsyncDispatchImpl::~CAsyncDispatchImpl() {
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.live.erase(mId);
  }
  platform::RemoveCustomEventHandler(mHandlerRef);
  // Owners destroy their timers first; a timer left running would otherwise
  // keep firing into the void for the life of the process.
  for (const auto& [id, ref] : mRunningTimers) {
    if (ref != 0) platform::RemoveTimer(ref);
  }
  TQBStMutexLock lock(mQueueLock);
  mQueue.clear();  // dropped without delivery
}

bool CAsyncDispatchImpl::CreateTimer(IAsyncDispatchHandler* handler, int32_t* id) {
  for (int32_t candidate = kFirstTimerId; candidate <= kLastTimerId; ++candidate) {
    if (mTimers.count(candidate) == 0) {
      mTimers[candidate] = TimerEvent{handler, 0};
      mRunningTimers[candidate] = 0;
      *id = candidate;
      return true;
    }
  }
  return false;
}

void CAsyncDispatchImpl::StopRunningTimer(int32_t id) {
  uint64_t& ref = mRunningTimers[id];
  if (ref != 0) {
    platform::RemoveTimer(ref);
    ref = 0;
  }
}

bool CAsyncDispatchImpl::SetTimerPeriod(int32_t id, int32_t ms, bool pause) {
  auto timer = mTimers.find(id);
  if (timer == mTimers.end()) return false;
  StopRunningTimer(id);
  if (ms > 0) {
    const uint64_t periodMicros = static_cast<uint64_t>(ms) * 1000u;
    const uint64_t dispatcherId = mId;
    mRunningTimers[id] = platform::AddTimer(
        periodMicros, periodMicros,
        [dispatcherId](uint64_t ref) { EventLoopTimerProc(dispatcherId, ref); }, pause);
    timer->second.periodMs = ms;
  } else {
    timer->second.periodMs = 0;
  }
  return true;
}

bool CAsyncDispatchImpl::DestroyTimer(int32_t id) {
  if (mTimers.erase(id) == 0) return false;
  StopRunningTimer(id);
  mRunningTimers.erase(id);
  return true;
}

void CAsyncDispatchImpl::NotifyEvent(IAsyncDispatchHandler* handler, int32_t type, int32_t param,
                                     bool forceQueue) {
  if (!forceQueue && std::this_thread::get_id() == mOwnerThread) {
    handler->OnAsyncEvent(type, param);
    return;
  }
  {
    TQBStMutexLock lock(mQueueLock);
    mQueue.push_back(QueuedEvent{handler, type, param});
  }
  // One announcement per item; the first one to arrive delivers the whole queue.
  platform::PostCustomEvent(AnnouncementKind(), mId);
}

bool CAsyncDispatchImpl::EventHandler(uint64_t dispatcherId) {
  // Whichever dispatcher's handler is asked serves the dispatcher the event names.
  OnFlushQueue(dispatcherId);
  return true;
}

void CAsyncDispatchImpl::OnFlushQueue(uint64_t dispatcherId) {
  Registry& registry = TheRegistry();
  // The dispatcher is looked up again for every item: a handler may destroy it.
  for (;;) {
    QueuedEvent item;
    std::optional<CHandlerElsewhere> counted;
    {
      std::lock_guard<std::mutex> lock(registry.mutex);
      auto live = registry.live.find(dispatcherId);
      if (live == registry.live.end()) return;
      CAsyncDispatchImpl* self = live->second;
      TQBStMutexLock queueLock(self->mQueueLock);
      if (self->mQueue.empty()) return;
      item = self->mQueue.front();
      self->mQueue.pop_front();
      counted.emplace(self->mOwnerThread);
    }
    // No lock is held while the handler runs, so it may post again.
    item.handler->OnAsyncEvent(item.type, item.param);
  }
}

void CAsyncDispatchImpl::EventLoopTimerProc(uint64_t dispatcherId, uint64_t timerRef) {
  IAsyncDispatchHandler* handler = nullptr;
  int32_t firing = 0;
  std::optional<CHandlerElsewhere> counted;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto live = registry.live.find(dispatcherId);
    if (live == registry.live.end()) return;
    CAsyncDispatchImpl* self = live->second;
    // Timers are created, changed and fired on the owner thread only, so the
    // timer tables need no lock.
    for (const auto& [id, ref] : self->mRunningTimers) {
      if (ref != timerRef) continue;
      auto timer = self->mTimers.find(id);
      if (timer == self->mTimers.end()) return;
      handler = timer->second.handler;
      firing = id;
      break;
    }
    if (handler == nullptr) return;
    counted.emplace(self->mOwnerThread);
  }
  handler->OnAsyncTimer(firing);
}

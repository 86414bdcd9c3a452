#include "platform/RunLoop.h"

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();
// RunUntil looks at its predicate at least this often, so a condition that a
// worker makes true without posting is still noticed.
constexpr uint64_t kPollMicros = 2000;

struct Timer {
  uint64_t dueMicros;
  uint64_t intervalMicros;
  std::shared_ptr<TimerCallback> callback;
  bool pause;
};

struct Handler {
  CustomEventKind kind;
  std::shared_ptr<CustomEventHandler> handle;
};

struct Event {
  CustomEventKind kind;
  uint64_t payload;
};

struct ReadWatch {
  int fd;
  std::shared_ptr<std::function<void()>> callback;
};

struct ModalRun {
  uint64_t id;
  bool ended;
  std::function<void()> giveWay;  // called, and the run ended, when a run starts inside it
};

struct Loop {
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<std::thread::id> mainThread;
  uint64_t nextRef = 1;
  CustomEventKind nextKind = 1;
  std::map<uint64_t, Handler> handlers;  // ascending = install order
  std::deque<Event> events;
  std::map<uint64_t, Timer> timers;
  std::vector<ModalRun> modalRuns;  // the nested modal runs, innermost last
  std::map<uint64_t, ReadWatch> readWatches;
  // Work waiting until no handler runs, in the order it was deferred.
  std::map<uint64_t, std::function<void()>> deferred;
  // Written to wake the threads that wait on the watched descriptors: each
  // waits on one of its own while it waits, so that the thread that drains
  // its own never takes another's wake-up.
  std::vector<int> wakeFds;
  // The threads woken by name that have not looked yet: several threads may
  // run the loop, and the work one was woken for may be its own.
  std::vector<std::thread::id> woken;
};

// A recursive lock that its owner can put down whole while it waits and take
// up again at the same depth.
struct LoopLockState {
  std::mutex mutex;
  std::condition_variable freed;
  std::optional<std::thread::id> owner;
  uint32_t depth = 0;

  void Lock(uint32_t levels) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto self = std::this_thread::get_id();
    freed.wait(lock, [&] { return !owner || *owner == self; });
    owner = self;
    depth += levels;
  }
  bool TryLock() {
    std::lock_guard<std::mutex> lock(mutex);
    const auto self = std::this_thread::get_id();
    if (owner && *owner != self) return false;
    owner = self;
    ++depth;
    return true;
  }
  void Unlock() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!owner || *owner != std::this_thread::get_id() || depth == 0) return;
      if (--depth > 0) return;
      owner.reset();
    }
    freed.notify_all();
  }
  // Puts the lock down whole when the caller holds it; answers the depth to restore.
  uint32_t ReleaseAll() {
    uint32_t held = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!owner || *owner != std::this_thread::get_id()) return 0;
      held = depth;
      depth = 0;
      owner.reset();
    }
    freed.notify_all();
    return held;
  }
};

LoopLockState& TheLoopLock() {
  static LoopLockState state;
  return state;
}

// How many handlers are running, in every thread and on each thread's stack
// (a handler parked in a nested run or a pause counts). Kept without
// thread-local storage, which a plug-in's library may not keep alive.
std::atomic<size_t> gHandlersRunning{0};
std::mutex gHandlerThreadsLock;
std::vector<std::pair<std::thread::id, size_t>> gHandlerThreads;

// Adds delta to the calling thread's count; answers the new count.
size_t CountOwnHandler(int delta) {
  const auto self = std::this_thread::get_id();
  std::lock_guard<std::mutex> hold(gHandlerThreadsLock);
  auto it = std::find_if(gHandlerThreads.begin(), gHandlerThreads.end(), [&](const auto& e) { return e.first == self; });
  if (it == gHandlerThreads.end()) {
    if (delta <= 0) return 0;
    gHandlerThreads.emplace_back(self, 0);
    it = gHandlerThreads.end() - 1;
  }
  it->second = static_cast<size_t>(static_cast<int64_t>(it->second) + delta);
  const size_t count = it->second;
  if (count == 0) gHandlerThreads.erase(it);
  return count;
}

// Holds the loop's lock while one event or timer is handled.
class CHandling {
public:
  CHandling() {
    TheLoopLock().Lock(1);
    ++gHandlersRunning;
    CountOwnHandler(1);
  }
  ~CHandling() {
    CountOwnHandler(-1);
    --gHandlersRunning;
    TheLoopLock().Unlock();
  }
  CHandling(const CHandling&) = delete;
  CHandling& operator=(const CHandling&) = delete;
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

// Wakes the threads that wait for work, on the condition or on the
// descriptors. Written under the mutex: a waiter closes its descriptor only
// after it has taken it off the list under the mutex.
void Wake(Loop& loop) {
  loop.wake.notify_all();
  std::lock_guard<std::mutex> lock(loop.mutex);
  const uint64_t one = 1;
  for (const int fd : loop.wakeFds) [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
}

// The watched descriptors that have data now, waiting at most timeoutMicros
// (0: not at all) unless woken. Called without the loop's mutex.
std::vector<uint64_t> ReadyWatches(const std::vector<std::pair<uint64_t, int>>& watches, int wakeFd,
                                   uint64_t timeoutMicros) {
  std::vector<pollfd> fds;
  for (const auto& [ref, fd] : watches) fds.push_back({fd, POLLIN, 0});
  if (wakeFd >= 0) fds.push_back({wakeFd, POLLIN, 0});
  timespec timeout{static_cast<time_t>(timeoutMicros / 1'000'000), static_cast<long>(timeoutMicros % 1'000'000) * 1000};
  std::vector<uint64_t> ready;
  if (ppoll(fds.data(), fds.size(), timeoutMicros == kNoLimit ? nullptr : &timeout, nullptr) <= 0) return ready;
  for (size_t i = 0; i < watches.size(); ++i) {
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(watches[i].first);
  }
  if (wakeFd >= 0 && (fds.back().revents & POLLIN)) {
    uint64_t drained = 0;
    [[maybe_unused]] const ssize_t n = read(wakeFd, &drained, sizeof drained);
  }
  return ready;
}

std::vector<std::pair<uint64_t, int>> WatchList(const Loop& loop) {
  std::vector<std::pair<uint64_t, int>> out;
  for (const auto& [ref, watch] : loop.readWatches) out.emplace_back(ref, watch.fd);
  return out;
}

// The first thread that uses the loop becomes the main thread.
void ClaimMainThread(Loop& loop) {
  if (!loop.mainThread) loop.mainThread = std::this_thread::get_id();
}

void HandleEvent(Loop& loop, const Event& event) {
  // Walk the handlers of the event's kind from the newest down, looking each
  // one up again so that a handler removed by an earlier one is never called.
  uint64_t below = kNoLimit;
  for (;;) {
    std::shared_ptr<CustomEventHandler> handler;
    {
      std::lock_guard<std::mutex> lock(loop.mutex);
      auto it = loop.handlers.lower_bound(below);
      do {
        if (it == loop.handlers.begin()) return;
        --it;
      } while (it->second.kind != event.kind);
      below = it->first;
      handler = it->second.handle;
    }
    if ((*handler)(event.payload)) return;
  }
}

// Fires the due timer with the earliest due time among those added before
// addedBefore; false when none is due. The timer is chosen under the loop's
// lock, so one that a thread holding the lock removed is never fired
// afterwards.
bool FireOneDueTimer(Loop& loop, uint64_t now, uint64_t addedBefore) {
  CHandling handling;
  uint64_t ref = 0;
  std::shared_ptr<TimerCallback> callback;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    auto due = loop.timers.end();
    for (auto it = loop.timers.begin(); it != loop.timers.end(); ++it) {
      if (it->first < addedBefore && it->second.dueMicros <= now &&
          (due == loop.timers.end() || it->second.dueMicros < due->second.dueMicros)) {
        due = it;
      }
    }
    if (due == loop.timers.end()) return false;
    ref = due->first;
    callback = due->second.callback;
    Timer& timer = due->second;
    if (timer.intervalMicros == 0) {
      loop.timers.erase(due);
    } else {
      // A late timer fires once, not once for every interval it missed.
      timer.dueMicros += timer.intervalMicros;
      if (timer.dueMicros <= now) timer.dueMicros = now + timer.intervalMicros;
    }
  }
  (*callback)(ref);
  return true;
}

// Runs the deferred work once no handler runs any more; work deferred by it
// waits for the next time.
int32_t RunDeferred(Loop& loop) {
  if (gHandlersRunning.load() != 0) return 0;
  std::vector<uint64_t> refs;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    for (const auto& [ref, work] : loop.deferred) refs.push_back(ref);
  }
  int32_t ran = 0;
  for (const uint64_t ref : refs) {
    CHandling handling;
    std::function<void()> work;
    {
      // Taken under the loop's lock: work cancelled meanwhile is not run.
      std::lock_guard<std::mutex> lock(loop.mutex);
      const auto it = loop.deferred.find(ref);
      if (it == loop.deferred.end()) continue;
      work = std::move(it->second);
      loop.deferred.erase(it);
    }
    work();
    ++ran;
  }
  return ran;
}

// Only the innermost run can return: an outer one asked to end waits for it.
bool ModalEndRequested(const Loop& loop) {
  return !loop.modalRuns.empty() && loop.modalRuns.back().ended;
}

// When the loop's next timer is due (kNoLimit: none), and whether a pause
// timer is pending: until it is due, the time passing is the point, so the
// other timers due before it are waited for as part of the pause.
std::pair<uint64_t, bool> NextTimer(const Loop& loop) {
  std::pair<uint64_t, bool> next{kNoLimit, false};
  for (const auto& [ref, timer] : loop.timers) {
    next.first = std::min(next.first, timer.dueMicros);
    next.second = next.second || timer.pause;
  }
  return next;
}

// Waits for work until the clock passes maxMicros from now. A polling wait
// also returns after a short while of real time: its caller looks at a
// condition that may change without a post, whatever the clock does.
bool WaitUnlocked(uint64_t maxMicros, bool poll) {
  Loop& loop = TheLoop();
  const uint64_t start = MonotonicMicros();
  const uint64_t limit = maxMicros == kNoLimit ? kNoLimit : start + maxMicros;
  std::unique_lock<std::mutex> lock(loop.mutex);
  ClaimMainThread(loop);
  for (bool waited = false;; waited = true) {
    if (const auto me = std::find(loop.woken.begin(), loop.woken.end(), std::this_thread::get_id());
        me != loop.woken.end()) {
      loop.woken.erase(me);
      return true;
    }
    if (!loop.events.empty() || ModalEndRequested(loop)) return true;
    if (!loop.deferred.empty() && gHandlersRunning.load() == 0) return true;
    const auto [nextDue, pause] = NextTimer(loop);
    const uint64_t now = MonotonicMicros();
    if (nextDue <= now) return true;
    if (limit <= now || (poll && waited)) return false;
    const uint64_t until = std::min(nextDue, limit);
    if (!loop.readWatches.empty()) {
      // Wait on the descriptors and the wake descriptor instead of the condition.
      const auto watches = WatchList(loop);
      const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
      if (wakeFd >= 0) loop.wakeFds.push_back(wakeFd);
      lock.unlock();
      uint64_t timeout = until == kNoLimit ? kNoLimit : until - now;
      // Without a descriptor of its own it cannot be woken: it looks again soon.
      if (poll || wakeFd < 0) timeout = std::min(timeout, kPollMicros);
      const bool ready = !ReadyWatches(watches, wakeFd, timeout).empty();
      lock.lock();
      if (wakeFd >= 0) {
        std::erase(loop.wakeFds, wakeFd);
        close(wakeFd);
      }
      if (ready) return true;
    } else if (poll) {
      PollOnceForRealMicros(loop.wake, lock, std::min(until - now, kPollMicros));
    } else if (until == kNoLimit) {
      loop.wake.wait(lock);
    } else if (pause && until == nextDue) {
      // The pause ends early for work or an earlier timer.
      PauseUntilMicros(loop.wake, lock, until, [&] {
        return !loop.events.empty() || ModalEndRequested(loop) || NextTimer(loop).first < until;
      });
    } else {
      WaitOnceUntilMicros(loop.wake, lock, until);
    }
  }
}

// A modal run inside a handler waits here too: other threads get the lock
// while nothing is being handled.
bool WaitReleasingLoop(uint64_t maxMicros, bool poll) {
  LoopLockState& loopLock = TheLoopLock();
  const uint32_t held = loopLock.ReleaseAll();
  const bool work = WaitUnlocked(maxMicros, poll);
  if (held > 0) loopLock.Lock(held);
  return work;
}

}  // namespace

void SetMainThread() {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  loop.mainThread = std::this_thread::get_id();
}

void WakeThread(std::thread::id thread) {
  Loop& loop = TheLoop();
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    if (std::find(loop.woken.begin(), loop.woken.end(), thread) == loop.woken.end()) loop.woken.push_back(thread);
  }
  Wake(loop);
}

void HandMainThreadTo(std::thread::id from, std::thread::id to) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  if (loop.mainThread == from) loop.mainThread = to;
}

bool IsMainThread() {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  return loop.mainThread == std::this_thread::get_id();
}

CustomEventKind NewCustomEventKind() {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  return loop.nextKind++;
}

uint64_t InstallCustomEventHandler(CustomEventKind kind, CustomEventHandler handler) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  ClaimMainThread(loop);
  const uint64_t ref = loop.nextRef++;
  loop.handlers.emplace(ref, Handler{kind, std::make_shared<CustomEventHandler>(std::move(handler))});
  return ref;
}

void RemoveCustomEventHandler(uint64_t handlerRef) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  loop.handlers.erase(handlerRef);
}

void PostCustomEvent(CustomEventKind kind, uint64_t payload) {
  Loop& loop = TheLoop();
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    loop.events.push_back(Event{kind, payload});
  }
  Wake(loop);
}

uint64_t AddTimer(uint64_t delayMicros, uint64_t intervalMicros, TimerCallback callback, bool pause) {
  Loop& loop = TheLoop();
  const uint64_t now = MonotonicMicros();
  uint64_t ref;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    ClaimMainThread(loop);
    ref = loop.nextRef++;
    loop.timers.emplace(ref, Timer{now + delayMicros, intervalMicros,
                                   std::make_shared<TimerCallback>(std::move(callback)), pause});
  }
  Wake(loop);  // a thread waiting for work may now have an earlier deadline
  return ref;
}

uint64_t AddReadWatch(int fd, std::function<void()> callback) {
  Loop& loop = TheLoop();
  uint64_t ref;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    ClaimMainThread(loop);
    ref = loop.nextRef++;
    loop.readWatches.emplace(ref, ReadWatch{fd, std::make_shared<std::function<void()>>(std::move(callback))});
  }
  Wake(loop);  // a waiting thread starts watching it too
  return ref;
}

void RemoveReadWatch(uint64_t watchRef) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  loop.readWatches.erase(watchRef);
}

uint64_t DeferUntilNoHandlerRuns(std::function<void()> work) {
  Loop& loop = TheLoop();
  uint64_t ref;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    ref = loop.nextRef++;
    loop.deferred.emplace(ref, std::move(work));
  }
  Wake(loop);
  return ref;
}

void CancelDeferred(uint64_t workRef) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  loop.deferred.erase(workRef);
}

bool OtherHandlersRunning() { return gHandlersRunning.load() > std::min<size_t>(CountOwnHandler(0), 1); }

void RemoveTimer(uint64_t timerRef) {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  loop.timers.erase(timerRef);
}

int32_t RunPending() {
  Loop& loop = TheLoop();
  size_t pending;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    ClaimMainThread(loop);
    pending = loop.events.size();
  }
  int32_t handled = 0;
  // Only the events present at the call: a handler that keeps posting cannot
  // hold this pass forever.
  for (; pending > 0; --pending) {
    Event event;
    {
      std::lock_guard<std::mutex> lock(loop.mutex);
      if (loop.events.empty()) break;
      event = loop.events.front();
      loop.events.pop_front();
    }
    {
      CHandling handling;
      HandleEvent(loop, event);
    }
    ++handled;
  }
  std::vector<std::pair<uint64_t, int>> watches;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    watches = WatchList(loop);
  }
  if (!watches.empty()) {
    for (const uint64_t ref : ReadyWatches(watches, -1, 0)) {
      CHandling handling;
      std::shared_ptr<std::function<void()>> callback;
      {
        // Looked up again under the loop's lock: an earlier callback, or a
        // thread that held the lock meanwhile, may have removed it.
        std::lock_guard<std::mutex> lock(loop.mutex);
        const auto it = loop.readWatches.find(ref);
        if (it == loop.readWatches.end()) continue;
        callback = it->second.callback;
      }
      (*callback)();
      ++handled;
    }
  }
  const uint64_t now = MonotonicMicros();
  // A timer that a timer of this pass adds fires at the next pass, even
  // when the clock has not moved since (test time, or the same microsecond):
  // "at the next turn" then holds, and one that re-adds itself at no delay
  // cannot hold the pass forever.
  uint64_t addedBefore;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    addedBefore = loop.nextRef;
  }
  while (FireOneDueTimer(loop, now, addedBefore)) ++handled;
  handled += RunDeferred(loop);
  return handled;
}

bool WaitForWork(uint64_t maxMicros) { return WaitReleasingLoop(maxMicros, false); }

void LockLoop() { TheLoopLock().Lock(1); }

CLoopReleased::CLoopReleased() : mHeld(TheLoopLock().ReleaseAll()) {}

CLoopReleased::~CLoopReleased() {
  if (mHeld > 0) TheLoopLock().Lock(mHeld);
}

void UnlockLoop() { TheLoopLock().Unlock(); }

bool TryLockLoop() { return TheLoopLock().TryLock(); }

bool HoldsLoop() {
  LoopLockState& state = TheLoopLock();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.owner == std::this_thread::get_id() && state.depth > 0;
}

bool RunUntil(const std::function<bool()>& done, uint64_t timeoutMicros) {
  const uint64_t start = MonotonicMicros();
  for (;;) {
    RunPending();
    if (done()) return true;
    const uint64_t elapsed = MonotonicMicros() - start;
    if (elapsed >= timeoutMicros) return false;
    WaitReleasingLoop(timeoutMicros - elapsed, true);
  }
}

void RunModal(uint64_t run) { RunModalGivingWay(run, nullptr); }

void RunModalGivingWay(uint64_t run, std::function<void()> giveWay) {
  Loop& loop = TheLoop();
  std::vector<std::function<void()>> yielding;  // innermost first
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    ClaimMainThread(loop);
    for (auto it = loop.modalRuns.rbegin(); it != loop.modalRuns.rend(); ++it) {
      if (!it->giveWay) continue;
      if (!it->ended) yielding.push_back(std::move(it->giveWay));
      it->giveWay = nullptr;
      it->ended = true;
    }
  }
  for (const auto& yield : yielding) yield();
  size_t level;
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    loop.modalRuns.push_back(ModalRun{run, false, std::move(giveWay)});
    level = loop.modalRuns.size() - 1;
  }
  for (;;) {
    RunPending();
    {
      // Runs nested in this one have returned: it is the innermost again.
      std::lock_guard<std::mutex> lock(loop.mutex);
      if (loop.modalRuns[level].ended) {
        loop.modalRuns.pop_back();
        return;
      }
    }
    WaitForWork(kNoLimit);
  }
}

void EndModal(uint64_t run) {
  Loop& loop = TheLoop();
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    auto it = std::find_if(loop.modalRuns.rbegin(), loop.modalRuns.rend(),
                           [run](const ModalRun& m) { return m.id == run && !m.ended; });
    if (it == loop.modalRuns.rend()) return;
    it->ended = true;
  }
  Wake(loop);
}

size_t ModalDepth() {
  Loop& loop = TheLoop();
  std::lock_guard<std::mutex> lock(loop.mutex);
  return loop.modalRuns.size();
}

void EndModalRunsFrom(size_t depth) {
  Loop& loop = TheLoop();
  {
    std::lock_guard<std::mutex> lock(loop.mutex);
    for (size_t i = depth; i < loop.modalRuns.size(); ++i) loop.modalRuns[i].ended = true;
  }
  Wake(loop);
}

}  // namespace platform

#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <time.h>

namespace platform {
namespace {
// The installed clock (null: the system's) and which of two counts its calls
// take, in one word so that both are read together: the low bit is the
// count's (a clock's address is even). Each installation takes the count the
// one before it did not, so that the calls through the clock replaced can be
// waited for while those through the new one go on.
std::atomic<uintptr_t> g_clockInstalled{0};
std::atomic<uint32_t> g_clockCalls[2];            // calls in flight through the clock of each count
std::atomic<bool> g_waitingForClockCalls{false};  // an installation waits for a count to fall to zero

IClock* ClockOf(uintptr_t word) { return reinterpret_cast<IClock*>(word & ~uintptr_t{1}); }

// A call that reads the time or waits through the installed clock, counted in
// flight while this lives; with no clock installed nothing is counted.
class CClockCall {
public:
  CClockCall() {
    for (;;) {
      const uintptr_t word = g_clockInstalled.load();
      mClock = ClockOf(word);
      if (mClock == nullptr) return;
      mCalls = &g_clockCalls[word & 1];
      mCalls->fetch_add(1);
      // Still installed once counted: whoever replaces it waits for this call.
      if (g_clockInstalled.load() == word) return;
      Leave();
    }
  }
  ~CClockCall() {
    if (mClock != nullptr) Leave();
  }
  CClockCall(const CClockCall&) = delete;
  CClockCall& operator=(const CClockCall&) = delete;

  IClock* Clock() const { return mClock; }

private:
  void Leave() {
    if (mCalls->fetch_sub(1) == 1 && g_waitingForClockCalls.load()) mCalls->notify_all();
  }

  IClock* mClock = nullptr;
  std::atomic<uint32_t>* mCalls = nullptr;
};

// The longest real-time wait made at once: far beyond any deadline the
// product sets, and short enough never to overflow the standard library's
// clock arithmetic.
constexpr uint64_t kLongestWaitMicros = uint64_t{24} * 3600 * 1000000;
// How long a wait on a clock that moves on its own lasts before the clock is
// looked at again.
constexpr uint64_t kSliceMicros = 2000;

uint64_t SystemMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

// One wait; false when the deadline had passed already.
bool WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadline, bool pause) {
  const CClockCall call;
  IClock* clock = call.Clock();
  const uint64_t now = clock != nullptr ? clock->NowMicros() : SystemMicros();
  if (now >= deadline) return false;
  if (clock != nullptr) {
    clock->WaitOnce(cv, lock, deadline, pause);
  } else {
    cv.wait_for(lock, std::chrono::microseconds(std::min(deadline - now, kLongestWaitMicros)));
  }
  return true;
}

bool WaitOnClock(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadline,
                 const std::function<bool()>& done, bool pause) {
  for (;;) {
    if (done()) return true;
    if (!WaitOnce(cv, lock, deadline, pause)) return false;
  }
}
}  // namespace

uint64_t MonotonicMicros() {
  const CClockCall call;
  return call.Clock() != nullptr ? call.Clock()->NowMicros() : SystemMicros();
}

void SetClockForTesting(IClock* clock) {
  static std::mutex installing;
  const std::lock_guard<std::mutex> one(installing);
  const uintptr_t old = g_clockInstalled.load();
  IClock* replaced = ClockOf(old);
  if (replaced == clock) return;
  if (clock != nullptr) clock->OnInstalled(true);
  g_clockInstalled.store(reinterpret_cast<uintptr_t>(clock) | ((old & 1) ^ 1));
  if (replaced == nullptr) return;
  replaced->OnInstalled(false);
  std::atomic<uint32_t>& calls = g_clockCalls[old & 1];
  g_waitingForClockCalls.store(true);
  for (uint32_t inFlight = calls.load(); inFlight != 0; inFlight = calls.load()) calls.wait(inFlight);
  g_waitingForClockCalls.store(false);
}

void WaitOnceUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         uint64_t deadlineMicros) {
  WaitOnce(cv, lock, deadlineMicros, false);
}

bool WaitUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadlineMicros,
                     const std::function<bool()>& done) {
  return WaitOnClock(cv, lock, deadlineMicros, done, false);
}

bool PauseUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadlineMicros,
                      const std::function<bool()>& done) {
  return WaitOnClock(cv, lock, deadlineMicros, done, true);
}

void PollOnceForRealMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t micros) {
  cv.wait_for(lock, std::chrono::microseconds(std::min(micros, kLongestWaitMicros)));
}

void SleepUntilMicros(uint64_t deadlineMicros) {
  if (ClockOf(g_clockInstalled.load()) == nullptr) {
    const timespec deadline{static_cast<time_t>(deadlineMicros / 1000000u),
                            static_cast<long>(deadlineMicros % 1000000u * 1000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(mutex);
  PauseUntilMicros(cv, lock, deadlineMicros, [] { return false; });
}

void SleepForMicros(uint64_t micros) { SleepUntilMicros(MonotonicMicros() + micros); }

void IClock::WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadlineMicros,
                      bool /*pause*/) {
  const uint64_t now = NowMicros();
  if (now < deadlineMicros) {
    cv.wait_for(lock, std::chrono::microseconds(std::min(deadlineMicros - now, kSliceMicros)));
  }
}

// --- CManualClock -------------------------------------------------------------

CManualClock::~CManualClock() {
  // A test that ends with it still installed: the system's clock takes its
  // place before it goes.
  if (ClockOf(g_clockInstalled.load()) == this) SetClockForTesting(nullptr);
  std::unique_lock<std::mutex> guard(mMutex);
  mClosing = true;
  WakeUpTo(guard, UINT64_MAX);
  mWoken.wait(guard, [&] { return mWaiters.empty(); });
}

void CManualClock::WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            uint64_t deadlineMicros, bool pause) {
  std::unique_lock<std::mutex> guard(mMutex);
  if (NowMicros() >= deadlineMicros || !LetsWait()) return;
  if (pause && mPassPauses) {
    // One step of the pause: the world settles at the present time, then the
    // clock moves to the next deadline due no later than the pause's end.
    // The pause's end is known to the clock meanwhile: while another thread
    // moves the clock, the pause waits, and that move stops at its end.
    Waiter waiter{deadlineMicros, [] {}};
    mWaiters.push_back(&waiter);
    lock.unlock();
    if (TakeTurn(guard, deadlineMicros, true)) {
      const std::function<void()> settle = mSettle;
      guard.unlock();
      if (settle) settle();
      guard.lock();
      const uint64_t next = std::min(deadlineMicros, EarliestWaiting());
      if (next > NowMicros()) MoveTo(guard, next);
      EndTurn();
    }
    Forget(guard, waiter);
    lock.lock();
    return;
  }
  // Known to the clock before the waiter's lock is let go in the wait, so a
  // move past the deadline, which takes that lock to wake it, cannot be missed.
  Waiter waiter{deadlineMicros, [&cv, mutex = lock.mutex()] {
                  std::lock_guard<std::mutex> hold(*mutex);
                  cv.notify_all();
                }};
  mWaiters.push_back(&waiter);
  guard.unlock();
  cv.wait(lock);
  // The clock may be waking this waiter with its lock in hand: let it finish.
  lock.unlock();
  guard.lock();
  Forget(guard, waiter);
  lock.lock();
}

bool CManualClock::TakeTurn(std::unique_lock<std::mutex>& guard, uint64_t untilMicros, bool pause) {
  const auto over = [&] { return NowMicros() >= untilMicros || mClosing || (pause && mTakenAway); };
  mWoken.wait(guard, [&] { return !mMoving || over(); });
  if (mMoving || over()) return false;
  mMoving = true;
  return true;
}

void CManualClock::OnInstalled(bool installed) {
  std::unique_lock<std::mutex> guard(mMutex);
  mTakenAway = !installed;
  if (installed) return;
  mWoken.notify_all();  // pauses waiting for their turn
  WakeUpTo(guard, UINT64_MAX);
}

void CManualClock::EndTurn() {
  mMoving = false;
  mWoken.notify_all();
}

void CManualClock::Forget(std::unique_lock<std::mutex>& guard, Waiter& waiter) {
  mWoken.wait(guard, [&] { return !waiter.waking; });
  mWaiters.erase(std::find(mWaiters.begin(), mWaiters.end(), &waiter));
  if (mClosing) mWoken.notify_all();
  guard.unlock();
}

void CManualClock::Advance(uint64_t micros) {
  std::unique_lock<std::mutex> guard(mMutex);
  if (!TakeTurn(guard, UINT64_MAX)) return;
  MoveTo(guard, NowMicros() + micros);
  EndTurn();
}

void CManualClock::Set(uint64_t micros) {
  std::unique_lock<std::mutex> guard(mMutex);
  if (!TakeTurn(guard, UINT64_MAX)) return;
  MoveTo(guard, micros);
  EndTurn();
}

void CManualClock::PassPauses(std::function<void()> settle) {
  std::lock_guard<std::mutex> guard(mMutex);
  mSettle = std::move(settle);
  mPassPauses = true;
}

bool CManualClock::PassToNextDeadline(const std::function<bool()>& atRest, uint64_t stepMicros) {
  std::unique_lock<std::mutex> guard(mMutex);
  // With no step to make and nobody waiting for a deadline, no look at the
  // world could move the clock: the look, which costs the processor, waits.
  if (stepMicros == UINT64_MAX && EarliestWaiting() == UINT64_MAX) return false;
  if (!TakeTurn(guard, UINT64_MAX)) return false;
  guard.unlock();
  const bool rest = atRest();
  guard.lock();
  const uint64_t now = NowMicros();
  const uint64_t next = std::min(EarliestWaiting(), stepMicros > UINT64_MAX - now ? UINT64_MAX : now + stepMicros);
  const bool move = rest && next != UINT64_MAX;
  if (move) MoveTo(guard, next);
  EndTurn();
  return move;
}

size_t CManualClock::WaiterCount() {
  std::lock_guard<std::mutex> guard(mMutex);
  return mWaiters.size();
}

uint64_t CManualClock::NextDeadline() {
  std::lock_guard<std::mutex> guard(mMutex);
  uint64_t next = UINT64_MAX;
  for (const Waiter* w : mWaiters) {
    if (!w->woken) next = std::min(next, w->deadline);
  }
  return next;
}

uint64_t CManualClock::EarliestWaiting() const {
  const uint64_t now = NowMicros();
  uint64_t next = UINT64_MAX;
  for (const Waiter* w : mWaiters) {
    if (!w->woken && w->deadline > now) next = std::min(next, w->deadline);
  }
  return next;
}

void CManualClock::MoveTo(std::unique_lock<std::mutex>& guard, uint64_t micros) {
  mNow.store(micros, std::memory_order_release);
  mWoken.notify_all();  // pauses waiting for their turn may be over
  WakeUpTo(guard, micros);
}

void CManualClock::WakeUpTo(std::unique_lock<std::mutex>& guard, uint64_t micros) {
  std::vector<Waiter*> due;
  for (Waiter* w : mWaiters) {
    if (!w->woken && w->deadline <= micros) {
      w->woken = true;
      w->waking = true;
      due.push_back(w);
    }
  }
  if (due.empty()) return;
  // Each waiter's own lock is taken to wake it, never while holding the
  // clock's: a waiter holds its lock when it turns to the clock.
  guard.unlock();
  for (Waiter* w : due) w->wake();
  guard.lock();
  for (Waiter* w : due) w->waking = false;
  mWoken.notify_all();
}

}  // namespace platform

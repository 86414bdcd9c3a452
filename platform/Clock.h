#pragma once
// The system clock: a 64-bit monotonic microsecond count for deadlines and
// time stamps, and every wait that has a deadline on it. Pauses, timed waits
// and sleeps all go through here, so a test may substitute a clock of its own
// on which they run in test time.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Microseconds since an arbitrary start, never going backwards.
uint64_t MonotonicMicros();

// Waits once in cv (lock held): until it is notified, wakes spuriously or the
// clock reads deadlineMicros.
void WaitOnceUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         uint64_t deadlineMicros);

// Waits in cv (lock held) until done() or the clock reads deadlineMicros;
// true when done() ended the wait.
bool WaitUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                     uint64_t deadlineMicros, const std::function<bool()>& done);

// The same for a pause: the time passing is the point, and done() may cut it
// short. True when done() ended the pause.
bool PauseUntilMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                      uint64_t deadlineMicros, const std::function<bool()>& done);

// Waits once in cv (lock held) for at most micros of real time, whatever clock
// is installed: for a polling rate, a look at something that changes without
// a notification, never for a deadline.
void PollOnceForRealMicros(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t micros);

// A pause nothing cuts short.
void SleepUntilMicros(uint64_t deadlineMicros);
void SleepForMicros(uint64_t micros);

// A clock that tests install in place of the system's.
class IClock {
public:
  virtual ~IClock() = default;
  virtual uint64_t NowMicros() const = 0;
  // Blocks once in cv (lock held) until it is notified, wakes spuriously or
  // this clock passes deadlineMicros; the caller looks at its condition and
  // the time again. A pause is a wait whose point is the time passing. By
  // default the wait lasts a short slice of real time at most, which suits a
  // clock that moves on its own.
  virtual void WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                        uint64_t deadlineMicros, bool pause);
  // Told when it is put in place (true) and taken away (false). Taken away,
  // a clock whose waits last until it moves lets its waiters go, and lets no
  // wait begin until it is put in place again.
  virtual void OnInstalled(bool /*installed*/) {}
};

// Installs a substitute clock for the whole process (null restores the system
// clock). Only for tests; the caller keeps the object alive while installed.
// Other threads may read the time and wait meanwhile: the clock replaced lets
// its waiters go, and once this returns no thread is in a call to it any
// more, so that it may be destroyed. One thread installs at a time.
void SetClockForTesting(IClock* clock);

// A substitute clock that only moves when told to. A thread waiting for a
// deadline on it wakes as soon as the clock is moved past that deadline.
//
// With PassPauses, pauses take no time at all: a pausing thread lets the
// world settle (settle() returns once whatever is due by now has been dealt
// with, e.g. the simulated instrument has answered), then moves the clock on
// to the next deadline anyone waits for, up to the end of its own pause, and
// so on until the pause is over. Waits for something else than time (an
// answer, with a timeout) never move the clock: only the test, a pause or
// PassToNextDeadline does.
//
// One move at a time: a move lets the world settle first, and the threads it
// wakes are woken before the next move begins, so a later move sees them at
// work. A thread must not pause while it holds the lock of a thread waiting
// on the clock.
class CManualClock : public IClock {
public:
  explicit CManualClock(uint64_t startMicros = 0) : mNow(startMicros) {}
  // Wakes whoever still waits on it; they go on with the clock installed then.
  ~CManualClock() override;
  CManualClock(const CManualClock&) = delete;
  CManualClock& operator=(const CManualClock&) = delete;

  uint64_t NowMicros() const override { return mNow.load(std::memory_order_acquire); }
  void WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint64_t deadlineMicros,
                bool pause) override;
  // Taken away, it wakes whoever waits on it, as its end does; it still moves
  // when told to.
  void OnInstalled(bool installed) override;

  void Advance(uint64_t micros);
  void Set(uint64_t micros);
  void PassPauses(std::function<void()> settle);
  // For a wait that no answer ends: once atRest() says that nothing is left
  // to happen at the present time, moves the clock on to the earliest
  // deadline a thread waits for, or by at most stepMicros. False when it did
  // not move. No other thread moves the clock between the look and the move,
  // so the deadline passed is one that was waited for while all was at rest.
  bool PassToNextDeadline(const std::function<bool()>& atRest, uint64_t stepMicros = UINT64_MAX);
  // How many threads wait for a deadline on it: a test may need to know that
  // a wait has begun.
  size_t WaiterCount();
  // The earliest deadline a thread waits for, UINT64_MAX when none does.
  uint64_t NextDeadline();

private:
  struct Waiter {
    uint64_t deadline;
    std::function<void()> wake;
    bool woken = false;
    bool waking = false;  // wake() is running outside the lock
  };
  // Moves the clock to micros (mutex held) and wakes whoever waits for a
  // deadline by then.
  void MoveTo(std::unique_lock<std::mutex>& guard, uint64_t micros);
  // Makes the calling thread the one that moves the clock (mutex held, let go
  // meanwhile); false when the clock reached untilMicros, or closes, first,
  // or, for a pause, no longer lets threads wait on it.
  bool TakeTurn(std::unique_lock<std::mutex>& guard, uint64_t untilMicros, bool pause = false);
  // Whether a thread may wait on it now (mutex held).
  bool LetsWait() const { return !mClosing && !mTakenAway; }
  // Lets another thread move the clock (mutex held).
  void EndTurn();
  // Lets go of a waiter once the clock is done waking it (mutex held, and let
  // go on return).
  void Forget(std::unique_lock<std::mutex>& guard, Waiter& waiter);
  // The earliest deadline after now a thread waits for and the clock has not
  // woken it for (mutex held); UINT64_MAX when none.
  uint64_t EarliestWaiting() const;
  // Wakes whoever waits for a deadline up to micros (mutex held, let go meanwhile).
  void WakeUpTo(std::unique_lock<std::mutex>& guard, uint64_t micros);

  std::atomic<uint64_t> mNow;  // read by waiting threads while a test moves it
  std::mutex mMutex;           // taken after a waiter's own lock, never before
  std::condition_variable mWoken;  // waking done, a turn ended, the clock moved
  std::vector<Waiter*> mWaiters;
  std::function<void()> mSettle;
  bool mPassPauses = false;
  bool mMoving = false;  // a thread moves the clock, settling included
  bool mClosing = false;
  bool mTakenAway = false;  // no longer the installed clock
};

}  // namespace platform

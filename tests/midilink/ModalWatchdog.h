#pragma once
// Keeps a modal wait that never ends from stalling a test. Unless released
// within a generous span of real time, it moves the test clock an hour on
// (from its own thread) so that a timer of the main loop comes due and runs
// the rescue there. Timers run even where events go astray, so a wait whose
// end request was lost fails the test instead of hanging it. A test that
// passes never sees it act.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/RunLoop.h"

class ModalWatchdog {
public:
  static constexpr uint64_t kHourMicros = 3600ull * 1000 * 1000;

  // moveClock(micros) moves the installed test clock on; rescue ends the
  // wait on the main thread (closing its window, for instance).
  ModalWatchdog(std::function<void(uint64_t)> moveClock, std::function<void()> rescue)
      : mTimer(platform::AddTimer(kHourMicros, 0, [rescue = std::move(rescue)](uint64_t) { rescue(); })),
        mThread([this, moveClock = std::move(moveClock)] {
          std::unique_lock<std::mutex> lock(mMutex);
          if (!mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mReleased; })) {
            moveClock(kHourMicros);
          }
        }) {}
  ModalWatchdog(const ModalWatchdog&) = delete;
  ModalWatchdog& operator=(const ModalWatchdog&) = delete;

  ~ModalWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mReleased = true;
    }
    mChanged.notify_all();
    mThread.join();
    platform::RemoveTimer(mTimer);
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mReleased = false;
  const uint64_t mTimer;
  std::thread mThread;
};

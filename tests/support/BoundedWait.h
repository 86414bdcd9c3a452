#pragma once
// Waits of a test for something to happen, each bounded in real time whatever
// clock the product reads: under test time (TestTime.h) the clock moves only
// when a test moves it, so a wait measured by it would never end when what
// it waits for never comes. A wait that reaches its bound fails the test with
// a message that says what it waited for, and returns false.

#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Long enough that only a fault reaches it, short enough that a failing test
// ends long before ctest's limit.
constexpr std::chrono::seconds kWaitBound{10};

inline void ReportTimeout(const std::string& what, std::chrono::milliseconds bound) {
  ADD_FAILURE() << "waited " << bound.count() << " ms (real time) for " << what << ", in vain";
}

// Runs the main loop until done() holds.
inline bool RunLoopUntil(const std::function<bool()>& done, const std::string& what,
                         std::chrono::milliseconds bound = kWaitBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool timedOut = false;
  // The loop looks at the condition every few milliseconds of real time.
  const bool held = platform::RunUntil(
      [&] {
        if (done()) return true;
        timedOut = std::chrono::steady_clock::now() >= deadline;
        return timedOut;
      },
      UINT64_MAX);
  if (held && !timedOut) return true;
  ReportTimeout(what, bound);
  return false;
}

// Waits without the loop for a condition another thread makes true.
inline bool SpinUntil(const std::function<bool()>& done, const std::string& what,
                      std::chrono::milliseconds bound = kWaitBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ReportTimeout(what, bound);
      return false;
    }
    std::this_thread::yield();
  }
  return true;
}

// Waits on a condition variable (its lock held) for a condition another
// thread makes true.
template <typename Done>
bool AwaitCondition(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Done done,
                    const std::string& what, std::chrono::milliseconds bound = kWaitBound) {
  if (cv.wait_for(lock, bound, done)) return true;
  ReportTimeout(what, bound);
  return false;
}

}  // namespace testsupport

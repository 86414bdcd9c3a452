// What a handler of the run loop may count on while it runs: a timer or a
// watched descriptor removed by a thread that held the loop's lock is never
// called afterwards (a plug-in host's thread closing a window whose callback
// the loop was about to call), whether other handlers are running below a
// call (one parked in a nested run), and work deferred until none runs.
#include "platform/RunLoop.h"
#include "tests/support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class RunLoopLifetime : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    while (platform::RunPending() > 0) {
    }
  }
  void TearDown() override {
    while (platform::RunPending() > 0) {
    }
  }
};

// The loop's thread starts a pass while another thread holds the lock; the
// holder removes the callback and lets go. The callback must not run.
enum class ECallback { kTimer, kReadWatch };

class RemovedUnderTheLock : public RunLoopLifetime, public ::testing::WithParamInterface<ECallback> {};

TEST_P(RemovedUnderTheLock, IsNeverCalledByAPassThatWaitedForTheLock) {
  std::atomic<int> calls{0};
  int fds[2] = {-1, -1};
  ASSERT_EQ(pipe(fds), 0);
  uint64_t ref = 0;
  if (GetParam() == ECallback::kTimer) {
    ref = platform::AddTimer(0, 1000, [&](uint64_t) { ++calls; });
  } else {
    ref = platform::AddReadWatch(fds[0], [&] {
      char c;
      [[maybe_unused]] const ssize_t n = read(fds[0], &c, 1);
      ++calls;
    });
    ASSERT_EQ(write(fds[1], "x", 1), 1);
  }
  std::atomic<bool> held{false};
  std::thread host([&] {
    platform::LockLoop();
    held.store(true);
    // Long enough for the loop's thread to reach the lock and wait there.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (GetParam() == ECallback::kTimer) {
      platform::RemoveTimer(ref);
    } else {
      platform::RemoveReadWatch(ref);
    }
    platform::UnlockLoop();
  });
  EXPECT_TRUE(testsupport::SpinUntil([&] { return held.load(); }, "the other thread to take the loop's lock"));
  platform::RunPending();
  host.join();
  platform::RunPending();
  EXPECT_EQ(calls.load(), 0);
  close(fds[0]);
  close(fds[1]);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, RemovedUnderTheLock, ::testing::Values(ECallback::kTimer, ECallback::kReadWatch),
                         [](const auto& info) { return info.param == ECallback::kTimer ? "Timer" : "ReadWatch"; });

// A timer's handler opens a modal run, inside which another timer asks what
// runs below it and defers work; the work runs once the outer handler has
// returned, and cancelled work never.
TEST_F(RunLoopLifetime, DeferredWorkWaitsForTheOutermostHandlerToReturn) {
  std::vector<std::string> log;
  const uint64_t run = 0x51F3;
  uint64_t inner = 0;
  bool othersInside = false;
  bool othersAtTheTop = true;
  const uint64_t outer = platform::AddTimer(0, 0, [&](uint64_t) {
    othersAtTheTop = platform::OtherHandlersRunning();
    inner = platform::AddTimer(0, 0, [&](uint64_t) {
      othersInside = platform::OtherHandlersRunning();
      platform::DeferUntilNoHandlerRuns([&] { log.push_back("deferred"); });
      const uint64_t cancelled = platform::DeferUntilNoHandlerRuns([&] { log.push_back("cancelled"); });
      platform::CancelDeferred(cancelled);
      log.push_back("inner");
      platform::EndModal(run);
    });
    platform::RunModal(run);
    log.push_back("outer returns");
  });
  EXPECT_FALSE(platform::OtherHandlersRunning());
  EXPECT_TRUE(platform::RunUntil([&] { return log.size() >= 3; }, 10'000'000));
  EXPECT_FALSE(othersAtTheTop);
  EXPECT_TRUE(othersInside);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer returns", "deferred"}));
  platform::RemoveTimer(outer);
  platform::RemoveTimer(inner);
}

// Another thread that holds the loop's lock while the loop's thread is parked
// in a handler's modal run sees that handler running.
TEST_F(RunLoopLifetime, AThreadHoldingTheLockSeesAHandlerParkedInANestedRun) {
  const uint64_t run = 0x51F4;
  std::atomic<bool> parked{false};
  bool seenParked = false, seenAfter = true;
  const uint64_t timer = platform::AddTimer(0, 0, [&](uint64_t) {
    parked.store(true);
    platform::RunModal(run);
  });
  std::thread host([&] {
    testsupport::SpinUntil([&] { return parked.load(); }, "the timer to park in its modal run");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
      platform::CLoopLock lock;
      seenParked = platform::OtherHandlersRunning();
    }
    platform::EndModal(run);
  });
  platform::RunUntil([&] { return parked.load(); }, 10'000'000);
  host.join();
  {
    platform::CLoopLock lock;
    seenAfter = platform::OtherHandlersRunning();
  }
  EXPECT_TRUE(seenParked);
  EXPECT_FALSE(seenAfter);
  platform::RemoveTimer(timer);
}

}  // namespace

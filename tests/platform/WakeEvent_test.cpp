// The worker's wake-up: a set before the wait ends it at once, a set from
// another thread ends a wait without a deadline, a wait that runs out lasts
// its real time whatever clock a test installs, and each set is taken once.

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <memory>
#include <thread>

#include "platform/Clock.h"
#include "platform/WakeEvent.h"
#include "tests/support/BoundedWait.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(WakeEventTest, ASetBeforeTheWaitEndsItAtOnceAndIsTakenOnce) {
  platform::CWakeEvent event;
  event.Set();
  event.Set();
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(event.WaitForRealMicros(platform::CWakeEvent::kForever));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  // Both sets were one wake-up: the next wait runs out.
  EXPECT_FALSE(event.WaitForRealMicros(1000));
  EXPECT_FALSE(event.WaitForRealMicros(0));
}

TEST(WakeEventTest, AWaitThatRunsOutLastsItsRealTimeWhileATestClockStandsStill) {
  platform::CManualClock clock(5'000'000);
  platform::SetClockForTesting(&clock);
  platform::CWakeEvent event;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(event.WaitForRealMicros(20'000));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
  platform::SetClockForTesting(nullptr);
}

TEST(WakeEventTest, ASetFromAnotherThreadEndsAWaitWithoutADeadline) {
  // Shared with the waiter, which a lost wake-up would leave behind.
  struct SWaiter {
    platform::CWakeEvent event;
    std::atomic<int> state{0};  // 1 waiting, 2 woken by the set, 3 woken for nothing
  };
  auto waiter = std::make_shared<SWaiter>();
  std::thread([waiter] {
    waiter->state.store(1);
    waiter->state.store(waiter->event.WaitForRealMicros(platform::CWakeEvent::kForever) ? 2 : 3);
  }).detach();
  ASSERT_TRUE(testsupport::SpinUntil([&] { return waiter->state.load() != 0; }, "the waiter to start"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // most likely asleep by now
  waiter->event.Set();
  ASSERT_TRUE(testsupport::SpinUntil([&] { return waiter->state.load() >= 2; }, "the set to wake the waiter"));
  EXPECT_EQ(waiter->state.load(), 2);
}

}  // namespace

/*
 * Checks an event that a successful wait clears again, its timeouts, the arithmetic behind its
 * deadlines, and the sleep function. Tests with a second thread are written to hold whichever
 * thread runs first. Times are measured on the steady clock, which is never set back, and lower
 * bounds are exact.
 */
#include "foundation/XEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Gives each test an event of its own that is created and unset.
class XEventTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mEvent.Create());
    ASSERT_TRUE(mEvent.Reset());
  }
  XEvent mEvent;
};

TEST_F(XEventTest, WaitZeroTestsAndClears) {
  EXPECT_FALSE(mEvent.Wait(0));
  mEvent.Set();
  EXPECT_TRUE(mEvent.Wait(0));
  EXPECT_FALSE(mEvent.Wait(0));
}

TEST_F(XEventTest, SetsAreNotCounted) {
  mEvent.Set();
  mEvent.Set();
  mEvent.Set();
  EXPECT_TRUE(mEvent.Wait(XEvent::kInfinite));
  // Three sets leave one pending signal: the first wait took it, so this one must time out.
  EXPECT_FALSE(mEvent.Wait(5));
}

TEST_F(XEventTest, ResetClearsAPendingSet) {
  mEvent.Set();
  EXPECT_TRUE(mEvent.Reset());
  EXPECT_FALSE(mEvent.Wait(0));
}

TEST_F(XEventTest, SetWakesAForeverWaiter) {
  bool woke = false;
  std::thread waiter([&] { woke = mEvent.Wait(XEvent::kInfinite); });
  // May run before the waiter blocks. The event stays set until a wait takes it, so the waiter
  // ends either way.
  mEvent.Set();
  waiter.join();
  // Read only after the join, which makes the plain bool free of a data race.
  EXPECT_TRUE(woke);
  EXPECT_FALSE(mEvent.Wait(0));
}

TEST_F(XEventTest, TimedWaitOnAnUnsetEventLastsAtLeastItsTimeout) {
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(mEvent.Wait(50));
  EXPECT_GE(Clock::now() - start, milliseconds(50));
}

TEST_F(XEventTest, SetFromAnotherThreadEndsATimedWaitEarly) {
  // The setter pauses so that the set usually lands while the wait is blocked;
  // the checks hold whichever comes first.
  std::thread setter([&] {
    SleepCurrentThread(20);
    mEvent.Set();
  });
  const Clock::time_point start = Clock::now();
  const bool woke = mEvent.Wait(5000);
  const Clock::duration waited = Clock::now() - start;
  setter.join();
  EXPECT_TRUE(woke);
  EXPECT_LT(waited, milliseconds(5000));
  EXPECT_FALSE(mEvent.Wait(0));
}

TEST_F(XEventTest, RecreatingKeepsTheEventUsable) {
  ASSERT_TRUE(mEvent.Create());
  mEvent.Reset();
  mEvent.Set();
  EXPECT_TRUE(mEvent.Wait(0));
}

// Set and Wait must report failure here, and a wait must return at all.
TEST(XEventLifecycle, EventThatWasNeverCreatedNeverReportsASet) {
  XEvent event;
  EXPECT_FALSE(event.Set());
  EXPECT_FALSE(event.Wait(0));
  event.Destroy();  // harmless without Create
}

TEST(XEventDeadline, IsComputedWithoutOverflow) {
  struct Case {
    timespec now;
    uint32_t ms;
    timespec expected;
  };
  // The nanoseconds must carry into the seconds: 100.8 s plus 1500 ms is 101 s and 1,300,000,000
  // ns, hence 102 s and 300,000,000 ns. The last case is 4,294,967,294 ms, that is 4,294,967 s and
  // 294 ms, to which the 500 ms already there are added; multiplying the milliseconds up in 32
  // bits would overflow.
  const Case cases[] = {
      {{100, 800'000'000}, 1500, {102, 300'000'000}},
      {{100, 0}, 0, {100, 0}},
      {{7, 999'999'999}, 1, {8, 999'999}},
      {{0, 500'000'000}, 0xFFFFFFFEu, {4'294'967, 794'000'000}},
  };
  for (const Case& c : cases) {
    const timespec got = XEvent::DeadlineAfter(c.now, c.ms);
    EXPECT_EQ(got.tv_sec, c.expected.tv_sec) << c.ms;
    EXPECT_EQ(got.tv_nsec, c.expected.tv_nsec) << c.ms;
  }
}

TEST(SleepCurrentThread, LastsAtLeastTheTimeGiven) {
  const Clock::time_point start = Clock::now();
  SleepCurrentThread(50);
  EXPECT_GE(Clock::now() - start, milliseconds(50));
}

TEST(SleepCurrentThread, SleepsOnSeveralThreadsAtOnce) {
  // Each thread writes its own element, and both are read after the joins, so no lock is needed.
  Clock::duration slept[2]{};
  auto sleeper = [&slept](int i) {
    const Clock::time_point start = Clock::now();
    SleepCurrentThread(50);
    slept[i] = Clock::now() - start;
  };
  std::thread a(sleeper, 0);
  std::thread b(sleeper, 1);
  a.join();
  b.join();
  EXPECT_GE(slept[0], milliseconds(50));
  EXPECT_GE(slept[1], milliseconds(50));
}

}  // namespace

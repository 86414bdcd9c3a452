// The clock stand-in: timed waits and pauses on a manual clock wake when the
// clock passes their deadline, a notify still ends a wait at once, and with
// pauses passing an hour of pauses takes no real time at all.

#include "platform/Clock.h"
#include "tests/support/BoundedWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::CManualClock;

constexpr uint64_t kStart = 1'000'000'000;

class ManualClockTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetClockForTesting(&clock); }
  void TearDown() override { platform::SetClockForTesting(nullptr); }

  // A timed wait on another thread, for micros of the clock, that ends early
  // when `done` is set under the mutex.
  std::future<bool> WaitOnOtherThread(uint64_t micros) {
    const uint64_t deadline = clock.NowMicros() + micros;
    return std::async(std::launch::async, [this, deadline] {
      std::unique_lock<std::mutex> lock(mutex);
      waiting = true;
      entered.notify_all();
      return platform::WaitUntilMicros(cv, lock, deadline, [this] { return done; });
    });
  }
  void AwaitWaiter() {
    std::unique_lock<std::mutex> lock(mutex);
    testsupport::AwaitCondition(entered, lock, [this] { return waiting; }, "the other thread to begin its wait");
  }

  CManualClock clock{kStart};
  std::mutex mutex;
  std::condition_variable cv, entered;
  bool done = false;
  bool waiting = false;
};

TEST_F(ManualClockTest, ATimedWaitEndsWhenTheClockPassesItsDeadlineAndNotBefore) {
  auto result = WaitOnOtherThread(100'000);
  AwaitWaiter();
  clock.Advance(99'999);
  EXPECT_EQ(std::future_status::timeout, result.wait_for(std::chrono::milliseconds(50)));
  clock.Advance(1);
  EXPECT_FALSE(result.get());
}

TEST_F(ManualClockTest, TheNextDeadlineIsTheEarliestAnyoneStillWaitsFor) {
  EXPECT_EQ(UINT64_MAX, clock.NextDeadline());
  auto result = WaitOnOtherThread(100'000);
  EXPECT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() > 0; }, "a thread to wait on the clock"));
  EXPECT_EQ(kStart + 100'000, clock.NextDeadline());
  clock.Advance(100'000);
  EXPECT_FALSE(result.get());
  EXPECT_EQ(UINT64_MAX, clock.NextDeadline());
}

TEST_F(ManualClockTest, APollingWaitLastsItsRealTimeWhileTheClockStandsStill) {
  std::unique_lock<std::mutex> lock(mutex);
  platform::PollOnceForRealMicros(cv, lock, 1000);  // returns although nobody moves the clock
  EXPECT_EQ(kStart, clock.NowMicros());
  EXPECT_EQ(0u, clock.WaiterCount());
}

TEST_F(ManualClockTest, ANotifyEndsATimedWaitAtOnceWithoutTheClockMoving) {
  auto result = WaitOnOtherThread(4'000'000);
  AwaitWaiter();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  cv.notify_all();
  EXPECT_TRUE(result.get());
  EXPECT_EQ(kStart, clock.NowMicros());
}

TEST_F(ManualClockTest, AWaitWhoseDeadlineHasPassedDoesNotBlock) {
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(platform::WaitUntilMicros(cv, lock, kStart, [] { return false; }));
  EXPECT_FALSE(platform::WaitUntilMicros(cv, lock, kStart - 1, [] { return false; }));
}

TEST_F(ManualClockTest, WithoutPassingPausesASleepLastsUntilTheClockIsMoved) {
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    platform::SleepForMicros(4'000'000);
    woke = true;
  });
  clock.Advance(3'999'999);
  EXPECT_FALSE(woke.load());
  // The sleeper may not have started its sleep yet: move on until it is over.
  EXPECT_TRUE(testsupport::SpinUntil(
      [&] {
        clock.Advance(4'000'000);
        return woke.load();
      },
      "the sleeper to wake"));
  sleeper.join();
}

TEST_F(ManualClockTest, AnHourOfPausesPassesAtOnceInTestTime) {
  int settled = 0;
  clock.PassPauses([&] { ++settled; });
  for (int i = 0; i < 900; ++i) platform::SleepForMicros(4'000'000);
  EXPECT_EQ(kStart + uint64_t{3600} * 1'000'000, clock.NowMicros());
  EXPECT_EQ(900, settled) << "the world settles before each pause passes";
}

TEST_F(ManualClockTest, APauseStepsThroughEveryEarlierDeadlineInOrderAndWakesItsWaiter) {
  std::vector<uint64_t> steps;  // the clock each time the world settles
  clock.PassPauses([&] { steps.push_back(clock.NowMicros()); });
  auto later = WaitOnOtherThread(300'000);
  AwaitWaiter();
  std::mutex m2;
  std::condition_variable cv2;
  bool waiting2 = false;
  auto sooner = std::async(std::launch::async, [&] {
    std::unique_lock<std::mutex> lock(m2);
    waiting2 = true;
    cv2.notify_all();
    return platform::WaitUntilMicros(cv2, lock, kStart + 100'000, [] { return false; });
  });
  {
    std::unique_lock<std::mutex> lock(m2);
    // The waiter holds m2 until it waits.
    EXPECT_TRUE(testsupport::AwaitCondition(cv2, lock, [&] { return waiting2; }, "the second waiter to begin"));
  }
  platform::SleepForMicros(1'000'000);
  EXPECT_FALSE(sooner.get());
  EXPECT_FALSE(later.get());
  EXPECT_EQ((std::vector<uint64_t>{kStart, kStart + 100'000, kStart + 300'000}), steps);
  EXPECT_EQ(kStart + 1'000'000, clock.NowMicros());
}

TEST_F(ManualClockTest, APauseCutShortStopsAtTheStepWhereItsConditionHolds) {
  clock.PassPauses(nullptr);
  auto waiter = WaitOnOtherThread(1'000'000);
  AwaitWaiter();
  std::mutex m;
  std::condition_variable c;
  std::unique_lock<std::mutex> lock(m);
  int looks = 0;
  EXPECT_TRUE(platform::PauseUntilMicros(c, lock, kStart + 10'000'000, [&] { return ++looks > 1; }));
  EXPECT_EQ(kStart + 1'000'000, clock.NowMicros());
  EXPECT_FALSE(waiter.get());
}

TEST_F(ManualClockTest, PassingToTheNextDeadlineWaitsUntilTheWorldIsAtRest) {
  // Nobody waits: no look at the world (which costs a passer its processor
  // time while a test waits) could move the clock.
  bool looked = false;
  EXPECT_FALSE(clock.PassToNextDeadline([&] { return looked = true; })) << "nobody waits";
  EXPECT_FALSE(looked) << "a look while nobody waits";
  auto waiter = WaitOnOtherThread(100'000);
  AwaitWaiter();
  EXPECT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() > 0; }, "a thread to wait on the clock"));
  EXPECT_FALSE(clock.PassToNextDeadline([] { return false; }));
  EXPECT_EQ(kStart, clock.NowMicros());
  EXPECT_TRUE(clock.PassToNextDeadline([] { return true; }));
  EXPECT_EQ(kStart + 100'000, clock.NowMicros());
  EXPECT_FALSE(waiter.get());
}

// A step bounds the move: a deadline inside it is passed to, one beyond it
// is not reached, and with nobody waiting the clock still moves by the step.
TEST_F(ManualClockTest, PassingWithAStepStopsAtTheDeadlineOrTheStepWhicheverComesFirst) {
  constexpr uint64_t kStep = 100'000;
  EXPECT_TRUE(clock.PassToNextDeadline([] { return true; }, kStep)) << "nobody waits";
  EXPECT_EQ(kStart + kStep, clock.NowMicros());
  for (const uint64_t wait : {kStep - 1, kStep, kStep + 1}) {
    const uint64_t from = clock.NowMicros();
    done = false;
    waiting = false;
    auto waiter = WaitOnOtherThread(wait);
    AwaitWaiter();
    EXPECT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() > 0; }, "a thread to wait on the clock"));
    EXPECT_FALSE(clock.PassToNextDeadline([] { return false; }, kStep)) << "not at rest";
    EXPECT_TRUE(clock.PassToNextDeadline([] { return true; }, kStep));
    EXPECT_EQ(from + std::min(wait, kStep), clock.NowMicros()) << "a wait of " << wait;
    if (wait > kStep) {
      EXPECT_TRUE(clock.PassToNextDeadline([] { return true; }, kStep));
      EXPECT_EQ(from + wait, clock.NowMicros());
    }
    EXPECT_FALSE(waiter.get()) << "the wait of " << wait << " ended by its deadline";
  }
}

TEST_F(ManualClockTest, AMoveWhileAPauseWaitsForItsTurnStopsAtThePausesEnd) {
  clock.PassPauses(nullptr);
  auto later = WaitOnOtherThread(1'000'000);
  AwaitWaiter();
  EXPECT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() > 0; }, "a thread to wait on the clock"));
  std::thread sleeper;
  // The pause begins while the move looks at the world: it waits for the
  // move, and the move goes no further than its end.
  EXPECT_TRUE(clock.PassToNextDeadline([&] {
    sleeper = std::thread([] { platform::SleepForMicros(50'000); });
    testsupport::SpinUntil([&] { return clock.WaiterCount() >= 2; }, "the pause to wait on the clock too");
    return true;
  }));
  sleeper.join();
  EXPECT_EQ(kStart + 50'000, clock.NowMicros());
  clock.Advance(950'000);
  EXPECT_FALSE(later.get());
}

TEST_F(ManualClockTest, DestroyingTheClockWakesWhoeverStillWaitsOnIt) {
  auto other = std::make_unique<CManualClock>(kStart);
  platform::SetClockForTesting(other.get());
  auto waiter = std::async(std::launch::async, [&] {
    std::unique_lock<std::mutex> lock(mutex);
    waiting = true;
    entered.notify_all();
    platform::WaitOnceUntilMicros(cv, lock, kStart + 1'000'000);
    return true;
  });
  AwaitWaiter();  // it waits on the other clock now
  platform::SetClockForTesting(&clock);
  other.reset();
  EXPECT_TRUE(waiter.get());
}

// A clock whose reading waits until the test opens it: a call held inside it.
class CGateClock : public platform::IClock {
public:
  uint64_t NowMicros() const override {
    std::unique_lock<std::mutex> lock(mMutex);
    ++mInside;
    mChanged.notify_all();
    testsupport::AwaitCondition(mChanged, lock, [this] { return mOpen; }, "the test to open the clock");
    --mInside;
    return kStart;
  }
  void AwaitInside() const {
    std::unique_lock<std::mutex> lock(mMutex);
    testsupport::AwaitCondition(mChanged, lock, [this] { return mInside > 0; }, "a thread to read the clock");
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mChanged.notify_all();
  }

private:
  mutable std::mutex mMutex;
  mutable std::condition_variable mChanged;
  mutable int mInside = 0;
  bool mOpen = false;
};

// A clock taken away may be destroyed at once: taking it away waits for the
// calls still inside it.
TEST(ClockOverrideTest, TakingAClockAwayWaitsForTheCallsStillInsideIt) {
  CGateClock gate;
  platform::SetClockForTesting(&gate);
  auto reader = std::async(std::launch::async, [] { return platform::MonotonicMicros(); });
  gate.AwaitInside();
  auto takenAway = std::async(std::launch::async, [] { platform::SetClockForTesting(nullptr); });
  EXPECT_EQ(std::future_status::timeout, takenAway.wait_for(std::chrono::milliseconds(200)))
      << "taken away while a thread read it";
  gate.Open();
  EXPECT_EQ(std::future_status::ready, takenAway.wait_for(testsupport::kWaitBound));
  EXPECT_EQ(kStart, reader.get());
  EXPECT_NE(kStart, platform::MonotonicMicros()) << "the system's clock again";
}

// A manual clock taken away lets go of the threads that wait on it, a timed
// wait or a pause, before it is destroyed: they go on with the clock
// installed then.
TEST(ClockOverrideTest, AManualClockTakenAwayLetsItsWaitersGo) {
  constexpr uint64_t kSecond = 1'000'000;
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "a pause" : "a timed wait");
    CManualClock clock(0);
    platform::SetClockForTesting(&clock);
    std::mutex mutex;
    std::condition_variable cv;
    auto waiter = std::async(std::launch::async, [&] {
      std::unique_lock<std::mutex> lock(mutex);
      const auto never = [] { return false; };
      return pause ? platform::PauseUntilMicros(cv, lock, kSecond, never)
                   : platform::WaitUntilMicros(cv, lock, kSecond, never);
    });
    ASSERT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() > 0; }, "a thread to wait on the clock"));
    platform::SetClockForTesting(nullptr);
    // Its deadline lies behind the system's clock, which has run a second at least.
    ASSERT_EQ(std::future_status::ready, waiter.wait_for(testsupport::kWaitBound)) << "still waiting";
    EXPECT_FALSE(waiter.get());
    EXPECT_EQ(0u, clock.NowMicros());
    EXPECT_EQ(0u, clock.WaiterCount());
  }
}

// A test that destroys its manual clock while it is still installed: the
// system's clock takes its place, and the next installation is as any.
TEST(ClockOverrideTest, AManualClockDestroyedWhileInstalledGivesWayToTheSystemClock) {
  auto gone = std::make_unique<CManualClock>(UINT64_MAX / 2);
  platform::SetClockForTesting(gone.get());
  gone.reset();
  EXPECT_LT(platform::MonotonicMicros(), UINT64_MAX / 2);
  CManualClock next(kStart);
  platform::SetClockForTesting(&next);
  EXPECT_EQ(kStart, platform::MonotonicMicros());
  platform::SetClockForTesting(nullptr);
}

// Threads read the time while the test installs clocks and destroys each
// once it has taken it away: no thread reads one that is gone (under a
// thread checker, no read races with the clock's end).
TEST(ClockOverrideTest, ClocksComeAndGoWhileOtherThreadsReadTheTime) {
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> lastRead{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) lastRead.store(platform::MonotonicMicros());
    });
  }
  for (uint64_t round = 1; round <= 50; ++round) {
    // Far ahead of the system's clock, so that a read of this clock is known.
    const uint64_t start = round * (uint64_t{1} << 56);
    auto clock = std::make_unique<CManualClock>(start);
    platform::SetClockForTesting(clock.get());
    const bool read = testsupport::SpinUntil([&] { return lastRead.load() == start; }, "a thread to read the new clock");
    platform::SetClockForTesting(nullptr);
    clock.reset();
    if (!read) break;
  }
  stop = true;
  for (std::thread& t : readers) t.join();
}

}  // namespace

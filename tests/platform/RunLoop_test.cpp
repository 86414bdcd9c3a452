#include "platform/RunLoop.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kGenerous = 10'000'000;  // a deadline that only a hang reaches
const platform::CustomEventKind kKind = platform::NewCustomEventKind();

class RunLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    // Start from an empty queue: code run before in this process (a message
    // thread's wake-ups) may have left events behind.
    while (platform::RunPending() > 0) {
    }
  }
  void TearDown() override {
    for (uint64_t ref : mHandlers) platform::RemoveCustomEventHandler(ref);
    for (uint64_t ref : mTimers) platform::RemoveTimer(ref);
    platform::SetClockForTesting(nullptr);
    while (platform::RunPending() > 0) {
    }
  }
  uint64_t Install(platform::CustomEventHandler handler) {
    mHandlers.push_back(platform::InstallCustomEventHandler(kKind, std::move(handler)));
    return mHandlers.back();
  }
  uint64_t Timer(uint64_t delay, uint64_t interval, platform::TimerCallback callback) {
    mTimers.push_back(platform::AddTimer(delay, interval, std::move(callback)));
    return mTimers.back();
  }

  std::vector<uint64_t> mHandlers;
  std::vector<uint64_t> mTimers;
};

TEST_F(RunLoopTest, WorkerPostsAreHandledOnTheMainThreadInOrder) {
  std::vector<uint64_t> seen;
  bool allOnMain = true;
  Install([&](uint64_t payload) {
    seen.push_back(payload);
    allOnMain = allOnMain && platform::IsMainThread();
    return true;
  });
  std::thread worker([] {
    EXPECT_FALSE(platform::IsMainThread());
    for (uint64_t i = 1; i <= 3; ++i) platform::PostCustomEvent(kKind, i);
  });
  worker.join();
  EXPECT_TRUE(seen.empty());  // nothing runs until the loop is pumped
  EXPECT_EQ(platform::RunPending(), 3);
  EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(RunLoopTest, NewestHandlerFirstAndUnhandledEventsPassDown) {
  std::vector<int> calls;
  Install([&](uint64_t) { calls.push_back(1); return true; });
  Install([&](uint64_t payload) { calls.push_back(2); return payload == 7; });
  platform::PostCustomEvent(kKind, 7);
  platform::PostCustomEvent(kKind, 8);
  platform::RunPending();
  EXPECT_EQ(calls, (std::vector<int>{2, 2, 1}));
}

TEST_F(RunLoopTest, HandlerRemovedByANewerOneIsNotCalled) {
  bool olderCalled = false;
  const uint64_t older = Install([&](uint64_t) { olderCalled = true; return true; });
  Install([&](uint64_t) {
    platform::RemoveCustomEventHandler(older);
    return false;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunPending();
  EXPECT_FALSE(olderCalled);
}

TEST_F(RunLoopTest, EventsPostedDuringAPassWaitForTheNextPass) {
  int handled = 0;
  Install([&](uint64_t) {
    if (++handled == 1) platform::PostCustomEvent(kKind, 2);
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  EXPECT_EQ(platform::RunPending(), 1);
  EXPECT_EQ(platform::RunPending(), 1);
  EXPECT_EQ(handled, 2);
}

// A timer added at no delay by a timer fires at the next pass, never in the
// pass that added it, though test time stands still: a piece of work that
// waits for a turn of its own gets one, and a timer that adds itself again
// cannot hold a pass forever. One added before the pass's timers began (by
// an event of the pass) still fires in it.
TEST_F(RunLoopTest, ATimerAddedByATimerWaitsForTheNextPass) {
  platform::CManualClock clock(1'000'000);
  platform::SetClockForTesting(&clock);
  int chained = 0;
  std::function<void()> addAnother = [&] {
    Timer(0, 0, [&](uint64_t) {
      ++chained;
      addAnother();
    });
  };
  addAnother();
  int fromAnEvent = 0;
  Install([&](uint64_t) {
    Timer(0, 0, [&](uint64_t) { ++fromAnEvent; });
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  EXPECT_EQ(platform::RunPending(), 3);  // the event, the first link and the event's timer
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(fromAnEvent, 1);
  for (int pass = 2; pass <= 4; ++pass) {
    EXPECT_EQ(platform::RunPending(), 1);
    EXPECT_EQ(chained, pass);
  }
  EXPECT_EQ(clock.NowMicros(), 1'000'000u);
}

TEST_F(RunLoopTest, TimerFiresAfterItsDelayThenEveryInterval) {
  platform::CManualClock clock(1'000'000);
  platform::SetClockForTesting(&clock);
  std::vector<uint64_t> firedAt;
  const uint64_t ref = Timer(500, 100, [&](uint64_t timerRef) {
    EXPECT_EQ(timerRef, mTimers.back());
    firedAt.push_back(clock.NowMicros());
  });
  EXPECT_NE(ref, 0u);
  clock.Advance(499);
  platform::RunPending();
  EXPECT_TRUE(firedAt.empty());
  clock.Advance(1);
  platform::RunPending();
  clock.Advance(100);
  platform::RunPending();
  EXPECT_EQ(firedAt, (std::vector<uint64_t>{1'000'500, 1'000'600}));
}

TEST_F(RunLoopTest, LateTimerFiresOnceThenKeepsItsInterval) {
  platform::CManualClock clock;
  platform::SetClockForTesting(&clock);
  int fired = 0;
  Timer(100, 100, [&](uint64_t) { ++fired; });
  clock.Advance(1000);
  platform::RunPending();
  EXPECT_EQ(fired, 1);
  clock.Advance(99);
  platform::RunPending();
  EXPECT_EQ(fired, 1);
  clock.Advance(1);
  platform::RunPending();
  EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, OneShotTimerAndRemovalFromItsOwnCallback) {
  platform::CManualClock clock;
  platform::SetClockForTesting(&clock);
  int oneShot = 0;
  int selfRemoving = 0;
  Timer(10, 0, [&](uint64_t) { ++oneShot; });
  Timer(10, 10, [&](uint64_t ref) {
    ++selfRemoving;
    platform::RemoveTimer(ref);
  });
  for (int i = 0; i < 3; ++i) {
    clock.Advance(10);
    platform::RunPending();
  }
  EXPECT_EQ(oneShot, 1);
  EXPECT_EQ(selfRemoving, 1);
}

TEST_F(RunLoopTest, WaitForWorkReportsWhatIsThere) {
  platform::CManualClock clock;
  platform::SetClockForTesting(&clock);
  EXPECT_FALSE(platform::WaitForWork(0));
  Timer(50, 50, [](uint64_t) {});
  EXPECT_FALSE(platform::WaitForWork(0));
  clock.Advance(50);
  EXPECT_TRUE(platform::WaitForWork(0));
  platform::RunPending();
  platform::PostCustomEvent(kKind, 1);
  EXPECT_TRUE(platform::WaitForWork(0));
}

TEST_F(RunLoopTest, WaitForWorkWakesWhenAnotherThreadPosts) {
  std::thread worker([] { platform::PostCustomEvent(kKind, 5); });
  EXPECT_TRUE(platform::WaitForWork(kNoLimit));
  worker.join();
}

TEST_F(RunLoopTest, RunUntilSeesWorkOfAnotherThread) {
  std::atomic<bool> done{false};
  Install([&](uint64_t payload) {
    done = payload == 42;
    return true;
  });
  std::thread worker([] { platform::PostCustomEvent(kKind, 42); });
  EXPECT_TRUE(platform::RunUntil([&] { return done.load(); }, kGenerous));
  worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAtItsDeadline) {
  platform::CManualClock clock;
  platform::SetClockForTesting(&clock);
  // The only thing that moves the clock is a timer of the loop itself.
  Timer(0, 1000, [&](uint64_t) { clock.Advance(1000); });
  EXPECT_FALSE(platform::RunUntil([] { return false; }, 5000));
  EXPECT_GE(clock.NowMicros(), 5000u);
}

// A pause passes at once in test time, also through the ordinary timers
// due during it: they fire in order on the way, as in real time.
TEST_F(RunLoopTest, APauseTimerPassesThroughEarlierTimersInTestTime) {
  platform::CManualClock clock;
  clock.PassPauses(nullptr);
  platform::SetClockForTesting(&clock);
  std::vector<uint64_t> ticks;
  Timer(300, 300, [&](uint64_t) { ticks.push_back(clock.NowMicros()); });
  mTimers.push_back(platform::AddTimer(1000, 0, [](uint64_t) { platform::EndModal(5); }, true));
  platform::RunModal(5);
  EXPECT_EQ(1000u, clock.NowMicros());
  EXPECT_EQ(ticks, (std::vector<uint64_t>{300, 600, 900}));
}

TEST_F(RunLoopTest, EventsReachOnlyTheHandlersOfTheirKind) {
  const platform::CustomEventKind other = platform::NewCustomEventKind();
  EXPECT_NE(kKind, other);
  std::vector<uint64_t> mine, theirs;
  Install([&](uint64_t payload) {
    mine.push_back(payload);
    return true;
  });
  mHandlers.push_back(platform::InstallCustomEventHandler(other, [&](uint64_t payload) {
    theirs.push_back(payload);
    return false;  // declined: offered to older handlers of its kind only
  }));
  platform::PostCustomEvent(kKind, 7);
  platform::PostCustomEvent(other, 7);
  platform::PostCustomEvent(other, 8);
  EXPECT_EQ(platform::RunPending(), 3);
  EXPECT_EQ(mine, (std::vector<uint64_t>{7}));
  EXPECT_EQ(theirs, (std::vector<uint64_t>{7, 8}));
}

TEST_F(RunLoopTest, ModalRunsNestAndEndInnermostFirst) {
  std::vector<int> trace;
  Install([&](uint64_t payload) {
    trace.push_back(static_cast<int>(payload));
    if (payload == 1) {
      platform::PostCustomEvent(kKind, 2);  // handled by the inner run
      platform::RunModal(20);
      trace.push_back(-1);
      platform::PostCustomEvent(kKind, 3);  // handled by the outer run
    } else {
      platform::EndModal(payload == 2 ? 20 : 10);
    }
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunModal(10);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, -1, 3}));
}

// Ending an outer run leaves the run inside it going: the outer one returns
// once the inner one has ended by its own id.
TEST_F(RunLoopTest, EachModalRunEndsOnlyByItsOwnId) {
  std::vector<int> trace;
  Install([&](uint64_t payload) {
    trace.push_back(static_cast<int>(payload));
    switch (payload) {
      case 1:
        platform::PostCustomEvent(kKind, 2);
        platform::RunModal(20);
        trace.push_back(-20);
        break;
      case 2:
        platform::EndModal(10);  // the outer run, asked from inside the inner one
        platform::EndModal(30);  // no such run
        platform::PostCustomEvent(kKind, 3);
        break;
      case 3:
        platform::PostCustomEvent(kKind, 4);  // still handled by the inner run
        break;
      default:
        platform::EndModal(20);
        break;
    }
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunModal(10);
  trace.push_back(-10);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, -20, -10}));
}

// An owner that goes away ends the runs it started, however deep, and
// leaves the runs around them going.
TEST_F(RunLoopTest, EndingTheRunsFromADepthLeavesTheOuterRunsGoing) {
  std::vector<int> trace;
  size_t ownerDepth = 0;
  Install([&](uint64_t payload) {
    trace.push_back(static_cast<int>(payload));
    switch (payload) {
      case 1:
        ownerDepth = platform::ModalDepth();
        EXPECT_EQ(ownerDepth, 1u);
        platform::PostCustomEvent(kKind, 2);
        platform::RunModal(20);
        trace.push_back(-20);
        platform::PostCustomEvent(kKind, 4);  // the outer run still goes
        break;
      case 2:
        platform::PostCustomEvent(kKind, 3);
        platform::RunModal(30);
        trace.push_back(-30);
        break;
      case 3:
        EXPECT_EQ(platform::ModalDepth(), 3u);
        platform::EndModalRunsFrom(ownerDepth);
        break;
      default:
        platform::EndModal(10);
        break;
    }
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunModal(10);
  EXPECT_EQ(platform::ModalDepth(), 0u);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, -30, -20, 4}));
  platform::EndModalRunsFrom(0);  // nothing running: nothing to end
  EXPECT_EQ(platform::ModalDepth(), 0u);
}

// A run that gives way (a menu holding the pointer) lets go before a run
// starts inside it, once, and ends when that run returns; one that ended
// before is never asked. Runs inside a run that gives way give way too.
TEST_F(RunLoopTest, ARunGivesWayToARunStartedInsideIt) {
  std::vector<std::string> trace;
  Install([&](uint64_t payload) {
    switch (payload) {
      case 1:  // inside the giving run
        trace.push_back("inner starts");
        platform::PostCustomEvent(kKind, 2);
        platform::RunModal(20);
        trace.push_back("inner returned");
        break;
      case 2:
        trace.push_back("inside the inner run, depth " + std::to_string(platform::ModalDepth()));
        platform::PostCustomEvent(kKind, 3);
        platform::RunModal(30);  // the outer run gave way already: nobody is asked again
        break;
      case 3:
        platform::EndModal(30);
        platform::EndModal(20);
        break;
      default:
        platform::EndModal(static_cast<uint64_t>(payload));
        break;
    }
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunModalGivingWay(10, [&] {
    trace.push_back("gives way at depth " + std::to_string(platform::ModalDepth()));
  });
  trace.push_back("outer returned");
  EXPECT_EQ(trace, (std::vector<std::string>{"inner starts", "gives way at depth 1", "inside the inner run, depth 2",
                                             "inner returned", "outer returned"}));
  // Ended by its own id first: the run started after it asks nobody.
  bool asked = false;
  platform::PostCustomEvent(kKind, 40);
  platform::RunModalGivingWay(40, [&] { asked = true; });
  platform::PostCustomEvent(kKind, 50);
  platform::RunModal(50);
  EXPECT_FALSE(asked);
  EXPECT_EQ(platform::ModalDepth(), 0u);
}

// A descriptor with data wakes a loop that waits for work without any timer,
// and its callback runs on the loop's thread until it is removed.
TEST_F(RunLoopTest, AWatchedDescriptorWakesTheLoopAndCallsItsCallback) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<char> read;
  const std::thread::id loopThread = std::this_thread::get_id();
  const uint64_t watch = platform::AddReadWatch(fds[0], [&] {
    EXPECT_EQ(std::this_thread::get_id(), loopThread);
    char c = 0;
    if (::read(fds[0], &c, 1) == 1) read.push_back(c);
  });
  ASSERT_NE(watch, 0u);
  EXPECT_EQ(platform::RunPending(), 0) << "nothing to read yet";
  std::thread writer([&] { EXPECT_EQ(write(fds[1], "a", 1), 1); });
  EXPECT_TRUE(platform::WaitForWork(UINT64_MAX)) << "woken by the data, not by a timeout";
  writer.join();
  EXPECT_EQ(platform::RunPending(), 1);
  EXPECT_EQ(read, (std::vector<char>{'a'}));
  platform::RemoveReadWatch(watch);
  EXPECT_EQ(write(fds[1], "b", 1), 1);
  EXPECT_EQ(platform::RunPending(), 0);
  EXPECT_EQ(read.size(), 1u);
  // Without the watch an event posted from another thread still wakes the loop.
  std::thread poster([] { platform::PostCustomEvent(kKind, 1); });
  EXPECT_TRUE(platform::WaitForWork(UINT64_MAX));
  poster.join();
  platform::RunPending();
  close(fds[0]);
  close(fds[1]);
}

TEST_F(RunLoopTest, ModalRunDeliversTimersAndEndsFromAnotherThread) {
  platform::CManualClock clock;
  platform::SetClockForTesting(&clock);
  std::thread ender;
  int fired = 0;
  Timer(0, 100, [&](uint64_t) {
    if (++fired == 1) ender = std::thread([] { platform::EndModal(5); });
  });
  platform::RunModal(5);
  ender.join();
  EXPECT_GE(fired, 1);
}

TEST_F(RunLoopTest, EndModalOutsideAModalRunIsIgnored) {
  platform::EndModal(5);
  Install([](uint64_t) {
    platform::EndModal(5);
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunModal(5);  // ends through the handler, not through the earlier call
  SUCCEED();
}

// Whether another thread can take the loop's lock right now.
bool LockFreeForOthers() {
  bool taken = false;
  std::thread other([&] {
    taken = platform::TryLockLoop();
    if (taken) platform::UnlockLoop();
  });
  other.join();
  return taken;
}

TEST_F(RunLoopTest, LoopLockIsHeldWhileHandlingAndFreeBetween) {
  bool freeInHandler = true;
  bool freeInTimer = true;
  Install([&](uint64_t) {
    freeInHandler = LockFreeForOthers();
    return true;
  });
  Timer(0, 0, [&](uint64_t) { freeInTimer = LockFreeForOthers(); });
  platform::PostCustomEvent(kKind, 1);
  EXPECT_EQ(platform::RunPending(), 2);
  EXPECT_FALSE(freeInHandler);
  EXPECT_FALSE(freeInTimer);
  EXPECT_TRUE(LockFreeForOthers());
}

TEST_F(RunLoopTest, ModalRunInsideAHandlerPutsTheLockDownWhileItWaits) {
  // A thread that needs the lock gets it while the modal run waits, and the
  // handler finds it held again, at the same depth, when the run returns.
  std::atomic<bool> otherHadLock{false};
  bool heldAfterRun = false;
  std::thread other;
  Install([&](uint64_t payload) {
    if (payload != 1) return false;
    other = std::thread([&] {
      platform::CLoopLock lock;  // waits until the modal run waits
      otherHadLock = true;
      platform::EndModal(7);
    });
    platform::LockLoop();  // a second level, as a nested caller would take
    platform::RunModal(7);
    heldAfterRun = !LockFreeForOthers();
    platform::UnlockLoop();
    heldAfterRun = heldAfterRun && !LockFreeForOthers();
    return true;
  });
  platform::PostCustomEvent(kKind, 1);
  platform::RunPending();
  other.join();
  EXPECT_TRUE(otherHadLock);
  EXPECT_TRUE(heldAfterRun);
  EXPECT_TRUE(LockFreeForOthers());
}

TEST_F(RunLoopTest, LoopLockIsRecursiveAndOnlyItsOwnerUnlocksIt) {
  EXPECT_FALSE(platform::HoldsLoop());
  platform::LockLoop();
  EXPECT_TRUE(platform::TryLockLoop());
  platform::UnlockLoop();
  EXPECT_TRUE(platform::HoldsLoop());
  EXPECT_FALSE(LockFreeForOthers());
  bool strangerHolds = true;
  std::thread stranger([&] {
    strangerHolds = platform::HoldsLoop();
    platform::UnlockLoop();  // not the owner: nothing happens
  });
  stranger.join();
  EXPECT_FALSE(strangerHolds);
  EXPECT_FALSE(LockFreeForOthers());
  {
    platform::CLoopReleased released;
    EXPECT_FALSE(platform::HoldsLoop());
  }
  EXPECT_TRUE(platform::HoldsLoop());
  platform::UnlockLoop();
  EXPECT_FALSE(platform::HoldsLoop());
  EXPECT_TRUE(LockFreeForOthers());
}

}  // namespace

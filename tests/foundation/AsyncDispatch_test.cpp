#include "foundation/AsyncDispatch.h"

#include "foundation/AsyncDispatchImpl.h"

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "tests/support/BoundedWait.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Records what reaches it and on which thread; an optional hook runs on each event.
class CRecordingHandler : public IAsyncDispatchHandler {
public:
  void OnAsyncTimer(int32_t id) override {
    timers.push_back(id);
    allOnMain = allOnMain && platform::IsMainThread();
    if (onTimer) onTimer(id);
  }
  void OnAsyncEvent(int32_t type, int32_t param) override {
    events.emplace_back(type, param);
    allOnMain = allOnMain && platform::IsMainThread();
    if (onEvent) onEvent(type);
  }

  std::vector<std::pair<int32_t, int32_t>> events;
  std::vector<int32_t> timers;
  bool allOnMain = true;
  std::function<void(int32_t)> onEvent;
  std::function<void(int32_t)> onTimer;
};

using Events = std::vector<std::pair<int32_t, int32_t>>;

class AsyncDispatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    mDispatch.reset(AsyncDispatchCreate());
  }
  void TearDown() override {
    mDispatch.reset();
    while (platform::RunPending() > 0) {
    }
  }
  void PostFromWorker(std::vector<int32_t> types) {
    std::thread worker([&] {
      for (int32_t type : types) mDispatch->NotifyEvent(&mHandler, type, type * 10, false);
    });
    worker.join();
  }

  std::unique_ptr<IAsyncDispatch> mDispatch;
  CRecordingHandler mHandler;
};

TEST_F(AsyncDispatchTest, MainThreadPostIsDeliveredBeforeItReturns) {
  mDispatch->NotifyEvent(&mHandler, 5, -7, false);
  EXPECT_EQ(mHandler.events, (Events{{5, -7}}));
  EXPECT_EQ(platform::RunPending(), 0);
}

TEST_F(AsyncDispatchTest, ForcedMainThreadPostWaitsForTheLoop) {
  mDispatch->NotifyEvent(&mHandler, 5, 0, true);
  EXPECT_TRUE(mHandler.events.empty());
  platform::RunPending();
  EXPECT_EQ(mHandler.events, (Events{{5, 0}}));
}

TEST_F(AsyncDispatchTest, WorkerPostsArriveInOrderOnTheMainThread) {
  PostFromWorker({1, 2, 3});
  EXPECT_TRUE(mHandler.events.empty());
  EXPECT_EQ(platform::RunPending(), 3);  // one announcement per post
  EXPECT_EQ(mHandler.events, (Events{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_TRUE(mHandler.allOnMain);
}

TEST_F(AsyncDispatchTest, FirstAnnouncementDeliversTheWholeQueue) {
  PostFromWorker({1, 2, 3});
  // Handle only the first announcement: a handler installed on top swallows
  // the others after passing the first one down.
  int announcements = 0;
  const uint64_t gate = platform::InstallCustomEventHandler(CAsyncDispatchImpl::AnnouncementKind(), [&](uint64_t) {
    return ++announcements > 1;
  });
  platform::RunPending();
  platform::RemoveCustomEventHandler(gate);
  EXPECT_EQ(announcements, 3);
  EXPECT_EQ(mHandler.events, (Events{{1, 10}, {2, 20}, {3, 30}}));
}

TEST_F(AsyncDispatchTest, UnforcedMainThreadPostOvertakesQueuedOnes) {
  PostFromWorker({1, 2});
  mDispatch->NotifyEvent(&mHandler, 3, 30, false);
  platform::RunPending();
  EXPECT_EQ(mHandler.events, (Events{{3, 30}, {1, 10}, {2, 20}}));
}

TEST_F(AsyncDispatchTest, PostFromAHandlerIsServedByTheSameFlush) {
  mHandler.onEvent = [&](int32_t type) {
    if (type == 1) mDispatch->NotifyEvent(&mHandler, 2, 0, true);
  };
  mDispatch->NotifyEvent(&mHandler, 1, 0, true);
  EXPECT_EQ(platform::RunPending(), 1);  // only the first announcement was pending
  EXPECT_EQ(mHandler.events, (Events{{1, 0}, {2, 0}}));
  platform::RunPending();  // the second announcement finds the queue empty
  EXPECT_EQ(mHandler.events.size(), 2u);
}

TEST_F(AsyncDispatchTest, EventsOfADestroyedDispatcherAreDropped) {
  // A dispatcher that stays alive keeps a handler installed, so the stale
  // announcements do reach a handler, which must not touch the dead one.
  std::unique_ptr<IAsyncDispatch> survivor(AsyncDispatchCreate());
  PostFromWorker({1, 2});
  mDispatch.reset();
  EXPECT_EQ(platform::RunPending(), 2);
  EXPECT_TRUE(mHandler.events.empty());
}

TEST_F(AsyncDispatchTest, HandlerMayDestroyItsDispatcherDuringAFlush) {
  mHandler.onEvent = [&](int32_t) { mDispatch.reset(); };
  PostFromWorker({1, 2, 3});
  platform::RunPending();
  EXPECT_EQ(mHandler.events, (Events{{1, 10}}));
}

TEST_F(AsyncDispatchTest, EachDispatcherServesItsOwnQueue) {
  std::unique_ptr<IAsyncDispatch> second(AsyncDispatchCreate());
  CRecordingHandler other;
  std::thread worker([&] {
    mDispatch->NotifyEvent(&mHandler, 1, 0, false);
    second->NotifyEvent(&other, 2, 0, false);
  });
  worker.join();
  platform::RunPending();
  EXPECT_EQ(mHandler.events, (Events{{1, 0}}));
  EXPECT_EQ(other.events, (Events{{2, 0}}));
}

TEST_F(AsyncDispatchTest, ManyWorkersKeepTheirOwnOrder) {
  constexpr int32_t kPerWorker = 200;
  std::vector<std::thread> workers;
  for (int32_t w = 0; w < 3; ++w) {
    workers.emplace_back([&, w] {
      for (int32_t i = 0; i < kPerWorker; ++i) mDispatch->NotifyEvent(&mHandler, w, i, false);
    });
  }
  EXPECT_TRUE(testsupport::RunLoopUntil([&] { return mHandler.events.size() == 3u * kPerWorker; },
                                       "every worker's events"));
  for (auto& worker : workers) worker.join();
  std::vector<int32_t> next(3, 0);
  for (const auto& [worker, param] : mHandler.events) EXPECT_EQ(param, next[worker]++);
  EXPECT_TRUE(mHandler.allOnMain);
}

class AsyncDispatchTimerTest : public AsyncDispatchTest {
protected:
  void SetUp() override {
    platform::SetClockForTesting(&mClock);
    AsyncDispatchTest::SetUp();
  }
  void TearDown() override {
    AsyncDispatchTest::TearDown();
    platform::SetClockForTesting(nullptr);
  }
  void AdvanceMs(uint64_t ms) {
    mClock.Advance(ms * 1000);
    platform::RunPending();
  }

  platform::CManualClock mClock{5'000'000};
};

TEST_F(AsyncDispatchTimerTest, IdsStartAt128AndAreReused) {
  int32_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &a));
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &b));
  EXPECT_EQ(a, 128);
  EXPECT_EQ(b, 129);
  EXPECT_TRUE(mDispatch->DestroyTimer(128));
  EXPECT_FALSE(mDispatch->DestroyTimer(128));
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &c));
  EXPECT_EQ(c, 128);
}

TEST_F(AsyncDispatchTimerTest, The1025thLiveTimerCannotBeCreated) {
  int32_t id = 0;
  for (int32_t expected = 128; expected <= 1151; ++expected) {
    ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &id));
    ASSERT_EQ(id, expected);
  }
  id = -1;
  EXPECT_FALSE(mDispatch->CreateTimer(&mHandler, &id));
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(mDispatch->DestroyTimer(700));
  EXPECT_TRUE(mDispatch->CreateTimer(&mHandler, &id));
  EXPECT_EQ(id, 700);
}

TEST_F(AsyncDispatchTimerTest, PeriodOfAnUnknownOrNeverRunTimer) {
  EXPECT_FALSE(mDispatch->SetTimerPeriod(999, 100));
  int32_t id = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &id));
  EXPECT_TRUE(mDispatch->SetTimerPeriod(id, 0));
  AdvanceMs(10'000);
  EXPECT_TRUE(mHandler.timers.empty());
}

TEST_F(AsyncDispatchTimerTest, RunningTimerFiresEveryPeriodOnTheMainThread) {
  int32_t id = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &id));
  ASSERT_TRUE(mDispatch->SetTimerPeriod(id, 100));
  AdvanceMs(99);
  EXPECT_TRUE(mHandler.timers.empty());
  AdvanceMs(1);
  AdvanceMs(100);
  EXPECT_EQ(mHandler.timers, (std::vector<int32_t>{id, id}));
  EXPECT_TRUE(mHandler.allOnMain);
  EXPECT_TRUE(mDispatch->SetTimerPeriod(id, -5));  // stops like 0
  AdvanceMs(1000);
  EXPECT_EQ(mHandler.timers.size(), 2u);
}

TEST_F(AsyncDispatchTimerTest, NewPeriodRestartsTheTimer) {
  int32_t id = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &id));
  ASSERT_TRUE(mDispatch->SetTimerPeriod(id, 100));
  AdvanceMs(60);
  ASSERT_TRUE(mDispatch->SetTimerPeriod(id, 250));
  AdvanceMs(40);   // the old period would have fired here
  AdvanceMs(209);  // 249 ms after the restart
  EXPECT_TRUE(mHandler.timers.empty());
  AdvanceMs(1);
  EXPECT_EQ(mHandler.timers.size(), 1u);
}

TEST_F(AsyncDispatchTimerTest, TimersOfSeveralHandlersAndStopFromTheCallback) {
  CRecordingHandler other;
  int32_t mine = 0, theirs = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &mine));
  ASSERT_TRUE(mDispatch->CreateTimer(&other, &theirs));
  mHandler.onTimer = [&](int32_t id) { mDispatch->SetTimerPeriod(id, 0); };
  mDispatch->SetTimerPeriod(mine, 50);
  mDispatch->SetTimerPeriod(theirs, 50);
  AdvanceMs(50);
  AdvanceMs(50);
  EXPECT_EQ(mHandler.timers, (std::vector<int32_t>{mine}));
  EXPECT_EQ(other.timers, (std::vector<int32_t>{theirs, theirs}));
}

TEST_F(AsyncDispatchTimerTest, DestroyedTimersAndDispatchersNoLongerFire) {
  int32_t destroyed = 0, leftRunning = 0;
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &destroyed));
  ASSERT_TRUE(mDispatch->CreateTimer(&mHandler, &leftRunning));
  mDispatch->SetTimerPeriod(destroyed, 10);
  mDispatch->SetTimerPeriod(leftRunning, 10);
  EXPECT_TRUE(mDispatch->DestroyTimer(destroyed));
  AdvanceMs(10);
  EXPECT_EQ(mHandler.timers, (std::vector<int32_t>{leftRunning}));
  mDispatch.reset();
  AdvanceMs(10);
  EXPECT_EQ(mHandler.timers.size(), 1u);
}

// Threads that share the loop (each instance of a plug-in has one) take
// whatever comes first, so a dispatcher's handler may run on a thread other
// than its owner's, parked there in a nested run while the owner goes on to
// tear down what the handler uses.

// What such a handler shares with the test; it outlives the handler's
// object, which the owner destroys.
struct SParked {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool release = false;
  bool returned = false;
  bool running = false;
  bool destroyedWhileRunning = false;
};

// Parks its first event or timer in a nested run until the test lets it go.
class CParkingHandler : public IAsyncDispatchHandler {
public:
  explicit CParkingHandler(SParked& parked) : mParked(parked) {}
  ~CParkingHandler() override {
    std::lock_guard<std::mutex> lock(mParked.mutex);
    mParked.destroyedWhileRunning = mParked.running;
  }
  void OnAsyncTimer(int32_t) override { Park(); }
  void OnAsyncEvent(int32_t, int32_t) override { Park(); }

private:
  void Park() {
    SParked& parked = mParked;  // this object may be gone when the run ends
    {
      std::lock_guard<std::mutex> lock(parked.mutex);
      if (parked.entered) return;
      parked.entered = parked.running = true;
    }
    parked.changed.notify_all();
    // As a pause between messages to the instrument: the loop goes on and
    // its lock is down while the run waits.
    testsupport::RunLoopUntil(
        [&] {
          std::lock_guard<std::mutex> lock(parked.mutex);
          return parked.release;
        },
        "the test to let the parked handler go");
    {
      std::lock_guard<std::mutex> lock(parked.mutex);
      parked.running = false;
      parked.returned = true;
    }
    parked.changed.notify_all();
  }

  SParked& mParked;
};

enum class EDelivery { kEvent, kTimer };

class AsyncDispatchElsewhere : public ::testing::TestWithParam<EDelivery> {};

TEST_P(AsyncDispatchElsewhere, TheOwnersTearDownWaitsForItsHandlerOnAnotherThread) {
  SParked parked;
  std::unique_ptr<IAsyncDispatch> dispatch;
  std::unique_ptr<CParkingHandler> handler;
  bool made = false, tearDown = false, tearing = false, tornDown = false;
  auto await = [&](const bool& flag, const char* what) {
    std::unique_lock<std::mutex> lock(parked.mutex);
    return testsupport::AwaitCondition(parked.changed, lock, [&] { return flag; }, what);
  };
  auto raise = [&](bool& flag) {
    {
      std::lock_guard<std::mutex> lock(parked.mutex);
      flag = true;
    }
    parked.changed.notify_all();
  };
  // The owner runs no loop until its tear-down, which holds the loop's lock
  // as the work handed to a message thread does.
  std::thread owner([&] {
    dispatch.reset(AsyncDispatchCreate());
    handler = std::make_unique<CParkingHandler>(parked);
    if (GetParam() == EDelivery::kTimer) {
      int32_t id = 0;
      dispatch->CreateTimer(handler.get(), &id);
      dispatch->SetTimerPeriod(id, 1);
    }
    raise(made);
    if (!await(tearDown, "the test to ask for the tear-down")) return;
    {
      platform::CLoopLock lock;
      raise(tearing);
      AsyncDispatchAwaitHandlersElsewhere();
      dispatch.reset();
      handler.reset();
    }
    raise(tornDown);
  });
  if (!await(made, "the owner to make its dispatcher")) {
    owner.join();
    return;
  }
  if (GetParam() == EDelivery::kEvent) dispatch->NotifyEvent(handler.get(), 1, 0, true);
  // Another instance's thread: the only one that runs the loop meanwhile.
  std::thread other([&] {
    testsupport::RunLoopUntil(
        [&] {
          std::lock_guard<std::mutex> lock(parked.mutex);
          return parked.returned;
        },
        "the handler to run on another thread and return");
  });
  EXPECT_TRUE(await(parked.entered, "the handler to start on another thread"));
  raise(tearDown);
  EXPECT_TRUE(await(tearing, "the owner to start its tear-down"));
  // The owner holds the loop's lock from then on until it waits, or until it
  // has torn down.
  const bool held = testsupport::SpinUntil([] { return platform::TryLockLoop(); },
                                           "the owner's tear-down to put the loop's lock down");
  raise(parked.release);
  if (held) platform::UnlockLoop();
  EXPECT_TRUE(await(tornDown, "the owner to tear down"));
  other.join();
  owner.join();
  std::lock_guard<std::mutex> lock(parked.mutex);
  EXPECT_TRUE(parked.returned);
  EXPECT_FALSE(parked.destroyedWhileRunning) << "the owner destroyed the handler while it ran on another thread";
}

INSTANTIATE_TEST_SUITE_P(EventAndTimer, AsyncDispatchElsewhere,
                         ::testing::Values(EDelivery::kEvent, EDelivery::kTimer),
                         [](const ::testing::TestParamInfo<EDelivery>& info) {
                           return info.param == EDelivery::kEvent ? "Event" : "Timer";
                         });

}  // namespace

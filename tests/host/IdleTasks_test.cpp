/*
 * Pins the idle task queue: ids leave in the order they were first demanded, and an alert id is
 * refused while that same alert is the running task. The queue, the running id and the wake
 * callback belong to the process and not to an object, so the fixture resets them around each
 * test.
 */
#include "host/IdleTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<int32_t> Drain() {
  std::vector<int32_t> ids;
  int32_t id = 0;
  while (TakeIdleTask(&id)) ids.push_back(id);
  return ids;
}

class IdleTasksTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClearIdleTasks();
    SetDoingIdleTaskID(0);
  }
  void TearDown() override {
    SetIdleTickWake(nullptr);
    SetUp();
  }
};

TEST_F(IdleTasksTest, AnIdQueuedTwiceRunsOnceInDemandOrder) {
  DemandIdleTask(9);
  DemandIdleTask(7);
  DemandIdleTask(9);
  DemandIdleTask(0);
  DemandIdleTask(8);
  EXPECT_EQ(Drain(), (std::vector<int32_t>{9, 7, 0, 8}));
}

TEST_F(IdleTasksTest, OnlyAnAlertTaskIsDroppedWhileItRuns) {
  // Ids 1-4 are alerts: demanding one while its alert is up would show it again.
  for (int32_t running : {1, 2, 3, 4, 5, 6}) {
    // The Drain below empties the queue in each pass, so one id cannot affect the next: 4 gives
    // queued false, 5 gives true.
    SetDoingIdleTaskID(running);
    DemandIdleTask(running);
    const bool queued = !Drain().empty();
    EXPECT_EQ(queued, running > 4) << "task " << running;
  }
  SetDoingIdleTaskID(2);
  DemandIdleTask(3);
  EXPECT_EQ(Drain(), (std::vector<int32_t>{3}));
}

TEST_F(IdleTasksTest, EachQueuedDemandWakesTheTickAndTheQueueSaysWhetherItHoldsWork) {
  // Static because the wake lambda captures nothing, and such a lambda can change a static but not
  // an automatic local. The count outlives the test body, hence the reset on the next line.
  static std::atomic<int> wakes{0};
  wakes = 0;
  SetIdleTickWake([] { ++wakes; });
  EXPECT_FALSE(IdleTasksPending());
  DemandIdleTask(9);
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(IdleTasksPending());
  DemandIdleTask(9);  // already queued: no work more
  EXPECT_EQ(wakes, 1);
  SetDoingIdleTaskID(2);
  DemandIdleTask(2);  // its alert is up: dropped
  EXPECT_EQ(wakes, 1);
  // Any thread may demand.
  std::thread([] { DemandIdleTask(7); }).join();
  EXPECT_EQ(wakes, 2);
  WakeIdleTick();
  EXPECT_EQ(wakes, 3);
  Drain();
  EXPECT_FALSE(IdleTasksPending());
  SetIdleTickWake(nullptr);
  DemandIdleTask(8);
  EXPECT_EQ(wakes, 3) << "without a wake installed the queue only holds the task";
}

}  // namespace

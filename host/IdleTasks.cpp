/*
 * Keeps task ids in one mutex-guarded queue that producers fill at the back and the tick empties
 * from the front. The wake callback and the running task's id are atomics beside it, so reading
 * them needs no lock.
 */
#include "host/IdleTasks.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace {

std::recursive_mutex gIdleTaskQueueMutex;
std::deque<int32_t> gIdleTaskQueue;
// Written on the main thread, read by any thread that demands a task.
std::atomic<int32_t> gDoingIdleTaskID{0};
std::atomic<void (*)()> gWake{nullptr};

}  // namespace

void DemandIdleTask(int32_t id) {
  {
    std::lock_guard<std::recursive_mutex> lock(gIdleTaskQueueMutex);
    // Only the alert that is running now is dropped: with 2 running, another 2 goes no further,
    // while a 3 is still queued.
    if (id >= 1 && id <= 4 && id == gDoingIdleTaskID.load()) return;
    if (std::find(gIdleTaskQueue.begin(), gIdleTaskQueue.end(), id) != gIdleTaskQueue.end()) return;
    gIdleTaskQueue.push_back(id);
  }
  // The lock ended with the block above, so the callback never runs while this call holds the
  // queue.
  WakeIdleTick();
}

void WakeIdleTick() {
  if (void (*wake)() = gWake.load()) wake();
}

void SetIdleTickWake(void (*wake)()) { gWake.store(wake); }

bool IdleTasksPending() {
  std::lock_guard<std::recursive_mutex> lock(gIdleTaskQueueMutex);
  return !gIdleTaskQueue.empty();
}

bool TakeIdleTask(int32_t* id) {
  std::lock_guard<std::recursive_mutex> lock(gIdleTaskQueueMutex);
  if (gIdleTaskQueue.empty()) return false;
  *id = gIdleTaskQueue.front();
  gIdleTaskQueue.pop_front();
  return true;
}

int32_t DoingIdleTaskID() { return gDoingIdleTaskID.load(); }

void SetDoingIdleTaskID(int32_t id) { gDoingIdleTaskID.store(id); }

void ClearIdleTasks() {
  std::lock_guard<std::recursive_mutex> lock(gIdleTaskQueueMutex);
  gIdleTaskQueue.clear();
}

#include "platform/MessageThread.h"

#include "platform/RunLoop.h"
#include "platform/ThreadName.h"

#include <condition_variable>
#include <limits>

namespace platform {

struct CMessageThread::Task {
  std::function<void()> work;  // empty: end the loop
  std::mutex mutex;
  std::condition_variable doneSignal;
  bool done = false;
};

CMessageThread::~CMessageThread() { Stop(); }

bool CMessageThread::Start() {
  if (mThread.joinable()) return false;
  mWakeKind = NewCustomEventKind();
  std::mutex mutex;
  std::condition_variable started;
  bool ready = false;
  try {
    mThread = std::thread([&] {
      NameThisThread("pv-messages");
      SetMainThread();
      // The event only wakes the loop; the tasks run between passes.
      const uint64_t handler = InstallCustomEventHandler(mWakeKind, [](uint64_t) { return true; });
      {
        std::lock_guard<std::mutex> lock(mutex);
        ready = true;
        started.notify_all();
      }
      Run();
      RemoveCustomEventHandler(handler);
    });
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(mutex);
  started.wait(lock, [&] { return ready; });
  return true;
}

void CMessageThread::Run() {
  bool stop = false;
  while (!stop) {
    RunPending();
    stop = RunTasks();
    if (mAfterPass) mAfterPass();
    if (!stop) WaitForWork(std::numeric_limits<uint64_t>::max());
  }
}

bool CMessageThread::RunTasks() {
  bool stop = false;
  for (;;) {
    Task* task = nullptr;
    {
      std::lock_guard<std::mutex> lock(mTasksLock);
      if (mTasks.empty()) return stop;
      task = mTasks.front();
      mTasks.pop_front();
    }
    if (task->work) {
      CLoopLock lock;
      task->work();
    } else {
      stop = true;
    }
    // Signalled under the lock: the waiter may return and end the task as
    // soon as it sees it done.
    std::lock_guard<std::mutex> lock(task->mutex);
    task->done = true;
    task->doneSignal.notify_all();
  }
}

void CMessageThread::PostAndWait(std::function<void()> work) {
  Task task;
  task.work = std::move(work);
  {
    std::lock_guard<std::mutex> lock(mTasksLock);
    mTasks.push_back(&task);
  }
  PostCustomEvent(mWakeKind, 0);
  std::unique_lock<std::mutex> lock(task.mutex);
  task.doneSignal.wait(lock, [&] { return task.done; });
}

bool CMessageThread::Call(const std::function<void()>& work) {
  if (!mThread.joinable() || !work) return false;
  if (IsCurrent()) {
    work();
  } else {
    PostAndWait(work);
  }
  return true;
}

void CMessageThread::Stop() {
  if (!mThread.joinable()) return;
  PostAndWait(nullptr);
  mThread.join();
}

}  // namespace platform

#include "platform/MessageThread.h"

#include "platform/RunLoop.h"
#include "platform/ThreadName.h"

#include <condition_variable>
#include <limits>
#include <vector>

namespace platform {

struct CMessageThread::Task {
  std::function<void()> work;  // empty: end the loop
  std::mutex mutex;
  std::condition_variable doneSignal;
  bool done = false;
};

namespace {

// The message threads running in the process, oldest first. Each instance of
// a plug-in has one, and they share the process's loop: the oldest is the
// main thread, and hands that part to the next as it ends.
struct SRunning {
  std::mutex mutex;
  std::vector<std::thread::id> threads;
};

SRunning& Running() {
  static SRunning running;
  return running;
}

}  // namespace

CMessageThread::~CMessageThread() { Stop(); }

bool CMessageThread::Start() {
  if (mThread.joinable()) return false;
  std::mutex mutex;
  std::condition_variable started;
  bool ready = false;
  try {
    mThread = std::thread([&] {
      NameThisThread("pv-messages");
      const std::thread::id self = std::this_thread::get_id();
      {
        SRunning& running = Running();
        std::lock_guard<std::mutex> lock(running.mutex);
        if (running.threads.empty()) SetMainThread();
        running.threads.push_back(self);
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        ready = true;
        started.notify_all();
      }
      Run();
      SRunning& running = Running();
      std::lock_guard<std::mutex> lock(running.mutex);
      std::erase(running.threads, self);
      if (!running.threads.empty()) HandMainThreadTo(self, running.threads.front());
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
  // Whichever thread runs the loop handles its events; the tasks are this
  // thread's alone.
  WakeThread(mThread.get_id());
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

#include "platform/MessageThread.h"

#include "platform/RunLoop.h"

#include <condition_variable>
#include <limits>
#include <mutex>

namespace platform {
namespace {

struct Task {
  std::function<void()> work;  // empty: end the loop
  std::mutex mutex;
  std::condition_variable doneSignal;
  bool done = false;
};

CustomEventKind TaskKind() {
  static const CustomEventKind kind = NewCustomEventKind();
  return kind;
}

// Ended by the stop task; read and written only on the thread itself.
thread_local bool tStopRequested = false;

bool RunTask(uint64_t payload) {
  Task* task = reinterpret_cast<Task*>(static_cast<uintptr_t>(payload));
  if (task->work) {
    task->work();
  } else {
    tStopRequested = true;
  }
  // Signalled under the lock: the waiter may return and end the task as
  // soon as it sees it done.
  std::lock_guard<std::mutex> lock(task->mutex);
  task->done = true;
  task->doneSignal.notify_all();
  return true;
}

// Posts a task and waits until the thread has run it.
void PostAndWait(std::function<void()> work) {
  Task task;
  task.work = std::move(work);
  PostCustomEvent(TaskKind(), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&task)));
  std::unique_lock<std::mutex> lock(task.mutex);
  task.doneSignal.wait(lock, [&] { return task.done; });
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
      SetMainThread();
      const uint64_t handler = InstallCustomEventHandler(TaskKind(), RunTask);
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
  tStopRequested = false;
  while (!tStopRequested) {
    RunPending();
    if (mAfterPass) mAfterPass();
    if (!tStopRequested) WaitForWork(std::numeric_limits<uint64_t>::max());
  }
}

bool CMessageThread::Call(const std::function<void()>& work) {
  if (!mThread.joinable() || !work) return false;
  if (std::this_thread::get_id() == mThread.get_id()) {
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

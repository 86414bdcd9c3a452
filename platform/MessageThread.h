#pragma once
// A thread of its own that runs the process's run loop: the main thread of a
// plug-in, whose host keeps its own threads. Work that must be done on the
// main thread (creating what the loop serves, tearing it down) is handed to
// it and waited for; it runs between the loop's passes, never inside a modal
// run that a handler started, so it never pulls the ground from under a
// handler still at work. While the thread handles an event or runs such work
// it holds the loop's lock, so host threads that take the lock meet the main
// thread's state at rest.
//
// Each instance of a plug-in has one, and they share the process's loop:
// whichever runs the loop handles its events, while the work handed to a
// thread runs on that thread. The oldest running one is the main thread.

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/RunLoop.h"

namespace platform {

class CMessageThread {
public:
  CMessageThread() = default;
  ~CMessageThread();
  CMessageThread(const CMessageThread&) = delete;
  CMessageThread& operator=(const CMessageThread&) = delete;

  // Starts the thread and makes it the main thread; false when it could not
  // be started or runs already.
  bool Start();
  // Runs work on the thread, between passes and holding the loop's lock, and
  // returns when it has run. The caller must not hold the loop's lock. False
  // when the thread does not run.
  bool Call(const std::function<void()>& work);
  // Asks the loop to end and joins the thread; nothing when it does not run.
  void Stop();
  bool IsRunning() const { return mThread.joinable(); }
  // Whether the caller is the thread.
  bool IsCurrent() const { return std::this_thread::get_id() == mThread.get_id(); }
  // Called by the thread after every pass of handled events, without the
  // loop's lock (for calls into the host, which must never run under it).
  void SetAfterPass(std::function<void()> afterPass) { mAfterPass = std::move(afterPass); }

private:
  struct Task;
  void Run();
  // Runs the tasks queued so far; true when one asks the loop to end.
  bool RunTasks();
  void PostAndWait(std::function<void()> work);

  std::thread mThread;
  std::function<void()> mAfterPass;
  std::mutex mTasksLock;
  std::deque<Task*> mTasks;
};

}  // namespace platform

// The look at the process's threads that test time waits for: a thread
// blocked on a condition is at rest, a thread at work is not, and a thread
// that only watches is left out; a process the test started (an X server)
// counts as its threads do.

#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadsAtRest.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::AwaitOtherThreadsAtRest;
using testsupport::OtherThreadsAtRest;

// Another thread that spins until told to stop, watching or not.
class CSpinner {
public:
  explicit CSpinner(bool watching)
      : mThread([this, watching] {
          std::optional<testsupport::CWatchingThread> watch;
          if (watching) watch.emplace();
          mTid = gettid();
          mStarted = true;
          while (!mStop.load()) {
          }
        }) {
    testsupport::SpinUntil([this] { return mStarted.load(); }, "the spinning thread to start");
  }
  ~CSpinner() {
    mStop = true;
    mThread.join();
  }
  // How the look at the threads at work names it.
  std::string Named() const { return "(" + std::to_string(mTid) + ") R"; }

private:
  int mTid = 0;
  std::atomic<bool> mStarted{false};
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

TEST(ThreadsAtRest, AThreadBlockedOnAConditionIsAtRest) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::thread blocked([&] {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return done; });
  });
  EXPECT_TRUE(AwaitOtherThreadsAtRest(10s));
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  cv.notify_all();
  blocked.join();
}

TEST(ThreadsAtRest, AThreadAtWorkIsNotAtRestAndAWatchingOneIsLeftOut) {
  {
    CSpinner working(false);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(OtherThreadsAtRest());
    EXPECT_NE(testsupport::OtherThreadsAtWork().find(working.Named()), std::string::npos)
        << testsupport::OtherThreadsAtWork();
  }
  CSpinner watching(true);
  EXPECT_TRUE(AwaitOtherThreadsAtRest(10s));
  EXPECT_EQ(testsupport::OtherThreadsAtWork().find(watching.Named()), std::string::npos);
}

// A process of the test's own, spinning or blocked until it is ended.
class CStartedProcess {
public:
  explicit CStartedProcess(bool spinning) : mPid(fork()) {
    if (mPid == 0) {
      if (spinning) {
        for (;;) {
        }
      }
      for (;;) pause();
    }
  }
  ~CStartedProcess() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }
  CStartedProcess(const CStartedProcess&) = delete;
  CStartedProcess& operator=(const CStartedProcess&) = delete;
  bool Started() const { return mPid > 0; }

private:
  pid_t mPid;
};

TEST(ThreadsAtRest, AProcessTheTestStartedCountsAsItsThreadsDo) {
  {
    CStartedProcess working(true);
    ASSERT_TRUE(working.Started());
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(OtherThreadsAtRest());
  }
  CStartedProcess blocked(false);
  ASSERT_TRUE(blocked.Started());
  EXPECT_TRUE(AwaitOtherThreadsAtRest(10s));
}

}  // namespace

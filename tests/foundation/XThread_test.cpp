#include "foundation/XThread.h"

#include "foundation/XEvent.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// A procedure that waits for its gate (when it has one) and then records that
// it finished.
class CGatedProc : public IXThreadProc {
public:
  explicit CGatedProc(XEvent* gate) : mGate(gate) {}
  int ThreadProc() override {
    if (mGate) mGate->Wait(XEvent::kInfinite);
    sawEarlierDone = earlier == nullptr || earlier->done.load();
    done = true;
    return 0;
  }

  XEvent* mGate;
  const CGatedProc* earlier = nullptr;
  std::atomic<bool> done{false};
  std::atomic<bool> sawEarlierDone{false};
};

TEST(XThread, RunJoinsThePreviousThreadFirst) {
  XEvent gate;
  ASSERT_TRUE(gate.Create());
  gate.Reset();
  CGatedProc first(&gate);
  CGatedProc second(nullptr);
  second.earlier = &first;
  {
    XThread thread;
    ASSERT_TRUE(thread.Run(&first, "first"));
    // The second Run blocks until the first thread has ended; release it
    // from another thread.
    std::thread releaser([&] { gate.Set(); });
    ASSERT_TRUE(thread.Run(&second, "second"));
    releaser.join();
  }  // destruction joins the second thread
  EXPECT_TRUE(first.done);
  EXPECT_TRUE(second.done);
  EXPECT_TRUE(second.sawEarlierDone);
}

// A procedure that records the name its thread carries.
class CNameProc : public IXThreadProc {
public:
  int ThreadProc() override {
    char buffer[64] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    return 0;
  }
  std::string name;
};

// The system keeps 15 characters of a thread's name: one that long is kept
// whole, a longer one cut there.
TEST(XThread, TheThreadCarriesItsName) {
  const std::pair<const char*, std::string> cases[] = {
      {"pv-midi-router", "pv-midi-router"},
      {"fifteen-chars-x", "fifteen-chars-x"},
      {"sixteen-chars-xy", "sixteen-chars-x"},
  };
  for (const auto& [given, carried] : cases) {
    CNameProc proc;
    XThread thread;
    ASSERT_TRUE(thread.Run(&proc, given));
    thread.Join();
    EXPECT_EQ(proc.name, carried) << given;
  }
}

TEST(XThread, DestroyingAnIdleThreadDoesNothing) {
  XThread thread;
  SUCCEED();
}

}  // namespace

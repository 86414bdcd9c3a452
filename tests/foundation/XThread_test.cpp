#include "foundation/XThread.h"

#include "foundation/XEvent.h"

#include <gtest/gtest.h>

#include <atomic>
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
    ASSERT_TRUE(thread.Run(&first));
    // The second Run blocks until the first thread has ended; release it
    // from another thread.
    std::thread releaser([&] { gate.Set(); });
    ASSERT_TRUE(thread.Run(&second));
    releaser.join();
  }  // destruction joins the second thread
  EXPECT_TRUE(first.done);
  EXPECT_TRUE(second.done);
  EXPECT_TRUE(second.sawEarlierDone);
}

TEST(XThread, DestroyingAnIdleThreadDoesNothing) {
  XThread thread;
  SUCCEED();
}

}  // namespace

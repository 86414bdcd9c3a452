#include "platform/MessageThread.h"

#include "platform/RunLoop.h"
#include "tests/support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

TEST(MessageThread, CallsRunOnTheThreadWhichIsTheMainThread) {
  platform::CMessageThread thread;
  ASSERT_TRUE(thread.Start());
  EXPECT_FALSE(thread.Start());  // runs already
  EXPECT_FALSE(platform::IsMainThread());
  std::thread::id ranOn;
  bool main = false;
  char name[32] = {};
  ASSERT_TRUE(thread.Call([&] {
    ranOn = std::this_thread::get_id();
    main = platform::IsMainThread();
    pthread_getname_np(pthread_self(), name, sizeof name);
  }));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(main);
  // A user tells it from the host's threads in top -H or a debugger.
  EXPECT_EQ(std::string(name), "pv-messages");
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.Call([] {}));
  thread.Stop();  // twice: nothing
}

TEST(MessageThread, HostThreadsMeetTheLoopAtRest) {
  // An event the thread handles holds the loop's lock: a host call that takes
  // the lock waits for the handler to finish, never runs beside it.
  platform::CMessageThread thread;
  ASSERT_TRUE(thread.Start());
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool release = false;
  std::atomic<int> inHandler{0};
  uint64_t handler = 0;
  thread.Call([&] {
    handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
      inHandler = 1;
      std::unique_lock<std::mutex> lock(mutex);
      entered = true;
      changed.notify_all();
      testsupport::AwaitCondition(changed, lock, [&] { return release; }, "the test to let the handler go");
      inHandler = 0;
      return true;
    });
  });
  platform::PostCustomEvent(kind, 0);
  {
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(testsupport::AwaitCondition(changed, lock, [&] { return entered; }, "the handler to be entered"));
  }
  EXPECT_FALSE(platform::TryLockLoop());
  std::atomic<int> seen{-1};
  std::thread host([&] {
    platform::CLoopLock lock;
    seen = inHandler.load();
  });
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();
  host.join();
  EXPECT_EQ(seen, 0);
  thread.Call([&] { platform::RemoveCustomEventHandler(handler); });
  thread.Stop();
}

TEST(MessageThread, AfterEachPassTheHookRunsWithoutTheLoopLock) {
  platform::CMessageThread thread;
  std::atomic<int> passes{0};
  std::atomic<bool> lockFree{true};
  thread.SetAfterPass([&] {
    bool free = false;
    std::thread other([&] {
      free = platform::TryLockLoop();
      if (free) platform::UnlockLoop();
    });
    other.join();
    if (!free) lockFree = false;
    ++passes;
  });
  // One pass can run several calls; each call here waits for the hook of the
  // pass that ran the one before.
  auto passesReach = [&](int n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (passes.load() < n && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return passes.load() >= n;
  };
  ASSERT_TRUE(thread.Start());
  const int before = passes.load();
  thread.Call([] {});
  EXPECT_TRUE(passesReach(before + 1));
  thread.Call([] {});
  EXPECT_TRUE(passesReach(before + 2));
  thread.Stop();
  EXPECT_TRUE(lockFree);
}

}  // namespace

namespace {

TEST(MessageThread, WorkWaitsForAHandlerInAModalRunToReturn) {
  // Work handed to the thread while a handler runs a modal run (a transfer
  // waiting for the instrument) runs after the handler, never inside it.
  platform::CMessageThread thread;
  ASSERT_TRUE(thread.Start());
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  std::atomic<bool> inHandler{false};
  std::atomic<bool> entered{false};
  uint64_t handler = 0;
  thread.Call([&] {
    handler = platform::InstallCustomEventHandler(kind, [&](uint64_t payload) {
      if (payload == 1) {
        inHandler = true;
        entered = true;
        platform::RunModal(9);
        inHandler = false;
      } else {
        platform::EndModal(9);
      }
      return true;
    });
  });
  platform::PostCustomEvent(kind, 1);
  EXPECT_TRUE(testsupport::SpinUntil([&] { return entered.load(); }, "the handler to enter its modal run"));
  std::atomic<bool> ranInHandler{true};
  std::thread host([&] { thread.Call([&] { ranInHandler = inHandler.load(); }); });
  platform::PostCustomEvent(kind, 2);  // ends the modal run
  host.join();
  EXPECT_FALSE(ranInHandler);
  thread.Call([&] { platform::RemoveCustomEventHandler(handler); });
  thread.Stop();
}

// Two message threads share the loop (two instances of a plug-in): the work
// handed to each runs on it, however the other takes the loop's events and
// wake-ups, whether they wait on the loop alone or on a watched descriptor
// as well (an editor's window).
class MessageThreadPair : public ::testing::TestWithParam<bool> {};

TEST_P(MessageThreadPair, EachRunsTheWorkHandedToIt) {
  int pipeFds[2] = {-1, -1};
  ASSERT_EQ(pipe(pipeFds), 0);
  // A thread that missed its wake-up is woken by any event: once one was
  // missed, events keep coming until the end, so that the failing test ends.
  std::atomic<bool> missed{false}, ended{false};
  std::thread reviver([&] {
    while (!ended.load()) {
      if (missed.load()) platform::PostCustomEvent(platform::NewCustomEventKind(), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // Hands the work over from a host thread of its own and waits for it.
  const auto handOver = [&](const std::function<void()>& handing, const std::string& what) {
    std::atomic<bool> done{false};
    std::thread host([&] {
      handing();
      done = true;
    });
    if (!testsupport::SpinUntil([&] { return done.load(); }, what)) missed = true;
    host.join();
  };
  {
    platform::CMessageThread first, second;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    uint64_t watch = 0;
    if (GetParam()) {
      handOver([&] { first.Call([&] { watch = platform::AddReadWatch(pipeFds[0], [] {}); }); }, "the watch added");
    }
    for (int round = 0; round < 300 && !missed.load(); ++round) {
      for (platform::CMessageThread* thread : {&first, &second}) {
        bool onIt = false;
        handOver([&] { thread->Call([&] { onIt = thread->IsCurrent(); }); },
                 "work handed to a message thread, round " + std::to_string(round));
        EXPECT_TRUE(onIt);
      }
    }
    // The first one is the main thread; ending, it hands that to the second.
    bool main = false;
    handOver([&] {
      first.Call([&] {
        main = platform::IsMainThread();
        if (watch != 0) platform::RemoveReadWatch(watch);
      });
    }, "the first thread's last work");
    EXPECT_TRUE(main);
    handOver([&] { first.Stop(); }, "the first thread to stop");
    handOver([&] { second.Call([&] { main = platform::IsMainThread(); }); }, "the second thread's last work");
    EXPECT_TRUE(main);
    handOver([&] { second.Stop(); }, "the second thread to stop");
  }
  ended = true;
  reviver.join();
  close(pipeFds[0]);
  close(pipeFds[1]);
}

INSTANTIATE_TEST_SUITE_P(Waits, MessageThreadPair, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OnADescriptor") : std::string("OnTheLoop");
                         });

}  // namespace

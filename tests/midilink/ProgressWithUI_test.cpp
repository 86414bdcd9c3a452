#include "midilink/ProgressWithUI.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "midilink/TransferResult.h"
#include "platform/Clock.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "tests/midilink/ModalWatchdog.h"
#include "tests/support/BoundedWait.h"

namespace {

// Runs a step on the main loop from inside a modal run: each posted step may
// post the next one, so a test scripts what happens while the wait blocks.
class PostedSteps {
public:
  explicit PostedSteps(std::function<bool()> step) : mStep(std::move(step)) {
    mHandler = platform::InstallCustomEventHandler(mKind, [this](uint64_t) {
      if (mStep()) platform::PostCustomEvent(mKind, 0);
      return true;
    });
  }
  ~PostedSteps() { platform::RemoveCustomEventHandler(mHandler); }
  void Start() { platform::PostCustomEvent(mKind, 0); }

private:
  const platform::CustomEventKind mKind = platform::NewCustomEventKind();
  std::function<bool()> mStep;
  uint64_t mHandler = 0;
};

// A plain wait of the progress, armed and waited for on a thread of its own.
// A case that fails half-way still ends it.
class CPlainWait {
public:
  CPlainWait(ProgressWithUI& progress, uint32_t timeoutMs) : mProgress(progress) {
    progress.Arm(false);
    mResult = std::async(std::launch::async, [&progress, timeoutMs] { return progress.Wait(timeoutMs); });
  }
  ~CPlainWait() { mProgress.NotifyEnd(kResultFailed); }
  CPlainWait(const CPlainWait&) = delete;
  CPlainWait& operator=(const CPlainWait&) = delete;

  // Whether the wait ends within the span of real time.
  bool EndsWithin(std::chrono::milliseconds span) const {
    return mResult.wait_for(span) == std::future_status::ready;
  }
  // Once it has ended.
  int32_t Result() { return mResult.get(); }

private:
  ProgressWithUI& mProgress;
  std::future<int32_t> mResult;
};

class ProgressWithUITest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    platform::SetProgressWindowPresenter(&presenter);
    platform::SetClockForTesting(&clock);
    progress = std::make_unique<ProgressWithUI>();
  }
  void TearDown() override {
    progress.reset();
    platform::RunPending();  // drop what the window left on the loop
    platform::SetClockForTesting(nullptr);
    platform::SetProgressWindowPresenter(nullptr);
  }
  platform::CHeadlessProgressWindow& Window() {
    platform::CHeadlessProgressWindow* window = presenter.ShownWindow();
    EXPECT_NE(nullptr, window);
    return *window;
  }

  platform::CManualClock clock{1'000'000'000};
  platform::CHeadlessProgressPresenter presenter;
  std::unique_ptr<ProgressWithUI> progress;
};

TEST_F(ProgressWithUITest, ShowsTitleForTheHostAndRefusesASecondWindow) {
  progress->Initialize(true);
  ASSERT_TRUE(progress->UIActivate(nullptr));
  EXPECT_EQ("pocketVERSAL Editor", Window().Title());
  ASSERT_TRUE(progress->UIConfigure("Receiving...", 1024, 1024, 0));
  platform::RunPending();
  EXPECT_FALSE(progress->UIActivate(nullptr));
  EXPECT_EQ(1, presenter.ShowCount());
  EXPECT_EQ("Receiving...\n", Window().Text());
  progress->Initialize(false);
  EXPECT_EQ("pocketVERSAL Plug-In Editor", Window().Title());
  progress->UIDeactivate();
  EXPECT_EQ(nullptr, presenter.ShownWindow());
  EXPECT_FALSE(progress->UIConfigure("x", 1, 1, 0));
}

struct PositionCase {
  const char* caption;
  uint32_t total, scale, offset, range, value;
  const char* secondLine;
  int32_t percentage;
  const char* text;
};

TEST_F(ProgressWithUITest, ScalesPositionsAndWritesTheSecondLine) {
  const PositionCase cases[] = {
      {nullptr, 0, 0, 0, 1, 0, "", 0, "Transferring...\n"},
      {"Receiving...", 1024, 1024, 0, 2048, 1024, nullptr, 50, "Receiving...\n50 %"},
      {"PROGRAM A", 1000, 1000, 0, 200, 200, "SEQ", 100, "PROGRAM A\nSEQ"},
      {"Bank", 4, 1, 2, 1, 1, nullptr, 75, "Bank\n75 %"},
      // Counts beyond 32 bits in the middle still scale.
      {"Big", 1024, 1024, 0, 10'000'000, 5'000'000, nullptr, 50, "Big\n50 %"},
  };
  ASSERT_TRUE(progress->UIActivate(nullptr));
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(progress->UIConfigure(c.caption, c.total, c.scale, c.offset));
    progress->NotifyPos(c.range, c.value, c.secondLine);
    platform::RunPending();
    EXPECT_EQ(c.percentage, Window().Percentage());
    EXPECT_EQ(c.text, Window().Text());
  }
}

TEST_F(ProgressWithUITest, FirstResultStandsAndACancelReplacesIt) {
  progress->Arm(false);
  progress->NotifyEnd(0);
  progress->NotifyEnd(kResultTimeout);
  EXPECT_EQ(0, progress->Wait(0));

  progress->Arm(false);
  progress->NotifyEnd(0);
  progress->OnAsyncCanceled();
  EXPECT_EQ(kResultCancelled, progress->Wait(0));
  EXPECT_TRUE(progress->IsCancelled());
}

TEST_F(ProgressWithUITest, PlainWaitTimesOutOnTheClock) {
  const uint64_t start = clock.NowMicros();
  std::atomic<bool> done{false};
  std::thread advance([&] {
    while (!done) {
      clock.Advance(50'000);
      std::this_thread::yield();
    }
  });
  progress->Arm(false);
  EXPECT_EQ(kResultTimeout, progress->Wait(1000));
  done = true;
  advance.join();
  EXPECT_GE(clock.NowMicros() - start, 1'000'000u);
}

// Without the window too, the timeout counts from the last sign of progress:
// a transfer that reports progress for longer than the timeout (a dump
// leaving at a MIDI cable's pace) is still answered, and once the reports
// stop the wait ends a timeout later, not a millisecond sooner.
TEST_F(ProgressWithUITest, PlainWaitTimeoutCountsFromTheLastProgress) {
  // Until the waiting thread waits for this deadline on the clock.
  auto waitsFor = [&](uint64_t deadline) {
    for (int i = 0; i < 10'000; ++i) {
      if (clock.NextDeadline() == deadline) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  struct Case {
    uint64_t answerAfterMs;  // after the last report
    int32_t result;
  };
  for (const Case c : {Case{999, 0}, Case{1000, kResultTimeout}, Case{1001, kResultTimeout}}) {
    SCOPED_TRACE(c.answerAfterMs);
    CPlainWait wait(*progress, 1000);
    uint64_t last = clock.NowMicros();
    ASSERT_TRUE(waitsFor(last + 1'000'000)) << "the wait never began";
    // Three reports, 900 ms apart: 2.7 s in all, far beyond the timeout.
    for (int i = 0; i < 3; ++i) {
      clock.Advance(900'000);
      progress->RecordActivity();
      last = clock.NowMicros();
    }
    clock.Advance(100'000);  // past the deadline of the second report
    ASSERT_TRUE(waitsFor(last + 1'000'000)) << "the wait does not count from the last report";
    clock.Advance(c.answerAfterMs * 1000 - 100'000);
    if (c.result == 0) progress->NotifyEnd(0);
    ASSERT_TRUE(wait.EndsWithin(std::chrono::seconds(10))) << "the wait never ended";
    EXPECT_EQ(c.result, wait.Result());
  }
}

// What holds a wait's timeout: a request our side is still handing over, or
// an answer that reached our input and waits for our receive thread. Time
// either takes is no time the instrument had, so the wait outlives its
// timeout three times over while it lasts; once it ends, the timeout runs
// again, counted from the last sign of progress.
struct SHold {
  const char* what;
  void (*set)(ProgressWithUI& progress, std::atomic<bool>& inputWaits, bool on);
  // Seconds of the modal wait's steps after which it times out, the hold
  // ending after 30 of them: a send's end is a sign of progress, an input
  // taken in is not.
  int32_t modalEndsAfter;
};

const SHold kHolds[] = {
    {"a request being sent",
     [](ProgressWithUI& progress, std::atomic<bool>&, bool on) {
       if (on) {
         progress.BeginSending();
       } else {
         progress.EndSending();
       }
     },
     40},
    {"input waiting to be taken in", [](ProgressWithUI&, std::atomic<bool>& inputWaits, bool on) { inputWaits = on; },
     30},
};

TEST_F(ProgressWithUITest, PlainWaitOutlivesItsTimeoutWhileSomethingHoldsIt) {
  std::atomic<bool> inputWaits{false};
  progress->WatchInput([&] { return inputWaits.load(); });
  for (const SHold& hold : kHolds) {
    SCOPED_TRACE(hold.what);
    hold.set(*progress, inputWaits, true);
    CPlainWait wait(*progress, 1000);
    auto ended = [&] { return wait.EndsWithin(std::chrono::seconds(0)); };
    // Until the wait waits for a second from now, or has ended.
    auto waitsASecond = [&] {
      const uint64_t deadline = clock.NowMicros() + 1'000'000;
      return testsupport::SpinUntil([&] { return clock.NextDeadline() == deadline || ended(); },
                                    "the wait to wait for its timeout or end");
    };
    ASSERT_TRUE(waitsASecond());
    for (int second = 1; second <= 3; ++second) {
      clock.Advance(1'000'000);
      ASSERT_TRUE(waitsASecond());
      ASSERT_FALSE(ended()) << "timed out " << second << " s into the hold";
    }
    hold.set(*progress, inputWaits, false);
    clock.Advance(1'000'000);
    ASSERT_TRUE(wait.EndsWithin(std::chrono::seconds(10))) << "the wait never ended";
    EXPECT_EQ(kResultTimeout, wait.Result()) << "the timeout runs again once the hold ends";
  }
}

TEST_F(ProgressWithUITest, ModalWaitOutlivesItsTimeoutWhileSomethingHoldsIt) {
  std::atomic<bool> inputWaits{false};
  progress->WatchInput([&] { return inputWaits.load(); });
  ASSERT_TRUE(progress->UIActivate(nullptr));
  for (const SHold& hold : kHolds) {
    SCOPED_TRACE(hold.what);
    // Each step is one second; the hold ends after 30 of them.
    int32_t seconds = 0;
    PostedSteps steps([&] {
      clock.Advance(1'000'000);
      ++seconds;
      if (seconds == 30) hold.set(*progress, inputWaits, false);
      return seconds < 100;
    });
    hold.set(*progress, inputWaits, true);
    progress->Arm(true);
    steps.Start();
    EXPECT_EQ(kResultTimeout, progress->Wait(10000));
    EXPECT_GE(seconds, hold.modalEndsAfter);
    EXPECT_LE(seconds, hold.modalEndsAfter + 1);  // the step already queued when the timeout hit may run too
    platform::RunPending();  // the last step, before the next case's steps
  }
}

// An answer that arrives between arming and waiting (a fast instrument) ends
// the wait at once instead of being overwritten by the pending mark.
TEST_F(ProgressWithUITest, ResultBeforeTheWaitIsKept) {
  progress->Arm(false);
  progress->NotifyEnd(0xC0000003);
  EXPECT_EQ(static_cast<int32_t>(0xC0000003), progress->Wait(XEvent::kInfinite));

  ASSERT_TRUE(progress->UIActivate(nullptr));
  progress->Arm(true);
  progress->NotifyEnd(0);
  EXPECT_EQ(0, progress->Wait(10000));
}

TEST_F(ProgressWithUITest, ModalTimeoutCountsFromTheLastProgress) {
  ASSERT_TRUE(progress->UIActivate(nullptr));
  // Each step is one second; reports stop after 30 of them.
  int32_t seconds = 0;
  PostedSteps steps([&] {
    clock.Advance(1'000'000);
    ++seconds;
    if (seconds <= 30) progress->RecordActivity();
    return seconds < 100;
  });
  progress->Arm(true);
  steps.Start();
  EXPECT_EQ(kResultTimeout, progress->Wait(10000));
  EXPECT_GE(seconds, 40);  // the step already queued when the timeout hit may run too
  EXPECT_LE(seconds, 41);
}

TEST_F(ProgressWithUITest, CancelEndsTheModalWaitAndStaysUntilTheWindowCloses) {
  ASSERT_TRUE(progress->UIActivate(nullptr));
  ASSERT_TRUE(progress->UIConfigure("Receiving...", 1024, 1024, 0));
  presenter.OnChange = [](platform::CHeadlessProgressWindow& window) {
    if (window.Percentage() >= 50) window.PressCancel();
  };
  progress->Arm(true);
  progress->NotifyPos(100, 60, nullptr);
  EXPECT_EQ(kResultCancelled, progress->Wait(10000));
  EXPECT_TRUE(progress->IsCancelled());
  presenter.OnChange = nullptr;
  progress->UIDeactivate();
  EXPECT_FALSE(progress->IsCancelled());
}

// The request to end a modal run that nobody ran must not end the run of the
// window's next showing.
TEST_F(ProgressWithUITest, StaleEndRequestDoesNotEndALaterRun) {
  ASSERT_TRUE(progress->UIActivate(nullptr));
  progress->Arm(true);
  progress->NotifyEnd(0);
  progress->UIDeactivate();
  ASSERT_TRUE(progress->UIActivate(nullptr));
  PostedSteps steps([&] {
    clock.Advance(100'000);
    return true;
  });
  progress->Arm(true);
  steps.Start();
  EXPECT_EQ(kResultTimeout, progress->Wait(1000));
}

class CountingHandler : public IAsyncDispatchHandler {
public:
  void OnAsyncTimer(int32_t) override {}
  void OnAsyncEvent(int32_t, int32_t) override { ++events; }
  int32_t events = 0;
};

// Dispatchers and the window both post to the main loop; neither takes the
// other's events, whichever was made first and whatever numbers the events
// carry. So many dispatchers that their ids run through the numbers the
// window's own events carry.
TEST_F(ProgressWithUITest, DispatcherAndWindowEventsReachOnlyTheirOwnReceiver) {
  constexpr int32_t kDispatchers = 256;
  for (bool duringTheRun : {false, true}) {
    SCOPED_TRACE(duringTheRun ? "dispatchers made during the modal run" : "dispatchers made before the window");
    std::vector<std::unique_ptr<IAsyncDispatch>> dispatchers;
    auto make = [&] {
      for (int32_t i = 0; i < kDispatchers; ++i) dispatchers.emplace_back(AsyncDispatchCreate());
    };
    if (!duringTheRun) make();
    ASSERT_TRUE(progress->UIActivate(nullptr));
    ASSERT_TRUE(progress->UIConfigure("Receiving...", 1024, 1024, 0));
    CountingHandler handler;
    std::thread worker;
    PostedSteps steps([&] {
      if (duringTheRun) make();
      worker = std::thread([&] {
        for (auto& dispatch : dispatchers) dispatch->NotifyEvent(&handler, 1, 0, false);
        progress->NotifyPos(100, 50, nullptr);
        progress->NotifyEnd(0);
      });
      return false;
    });
    int32_t result = ProgressWithUI::kPending;
    {
      ModalWatchdog watchdog([this](uint64_t micros) { clock.Advance(micros); },
                             [this] { progress->UIDeactivate(); });
      progress->Arm(true);
      steps.Start();
      result = progress->Wait(10000);
      worker.join();
    }
    EXPECT_EQ(0, result);
    EXPECT_EQ(kDispatchers, handler.events);  // all of them, before the end request
    EXPECT_EQ(50, Window().Percentage());
    progress->UIDeactivate();
    dispatchers.clear();
    platform::RunPending();
  }
}

// A window closed under a modal wait ends it as failed, not as pending.
TEST_F(ProgressWithUITest, WindowClosedUnderAModalWaitFailsIt) {
  ASSERT_TRUE(progress->UIActivate(nullptr));
  PostedSteps steps([&] {
    progress->UIDeactivate();
    return false;
  });
  progress->Arm(true);
  steps.Start();
  EXPECT_EQ(kResultFailed, progress->Wait(10000));
}

}  // namespace

// The waits of a long exchange with the instrument: on the loop's thread a
// pause keeps the loop running, and a cut from another thread ends the pause
// and the modal runs of a question at once, for good.
#include "foundation/LoopWaits.h"

#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Far below the pauses cut here and far above a scheduler's hiccup.
constexpr auto kAtOnce = std::chrono::milliseconds(1000);
constexpr uint32_t kLongPauseMs = 20000;

class LoopWaitsTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetMainThread(); }
  void TearDown() override {
    while (platform::RunPending() > 0) {
    }
  }
  // Cuts the waits from another thread once the loop has handled a timer
  // inside the wait, so that the cut meets it under way.
  void CutWhenRunning(CLoopWaits& waits) {
    platform::AddTimer(20000, 0, [this, &waits](uint64_t) {
      mCutter = std::thread([&waits] { waits.Cut(); });
    });
  }
  std::thread mCutter;
};

TEST_F(LoopWaitsTest, APauseOnTheLoopsThreadHandlesEventsAndTimersWhileTheTimePasses) {
  CLoopWaits waits;
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  int handled = 0;
  const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) { return ++handled > 0; });
  // Posted from another thread before the pause starts, so that it waits for
  // the pause's own passes however late the loop's thread gets to them.
  std::thread([kind] { platform::PostCustomEvent(kind, 0); }).join();
  bool fired = false;
  platform::AddTimer(10000, 0, [&](uint64_t) { fired = true; });
  const auto start = Clock::now();
  ASSERT_EQ(handled, 0);
  EXPECT_TRUE(waits.Pause(200));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(fired);
  platform::RemoveCustomEventHandler(handler);
}

TEST_F(LoopWaitsTest, ACutFromAnotherThreadEndsAPauseUnderWayAndEveryLaterOne) {
  CLoopWaits waits;
  CutWhenRunning(waits);
  const auto start = Clock::now();
  EXPECT_FALSE(waits.Pause(kLongPauseMs));
  EXPECT_LT(Clock::now() - start, kAtOnce);
  mCutter.join();
  EXPECT_TRUE(waits.IsCut());
  const auto later = Clock::now();
  EXPECT_FALSE(waits.Pause(kLongPauseMs));
  EXPECT_LT(Clock::now() - later, kAtOnce);
}

TEST_F(LoopWaitsTest, ACutEndsThePausesNestedInOneAnother) {
  CLoopWaits waits;
  bool innerEnded = false;
  // A handler inside the outer pause pauses as well.
  platform::AddTimer(10000, 0, [&](uint64_t) {
    CutWhenRunning(waits);
    innerEnded = !waits.Pause(kLongPauseMs);
  });
  const auto start = Clock::now();
  EXPECT_FALSE(waits.Pause(kLongPauseMs));
  EXPECT_LT(Clock::now() - start, kAtOnce);
  EXPECT_TRUE(innerEnded);
  mCutter.join();
}

// A question's modal run (as an alert runs one) started inside Run ends with
// the cut.
TEST_F(LoopWaitsTest, ACutEndsTheModalRunOfAQuestionAskedInsideRun) {
  CLoopWaits waits;
  CutWhenRunning(waits);
  int answer = 0;
  const auto start = Clock::now();
  waits.Run([&] {
    int ended = 0;
    platform::RunModal(reinterpret_cast<uint64_t>(&ended));
    answer = 2;  // the run ended from outside: closed
  });
  EXPECT_LT(Clock::now() - start, kAtOnce);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(platform::ModalDepth(), 0u);
  mCutter.join();
}

TEST_F(LoopWaitsTest, OffTheLoopsThreadAPauseIsPlainAndACutEndsIt) {
  CLoopWaits waits;
  std::atomic<bool> ended{false};
  std::atomic<bool> notCut{true};
  const auto start = Clock::now();
  std::thread other([&] {
    notCut = waits.Pause(kLongPauseMs);
    ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ended.load());
  waits.Cut();
  other.join();
  EXPECT_FALSE(notCut.load());
  EXPECT_LT(Clock::now() - start, kAtOnce);
}

}  // namespace

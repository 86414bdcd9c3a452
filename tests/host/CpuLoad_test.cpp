/*
 * Drives the CPU load meter and its auto-stop check on a manual clock, so that each load is an
 * exact number. A test configures rate and buffer size, switches processing on, renders enough
 * buffers to fill the averaging window and then reads the load. For the auto-stop it also lets the
 * main loop run the periodic check and counts the stop calls in gStops. The meter's settings are
 * process-wide, so the fixture sets them before each test and clears them afterwards.
 */
#include "host/CpuLoad.h"

#include "platform/RunLoop.h"
#include "tests/host/HostTestClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int32_t> gStops{0};
void CountStop() { ++gStops; }
// Counts before it throws, so the test can tell that the call was made.
void ThrowingStop() {
  ++gStops;
  throw 1;
}

class CpuLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    platform::RunPending();  // the check's ticks due before this test
    gStops = 0;
    CalcCPULoad_SetStopAction(&CountStop);
    CalcCPULoad_SetAutoStop(false, 100);
  }
  void TearDown() override {
    // Processing goes off before the stop action is taken away, so the action is still in place
    // for as long as the meter runs.
    CalcCPULoad_SetIsProcessing(false);
    CalcCPULoad_SetStopAction(nullptr);
  }

  // One rendered buffer that took micros of the clock.
  void Buffer(uint64_t micros) {
    CalcCPULoad_BeginProcess();
    clock.Advance(micros);
    CalcCPULoad_EndProcess();
  }
  void Buffers(int32_t count, uint64_t micros) {
    for (int32_t i = 0; i < count; ++i) Buffer(micros);
  }
  // Lets the 0.1 s check run once on the main loop.
  void Tick() {
    clock.Advance(100'000);
    platform::RunPending();
  }

  platform::CManualClock& clock = hosttest::Clock();
};

// 48000 Hz in 48-frame buffers: a period of exactly 1000 us and N = 33, so a
// buffer that takes d us is a load of d / 1000.
constexpr double kRate = 48000.0;
constexpr uint32_t kFrames = 48;
constexpr int32_t kWindow = 33;

TEST_F(CpuLoadTest, TheLoadAppearsAfterTheWindowOfBuffers) {
  struct Case {
    double rate;
    uint32_t frames;
    int32_t window;
  };
  // The windows fit a thirtieth of a second rounded down, with at least one buffer: 48000 / 64 =
  // 750 buffers a second give 25, 44100 / 256 = 172.3 give 5, and 44100 / 8192 = 5.4 give 1.
  for (const Case& c : {Case{44100.0, 256, 5}, Case{48000.0, 64, 25}, Case{44100.0, 8192, 1}}) {
    CalcCPULoad_SetSampleRateAndBufferFrameSize(c.rate, c.frames);
    CalcCPULoad_SetIsProcessing(true);
    // Starts at -1 to show that a call returning false still writes 0.
    float load = -1.0f;
    Buffers(c.window - 1, 10);
    EXPECT_FALSE(CalcCPULoad_GetCPULoad(&load)) << c.rate << "/" << c.frames;
    EXPECT_EQ(load, 0.0f);
    Buffers(1, 10);
    EXPECT_TRUE(CalcCPULoad_GetCPULoad(&load)) << c.rate << "/" << c.frames;
    // Time spent over the buffer's period: at 48000 / 64 it is 10 * 750 / 1e6 = 0.0075.
    EXPECT_NEAR(load, 10.0 * c.rate / c.frames / 1e6, 1e-6);
    EXPECT_TRUE(CalcCPULoad_GetCPULoad(nullptr));
    CalcCPULoad_SetIsProcessing(false);
  }
}

TEST_F(CpuLoadTest, StartStopAndConfigurationEachRestartTheCount) {
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow, 500);
  float load = 0.0f;
  ASSERT_TRUE(CalcCPULoad_GetCPULoad(&load));
  EXPECT_NEAR(load, 0.5f, 1e-6);
  EXPECT_TRUE(CalcCPULoad_GetIsProcessing());

  // The same rate and size again still empty the window, so the load is unknown until 33 new
  // buffers are in.
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  EXPECT_FALSE(CalcCPULoad_GetCPULoad(&load));
  Buffers(kWindow, 250);
  ASSERT_TRUE(CalcCPULoad_GetCPULoad(&load));
  EXPECT_NEAR(load, 0.25f, 1e-6);

  CalcCPULoad_SetIsProcessing(false);
  EXPECT_FALSE(CalcCPULoad_GetIsProcessing());
  EXPECT_FALSE(CalcCPULoad_GetCPULoad(&load));
  CalcCPULoad_SetIsProcessing(true);
  EXPECT_FALSE(CalcCPULoad_GetCPULoad(&load));
}

TEST_F(CpuLoadTest, TheRingAveragesTheLastWindowOnly) {
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow, 900);
  // If all 66 buffers were averaged the load would be 0.5 rather than 0.1.
  Buffers(kWindow, 100);  // overwrites every slow buffer
  float load = 0.0f;
  ASSERT_TRUE(CalcCPULoad_GetCPULoad(&load));
  EXPECT_NEAR(load, 0.1f, 1e-6);
}

TEST_F(CpuLoadTest, ARateOrSizeOfZeroTakesNoWindow) {
  for (const auto& [rate, frames] : {std::pair{0.0, 256u}, std::pair{44100.0, 0u}}) {
    CalcCPULoad_SetSampleRateAndBufferFrameSize(rate, frames);
    CalcCPULoad_SetIsProcessing(true);
    Buffers(100, 10);
    float load = -1.0f;
    EXPECT_FALSE(CalcCPULoad_GetCPULoad(&load)) << rate << "/" << frames;
    EXPECT_EQ(load, 0.0f);
    CalcCPULoad_SetIsProcessing(false);
  }
}

TEST_F(CpuLoadTest, TheLimitCountsHalfAPercentUp) {
  // 99.5 % counts as 100; 99.4 % as 99. Pinned on both sides of the limit.
  struct Case {
    int32_t limit;
    uint64_t micros;
    bool stops;
  };
  for (const Case& c : {Case{100, 994, false}, Case{100, 995, true}, Case{100, 1000, true}, Case{50, 494, false},
                        Case{50, 495, true}, Case{50, 505, true}}) {
    // CountStop does not end processing, so the count is cleared for each case and a single Tick
    // gives one stop at most.
    gStops = 0;
    CalcCPULoad_SetAutoStop(true, c.limit);
    CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
    CalcCPULoad_SetIsProcessing(true);
    Buffers(kWindow, c.micros);
    Tick();
    EXPECT_EQ(gStops.load(), c.stops ? 1 : 0) << c.limit << " % at " << c.micros << " us";
    CalcCPULoad_SetIsProcessing(false);
  }
}

TEST_F(CpuLoadTest, NoStopWithoutAutoStopOrWithoutAMeasurement) {
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow, 2000);
  Tick();
  EXPECT_EQ(gStops.load(), 0);  // auto-stop off: the load is still reported
  float load = 0.0f;
  EXPECT_TRUE(CalcCPULoad_GetCPULoad(&load));
  // 2000 us of work in a 1000 us period: a load above 1 is reported as it is, not cut to 1.
  EXPECT_NEAR(load, 2.0f, 1e-6);

  // A limit of 0 stops at any measured load, but not before one is measured.
  CalcCPULoad_SetAutoStop(true, 0);
  // Processing is already on, and switching it on again must still empty the window. With the 33
  // earlier buffers kept, the first Tick would find a load and stop.
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow - 1, 0);
  Tick();
  EXPECT_EQ(gStops.load(), 0);
  Buffers(1, 0);
  Tick();
  EXPECT_EQ(gStops.load(), 1);
}

TEST_F(CpuLoadTest, AFailingStopIsSwallowedAndTriedAgain) {
  CalcCPULoad_SetStopAction(&ThrowingStop);
  CalcCPULoad_SetAutoStop(true, 80);
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow, 900);
  Tick();
  Tick();
  // The exception must not leave RunPending, and the check must stay armed: two ticks make two
  // attempts.
  EXPECT_EQ(gStops.load(), 2);
}

TEST_F(CpuLoadTest, TheCheckRunsEveryTenthOfASecond) {
  CalcCPULoad_SetAutoStop(true, 10);
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  Buffers(kWindow, 500);
  // Runs whatever fell due during the 16.5 ms of buffers, so that counting starts fresh. The six
  // steps of 50 ms then cover 300 ms, which is three checks wherever in the interval the counting
  // began.
  platform::RunPending();
  gStops = 0;
  for (int32_t i = 0; i < 6; ++i) {
    clock.Advance(50'000);
    platform::RunPending();
  }
  EXPECT_EQ(gStops.load(), 3);
}

TEST_F(CpuLoadTest, ReconfiguringWhileTheRenderThreadMeasuresIsSafe) {
  // The ring is replaced under a render thread that keeps storing: the
  // sanitizers watch that no store lands outside it.
  CalcCPULoad_SetSampleRateAndBufferFrameSize(kRate, kFrames);
  CalcCPULoad_SetIsProcessing(true);
  std::atomic<bool> stop{false};
  std::thread render([&] {
    while (!stop.load()) {
      CalcCPULoad_BeginProcess();
      CalcCPULoad_EndProcess();
    }
  });
  for (int32_t i = 0; i < 2000; ++i) {
    // Alternates between a window of one buffer, for 8192 frames at 44100 Hz, and a much longer
    // one, so a position that fits the long ring would lie outside the short one.
    CalcCPULoad_SetSampleRateAndBufferFrameSize(i % 2 ? 192000.0 : 44100.0, i % 2 ? 16u : 8192u);
    float load = 0.0f;
    CalcCPULoad_GetCPULoad(&load);
  }
  stop = true;
  // The thread uses stop by reference, so it has to end before stop goes out of scope.
  render.join();
}

}  // namespace

// The render path's I/O procedure as the null device runs it, in test time:
// playback with its fades, a rebuild after another program changes the
// buffer size, and a stop. A counting allocator and a lock probe watch the
// I/O procedure on the device's thread: nothing it calls may allocate or
// take a lock.
#include <gtest/gtest.h>

#include <atomic>

#include "host/CpuLoad.h"
#include "host/RenderPath.h"
#include "platform/NullAudio.h"
#include "platform/RunLoop.h"
#include "tests/host/FakeMusicUnit.h"
#include "tests/host/HostTestClock.h"
#include "tests/support/AudioThreadProbe.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using platform::AudioObjectId;
using platform::SAudioBufferList;
using platform::SAudioTimeStamp;

std::atomic<uint64_t> gWatchedCycles{0};

// The device calls its procedures in the order they were added: these two
// bracket the render path's.
platform::AudioStatus BeginWatch(AudioObjectId, const SAudioTimeStamp&, SAudioBufferList*, void*) {
  testsupport::WatchThisThread(true);
  return platform::kAudioOk;
}
platform::AudioStatus EndWatch(AudioObjectId, const SAudioTimeStamp&, SAudioBufferList*, void*) {
  testsupport::WatchThisThread(false);
  gWatchedCycles.fetch_add(1, std::memory_order_relaxed);
  return platform::kAudioOk;
}

constexpr uint64_t kWaitMicros = 10'000'000;  // real time; only a hang reaches it

class RenderAudioThread : public ::testing::Test {
protected:
  void SetUp() override {
    environment.Set("PV_MIDI", "virtual");
    platform::SetMainThread();
    hosttest::Clock();
    platform::SetAudioHardwareForTesting(&audio);
    createMidiClientRef();
    setupGraph(std::make_unique<hosttest::CFakeMusicUnit>(unit));
  }
  void TearDown() override {
    stopGraph();
    graphSetOutputDeviceToNone();
    finishAudio();
    platform::SetAudioHardwareForTesting(nullptr);
  }

  testsupport::CScopedEnvironment environment;
  platform::CNullAudioSystem audio;
  hosttest::CFakeMusicUnit::SRecord unit;
};

TEST_F(RenderAudioThread, TheProbesSeeWhatTheWatchedThreadDoes) { testsupport::ExpectTheProbeSeesAWatchedThread(); }

TEST_F(RenderAudioThread, TheIoProcedureNeverAllocatesNorLocks) {
  platform::SNullDeviceScript script;
  script.streams.push_back({false, {platform::NullPcmFormat(48000.0, 16, 2), platform::NullPcmFormat(48000.0, 32, 2)}, 0});
  script.streams.push_back({false, {platform::NullPcmFormat(48000.0, 16, 2)}, 0});
  script.nominalSampleRate = 48000.0;
  script.bufferFrameSize = 64;
  script.bufferFrameSizeRange = {14.0, 4096.0};
  const AudioObjectId device = audio.AddDevice(script);
  ASSERT_EQ(audio.AddIoProc(device, &BeginWatch, nullptr), platform::kAudioOk);
  bool failed = false, ok = false;
  const platform::SAudioFormat format = platform::NullPcmFormat(48000.0, 16, 2);
  // Channels 2/3: the pair spans both streams, so both converters run.
  graphSetOutputDeviceAndStream(device, false, &format, 64, 1, false, 0, false, failed, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(audio.AddIoProc(device, &EndWatch, nullptr), platform::kAudioOk);
  ASSERT_EQ(audio.Start(device, &BeginWatch), platform::kAudioOk);
  ASSERT_EQ(audio.Start(device, &EndWatch), platform::kAudioOk);
  CalcCPULoad_SetAutoStop(false, 100);
  // The device's schedule begins with its first cycle: moving the clock
  // before then would only move the schedule.
  ASSERT_TRUE(audio.WaitForCycles(device, 1, kWaitMicros));

  const testsupport::SProbeCounts before = testsupport::ProbeCounts();
  const uint64_t c0 = gWatchedCycles.load();
  const uint64_t r0 = unit.renders;
  startGraph();
  for (int i = 0; i < 20; ++i) {
    const uint64_t cycles = audio.CycleCount(device);
    hosttest::Clock().Advance(100 * 1334);  // a hundred buffers of 64 frames
    ASSERT_TRUE(audio.WaitForCycles(device, cycles + 100, kWaitMicros));
  }
  // Another program changes the size: the main thread rebuilds, the
  // procedure goes on with the new buffers.
  ASSERT_EQ(audio.SetBufferFrameSize(device, 128), platform::kAudioOk);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  platform::RunPending();
  for (int i = 0; i < 5; ++i) {
    const uint64_t cycles = audio.CycleCount(device);
    hosttest::Clock().Advance(100 * 2667);
    ASSERT_TRUE(audio.WaitForCycles(device, cycles + 100, kWaitMicros));
  }
  EXPECT_TRUE(stopGraph());
  EXPECT_GE(unit.renders - r0, 2500u);
  EXPECT_GE(gWatchedCycles.load() - c0, 2500u);
  const testsupport::SProbeCounts counted = testsupport::ProbeCounts() - before;
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.locks, 0u);
}

}  // namespace

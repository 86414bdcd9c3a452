// The render path on the null audio device under test time: the binding and
// its failures, playback with its fades, the conversion into the chosen
// channel pair, the render load and the auto-stop, and the device's notices.
#include "host/RenderPath.h"

#include "foundation/TQBException.h"
#include "host/Alerts.h"
#include "host/CpuLoad.h"
#include "host/IdleTasks.h"
#include "platform/Alert.h"
#include "platform/NullAudio.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/host/FakeMusicUnit.h"
#include "tests/host/HostTestClock.h"
#include "tests/host/MidiManagerDouble.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ThreadsAtRest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using hosttest::CFakeMusicUnit;
using platform::SAudioFormat;

constexpr uint64_t kWaitMicros = 10'000'000;  // real time; only a hang reaches it

// What the settings window's hooks were asked.
struct SHookCalls {
  int32_t recoveries = 0;
  int32_t setups = 0;
  std::vector<uint32_t> sliderFrames;
  void (*onSetup)() = nullptr;  // what the window's Set does during a recovery
};
// Global because the hooks that count into it are lambdas without captures; SetUp clears it for
// each test.
SHookCalls gHookCalls;

// In a non-interleaved format a frame counts one channel's sample: 16-bit stereo has 2 bytes per
// frame here, against 4 when interleaved.
SAudioFormat NonInterleaved(double rate, uint32_t bits, uint32_t channels, bool isFloat) {
  SAudioFormat f = platform::NullPcmFormat(rate, bits, channels, isFloat);
  f.formatFlags |= platform::kAudioFormatFlagIsNonInterleaved;
  f.bytesPerFrame = f.bytesPerPacket = bits / 8;
  return f;
}

// Gives every stream a single format and takes the device's nominal rate from the first one, so
// the list must not be empty. A device of any rate (0.0) needs its nominal rate set afterwards.
platform::SNullDeviceScript Script(std::vector<SAudioFormat> streams, uint32_t frames) {
  platform::SNullDeviceScript script;
  for (const SAudioFormat& f : streams) script.streams.push_back({false, {f}, 0});
  script.nominalSampleRate = streams.front().sampleRate;
  script.bufferFrameSize = frames;
  script.bufferFrameSizeRange = {14.0, 16384.0};
  return script;
}

class RenderPathTest : public ::testing::Test {
protected:
  // The virtual MIDI setting, the null device and the alert presenter are in place before
  // createMidiClientRef and setupGraph run, so that these meet the fakes and not the machine's own
  // devices.
  void SetUp() override {
    environment.Set("PV_MIDI", "virtual");
    platform::SetMainThread();
    hosttest::Clock();
    // Runs what an earlier test may have left in the main loop before this test's fakes and
    // counters are in place.
    platform::RunPending();
    platform::SetAudioHardwareForTesting(&audio);
    platform::SetAlertPresenter(&alerts);
    TQBAlert::SetTitleText("pocketVERSAL Editor");
    ClearIdleTasks();
    hosttest::ResetMidiManagerCalls();
    gHookCalls = SHookCalls{};
    RenderPathWindowHooks hooks;
    hooks.recoverAfterCancel = [] { ++gHookCalls.recoveries; };
    hooks.setupPressed = [](bool writeFile) {
      // A recovery applies the saved settings again; it has no reason to write them, so a request
      // to write fails the test.
      EXPECT_FALSE(writeFile);
      ++gHookCalls.setups;
      if (gHookCalls.onSetup != nullptr) gHookCalls.onSetup();
    };
    hooks.SetFrameSizeControlByFrameSizeValue = [](uint32_t frames, const SAudioFormat&) {
      gHookCalls.sliderFrames.push_back(frames);
    };
    SetRenderPathWindowHooks(hooks);
    // The auto-stop and its action outlive a fixture, so each test begins with them off and sets
    // its own.
    CalcCPULoad_SetAutoStop(false, 100);
    CalcCPULoad_SetStopAction(nullptr);
    createMidiClientRef();
    setupGraph(std::make_unique<CFakeMusicUnit>(unit));
  }
  // Playback stops first, then the device is released and the unit closed, and only then are the
  // fakes taken away: audio and alerts are members of the fixture, and the pointers to them must
  // be gone before it is destroyed.
  void TearDown() override {
    stopGraph();
    graphSetOutputDeviceToNone();
    finishAudio();
    CalcCPULoad_SetStopAction(nullptr);
    SetRenderPathWindowHooks({});
    platform::SetAudioHardwareForTesting(nullptr);
    platform::SetAlertPresenter(nullptr);
    TQBAlert::ClearTitleText();
    ClearIdleTasks();
  }

  // Binds the device's first format; answers ok.
  bool Bind(platform::AudioObjectId device, uint32_t frames, int32_t startingChannel, bool adopt = false) {
    // Asks for the first stream's format whatever the starting channel is, even when the pair lies
    // on a later stream.
    const std::vector<platform::AudioObjectId> streams = audio.StreamIds(device);
    SAudioFormat format;
    EXPECT_EQ(audio.PhysicalFormat(streams.front(), &format), platform::kAudioOk);
    bool failed = false, ok = false;
    graphSetOutputDeviceAndStream(device, false, &format, static_cast<int32_t>(frames), startingChannel, false, 0,
                                  adopt, failed, ok);
    // Both flags start false and exactly one must be set: a binding that reports neither, or both,
    // is an error in itself.
    EXPECT_NE(failed, ok);
    return ok;
  }
  // Lets the device's hardware run its first cycle before playback starts, so
  // that every later cycle comes one period after the one before.
  void SettleDevice(platform::AudioObjectId device) { ASSERT_TRUE(audio.WaitForCycles(device, 1, kWaitMicros)); }
  // Advances the clock and waits until the device has run every cycle due.
  void RunFor(platform::AudioObjectId device, uint64_t micros, uint64_t expectedCycles) {
    // The cycle number is the device's total, not an increase, hence the CycleCount + n of the
    // callers. A failed ASSERT in here leaves this helper only; the test is marked failed but goes
    // on.
    hosttest::Clock().Advance(micros);
    ASSERT_TRUE(audio.WaitForCycles(device, expectedCycles, kWaitMicros));
  }

  testsupport::CScopedEnvironment environment;
  platform::CNullAudioSystem audio;
  platform::CScriptedAlertPresenter alerts;
  // Kept by the fixture and not by the unit, which setupGraph takes over: the counts can still be
  // read after finishAudio has destroyed the unit.
  CFakeMusicUnit::SRecord unit;
};

TEST_F(RenderPathTest, SetupProbesTheUnitAndStartsTheMidiManagerOnIt) {
  // One initialisation that is already undone: setup tries the unit out, and startGraph
  // initialises it again for playback.
  EXPECT_EQ(unit.initializeCalls.load(), 1);
  EXPECT_EQ(unit.initialized.load(), 0);
  const hosttest::SMidiManagerCalls calls = hosttest::MidiManagerCalls();
  EXPECT_EQ(calls.initializes, 1);
  EXPECT_EQ(calls.client, getMidiClientRef());
  EXPECT_NE(getMidiClientRef(), 0u);
  EXPECT_EQ(calls.unit, getSynthUnit());

  // TearDown calls finishAudio a second time, after both refused setups below, so it has to cope
  // with having no unit.
  finishAudio();
  EXPECT_TRUE(unit.closed.load());
  EXPECT_EQ(getSynthUnit(), nullptr);
  try {
    setupGraph(nullptr);
    ADD_FAILURE() << "a missing unit was taken";
  } catch (const TQBNullException& e) {
    EXPECT_STREQ(e.what(), "synthAUComponent is NULL");
  }
  CFakeMusicUnit::SRecord refusing;
  // The unit's own status must come out as the exception's error code.
  refusing.initializeStatus = platform::kMusicUnitErrFailed;
  try {
    setupGraph(std::make_unique<CFakeMusicUnit>(refusing));
    ADD_FAILURE() << "a unit that cannot initialise was taken";
  } catch (const TQBMacOSException& e) {
    EXPECT_EQ(e.GetErrorCode(), platform::kMusicUnitErrFailed);
  }
}

TEST_F(RenderPathTest, BlocksComeAtRateOverFramesPerSecond) {
  struct Case {
    double rate;
    uint32_t frames;
    uint64_t perSecond;
  };
  // In one second 44100 / 256 = 172.3 gives 172 whole buffers, and 48000 / 64 gives exactly 750.
  for (const Case& c : {Case{44100.0, 256, 172}, Case{48000.0, 64, 750}}) {
    const auto device = audio.AddDevice(Script({platform::NullPcmFormat(c.rate, 16, 2)}, c.frames));
    ASSERT_TRUE(Bind(device, c.frames, 0));
    SettleDevice(device);
    const uint64_t before = unit.renders;
    startGraph();
    // The extra cycle is the one SettleDevice waited for; it ran before startGraph and is not
    // among the renders counted.
    RunFor(device, 1'000'000, 1 + c.perSecond);
    EXPECT_EQ(unit.renders - before, c.perSecond) << c.rate << "/" << c.frames;
    EXPECT_EQ(unit.lastFrames.load(), c.frames);
    EXPECT_EQ(hosttest::gMidiManagerInProcessCalls.load(), c.perSecond);
    EXPECT_TRUE(stopGraph());
    graphSetOutputDeviceToNone();
    // The in-process count is compared as a total, unlike the renders, so it has to be zero again
    // before the next case.
    hosttest::ResetMidiManagerCalls();
    audio.RemoveDevice(device);
  }
}

TEST_F(RenderPathTest, PlaybackFadesInOverNineBuffersFromSilence) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 16, 2)}, 256));
  ASSERT_TRUE(Bind(device, 256, 0));
  SettleDevice(device);
  // The first frame's left sample of each cycle, kept without allocating.
  static int16_t firstLeft[32];
  static std::atomic<uint32_t> seen{0};
  // A static keeps its value when the test is repeated in the same process.
  seen = 0;
  audio.SetCycleObserver(device, [](const platform::SAudioTimeStamp&, const platform::SAudioBufferList& list) {
    const uint32_t i = seen.load();
    if (i < 32) std::memcpy(&firstLeft[i], list.buffers[0].data, 2);
    // Raised after the sample is stored, so whoever reads a count finds that many samples written.
    // Past 32 cycles it goes on counting while the array is left alone.
    seen = i + 1;
  });
  const uint64_t cycles = audio.CycleCount(device);
  startGraph();
  EXPECT_EQ(unit.initialized.load(), 1);
  const uint64_t started = GetDeviceStartTime();
  EXPECT_EQ(started, hosttest::Clock().NowMicros());
  // A buffer lasts 256 / 44100 s, just under 5805 us, so twelve times that brings twelve more
  // cycles.
  RunFor(device, 12 * 5805, cycles + 12);
  audio.SetCycleObserver(device, nullptr);
  const uint32_t before = 0;  // the first cycle seen is the first rendered
  ASSERT_GE(seen.load(), before + 11);
  EXPECT_EQ(firstLeft[before], 0);  // the first faded buffer is silent
  // Each buffer raises the gain by 5.805 / 50 = 0.116: the second gives about 0.116 * 16384 =
  // 1902, the ninth about 0.929 * 16384 = 15216, still below full level. Without the strict rise,
  // a gain stuck halfway would pass.
  for (uint32_t i = before + 1; i < before + 9; ++i) {
    EXPECT_GT(firstLeft[i], firstLeft[i - 1]) << "cycle " << i;
    EXPECT_LT(firstLeft[i], 16384) << "cycle " << i;
  }
  EXPECT_EQ(firstLeft[before + 9], 16384);  // 0.5 at full scale from the tenth on
  EXPECT_EQ(firstLeft[before + 10], 16384);
  EXPECT_TRUE(stopGraph());
  EXPECT_EQ(unit.initialized.load(), 0);
  // The device's hardware may go on after a stop, as it runs from the binding on; what must not
  // remain is a running device that still counts as processing.
  EXPECT_FALSE(audio.IsRunning(device) && CalcCPULoad_GetIsProcessing());
}

TEST_F(RenderPathTest, StopWaitsAtMostTheFadeWhenTheDeviceNeverRenders) {
  // The answer tells whether playback was stopped, so it is false here and true further down.
  EXPECT_FALSE(stopGraph());  // nothing plays: the unit is left alone
  EXPECT_EQ(unit.initialized.load(), 0);

  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 16, 2)}, 256));
  ASSERT_TRUE(Bind(device, 256, 0));
  startGraph();
  // The device no longer calls the render path: the fade-out never moves.
  ASSERT_EQ(audio.RemoveIoProc(device, &Process), platform::kAudioOk);
  // Measured in test time. The fade lasts 50 ms and no buffer will ever complete it, so stopGraph
  // needs its own limit; one more millisecond is allowed for the steps in which it waits.
  const uint64_t begin = hosttest::Clock().NowMicros();
  EXPECT_TRUE(stopGraph());
  const uint64_t waited = hosttest::Clock().NowMicros() - begin;
  EXPECT_GE(waited, 50'000u);
  EXPECT_LE(waited, 51'000u);
  EXPECT_EQ(unit.initialized.load(), 0);
}

// Two stereo streams, or one, in several sample formats: the channel pair's
// samples land where the pair says and nowhere else.
TEST_F(RenderPathTest, ConversionsFillTheChosenChannelPair) {
  // The starting channel counts from 0 over all streams: 2 is the pair 3/4, and 1 puts left on the
  // first stream's second channel and right on the second stream's first. With 3 the right channel
  // would be a fifth one, which does not exist and is dropped. -1 means no output.
  struct Case {
    const char* name;
    std::vector<SAudioFormat> streams;
    int32_t startingChannel;
    // Expected level of each device channel over all streams, in order.
    std::vector<double> levels;
  };
  const SAudioFormat s16 = platform::NullPcmFormat(48000.0, 16, 2);
  const SAudioFormat s32 = platform::NullPcmFormat(48000.0, 32, 2);
  const SAudioFormat f32 = platform::NullPcmFormat(48000.0, 32, 2, true);
  const SAudioFormat planarS16 = NonInterleaved(48000.0, 16, 2, false);
  const SAudioFormat planarF32 = NonInterleaved(48000.0, 32, 2, true);
  const double L = CFakeMusicUnit::kLeft, R = CFakeMusicUnit::kRight;
  const Case cases[] = {
      {"S16 1/2", {s16}, 0, {L, R}},
      {"S32 1/2", {s32}, 0, {L, R}},
      {"Float 1/2", {f32}, 0, {L, R}},
      {"S16 non-interleaved 1/2", {planarS16}, 0, {L, R}},
      {"Float non-interleaved 1/2", {planarF32}, 0, {L, R}},
      {"S16 two streams 1/2", {s16, s16}, 0, {L, R, 0, 0}},
      {"S16 two streams 3/4", {s16, s16}, 2, {0, 0, L, R}},
      {"S16 two streams 2/3", {s16, s16}, 1, {0, L, R, 0}},
      {"S32 two streams, right on no stream", {s32, s32}, 3, {0, 0, 0, L}},
      {"S16 no output", {s16}, -1, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto device = audio.AddDevice(Script(c.streams, 64));
    ASSERT_TRUE(Bind(device, 64, c.startingChannel)) << c.name;
    SettleDevice(device);
    // The last cycle's output, copied on the I/O thread.
    static std::mutex mutex;
    static std::vector<std::vector<uint8_t>> output;
    audio.SetCycleObserver(device, [](const platform::SAudioTimeStamp&, const platform::SAudioBufferList& list) {
      std::lock_guard<std::mutex> lock(mutex);
      // Starts afresh each cycle, so the vector ends up with one entry per buffer of the last
      // cycle and nothing of an earlier case.
      output.assign(list.bufferCount, {});
      for (uint32_t i = 0; i < list.bufferCount; ++i) {
        const auto* bytes = static_cast<const uint8_t*>(list.buffers[i].data);
        output[i].assign(bytes, bytes + list.buffers[i].byteSize);
      }
    });
    const uint64_t renders = unit.renders;
    // A period is 1333.3 us, so 45 * 1334 = 60030 us makes 45 cycles due and falls short of the
    // 46th at 61333 us. The fade's step is 1.333 / 50 = 0.0267, which reaches full gain after 37.5
    // buffers, hence 38.
    startGraph();
    // 64 frames at 48 kHz fade in over 38 buffers: look past them.
    RunFor(device, 45 * 1334, audio.CycleCount(device) + 45);
    audio.SetCycleObserver(device, nullptr);
    EXPECT_EQ(unit.renders - renders, 45u) << c.name << ": the unit renders whatever is written";
    // Held to the end of the case, stopGraph included. The observer was taken off first, since one
    // waiting for this lock would hold up the I/O thread that the fade-out depends on.
    std::lock_guard<std::mutex> lock(mutex);
    // One buffer per stream, for non-interleaved formats too: their channels follow each other
    // inside it.
    ASSERT_EQ(output.size(), c.streams.size()) << c.name;
    // Counts on across the streams, to match the order of the levels in the case.
    size_t channel = 0;
    for (size_t s = 0; s < c.streams.size(); ++s) {
      const SAudioFormat& f = c.streams[s];
      const bool planar = (f.formatFlags & platform::kAudioFormatFlagIsNonInterleaved) != 0;
      const uint32_t bytes = f.bitsPerChannel / 8;
      for (uint32_t ch = 0; ch < f.channelsPerFrame; ++ch, ++channel) {
        // The first and the last frame: a conversion that stops early, or a fade still under way,
        // would show in one of them.
        for (uint32_t frame : {0u, 63u}) {
          // For 16-bit stereo, channel 1 of frame 0 lies at (1 * 64 + 0) * 2 = 128 when planar and
          // at 0 * 4 + 1 * 2 = 2 when interleaved.
          const size_t at = planar ? (size_t(ch) * 64 + frame) * bytes : size_t(frame) * f.bytesPerFrame + ch * bytes;
          double value = 0.0;
          // Asked before the sample size, because float and 32-bit integer samples both take 4
          // bytes.
          if (f.formatFlags & platform::kAudioFormatFlagIsFloat) {
            float v;
            std::memcpy(&v, &output[s][at], 4);
            value = v;
          } else if (bytes == 2) {
            int16_t v;
            std::memcpy(&v, &output[s][at], 2);
            value = v / 32768.0;
          } else {
            int32_t v;
            std::memcpy(&v, &output[s][at], 4);
            value = v / 2147483648.0;
          }
          // Compared practically exactly, which works because the unit's levels can be held
          // without rounding in each of these formats, 16 bits included; 0.5 is 16384 / 32768. A
          // level such as 0.3 would fail here.
          EXPECT_DOUBLE_EQ(value, c.levels[channel]) << c.name << ": channel " << channel << " frame " << frame;
        }
      }
    }
    EXPECT_TRUE(stopGraph());
    graphSetOutputDeviceToNone();
    audio.RemoveDevice(device);
  }
}

TEST_F(RenderPathTest, AStartingChannelBelowNoneIsRefused) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(48000.0, 16, 2)}, 64));
  // -1 is the lowest valid value and means no output. Anything below fails the binding, which
  // shows one alert and runs the recovery once.
  EXPECT_FALSE(Bind(device, 64, -2));
  ASSERT_EQ(alerts.Requests().size(), 1u);
  EXPECT_EQ(alerts.Requests()[0].message, "Cannot set settings to audio device.");
  EXPECT_EQ(gHookCalls.recoveries, 1);
  EXPECT_EQ(gHookCalls.setups, 1);
}

TEST_F(RenderPathTest, ProcessWithoutAnOutputListDoesNothing) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 16, 2)}, 8192));
  ASSERT_TRUE(Bind(device, 8192, 0));  // a window of one buffer
  // Turned on by hand, without startGraph, so that an idle state cannot be what keeps the counters
  // below still.
  CalcCPULoad_SetIsProcessing(true);
  const uint64_t renders = unit.renders;
  EXPECT_EQ(Process(device, platform::SAudioTimeStamp{}, nullptr, nullptr), platform::kAudioOk);
  EXPECT_EQ(unit.renders, renders);
  EXPECT_EQ(hosttest::gMidiManagerInProcessCalls.load(), 0u);
  // With a window of one buffer a single measured render would already give a load, so its absence
  // shows that nothing was measured.
  EXPECT_FALSE(CalcCPULoad_GetCPULoad(nullptr));
  CalcCPULoad_SetIsProcessing(false);
}

TEST_F(RenderPathTest, AFailedRenderIsReturnedAndLeavesTheLoadAlone) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 16, 2)}, 8192));
  ASSERT_TRUE(Bind(device, 8192, 0));
  CalcCPULoad_SetIsProcessing(true);
  unit.renderStatus = platform::kMusicUnitErrFailed;
  // 8192 frames of two 16-bit channels, 4 bytes a frame.
  std::vector<uint8_t> data(8192 * 4);
  platform::SAudioBuffer buffer{2, static_cast<uint32_t>(data.size()), data.data()};
  platform::SAudioBufferList list{1, &buffer};
  EXPECT_EQ(Process(device, platform::SAudioTimeStamp{}, &list, nullptr), platform::kMusicUnitErrFailed);
  EXPECT_FALSE(CalcCPULoad_GetCPULoad(nullptr));
  unit.renderStatus = platform::kMusicUnitOk;
  EXPECT_EQ(Process(device, platform::SAudioTimeStamp{}, &list, nullptr), platform::kAudioOk);
  // The same call with a working unit does give a load, so its absence above came from the failed
  // render and not from the setup.
  EXPECT_TRUE(CalcCPULoad_GetCPULoad(nullptr));
  CalcCPULoad_SetIsProcessing(false);
}

TEST_F(RenderPathTest, TheLoadAppearsAfterItsWindowOfBuffers) {
  struct Case {
    double rate;
    uint32_t frames;
    uint64_t window;
  };
  // Five buffers of 5.8 ms and 25 of 1.33 ms both come to about 30 ms; a buffer of 8192 frames
  // lasts 186 ms by itself, and the window is never less than one buffer.
  for (const Case& c : {Case{44100.0, 256, 5}, Case{48000.0, 64, 25}, Case{44100.0, 8192, 1}}) {
    const auto device = audio.AddDevice(Script({platform::NullPcmFormat(c.rate, 16, 2)}, c.frames));
    ASSERT_TRUE(Bind(device, c.frames, 0));
    SettleDevice(device);
    EXPECT_EQ(hosttest::MidiManagerCalls().frames, c.frames);
    EXPECT_EQ(hosttest::MidiManagerCalls().sampleRate, c.rate);
    startGraph();
    // Cut down to whole microseconds and raised by one, so that the next cycle is surely due:
    // 1333.3 becomes 1334. The surplus, under 1 us a step, stays far below a period over the 26
    // steps at most.
    const uint64_t period = static_cast<uint64_t>(c.frames * 1e6 / c.rate) + 1;
    const uint64_t first = audio.CycleCount(device);
    // Goes one buffer past the window, to see that the load stays once it has appeared.
    for (uint64_t rendered = 1; rendered <= c.window + 1; ++rendered) {
      RunFor(device, period, first + rendered);
      EXPECT_EQ(CalcCPULoad_GetCPULoad(nullptr), rendered >= c.window)
          << c.rate << "/" << c.frames << " after " << rendered << " buffers";
    }
    EXPECT_TRUE(stopGraph());
    // The load belongs to a playback: a stop takes it away.
    EXPECT_FALSE(CalcCPULoad_GetCPULoad(nullptr));
    graphSetOutputDeviceToNone();
    audio.RemoveDevice(device);
  }
}

// What the program's stop does: nothing within a second of the start.
struct SAutoStops {
  std::vector<uint64_t> refusedAt;  // micros since the start
  std::vector<uint64_t> stoppedAt;
};
SAutoStops gAutoStops;
// Refuses by the time since the start and notes when it was asked; a later request succeeds. A
// stop is noted only if stopGraph really ended playback, so a request that comes after the stop
// adds no second entry.
void StopUnlessJustStarted() {
  const uint64_t since = hosttest::Clock().NowMicros() - GetDeviceStartTime();
  if (since < 1'000'000) {
    gAutoStops.refusedAt.push_back(since);
    return;
  }
  if (stopGraph()) gAutoStops.stoppedAt.push_back(since);
}

TEST_F(RenderPathTest, AnOverloadStopsPlaybackButNotInItsFirstSecond) {
  struct Case {
    int32_t limit;
    uint64_t renderMicros;  // of a 1000 us period
  };
  // 48000 Hz in 48-frame buffers: a 1000 us period. A render that takes half
  // of it is a load of 50 %.
  for (const Case& c : {Case{40, 500}, Case{0, 0}}) {
    gAutoStops = SAutoStops{};
    unit.renderCostMicros = c.renderMicros;
    unit.costClock = &hosttest::Clock();
    CalcCPULoad_SetAutoStop(true, c.limit);
    CalcCPULoad_SetStopAction(&StopUnlessJustStarted);
    const auto device = audio.AddDevice(Script({platform::NullPcmFormat(48000.0, 16, 2)}, 48));
    ASSERT_TRUE(Bind(device, 48, 0));
    SettleDevice(device);
    startGraph();
    // Fifteen steps of 100 ms give 1.5 s at the least: one second in which the stop is refused,
    // then half a second in which it must happen.
    for (int tick = 0; tick < 15 && gAutoStops.stoppedAt.empty(); ++tick) {
      const uint64_t cycles = audio.CycleCount(device);
      hosttest::Clock().Advance(100'000);
      // Waits for one cycle only, as the number due is not fixed: the renders move the clock
      // themselves. The wait for the other threads to rest covers the others.
      ASSERT_TRUE(audio.WaitForCycles(device, cycles + 1, kWaitMicros));
      ASSERT_TRUE(testsupport::AwaitOtherThreadsAtRest(std::chrono::seconds(10)));  // the renders caught up
      platform::RunPending();
    }
    // From here on a render must not move the clock any more, neither while the device is released
    // nor in the next case.
    unit.renderCostMicros = 0;
    EXPECT_FALSE(gAutoStops.refusedAt.empty()) << c.limit << " %: the load was seen within the first second";
    for (uint64_t at : gAutoStops.refusedAt) EXPECT_LT(at, 1'000'000u);
    ASSERT_EQ(gAutoStops.stoppedAt.size(), 1u) << c.limit << " %";
    // The load has to be acted on again soon after the first second, not just once when it first
    // passes the limit.
    EXPECT_LT(gAutoStops.stoppedAt[0], 1'500'000u);
    EXPECT_FALSE(CalcCPULoad_GetIsProcessing());
    EXPECT_EQ(unit.initialized.load(), 0);
    graphSetOutputDeviceToNone();
    audio.RemoveDevice(device);
  }
  CalcCPULoad_SetAutoStop(false, 100);
}

TEST_F(RenderPathTest, ARefusedBufferSizeIsAdoptedOrReportedWithTheRange) {
  platform::SNullDeviceScript script = Script({platform::NullPcmFormat(44100.0, 16, 2)}, 256);
  // The size lies within the device's range and is refused all the same, so the failure comes from
  // the device and not from a range check.
  script.refusedBufferFrameSizes = {512};
  const auto device = audio.AddDevice(script);

  // The slider untouched: the device keeps its size and the slider follows.
  EXPECT_TRUE(Bind(device, 512, 0, true));
  EXPECT_TRUE(alerts.Requests().empty());
  // The slider gets the 256 frames the device kept, not the 512 asked for, and the MIDI manager is
  // told the same size.
  EXPECT_EQ(gHookCalls.sliderFrames, (std::vector<uint32_t>{256}));
  EXPECT_EQ(gHookCalls.recoveries, 0);
  EXPECT_EQ(hosttest::MidiManagerCalls().frames, 256u);

  // The slider touched: the alert gives the device's range, then the saved
  // settings are applied again.
  EXPECT_FALSE(Bind(device, 512, 0, false));
  ASSERT_EQ(alerts.Requests().size(), 1u);
  // The script's range runs to 16384, but the alert ends at 8192: the upper end shown is not
  // simply the device's own.
  EXPECT_EQ(alerts.Requests()[0].message, "Cannot set buffer size to audio device.\n( 14 - 8192 )");
  EXPECT_EQ(alerts.Requests()[0].kind, platform::EAlertKind::kStop);
  EXPECT_EQ(gHookCalls.recoveries, 1);
  EXPECT_EQ(gHookCalls.setups, 1);
}

TEST_F(RenderPathTest, AFailureDuringTheRecoveryIsShownButNotRecoveredAgain) {
  platform::SNullDeviceScript script = Script({platform::NullPcmFormat(44100.0, 16, 2)}, 256);
  script.refusedBufferFrameSizes = {512};
  // Static because onSetup is a plain function pointer, whose lambda can capture nothing.
  static platform::AudioObjectId sDevice = 0;
  sDevice = audio.AddDevice(script);
  static bool sInnerFailed = false, sInnerOk = false;
  sInnerFailed = sInnerOk = false;
  // Runs inside the outer binding's recovery: the outer call fails, the hook asks for the setup,
  // and the setup binds with the same refused size.
  gHookCalls.onSetup = [] {
    // The saved settings fail as well.
    SAudioFormat format = platform::NullPcmFormat(44100.0, 16, 2);
    // The opposite of what a failure would report, so that a nested call which wrote its result
    // would be noticed.
    sInnerFailed = false;
    sInnerOk = true;
    graphSetOutputDeviceAndStream(sDevice, false, &format, 512, 0, false, 0, false, sInnerFailed, sInnerOk);
  };
  EXPECT_FALSE(Bind(sDevice, 512, 0, false));
  // One alert for the outer failure and one for the nested one, but a single recovery; without
  // that bar the two would call each other without end.
  EXPECT_EQ(alerts.Requests().size(), 2u);
  EXPECT_EQ(gHookCalls.recoveries, 1);
  EXPECT_EQ(gHookCalls.setups, 1);
  EXPECT_FALSE(sInnerFailed);  // left as the caller set them
  EXPECT_TRUE(sInnerOk);

  // Once the recovery is over, a new failure recovers again.
  gHookCalls.onSetup = nullptr;
  EXPECT_FALSE(Bind(sDevice, 512, 0, false));
  EXPECT_EQ(gHookCalls.recoveries, 2);
}

TEST_F(RenderPathTest, AFormatChangeOnTheDeviceRebuildsOnTheMainThreadAndRestarts) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 16, 2)}, 256));
  ASSERT_TRUE(Bind(device, 256, 0));
  SettleDevice(device);
  startGraph();
  RunFor(device, 10 * 5805, audio.CycleCount(device) + 10);
  // Empties the queue, so that the task found below can only come from the change of size.
  ClearIdleTasks();

  // Another program changes the buffer size while we play.
  ASSERT_EQ(audio.SetBufferFrameSize(device, 512), platform::kAudioOk);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  int32_t task = 0;
  // The notice has been delivered, yet the rebuild waits for the main loop: nothing may replace
  // the buffers from the notice's thread.
  EXPECT_FALSE(TakeIdleTask(&task));  // nothing changes before the main loop runs
  platform::RunPending();
  ASSERT_TRUE(TakeIdleTask(&task));
  EXPECT_EQ(task, kIdleTaskDeviceFormatChanged);
  // The manager and the unit both have to learn the new size, and playback must be running again
  // without a call of startGraph.
  EXPECT_EQ(hosttest::MidiManagerCalls().frames, 512u);
  EXPECT_EQ(unit.maximumFrames.load(), 512u);
  EXPECT_TRUE(CalcCPULoad_GetIsProcessing());
  EXPECT_EQ(unit.initialized.load(), 1);
  const uint64_t renders = unit.renders;
  // 512 frames at 44100 Hz take just under 11610 us, twice the earlier period.
  RunFor(device, 3 * 11610, audio.CycleCount(device) + 3);
  EXPECT_GE(unit.renders - renders, 3u);
  EXPECT_EQ(unit.lastFrames.load(), 512u);

  // A notice that changes nothing demands nothing.
  audio.Notify(device, platform::AudioProperty::PhysicalFormat);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  platform::RunPending();
  EXPECT_FALSE(TakeIdleTask(&task));

  // A clock-source change only lets the settings window follow.
  audio.Notify(device, platform::AudioProperty::ClockSource);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  // Found without RunPending, unlike the change of format: there is nothing to rebuild, so the
  // task does not wait for the main loop.
  ASSERT_TRUE(TakeIdleTask(&task));
  EXPECT_EQ(task, kIdleTaskClockSourceChanged);
}

TEST_F(RenderPathTest, AnyRateDeviceRendersAtItsNominalRate) {
  platform::SNullDeviceScript script = Script({platform::NullPcmFormat(0.0, 16, 2)}, 256);
  // Script took the rate from the stream, which is 0.0 here, so the device needs a real one.
  script.nominalSampleRate = 44100.0;
  script.sampleRates = {{44100.0, 96000.0}};
  const auto device = audio.AddDevice(script);
  // The settings window's entry carries the chosen rate.
  const SAudioFormat entry = platform::NullPcmFormat(48000.0, 16, 2);
  bool failed = true, ok = false;
  graphSetOutputDeviceAndStream(device, true, &entry, 256, 0, false, 0, false, failed, ok);
  ASSERT_TRUE(ok);
  // The stream's format has no rate of its own, so rendering has to take its rate from the entry
  // chosen: 48000, not the 44100 the device started with.
  EXPECT_EQ(getCurrentFormat()->sampleRate, 0.0);  // as the device reports it
  EXPECT_EQ(unit.outputRate.load(), 48000.0);
  EXPECT_EQ(hosttest::MidiManagerCalls().sampleRate, 48000.0);
  SettleDevice(device);
  startGraph();
  // 48000 / 256 = 187.5, so 187 whole cycles fall into the second.
  RunFor(device, 1'000'000, audio.CycleCount(device) + 187);  // 48000 / 256
  EXPECT_TRUE(CalcCPULoad_GetCPULoad(nullptr));

  // Another program moves the nominal rate: the render follows it.
  ClearIdleTasks();
  ASSERT_EQ(audio.SetNominalSampleRate(device, 96000.0), platform::kAudioOk);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  platform::RunPending();
  int32_t task = 0;
  ASSERT_TRUE(TakeIdleTask(&task));
  EXPECT_EQ(task, kIdleTaskDeviceFormatChanged);
  EXPECT_EQ(unit.outputRate.load(), 96000.0);
  EXPECT_EQ(hosttest::MidiManagerCalls().sampleRate, 96000.0);
  // Playback went on after the rebuild, as it does after a change of buffer size.
  EXPECT_EQ(unit.initialized.load(), 1);
}

TEST_F(RenderPathTest, BindingAndReleasingTheDevice) {
  const auto device = audio.AddDevice(Script({platform::NullPcmFormat(44100.0, 24, 2)}, 128));
  // The device starts with 128 frames, so the 256 read back below show that the binding set the
  // size.
  ASSERT_TRUE(Bind(device, 256, 0));
  EXPECT_EQ(getCurrentAudioDeviceID(), device);
  EXPECT_EQ(getCurrentFormat()->bitsPerChannel, 24u);
  uint32_t frames = 0;
  ASSERT_EQ(audio.BufferFrameSize(device, &frames), platform::kAudioOk);
  EXPECT_EQ(frames, 256u);
  // The hardware runs from the binding on, before any startGraph; SettleDevice relies on this.
  EXPECT_TRUE(audio.IsRunning(device));
  graphSetOutputDeviceToNone();
  EXPECT_EQ(getCurrentAudioDeviceID(), 0u);
  EXPECT_EQ(getCurrentFormat()->sampleRate, 0.0);
  EXPECT_FALSE(audio.IsRunning(device));
  // Bound again, a notice of the old binding's device finds nothing to do.
  ClearIdleTasks();
  // Called directly, as a notice still on its way when the device was let go would arrive. With no
  // device bound it must not rebuild or ask for a task.
  DeviceNotificationProc(device, platform::AudioProperty::BufferFrameSize, nullptr);
  platform::RunPending();
  int32_t task = 0;
  EXPECT_FALSE(TakeIdleTask(&task));
}

TEST_F(RenderPathTest, MidiSourcesAreHandedToTheManagerAndKept) {
  MidiEntry keyboard;
  keyboard.name = "Keys";
  keyboard.endpoint = 17;
  MidiEntry controller;
  controller.name = "Controller";
  controller.endpoint = 23;
  controller.exclusive = 1;
  AttachMIDISource(0, &keyboard);
  AttachMIDISource(2, &controller);
  AttachMIDIClockSource(&keyboard);
  MidiEntry read;
  GetCurrentMIDISource(2, read);
  EXPECT_EQ(read.name, "Controller");
  EXPECT_EQ(read.endpoint, 23u);
  GetCurrentMIDIClockSource(read);
  EXPECT_EQ(read.endpoint, 17u);
  // Null empties a slot: it then reads back as endpoint 0 with no name, and slot 0 must stay as it
  // was.
  AttachMIDISource(2, nullptr);
  AttachMIDIClockSource(nullptr);
  GetCurrentMIDISource(2, read);
  EXPECT_EQ(read.endpoint, 0u);
  EXPECT_TRUE(read.name.empty());
  GetCurrentMIDIClockSource(read);
  EXPECT_EQ(read.endpoint, 0u);
  GetCurrentMIDISource(0, read);
  EXPECT_EQ(read.endpoint, 17u);

  // Taken before the refused slots are tried. Emptying slot 2 counts as a call of its own with
  // endpoint 0, which makes three source calls; the clock's calls are kept in a separate list.
  const hosttest::SMidiManagerCalls calls = hosttest::MidiManagerCalls();
  ASSERT_EQ(calls.sources.size(), 3u);
  EXPECT_EQ(calls.sources[0].slot, 0);
  EXPECT_EQ(calls.sources[0].endpoint, 17u);
  EXPECT_FALSE(calls.sources[0].exclusive);
  EXPECT_EQ(calls.sources[1].slot, 2);
  EXPECT_TRUE(calls.sources[1].exclusive);
  EXPECT_EQ(calls.sources[2].endpoint, 0u);
  EXPECT_EQ(calls.clockSources, (std::vector<platform::MidiRef>{17, 0}));
  // Slots run from 0 to 2; these are the first values beyond either end, for attaching and for
  // reading.
  for (int32_t slot : {-1, 3}) {
    EXPECT_THROW(AttachMIDISource(slot, &keyboard), TQBIfNotException);
    EXPECT_THROW(GetCurrentMIDISource(slot, read), TQBIfNotException);
  }
  // The chosen sources outlive the fixture, so the slot is emptied for the tests that follow.
  AttachMIDISource(0, nullptr);
}

TEST_F(RenderPathTest, AChangeOfTheMidiEndpointsDemandsItsIdleTask) {
  // Tasks asked for during SetUp must not be taken for the one the new keyboard causes.
  ClearIdleTasks();
  platform::VirtualMidiDeviceSpec spec;
  spec.name = "Keyboard";
  auto keyboard = platform::VirtualMidi::Instance().AddDevice(spec);
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  int32_t task = 0;
  ASSERT_TRUE(TakeIdleTask(&task));
  EXPECT_EQ(task, kIdleTaskMidiDeviceChanged);
  // Letting go of the handle takes the keyboard away again while the MIDI client still exists,
  // before TearDown.
  keyboard.reset();
}

}  // namespace

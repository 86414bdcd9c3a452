// The router's worker rests while the host plays on without MIDI, and the
// audio thread ends each rest with one wake: watched by the audio-thread
// probe, over ten thousand blocks with MIDI every few hundred, the audio
// thread allocates nothing, takes no lock and makes one system call per rest
// it ends, none while the worker is awake.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/support/AudioThreadProbe.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadsAtRest.h"

namespace {

constexpr int32_t kFrames = 64;
constexpr int32_t kBlocks = 10'000;
constexpr int32_t kRestEvery = 400;   // blocks
constexpr uint32_t kActiveMs = 50;    // short, so that the worker rests between notes

// Until the worker sleeps in its rest: it said so, and it is blocked in the
// kernel (with nothing left from its start to look at). It rests only once
// it has sent everything handed to it.
void AwaitWorkerAsleep(const CPluginMidiRouter& router) {
  if (!testsupport::SpinUntil([&] { return router.Resting() && testsupport::OtherThreadsAtRest(); },
                              "the router's worker to sleep in its rest")) {
    ADD_FAILURE() << "the worker " << (router.Resting() ? "said it rests" : "did not say it rests")
                  << "; threads at work: " << testsupport::OtherThreadsAtWork();
  }
}

// A link that keeps the worker busy with a rest's first message until the
// audio thread has handed on the rest's last: however the two threads are
// scheduled, the worker is awake for the blocks after the one that ended its
// rest, as it is when they come in quick succession.
class CHoldingModel : public CRouterModel {
public:
  bool RTMIDIOut(int64_t time, const void* bytes, uint32_t count, eChgSource source) override {
    testsupport::SpinUntil([&] { return open.load(std::memory_order_acquire); },
                           "the audio thread to hand on the rest's last message");
    return CRouterModel::RTMIDIOut(time, bytes, count, source);
  }
  std::atomic<bool> open{true};
};

// Each rest ends with a block: on even rests one that brings a note, two more
// blocks with notes and one with a parameter (NoteWork) following while the
// worker is awake; on odd rests one with a parameter alone, after which the
// worker rests again at once.
TEST(PluginMidiRouterWake, TheAudioThreadWakesTheWorkerOncePerRestItEnds) {
  CRecordingPort port;
  CHoldingModel model;
  CPluginMidiRouter router(port, kActiveMs);
  ASSERT_TRUE(router.Start(&model, nullptr));
  router.SetSampleRate(48000.0f);
  CHostEvents on({{0x91, 60, 100, 0}}), off({{0x81, 60, 0, 10}});
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  AwaitWorkerAsleep(router);

  uint64_t rests = 0;
  const testsupport::SProbeCounts counted = testsupport::RunWatched([&] {
    for (int32_t block = 0; block < kBlocks; ++block) {
      const int32_t phase = block % kRestEvery;
      const bool noteRest = (block / kRestEvery) % 2 == 0;
      if (phase == 0) {
        testsupport::WatchThisThread(false);
        AwaitWorkerAsleep(router);
        testsupport::WatchThisThread(true);
        ++rests;
        model.open.store(!noteRest, std::memory_order_release);
      }
      if (noteRest && phase < 3) router.ProcessEvents(phase == 1 ? off.List() : on.List());
      if (phase == (noteRest ? 3 : 0)) router.NoteWork();
      router.ProcessReplacing(outputs, kFrames);
      if (phase == 3) model.open.store(true, std::memory_order_release);
    }
  });
  // The last rest's messages are sent before the worker rests again; only
  // then does the host stop.
  AwaitWorkerAsleep(router);
  router.Stop();
  EXPECT_EQ(router.Dropped(), 0u);
  EXPECT_EQ(rests, static_cast<uint64_t>(kBlocks / kRestEvery));
  EXPECT_EQ(counted.allocations, 0u);
  if (testsupport::kProbeCountsLocks) {
    EXPECT_EQ(counted.locks, 0u);
  }
  if (testsupport::kProbeCountsSystemCalls) {
    EXPECT_EQ(counted.systemCalls, rests) << "the audio thread's system calls: one wake per rest it ended";
  }
  // Three notes for each even rest.
  EXPECT_EQ(model.sent.size(), static_cast<size_t>((kBlocks / kRestEvery + 1) / 2 * 3));
}

}  // namespace

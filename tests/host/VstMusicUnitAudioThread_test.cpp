// The unit's render as the program's audio thread calls it, with MIDI queued
// from another thread meanwhile and the host's tempo asked for: a counting
// allocator and a lock probe watch the audio thread, which may neither
// allocate nor take a lock. The test plug-in itself records without either.
#include "platform/VstMusicUnit.h"
#include "tests/host/FakeUnitRecord.h"
#include "tests/support/AudioThreadProbe.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(VstMusicUnitAudioThread, TheProbesSeeWhatTheWatchedThreadDoes) { testsupport::ExpectTheProbeSeesAWatchedThread(); }

TEST(VstMusicUnitAudioThread, RenderingWithMidiAndTempoNeitherAllocatesNorLocks) {
  void* library = dlopen(PV_FAKE_UNIT_MATCH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library);
  auto* record = reinterpret_cast<testsupport::SFakeUnitRecord* (*)()>(dlsym(library, "FakeUnitRecord"))();
  *record = {};
  std::string error;
  auto unit = platform::OpenMusicUnit({"pocketVERSAL Plug-In Editor", PV_FAKE_UNIT_MATCH, {}}, &error);
  ASSERT_TRUE(unit) << error;
  platform::SMusicUnitHostCallbacks callbacks;
  callbacks.beatAndTempo = [](void*, double* beat, double* tempo) {
    *beat = 1.0;
    *tempo = 120.0;
    return int32_t{0};
  };
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetHostCallbacks(callbacks));
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());

  constexpr int kBlocks = 5000;
  constexpr int kEvents = 20000;
  std::atomic<bool> producing{true};
  std::thread producer([&] {
    for (int i = 0; i < kEvents; ++i) {
      while (unit->MidiEvent(0x90, static_cast<uint32_t>(i % 128), 100, static_cast<uint32_t>(i % 70)) !=
             platform::kMusicUnitOk) {
        std::this_thread::yield();
      }
    }
    producing = false;
  });
  std::vector<float> left(64), right(64);
  float* channels[2] = {left.data(), right.data()};
  const testsupport::SProbeCounts counted = testsupport::RunWatched([&] {
    platform::SAudioTimeStamp time;
    time.flags = platform::kAudioTimeStampSampleTimeValid;
    for (int block = 0; block < kBlocks || producing.load(); ++block) {
      uint32_t flags = 0;
      time.sampleTime = block * 64.0;
      unit->Render(&flags, time, 0, 64, channels);
    }
    uint32_t flags = 0;
    unit->Render(&flags, time, 0, 64, channels);  // what came last
  });
  producer.join();
  EXPECT_EQ(0u, counted.allocations);
  EXPECT_EQ(0u, counted.locks);
  EXPECT_EQ(static_cast<size_t>(kEvents), record->events.size());
  EXPECT_DOUBLE_EQ(120.0, record->timeTempo);
  unit.reset();
  dlclose(library);
}

}  // namespace

// The effect's audio thread as a host drives it, in process: ten thousand
// blocks of notes, controllers, pitch bend, bank selects, program changes and
// automation, with the effect connected to the simulated instrument and
// without. A counting allocator and a lock probe watch the host's audio
// thread: nothing it calls may allocate or take a lock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "plugin/Z524X7Vst.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/AudioThreadProbe.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"

namespace {

using namespace platform::vst2;

intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  switch (opcode) {
    case kHostVersion: return kVstVersion;
    case kHostGetProductString:
      std::snprintf(static_cast<char*>(ptr), kVendorStringBytes, "%s", "Test Host");
      return 1;
    default: return 0;
  }
}

class PluginAudioThread : public ::testing::Test {
protected:
  static constexpr int32_t kBlocks = 10'000;
  static constexpr int32_t kFrames = 64;

  void SetUp() override { ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str())); }
  void TearDown() override { CAtomicInstance::SetName(CAtomicInstance::kDefaultName); }

  static intptr_t Send(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
  }
  static void Resume(AEffect* e) {
    Send(e, kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    Send(e, kEffSetBlockSize, 0, kFrames);
    Send(e, kEffMainsChanged, 0, 1);
  }
  // One block as a host plays it: the events, the automation, the process call.
  static void Block(AEffect* e, CHostEvents& events, int32_t block) {
    Send(e, kEffProcessEvents, 0, 0, events.List());
    e->setParameter(e, block % Z524X7Vst::kNumParams, static_cast<float>(block % 128) / 127.0f);
    (void)e->getParameter(e, (block + 1) % Z524X7Vst::kNumParams);
    float left[kFrames], right[kFrames];
    float* outputs[2] = {left, right};
    e->processReplacing(e, nullptr, outputs, kFrames);
  }
  // Plays the blocks on a thread of its own, watched from its first block on,
  // and answers what it counted.
  static testsupport::SProbeCounts PlayWatched(AEffect* e) {
    // Every kind of message a track sends, made before the watch begins.
    std::vector<CHostEvents> kinds;
    for (int32_t b = 0; b < 16; ++b) {
      const uint8_t note = static_cast<uint8_t>(36 + b);
      kinds.emplace_back(std::vector<CHostEvents::Event>{
          {0x90, note, 100, 0},
          {0xB0, 1, static_cast<uint8_t>(b * 8), 8},
          {0xE0, 0, static_cast<uint8_t>(64 + b), 16},
          {0xD0, 40, 0, 20},
          {0x80, note, 0, 32},
          {0xB0, 0, 0, 40},
          {0xB0, 32, static_cast<uint8_t>(b % 3), 41},
          {0xC0, static_cast<uint8_t>(b), 0, 42},
          {0xB1, 7, 100, 50},
          {0xC1, static_cast<uint8_t>(b), 0, 60}});
    }
    return testsupport::RunWatched([&] {
      for (int32_t block = 0; block < kBlocks; ++block) Block(e, kinds[block % kinds.size()], block);
    });
  }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
};

TEST_F(PluginAudioThread, TheProbesSeeWhatTheWatchedThreadDoes) { testsupport::ExpectTheProbeSeesAWatchedThread(); }

TEST_F(PluginAudioThread, NeverAllocatesNorLocksWithoutTheInstrument) {
  AEffect* e = QF8EditorCreateEffectInstance(Host);
  ASSERT_NE(e, nullptr);
  Resume(e);
  const testsupport::SProbeCounts counted = PlayWatched(e);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.locks, 0u);
  Send(e, kEffClose);
}

TEST_F(PluginAudioThread, NeverAllocatesNorLocksWhileConnected) {
  testsupport::CTestTime time;  // the connection's pauses and timeouts pass at once
  testsupport::CPassingTimeouts timeouts(time.Clock());
  CSimulatedInstrument instrument;
  AEffect* e = QF8EditorCreateEffectInstance(Host);
  ASSERT_NE(e, nullptr);
  Resume(e);
  // Connected once a note of the host's reaches the instrument.
  CHostEvents probe({{0x9F, 1, 1, 0}, {0x8F, 1, 0, 1}});
  bool connected = false;
  for (int i = 0; i < 12'000 && !connected; ++i) {
    Block(e, probe, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const auto& m : instrument.Received()) connected = connected || (m.size() == 3 && m[0] == 0x9F);
  }
  ASSERT_TRUE(connected);
  const size_t before = instrument.Received().size();
  const testsupport::SProbeCounts counted = PlayWatched(e);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.locks, 0u);
  // The blocks went somewhere: the instrument hears the host.
  EXPECT_TRUE(instrument.WaitForReceived(before + 100));
  Send(e, kEffClose);
}

}  // namespace

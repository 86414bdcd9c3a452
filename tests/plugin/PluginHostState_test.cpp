// What the host reads back through the plug-in's shared object, against the
// simulated instrument: after any host call, getProgram, getParameter and
// getChunk answer what that call set, at once and for good, whether the
// instrument is connected, connecting or not yet there.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;

class PluginHostState : public testsupport::PluginHostTest {
protected:
  // The program of the last program change the instrument received; -1 none.
  static int LastProgramChange(const CSimulatedInstrument& instrument) {
    const auto received = instrument.Received();
    for (auto m = received.rbegin(); m != received.rend(); ++m) {
      if (m->size() == 2 && ((*m)[0] & 0xF0) == 0xC0) return (*m)[1];
    }
    return -1;
  }
  static int32_t Program(CPluginInstance& effect) { return static_cast<int32_t>(effect.Send(kEffGetProgram)); }
  static float Parameter(CPluginInstance& effect, int32_t index) {
    return effect.effect->getParameter(effect.effect, index);
  }
  static void SetParameter(CPluginInstance& effect, int32_t index, float value) {
    effect.effect->setParameter(effect.effect, index, value);
  }
};

// The sequences that lost the host's program or value.
TEST_F(PluginHostState, AProgramSetBeforeResumeHoldsThroughTheConnection) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffSetProgram, 0, 96);
  EXPECT_EQ(Program(effect), 96);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_EQ(Program(effect), 96);
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 96; }, 10));
  EXPECT_EQ(Program(effect), 96);
}

TEST_F(PluginHostState, AProgramSetIsReadBackAtOnceInTheProgramAndItsChunk) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const std::string before = GetChunk(effect, true);
  effect.Send(kEffSetProgram, 0, 33);
  EXPECT_EQ(Program(effect), 33);
  const std::string after = GetChunk(effect, true);
  EXPECT_TRUE(after != before);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(GetChunk(effect, true) == after);
}

TEST_F(PluginHostState, AParameterSetIsInTheChunkSavedAtOnce) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
    SCOPED_TRACE(value);
    const std::string before = GetChunk(effect, false);
    SetParameter(effect, 0, value);
    const std::string saved = GetChunk(effect, false);
    EXPECT_TRUE(saved != before);
    EXPECT_FLOAT_EQ(Parameter(effect, 0), value);
    // Nothing the plug-in does later changes what the host saved.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(GetChunk(effect, false) == saved);
  }
}

// Hosts automate from their audio thread and may call nothing else for a
// while: the value still reaches the instrument, each one set, though no
// timer of the plug-in looks for it.
TEST_F(PluginHostState, AParameterSetWithNoLaterHostCallReachesTheInstrument) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
    SCOPED_TRACE(value);
    const size_t before = instrument.Received().size();
    std::thread audio([&] { SetParameter(effect, 0, value); });
    audio.join();
    EXPECT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
  }
}

// Between the host's stop and its next start no audio thread runs, and the
// plug-in's MIDI worker sleeps until something wakes it: a value the host
// sets meanwhile still reaches the instrument, and so does the first note
// once the host processes again.
struct SProcessingPause {
  const char* name;
  int32_t stop, stopValue, start, startValue;
};
constexpr SProcessingPause kProcessingPauses[] = {
    {"stop and start process", kEffStopProcess, 0, kEffStartProcess, 0},
    {"suspend and resume", kEffMainsChanged, 0, kEffMainsChanged, 1},
};

TEST_F(PluginHostState, AParameterSetWhileTheHostDoesNotProcessReachesTheInstrument) {
  for (const SProcessingPause& pause : kProcessingPauses) {
    SCOPED_TRACE(pause.name);
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffStartProcess);
    effect.Send(pause.stop, 0, pause.stopValue);
    for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
      SCOPED_TRACE(value);
      const size_t before = instrument.Received().size();
      SetParameter(effect, 0, value);
      EXPECT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
    }
  }
}

TEST_F(PluginHostState, TheFirstNoteAfterTheHostProcessesAgainReachesTheInstrument) {
  for (const SProcessingPause& pause : kProcessingPauses) {
    SCOPED_TRACE(pause.name);
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffStartProcess);
    uint8_t key = 60;
    for (int round = 0; round < 2; ++round, ++key) {
      effect.Send(pause.stop, 0, pause.stopValue);
      // A value set meanwhile takes the worker's look, after which it sleeps.
      const size_t before = instrument.Received().size();
      SetParameter(effect, 0, (20.0f + static_cast<float>(round)) / 127.0f);
      ASSERT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
      effect.Send(pause.start, 0, pause.startValue);
      Play(effect, {{0x90, key, 100}});
      EXPECT_TRUE(Eventually([&] { return ReceivedInOrder(instrument, {{0x90, key, 100}}); }, 10)) << round;
      Play(effect, {{0x80, key, 0}});
    }
  }
}

TEST_F(PluginHostState, AProgramChunkIntoAFreshInstanceBringsBackItsProgram) {
  std::string chunk;
  {
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffSetProgram, 0, 5);
    chunk = GetChunk(effect, true);
    ASSERT_FALSE(chunk.empty());
  }
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_EQ(SetChunk(effect, chunk, true), 1);
  EXPECT_EQ(Program(effect), 5);
  EXPECT_TRUE(GetChunk(effect, true) == chunk);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_EQ(Program(effect), 5);
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 5; }, 10));
  EXPECT_TRUE(GetChunk(effect, true) == chunk);
}

// Random host calls on the host's user-interface thread while its audio
// thread plays notes: after each call, what the host reads back agrees with
// it. Seeded, so a failure repeats.
TEST_F(PluginHostState, RandomHostCallsFromTwoThreadsReadBackWhatTheySet) {
  constexpr uint32_t kSeed = 23'000;
  constexpr int kCalls = 600;
  constexpr int kParameters = 8;
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (uint8_t note = 0; !stop; note = static_cast<uint8_t>((note + 1) & 0x7F)) {
      Play(effect, {{0x91, note, 90}, {0x81, note, 0}});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::mt19937 random(kSeed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  std::vector<std::pair<std::string, int32_t>> taken;  // program chunks and their programs
  for (int call = 0; call < kCalls && !HasFailure(); ++call) {
    SCOPED_TRACE(call);
    switch (pick(6)) {
      case 0: {
        const int32_t program = pick(128);
        effect.Send(kEffSetProgram, 0, program);
        EXPECT_EQ(Program(effect), program);
        break;
      }
      case 1: {
        const int32_t index = pick(kParameters);
        const float value = static_cast<float>(pick(128)) / 127.0f;
        SetParameter(effect, index, value);
        EXPECT_FLOAT_EQ(Parameter(effect, index), value);
        break;
      }
      case 2:
      case 3: {
        const bool preset = pick(2) == 0;
        const std::string first = GetChunk(effect, preset);
        EXPECT_TRUE(GetChunk(effect, preset) == first) << preset;
        if (preset) taken.emplace_back(first, Program(effect));
        break;
      }
      case 4: {
        if (taken.empty()) break;
        const auto& [chunk, program] = taken[static_cast<size_t>(pick(static_cast<int>(taken.size())))];
        EXPECT_EQ(SetChunk(effect, chunk, true), 1);
        EXPECT_EQ(Program(effect), program);
        EXPECT_TRUE(GetChunk(effect, true) == chunk);
        break;
      }
      default:
        effect.Send(kEffEditIdle);
        break;
    }
  }
  stop = true;
  audio.join();
}

}  // namespace

// The host opens and closes the plug-in's editor again and again while the
// plug-in works: the host's audio thread plays blocks with MIDI events, the
// instrument sends MIDI that the panel shows, and the host's user-interface
// thread sends idle calls between its opens and closes. After its cycles each
// case shows that the editor opens again and plays the instrument from its
// keyboard.
//
// How long the editor stays open, or closed, before the host's next call is
// spread evenly on a log scale. The suite's cases make 80 cycles, four cases
// of 20 side by side: most stays 20 ms to 200 ms, so that the editor is often
// closed while it still starts, and every fifth cycle's stays 200 ms to 2 s,
// so that it also closes after its timers and the panel's notes have run a
// while. The soak makes 1,000 cycles, twenty cases of 50, every stay 20 ms to
// 2 s: its cases are disabled in the suite, and tools/editor-soak.sh runs
// them, ten side by side (about 130 s each under the sanitizers).

#include "tests/plugin/EditorOnX11Fixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using editortest::PluginEditorOnX11;
using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;

constexpr double kShortestStayMs = 20.0, kLongStayMs = 200.0, kLongestStayMs = 2000.0;
constexpr auto kIdleEvery = std::chrono::milliseconds(20);
constexpr auto kBlockEvery = std::chrono::milliseconds(2);

// A case's cycles: the seed of its stays, how many cycles it makes, and
// which of them stay long (every cycle whose index is a multiple; 1: every
// stay ranges over all lengths).
struct SCycleRun {
  uint32_t seed;
  int cycles;
  int longEvery;
};
void PrintTo(const SCycleRun& run, std::ostream* out) { *out << run.cycles << " cycles, seed " << run.seed; }

std::vector<SCycleRun> Runs(int cases, int cycles, int longEvery) {
  std::vector<SCycleRun> runs;
  for (int i = 1; i <= cases; ++i) runs.push_back({static_cast<uint32_t>(i), cycles, longEvery});
  return runs;
}

class EditorCycles : public PluginEditorOnX11, public ::testing::WithParamInterface<SCycleRun> {};

// How long the editor stays open, or closed, before the host's next call.
std::chrono::microseconds Stay(std::mt19937& random, const SCycleRun& run, int cycle) {
  const bool everyLength = run.longEvery == 1;
  const bool isLong = !everyLength && (cycle + 1) % run.longEvery == 0;
  std::uniform_real_distribution<double> exponent(std::log(isLong ? kLongStayMs : kShortestStayMs),
                                                  std::log(everyLength || isLong ? kLongestStayMs : kLongStayMs));
  return std::chrono::microseconds(static_cast<int64_t>(std::exp(exponent(random)) * 1000.0));
}

// The host's user-interface thread: idle calls until the stay is over.
void IdleFor(CPluginInstance& effect, std::chrono::microseconds stay) {
  const auto end = std::chrono::steady_clock::now() + stay;
  while (std::chrono::steady_clock::now() < end) {
    effect.Send(kEffEditIdle);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kIdleEvery, end - std::chrono::steady_clock::now()));
  }
}

TEST_P(EditorCycles, OpenAndCloseWhileMidiFlowsAndTheEditorStillWorks) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint64_t host = display.MakeWindow(0, 0, editortest::kPanelW, editortest::kPanelH);

  std::atomic<bool> stop{false};
  // The host's audio thread: a block every 2 ms, every fifth with a note
  // and its release, a controller and a bend.
  std::thread audio([&] {
    for (uint32_t block = 0; !stop.load(); ++block) {
      if (block % 5 == 0) {
        const uint8_t note = static_cast<uint8_t>(36 + block % 48);
        Play(effect, {{0x90, note, 90}, {0xB0, 1, static_cast<uint8_t>(block % 128)}, {0xE0, 0, 64}, {0x80, note, 0}});
      } else {
        Play(effect, {});
      }
      std::this_thread::sleep_for(kBlockEvery);
    }
  });
  // The instrument's own panel: notes that the editor's keyboard shows.
  std::thread panel([&] {
    for (uint8_t note = 48; !stop.load(); note = static_cast<uint8_t>(48 + (note - 47) % 24)) {
      instrument.PanelSend({0x90, note, 100});
      std::this_thread::sleep_for(std::chrono::milliseconds(7));
      instrument.PanelSend({0x80, note, 0});
      std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
  });

  const SCycleRun run = GetParam();
  std::mt19937 random(run.seed);
  for (int cycle = 0; cycle < run.cycles && !HasFailure(); ++cycle) {
    SCOPED_TRACE(cycle);
    OpenEditor(effect, host);
    IdleFor(effect, Stay(random, run, cycle));
    effect.Send(kEffEditClose);
    EXPECT_EQ(display.ChildCount(host), 0);
    IdleFor(effect, Stay(random, run, cycle));
  }
  stop.store(true);
  audio.join();
  panel.join();

  // The editor opens again and plays the instrument from its keyboard.
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  const size_t before = instrument.Received().size();
  display.MovePointer(editortest::kKeyboardLeft + 4, editortest::kKeyboardBottom - 10);
  display.Button(true);
  display.Button(false);
  EXPECT_TRUE(Shows(effect, [&] {
    const auto received = instrument.Received();
    for (size_t i = before; i < received.size(); ++i) {
      if (received[i].size() == 3 && (received[i][0] & 0xF0) == 0x80 && received[i][1] == editortest::kLowestNote) {
        return true;
      }
    }
    return false;
  }));
  effect.Send(kEffEditClose);
}

// Named by seed: a case that fails runs again with the same stays.
std::string SeedName(const ::testing::TestParamInfo<SCycleRun>& info) { return std::to_string(info.param.seed); }

INSTANTIATE_TEST_SUITE_P(Cycles, EditorCycles, ::testing::ValuesIn(Runs(4, 20, 5)), SeedName);
INSTANTIATE_TEST_SUITE_P(DISABLED_Soak, EditorCycles, ::testing::ValuesIn(Runs(20, 50, 1)), SeedName);

}  // namespace

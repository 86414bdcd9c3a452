// The host opens and closes the plug-in's editor again and again while the
// plug-in works: the host's audio thread plays blocks with MIDI events, the
// instrument sends MIDI that the panel shows, and the host's user-interface
// thread sends idle calls between its opens and closes, which come 20 ms to
// 2 s apart (spread evenly on a log scale, so that both short and long stays
// are common). The 1,000 cycles are split over twenty cases of 50 that run
// side by side; after its cycles each case shows that the editor opens again
// and plays the instrument from its keyboard.

#include "tests/plugin/EditorOnX11Fixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using editortest::PluginEditorOnX11;
using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;

constexpr int kCases = 20;
constexpr int kCyclesPerCase = 50;
constexpr double kShortestStayMs = 20.0, kLongestStayMs = 2000.0;
constexpr auto kIdleEvery = std::chrono::milliseconds(20);
constexpr auto kBlockEvery = std::chrono::milliseconds(2);

class EditorCycles : public PluginEditorOnX11, public ::testing::WithParamInterface<int> {};

// How long the editor stays open, or closed, before the host's next call.
std::chrono::microseconds Stay(std::mt19937& random) {
  std::uniform_real_distribution<double> exponent(std::log(kShortestStayMs), std::log(kLongestStayMs));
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

  std::mt19937 random(static_cast<uint32_t>(GetParam()));
  for (int cycle = 0; cycle < kCyclesPerCase && !HasFailure(); ++cycle) {
    SCOPED_TRACE(cycle);
    OpenEditor(effect, host);
    IdleFor(effect, Stay(random));
    effect.Send(kEffEditClose);
    EXPECT_EQ(display.ChildCount(host), 0);
    IdleFor(effect, Stay(random));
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

INSTANTIATE_TEST_SUITE_P(Cycles, EditorCycles, ::testing::Range(1, kCases + 1));

}  // namespace

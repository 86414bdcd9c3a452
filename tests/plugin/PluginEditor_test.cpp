// The plug-in's editor opened by the test host on a virtual display of the
// test's own, as a VST host opens it: the host asks for the editor's size,
// hands its window's id over, sends idle calls as hosts do, and closes it, or
// closes the whole effect with the editor still open; and the user plays the
// front panel's keyboard with the pointer while the instrument plays back.

#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/PluginHostFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <thread>

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;

constexpr int kPanelW = 812, kPanelH = 600;
// The front panel's keyboard: its place, and its lowest key's note (A0).
constexpr int kKeyboardLeft = 131, kKeyboardTop = 528, kKeyboardBottom = 595;
constexpr uint8_t kLowestNote = 21;
// Inside the LCD's program number.
constexpr int kProgramNumberX = 485, kProgramNumberY = 35;

class PluginEditorOnX11 : public testsupport::PluginHostTest {
protected:
  void SetUp() override {
    PluginHostTest::SetUp();
    if (HasFatalFailure()) return;
    UseRealTime();  // the window is driven by the host's idle calls on a real display
    if (!display.Ok()) GTEST_SKIP() << display.Why();
    environment.Set("DISPLAY", display.Name());  // the plug-in opens its own connection
    reference = testsupport::ReadPngRgb(PV_BUNDLE_RESOURCES "/Background_Base.png");
    ASSERT_EQ(reference.width, kPanelW);
    ASSERT_EQ(reference.height, kPanelH);
  }

  static void OpenEditor(CPluginInstance& effect, uint64_t window) {
    EXPECT_EQ(effect.Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
  }
  // Waits, sending the host's idle calls every 40 ms as a host does, until
  // the condition holds of what the display shows.
  template <typename Done>
  static bool Shows(CPluginInstance& effect, Done done, int seconds = 120) {
    return Eventually(
        [&] {
          effect.Send(kEffEditIdle);
          std::this_thread::sleep_for(std::chrono::milliseconds(40));
          return done();
        },
        seconds);
  }
  bool PanelShown(CPluginInstance& effect, uint64_t host) {
    return Shows(effect, [&] {
      return display.ChildCount(host) == 1 &&
             testsupport::FrameMatch(display.Shown(host, kPanelW, kPanelH), 0, 0, reference) > 0.9;
    });
  }
  std::vector<uint32_t> Keyboard(uint64_t host) {
    const testsupport::SRgbImage shown = display.Shown(host, kPanelW, kPanelH);
    std::vector<uint32_t> keys;
    for (int y = kKeyboardTop; y < kKeyboardBottom && shown.width > 0; ++y) {
      for (int x = kKeyboardLeft; x < kPanelW - 8; ++x) keys.push_back(shown.At(x, y));
    }
    return keys;
  }

  testsupport::CHostDisplay display{900, 700};
  testsupport::CScopedEnvironment environment;
  testsupport::SRgbImage reference;
};

TEST_F(PluginEditorOnX11, TheHostsWindowShowsTheFrontPanelAndEachCloseTakesItAway) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_NE(effect.effect->flags & kFlagHasEditor, 0);
  ERect* rect = nullptr;
  ASSERT_EQ(effect.Send(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_EQ(rect->right - rect->left, kPanelW);
  ASSERT_EQ(rect->bottom - rect->top, kPanelH);
  const uint64_t host = display.MakeWindow(20, 30, kPanelW, kPanelH);
  EXPECT_EQ(display.ChildCount(host), 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    OpenEditor(effect, host);
    EXPECT_TRUE(PanelShown(effect, host));
    effect.Send(kEffEditClose);
    EXPECT_EQ(display.ChildCount(host), 0);
  }
}

TEST_F(PluginEditorOnX11, ClosingTheEffectWithTheEditorOpenTakesTheEditorAwayFirst) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  effect.Close();  // no editor close before
  EXPECT_EQ(display.ChildCount(host), 0);
}

// A press on the keyboard's lowest key plays it on the instrument; what the
// instrument plays shows on the keyboard, and goes again with its note-off.
TEST_F(PluginEditorOnX11, TheKeyboardPlaysTheInstrumentAndShowsWhatItPlays) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));

  display.MovePointer(kKeyboardLeft + 4, kKeyboardBottom - 10);
  display.Button(true);
  display.Button(false);
  const auto played = [&](uint8_t status) {
    for (const auto& m : instrument.Received()) {
      if (m.size() == 3 && (m[0] & 0xF0) == status && m[1] == kLowestNote) return true;
    }
    return false;
  };
  EXPECT_TRUE(Shows(effect, [&] { return played(0x90) && played(0x80); }));

  const std::vector<uint32_t> untouched = Keyboard(host);
  instrument.PanelSend({0x90, 60, 100});
  EXPECT_TRUE(Shows(effect, [&] { return Keyboard(host) != untouched; }));
  instrument.PanelSend({0x80, 60, 0});
  EXPECT_TRUE(Shows(effect, [&] { return Keyboard(host) == untouched; }));
  effect.Send(kEffEditClose);
}

// Under a window manager, which puts the keyboard's focus on the host's
// window whenever the user clicks into it, and with a host that does the
// same: a double click on the LCD's program number, "012" and Return select
// program 12 on the instrument.
TEST_F(PluginEditorOnX11, UnderAWindowManagerATypedProgramNumberReachesTheInstrument) {
  if (!display.StartWindowManager()) GTEST_SKIP() << display.Why();
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint64_t host = display.MakeWindow(40, 40, kPanelW, kPanelH);
  ASSERT_NE(host, 0u);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  const auto idle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      effect.Send(kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  };
  const auto programChange = [&](uint8_t program) {
    for (const auto& m : instrument.Received()) {
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0 && m[1] == program) return true;
    }
    return false;
  };
  ASSERT_FALSE(programChange(12));
  // The editor sees the first click before the second comes, as a user's
  // clicks come; the window manager focuses the host's window on each.
  display.DoubleClickIn(host, kProgramNumberX, kProgramNumberY, [&] { idle(2); });
  idle(5);  // the user's hand goes from the mouse to the keys
  display.Focus(host);
  idle(2);
  display.Type("012\n");
  EXPECT_TRUE(Shows(effect, [&] { return programChange(12); }, 10));
  effect.Send(kEffEditClose);
}

}  // namespace

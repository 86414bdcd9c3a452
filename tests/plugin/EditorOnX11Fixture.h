#pragma once
// The plug-in's editor opened by the test host on a virtual display of the
// test's own, as a VST host opens it: the host asks for the editor's size,
// hands its window's id over and sends idle calls as hosts do.

#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/PluginHostFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <thread>

namespace editortest {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;

constexpr int kPanelW = 812, kPanelH = 600;
// The front panel's keyboard: its place, and its lowest key's note (A0).
constexpr int kKeyboardLeft = 131, kKeyboardTop = 528, kKeyboardBottom = 595;
constexpr uint8_t kLowestNote = 21;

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

}  // namespace editortest

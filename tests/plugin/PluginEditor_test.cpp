// The plug-in's editor opened by the test host on a virtual X display of the
// test's own, as a VST host opens it: the host asks for the editor's size,
// hands its window's id over, sends idle calls as hosts do, and closes it, or
// closes the whole effect with the editor still open.

// Xlib comes after gtest (XvfbServer.h) and keeps away from the model's
// headers, whose event class shares a name with its event union.
#include "tests/platform/XvfbServer.h"
#include "tests/plugin/PanelOnScreen.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempConfigFolder.h"

#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;

constexpr int kPanelW = 812, kPanelH = 600;

// Waits for a condition the plug-in's threads make true; only a hang reaches the limit.
bool Eventually(const std::function<bool()>& done, int seconds = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
  }
  return done();
}

class PluginEditorOnX11 : public ::testing::Test {
protected:
  using AEffect = platform::vst2::AEffect;

  void SetUp() override {
    ASSERT_TRUE(library.Loaded()) << dlerror();
    ASSERT_EQ(library.setLockName(lock.name.c_str()), 1);
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    environment.Set("DISPLAY", server.Name());  // the plug-in opens its own connection
    d = server.Dpy();
    reference = testsupport::ReadPngRgb(PV_BUNDLE_RESOURCES "/Background_Base.png");
    ASSERT_EQ(reference.width, kPanelW);
    ASSERT_EQ(reference.height, kPanelH);
  }

  // What the display shows of the window, as the editor's place in it.
  testsupport::SRgbImage Shown(Window w) {
    testsupport::SRgbImage out;
    XSync(d, False);
    XImage* img = XGetImage(d, w, 0, 0, kPanelW, kPanelH, AllPlanes, ZPixmap);
    if (!img) return out;
    out.width = kPanelW;
    out.height = kPanelH;
    for (int y = 0; y < kPanelH; ++y) {
      for (int x = 0; x < kPanelW; ++x) out.pixels.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(img);
    return out;
  }

  // Waits, sending the host's idle calls every 40 ms as a host does, until
  // the host's window shows the front panel.
  bool PanelShown(CPluginInstance& effect, Window host) {
    return Eventually([&] {
      effect.Send(kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      return xtest::ChildCount(d, host) == 1 && testsupport::FrameMatch(Shown(host), 0, 0, reference) > 0.9;
    });
  }

  AEffect* Open() { return library.main(testsupport::CTestHost::Callback); }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  testsupport::CTestHost host;
  testsupport::CPluginLibrary library{PV_PLUGIN_PATH};
  xtest::CXvfbServer server{900, 700};
  Display* d = nullptr;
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
  const Window host = xtest::MakeHostWindow(d, 20, 30, kPanelW, kPanelH);
  EXPECT_EQ(xtest::ChildCount(d, host), 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(effect.Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(host))), 1);
    EXPECT_TRUE(PanelShown(effect, host));
    effect.Send(kEffEditClose);
    XSync(d, False);
    EXPECT_EQ(xtest::ChildCount(d, host), 0);
  }
}

TEST_F(PluginEditorOnX11, ClosingTheEffectWithTheEditorOpenTakesTheEditorAwayFirst) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  const Window host = xtest::MakeHostWindow(d, 0, 0, kPanelW, kPanelH);
  ASSERT_EQ(effect.Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(host))), 1);
  ASSERT_TRUE(PanelShown(effect, host));
  effect.Close();  // no editor close before
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, host), 0);
}

}  // namespace

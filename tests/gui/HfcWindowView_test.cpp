// The window as a view: pointer events of its host reach the controls, and on
// a virtual X display the window shows as a child of a host's window exactly
// as the offscreen composition, takes real clicks and drags, and goes away
// without a trace.

#include <gtest/gtest.h>

#include "gui/HfcControl.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/WindowFixtures.h"
#include "tests/platform/XvfbServer.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace {

using guitest::CDragControl;
using guitest::Log;
using platform::EHostPointerEvent;
using platform::SHostPointerEvent;

constexpr int kW = 120, kH = 80;

// A background gradient layer and a panel layer holding the control at
// (20, 10) of the panel, the panel at (10, 20) of the window.
struct SScene {
  explicit SScene(platform::IWindowHost* host) : control(&log) {
    window.SetNativeWindow(host);
    gradient = guitest::MakeBmp(kW, kH, [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 3) << 8 | 0x40u;
    });
    background.Create(0, 0, kW, kH, &window);
    background.GetBuffer()->CopyBmp(0, 0, kW, kH, gradient.get(), 0, 0);
    background.Show(false);
    panel.Create(10, 20, 80, 50, &window);
    auto glass = guitest::Filled(80, 50, 0x80FFFFFF);
    panel.GetBuffer()->CopyBmp(0, 0, 80, 50, glass.get(), 0, 0);
    panel.Show(false);
    control.Create(20, 10, 40, 20, 1);
    control.Enable(false);
    control.Show(false);
    panel.AddControl(&control, false);
    control.Update(true, false);
    window.Update(nullptr);
  }
  ~SScene() { window.OnDestroy(); }

  Log log;
  CHfcWindow window;
  std::unique_ptr<CHfcBmp> gradient;
  CHfcWindowLayer background, panel;
  CDragControl control;
};

SHostPointerEvent Ev(EHostPointerEvent kind, int x, int y, int button = 1, uint32_t held = 0, int clicks = 1,
                     uint32_t mods = 0) {
  SHostPointerEvent e;
  e.kind = kind;
  e.x = x, e.y = y, e.button = button, e.buttons = held, e.clickCount = clicks, e.modifiers = mods;
  return e;
}

TEST(HfcWindowView, HostPointerEventsReachTheControlAsTheViewDeliversThem) {
  guitest::SMouseService mouse(false);
  platform::COffscreenWindowHost host(kW, kH, 300, 200);
  SScene scene(&host);
  const int cx = 300 + 10 + 20, cy = 200 + 20 + 10;  // the control's top left, globally
  struct SCase {
    SHostPointerEvent event;
    const char* logged;  // "" when the control hears nothing
  };
  const SCase cases[] = {
      {Ev(EHostPointerEvent::kMoved, cx + 5, cy + 5), ""},  // no capture: a plain move is not a drag
      {Ev(EHostPointerEvent::kDown, cx + 1, cy + 2, 1, 1), "down 1,2"},
      {Ev(EHostPointerEvent::kMoved, cx - 30, cy + 50, 0, 1), "drag -30,50"},  // the capture follows outside
      {Ev(EHostPointerEvent::kUp, cx + 40, cy, 1), "up 40,0"},
      {Ev(EHostPointerEvent::kDown, cx + 1, cy + 1, 1, 1, 2), "double 1,1"},
      {Ev(EHostPointerEvent::kUp, cx + 1, cy + 1, 1), "up 1,1"},
      {Ev(EHostPointerEvent::kDown, cx + 3, cy + 3, 1, 1, 1, platform::kHostModControl), "rdown 3,3"},
      {Ev(EHostPointerEvent::kUp, cx + 3, cy + 3, 1, 0, 1, platform::kHostModControl), "rup 3,3"},
      {Ev(EHostPointerEvent::kDown, cx + 4, cy + 4, 2, 2), "rdown 4,4"},
      {Ev(EHostPointerEvent::kUp, cx + 4, cy + 5, 2), "rup 4,5"},  // the secondary's release stays secondary
      {Ev(EHostPointerEvent::kDown, cx + 5, cy + 5, 3, 4), "mdown 5,5"},
      {Ev(EHostPointerEvent::kUp, cx + 5, cy + 6, 3), "mup 5,6"},
      {Ev(EHostPointerEvent::kDown, cx - 1, cy, 1, 1), ""},  // one pixel left of the control
      {Ev(EHostPointerEvent::kWheel, cx + 6, cy + 6, 0), "wheel0-1 6,6"},
  };
  for (const SCase& c : cases) {
    scene.log.clear();
    SHostPointerEvent e = c.event;
    if (e.kind == EHostPointerEvent::kWheel) e.axis = 0, e.delta = -1;
    host.Pointer(e);
    EXPECT_EQ(scene.log.empty() ? "" : scene.log.back(), std::string(c.logged)) << static_cast<int>(e.kind) << " at " << e.x;
  }
  EXPECT_EQ(mouse->mPressPoint.x, cx - 1);
  EXPECT_EQ(mouse->mPressPointInWindow.x, 29);
  // A window that lets go of its host hears nothing more from it.
  scene.window.SetNativeWindow(nullptr);
  scene.log.clear();
  host.Pointer(Ev(EHostPointerEvent::kDown, cx + 1, cy + 1, 1, 1));
  EXPECT_TRUE(scene.log.empty());
}

class HfcWindowOnX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    d = server.Dpy();
    parent = xtest::MakeHostWindow(d, 50, 40, kW + 40, kH + 40);
    host = platform::CX11WindowHost::Create(parent, kW, kH, server.Name());
    ASSERT_TRUE(host);
  }

  std::vector<uint32_t> Screen() {
    XImage* img = XGetImage(d, host->WindowId(), 0, 0, kW, kH, AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    for (int y = 0; img && y < kH; ++y) {
      for (int x = 0; x < kW; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
    }
    if (img) XDestroyImage(img);
    return out;
  }

  bool Until(const std::function<bool()>& done) {
    XSync(d, False);
    return platform::RunUntil(done, 5'000'000);
  }

  xtest::CXvfbServer server;
  Display* d = nullptr;
  Window parent = 0;
  std::unique_ptr<platform::CX11WindowHost> host;
};

TEST_F(HfcWindowOnX11, ShowsTheOffscreenCompositionTakesAClickAndDragAndLeavesNoTrace) {
  guitest::SMouseService mouse(false);
  platform::COffscreenWindowHost offscreen(kW, kH);
  SScene reference(&offscreen);
  std::vector<uint32_t> want;
  const platform::SPixelBuffer s = offscreen.Surface();
  for (int i = 0; i < kW * kH; ++i) want.push_back(s.pixels[i] & 0xFFFFFF);

  auto scene = std::make_unique<SScene>(host.get());
  ASSERT_TRUE(Until([&] { return Screen() == want; })) << "the display shows what the offscreen window composed";

  // Press on the control, drag out of the window, let go.
  const int cx = 50 + 10 + 20, cy = 40 + 20 + 10;
  XTestFakeMotionEvent(d, DefaultScreen(d), cx + 2, cy + 3, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeMotionEvent(d, DefaultScreen(d), cx + 150, cy + 7, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  ASSERT_TRUE(Until([&] { return !scene->log.empty() && scene->log.back().rfind("up", 0) == 0; }));
  EXPECT_EQ(scene->log.front(), "down 2,3");
  EXPECT_EQ(scene->log.back(), "up 150,7");
  EXPECT_NE(std::find(scene->log.begin(), scene->log.end(), "drag 150,7"), scene->log.end());
  EXPECT_EQ(mouse->GetCapture(), nullptr);

  // The secondary and the middle button, pressed and released on the control.
  scene->log.clear();
  for (const unsigned button : {3u, 2u}) {
    XTestFakeMotionEvent(d, DefaultScreen(d), cx + 4, cy + 5, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  ASSERT_TRUE(Until([&] { return scene->log.size() >= 4; }));
  EXPECT_EQ(scene->log, (Log{"rdown 4,5", "rup 4,5", "mdown 4,5", "mup 4,5"}));

  scene.reset();
  host.reset();
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
}

}  // namespace

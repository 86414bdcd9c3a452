#pragma once
// A fixture's editor window in a host's window on a virtual X display of the
// test's own with a window manager running, which puts the keyboard's focus
// on the host's window when the user clicks into it: the user's clicks and
// keys arrive as X events, and what the display shows is read back. Any
// fixture with a page host (`host`) and an idle tick (`Tick()`) takes it on
// as its base; what its set-up shows is then shown on the display.
//
// Include it last: Xlib's macros follow it, with Xlib's event type renamed
// (the framework has an XEvent of its own).

#include "gui/HfcControl.h"
#include "platform/X11WindowHost.h"
#include "tests/support/BrowserPageHost.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

#define XEvent XlibEvent
#include "tests/platform/X11WindowManager.h"

#include <X11/Xutil.h>

namespace fieldtest {

// The outer ring of a field's focus frame, as the editor's factory colours it.
inline constexpr uint32_t kFocusFrame = 0x4e62db;

template <class TBase>
class CFieldsOnX11 : public TBase {
protected:
  static constexpr int kW = testsupport::CBrowserPageHost::kWidth;
  static constexpr int kH = testsupport::CBrowserPageHost::kHeight;

  void SetUp() override {
    TBase::SetUp();
    if (this->HasFatalFailure() || this->IsSkipped()) return;
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    top = xtest::MakeManagedHostWindow(d, 30, 30, kW, kH);
    ASSERT_NE(0u, top);
    x11 = platform::CX11WindowHost::Create(top, kW, kH, server.Name());
    ASSERT_TRUE(x11);
    this->host.UseNativeWindow(x11.get());
    // What the base's set-up drew goes on the display with the next tick.
    this->host.window.AddUpdateRect(nullptr);
  }
  void TearDown() override {
    this->host.UseNativeWindow(nullptr);
    TBase::TearDown();
  }

  // The editor's idle ticks, each drawing to the display what changed as
  // the editor's idle does, at a user's pace until the condition holds (10 s
  // at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      this->Tick();
      this->host.window.FlushUpdateRect();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Within([&] { return std::chrono::steady_clock::now() >= end; });
  }
  // The user's button pressed and let go at (dx, dy) of the control.
  void ButtonAt(const CHfcControl* control, int dx, int dy) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, dx, dy, &x, &y);
    xtest::MovePointerInto(d, top, x, y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }
  // One click of the user at (dx, dy) of the control; the host then takes
  // the keyboard's focus for its own window, as hosts do on a click.
  void Click(const CHfcControl* control, int dx, int dy) {
    ButtonAt(control, dx, dy);
    Pause(60);
    XSetInputFocus(d, top, RevertToParent, CurrentTime);
    Pause(60);
  }
  // The user's keys, then time for the editor to take them.
  void Type(std::initializer_list<KeySym> keys) {
    xtest::TypeKeys(d, keys);
    Pause(100);
  }
  // What the display shows at (dx, dy) of the control.
  uint32_t ShownAt(const CHfcControl* control, int dx, int dy) {
    XSync(d, False);
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, dx, dy, &x, &y);
    XImage* img = XGetImage(d, x11->WindowId(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return pixel;
  }
  // The field's focus frame is shown.
  bool Framed(const CHfcControl* field) { return ShownAt(field, -2, field->GetHeight() / 2) == kFocusFrame; }

  xtest::CXvfbServer server{kW + 100, kH + 100};
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11WindowHost> x11;
};

}  // namespace fieldtest

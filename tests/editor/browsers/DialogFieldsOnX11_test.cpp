// The rename dialog in an editor window that is a child of a host's window
// on a virtual X display of the test's own with a window manager running,
// which puts the keyboard's focus on the host's window when the user clicks
// into it: the user double-clicks the name field, types the new name and
// Return, and Return again confirms the dialog; the instrument gets the name.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/RenameBrowser.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"
#include "synth/RemoteSynthImage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Last, with Xlib's event type renamed: the framework has an XEvent of its own.
#define XEvent XlibEvent
#include "tests/platform/X11WindowManager.h"

namespace {

using namespace browsertest;
using namespace Z52407::layout;

constexpr int kW = testsupport::CBrowserPageHost::kWidth;
constexpr int kH = testsupport::CBrowserPageHost::kHeight;

class RenameBrowserOnX11 : public SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    top = xtest::MakeManagedHostWindow(d, 30, 30, kW, kH);
    ASSERT_NE(0u, top);
    x11 = platform::CX11WindowHost::Create(top, kW, kH, server.Name());
    ASSERT_TRUE(x11);
    host.UseNativeWindow(x11.get());
  }
  void TearDown() override {
    host.Close();
    host.UseNativeWindow(nullptr);
    SoundBrowserTest::TearDown();
  }
  // The editor's run loop and idle ticks at a user's pace until the
  // condition holds (10 s at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      platform::RunPending();
      host.Tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Within([&] { return std::chrono::steady_clock::now() >= end; });
  }
  CHfcCtrlCharEditText* Field() const {
    return dynamic_cast<CHfcCtrlCharEditText*>(host.Page()->GetControlById(RenameBrowser::kIdName, 0));
  }
  std::string StoredName(uint32_t item) {
    std::string name = Synth().GetDrumKits()->GetNames()->GetAt(item)->GetName();
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  xtest::CXvfbServer server{kW + 100, kH + 100};
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11WindowHost> x11;
};

TEST_F(RenameBrowserOnX11, ANameTypedIntoTheFieldUnderAWindowManagerIsTheOneRenamed) {
  constexpr uint32_t kKit = 2;
  Synth().GetDrumKits()->PutCurSel(kKit);
  ASSERT_TRUE(host.Open(new RenameBrowser(f.synth.get(), RenameBrowser::kKindDrumKit, "Rename Drum Kit"), {}));
  Pause(100);
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(Field(), 10, 5, &x, &y);
  xtest::MovePointerInto(d, top, x, y);
  for (int click = 0; click < 2; ++click) {
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    Pause(60);
  }
  ASSERT_TRUE(Within([&] { return Field()->IsEditing(); }));
  // The host takes the focus for its own window, as hosts do on a click.
  XSetInputFocus(d, top, RevertToParent, CurrentTime);
  Pause(60);
  xtest::TypeKeys(d, {XK_k, XK_i, XK_t, XK_space, XK_2, XK_Return});
  EXPECT_TRUE(Within([&] { return !Field()->IsEditing(); }));
  EXPECT_EQ("kit 2", std::string(static_cast<const char*>(Field()->GetPtrValue())));
  xtest::TypeKeys(d, {XK_Return});  // OK
  EXPECT_TRUE(Within([&] { return StoredName(kKit) == "kit 2"; }));
  const auto sent = f.instrument->ReadImage(kDrumKitOffset + kKit * kDrumKitSize, 5);
  EXPECT_EQ("kit 2", std::string(sent.begin(), sent.end()));
}

}  // namespace

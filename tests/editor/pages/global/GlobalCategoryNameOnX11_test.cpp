// The Global tab's category name page in an editor window that is a child
// of a host's window on a virtual X display of the test's own with a window
// manager running: one click into a sub-category's name shows the field's
// focus frame and takes the keys; the name typed is kept on Return; Esc
// keeps the old name.

#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "platform/X11WindowHost.h"
#include "tests/editor/pages/global/GlobalPageFixture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Last, with Xlib's event type renamed: the framework has an XEvent of its own.
#define XEvent XlibEvent
#include "tests/platform/X11WindowManager.h"

#include <X11/Xutil.h>

namespace globalpagetest {
namespace {

constexpr int kW = testsupport::CBrowserPageHost::kWidth;
constexpr int kH = testsupport::CBrowserPageHost::kHeight;
// The outer ring of a page field's focus frame, as the factory colours it.
constexpr uint32_t kFocusFrame = 0x4e62db;
// The names of the first main category's sub-categories.
constexpr int kFirstSubName = 0x90000020;

class GlobalCategoryNameOnX11 : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    if (HasFatalFailure()) return;
    page = ShowPage<GlobalCategoryNameLayer>(kCategory);
    ASSERT_NE(nullptr, page);
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    top = xtest::MakeManagedHostWindow(d, 30, 30, kW, kH);
    ASSERT_NE(0u, top);
    x11 = platform::CX11WindowHost::Create(top, kW, kH, server.Name());
    ASSERT_TRUE(x11);
    host.UseNativeWindow(x11.get());
    main.mNeedRefresh = true;
  }
  void TearDown() override {
    host.UseNativeWindow(nullptr);
    GlobalPageTest::TearDown();
  }
  // The editor's idle ticks, each drawing to the display what changed as
  // the editor's idle does, at a user's pace until the condition holds (10 s
  // at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      Tick();
      host.window.FlushUpdateRect();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Within([&] { return std::chrono::steady_clock::now() >= end; });
  }
  // One click of the user into the control; the host then takes the
  // keyboard's focus for its own window, as hosts do on a click.
  void ClickX(const CHfcControl* control) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, 10, control->GetHeight() / 2, &x, &y);
    xtest::MovePointerInto(d, top, x, y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    Pause(60);
    XSetInputFocus(d, top, RevertToParent, CurrentTime);
    Pause(60);
  }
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
  // The stored name of 24 characters, without the blanks it is padded with.
  std::string Name(int id) {
    std::string name = f.synth->GetGlobal()->GetParamS(id).substr(0, 24);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  xtest::CXvfbServer server{kW + 100, kH + 100};
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11WindowHost> x11;
  GlobalCategoryNameLayer* page = nullptr;
};

TEST_F(GlobalCategoryNameOnX11, OneClickTypingAndReturnRenameASubCategory) {
  CHfcCtrlCharEditText* field = page->SubCatEdit(2);
  ASSERT_NE(nullptr, field);
  ASSERT_TRUE(Within([&] { return ShownAt(field, 5, 5) != 0; })) << "the page is not shown";
  EXPECT_FALSE(Framed(field));
  ClickX(field);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); })) << "one click puts the keys into the field";
  EXPECT_TRUE(Within([&] { return Framed(field); })) << "with its focus frame";
  Type({XK_p, XK_a, XK_d, XK_s, XK_Return});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ("pads", Name(kFirstSubName + 2));
}

TEST_F(GlobalCategoryNameOnX11, EscKeepsTheOldName) {
  CHfcCtrlCharEditText* field = page->SubCatEdit(5);
  const std::string before = Name(kFirstSubName + 5);
  ClickX(field);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  Type({XK_x, XK_Escape});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(before, Name(kFirstSubName + 5));
  EXPECT_TRUE(Within([&] { return !Framed(field); })) << "the frame went with the typing";
}

}  // namespace
}  // namespace globalpagetest

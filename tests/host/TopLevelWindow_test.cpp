// The program's top-level window: its size with and without the menu strip,
// and events that the X library read while the window waited for a reply.
#include "platform/MenuSystem.h"
#include "platform/RunLoop.h"
#include "platform/X11TopLevelWindow.h"
#include "tests/plugin/HostDisplay.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

namespace {

class TopLevelWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.Ok()) << display.Why();
    platform::SetMainThread();
    observer = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(nullptr, observer);
  }
  void TearDown() override {
    window.reset();
    platform::SetMBarHeight(0);
    if (observer != nullptr) XCloseDisplay(observer);
  }

  void Make(std::vector<platform::SMenuDefinition> menus = {}) {
    window = platform::CX11TopLevelWindow::Create("Top", 200, 100, std::move(menus), display.Name().c_str());
    ASSERT_TRUE(window);
  }

  std::pair<unsigned, unsigned> ServerSize(uint64_t id) {
    XWindowAttributes a{};
    XSync(observer, False);
    XGetWindowAttributes(observer, static_cast<Window>(id), &a);
    return {static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
  }

  testsupport::CHostDisplay display{640, 480};
  Display* observer = nullptr;
  std::unique_ptr<platform::CX11TopLevelWindow> window;
};

TEST_F(TopLevelWindowTest, TheStripAddsItsHeightAboveTheContentAndGoesWithTheLastMenu) {
  Make();
  EXPECT_EQ(0, window->MenuStripHeight());
  EXPECT_EQ(std::make_pair(200u, 100u), ServerSize(window->WindowId()));
  window->SetMenus({{"File", {{"Quit", false, true, 1}}}});
  EXPECT_EQ(platform::CX11TopLevelWindow::kMenuStripHeight, window->MenuStripHeight());
  EXPECT_EQ(std::make_pair(200u, 100u + platform::CX11TopLevelWindow::kMenuStripHeight),
            ServerSize(window->WindowId()));
  EXPECT_EQ(std::make_pair(200u, 100u), ServerSize(window->ContentWindowId()));
  window->SetContentSize(300, 50);
  EXPECT_EQ(std::make_pair(300u, 50u + platform::CX11TopLevelWindow::kMenuStripHeight),
            ServerSize(window->WindowId()));
  window->SetMenus({});
  EXPECT_EQ(std::make_pair(300u, 50u), ServerSize(window->WindowId()));
  EXPECT_FALSE(platform::CX11TopLevelWindow::Create("Top", 0, 10, {}, display.Name().c_str()));
  EXPECT_FALSE(platform::CX11TopLevelWindow::Create("Top", 10, 0, {}, display.Name().c_str()));
  EXPECT_TRUE(platform::CX11TopLevelWindow::Create("Top", 1, 1, {}, display.Name().c_str()));
}

TEST_F(TopLevelWindowTest, ACloseReadWhileWaitingForAReplyIsStillHandled) {
  Make();
  int closes = 0;
  window->SetCloseHandler([&] { ++closes; });
  window->Show();
  platform::RunUntil([] { return false; }, 300'000);  // what the showing brought is handled
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = static_cast<Window>(window->WindowId());
  close.xclient.message_type = XInternAtom(observer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(observer, "WM_DELETE_WINDOW", False));
  XSendEvent(observer, close.xclient.window, False, NoEventMask, &close);
  XSync(observer, False);
  // The reply comes after the close: the close is read with it, and the
  // connection has nothing more to say.
  EXPECT_EQ(0, window->TitleBarHeight());
  EXPECT_TRUE(platform::RunUntil([&] { return closes > 0; }, 5'000'000));
  EXPECT_EQ(1, closes);
}

}  // namespace

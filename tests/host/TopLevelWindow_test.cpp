// The program's top-level window: its size with and without the menu strip,
// and events that the X library read while the window waited for a reply.
#include "platform/MenuSystem.h"
#include "platform/RunLoop.h"
#include "platform/X11TopLevelWindow.h"
#include "tests/plugin/HostDisplay.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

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

  using Size = std::pair<unsigned, unsigned>;

  Size ServerSize(uint64_t id) {
    XWindowAttributes a{};
    XGetWindowAttributes(observer, static_cast<Window>(id), &a);
    return {static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
  }

  // The size the server gives the window once it has taken the window's
  // requests. The window sends them on a connection of its own, which a
  // round trip of the observer's does not wait for: the server may answer
  // the observer first. Each change after the first look comes as a
  // ConfigureNotify; answers the last size seen, which is `expected` unless
  // the bound passed first.
  Size SizeOnceItIs(uint64_t id, Size expected) {
    XSelectInput(observer, static_cast<Window>(id), StructureNotifyMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const Size size = ServerSize(id);  // a round trip: changes after it are announced
      if (size == expected) return size;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        ADD_FAILURE() << "waited 10 s for the server to make window " << id << " " << expected.first << "x"
                      << expected.second << "; it is " << size.first << "x" << size.second;
        return size;
      }
      if (XPending(observer) == 0) {
        pollfd p{ConnectionNumber(observer), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
      }
      while (XPending(observer) > 0) {
        XEvent event;
        XNextEvent(observer, &event);
      }
    }
  }

  testsupport::CHostDisplay display{640, 480};
  Display* observer = nullptr;
  std::unique_ptr<platform::CX11TopLevelWindow> window;
};

TEST_F(TopLevelWindowTest, TheStripAddsItsHeightAboveTheContentAndGoesWithTheLastMenu) {
  Make();
  EXPECT_EQ(0, window->MenuStripHeight());
  EXPECT_EQ(Size(200u, 100u), SizeOnceItIs(window->WindowId(), {200u, 100u}));
  window->SetMenus({{"File", {{"Quit", false, true, 1}}}});
  EXPECT_EQ(platform::CX11TopLevelWindow::kMenuStripHeight, window->MenuStripHeight());
  const Size withStrip(200u, 100u + platform::CX11TopLevelWindow::kMenuStripHeight);
  EXPECT_EQ(withStrip, SizeOnceItIs(window->WindowId(), withStrip));
  EXPECT_EQ(Size(200u, 100u), SizeOnceItIs(window->ContentWindowId(), {200u, 100u}));
  window->SetContentSize(300, 50);
  const Size widerWithStrip(300u, 50u + platform::CX11TopLevelWindow::kMenuStripHeight);
  EXPECT_EQ(widerWithStrip, SizeOnceItIs(window->WindowId(), widerWithStrip));
  window->SetMenus({});
  EXPECT_EQ(Size(300u, 50u), SizeOnceItIs(window->WindowId(), {300u, 50u}));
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

// Pop-up menus on a virtual display of the test's own: the menu is an
// override-redirect window of the presenter, the test clicks it through XTest
// while the presenter tracks.

#include <gtest/gtest.h>

#include "platform/MenuTracker.h"
#include "platform/RunLoop.h"
#include "platform/X11MenuPresenter.h"
#include "tests/platform/X11QuestionInMenu.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <vector>

namespace {

using platform::CMenuTracker;

uint32_t PixelAt(Display* d, int x, int y) {
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  const uint32_t p = img ? static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF : 0;
  if (img) XDestroyImage(img);
  return p;
}

class X11MenuPresenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    d = server.Dpy();
    presenter = platform::CX11MenuPresenter::Create(server.Name());
    ASSERT_TRUE(presenter);
    for (const char* text : {"Load", "Save", "Export"}) {
      platform::SPopupItem item;
      item.text = text;
      menu.items.push_back(item);
    }
  }

  // Tracks the menu while the script plays the user, one step per tick; the
  // script returns true when it has done its part. A menu still open after
  // five seconds is dismissed with escape.
  platform::SPopupChoice TrackWhile(int x, int y, int anchor, std::function<bool()> script) {
    int ticks = 0;
    bool done = false;
    const uint64_t timer = platform::AddTimer(10000, 10000, [&](uint64_t) {
      if (!done) done = script();
      if (++ticks == 500) Key(XK_Escape);
    });
    const platform::SPopupChoice choice = presenter->Track(menu, x, y, anchor);
    platform::RemoveTimer(timer);
    return choice;
  }

  void Key(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
  }
  void Click(int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }

  xtest::CXvfbServer server;
  Display* d = nullptr;
  std::unique_ptr<platform::CX11MenuPresenter> presenter;
  platform::SPopupMenu menu;
};

TEST_F(X11MenuPresenterTest, ClickingAnItemOfTheOverrideRedirectWindowChoosesIt) {
  int step = 0;
  XWindowAttributes shown{};
  const int itemY = CMenuTracker::kBorder + CMenuTracker::kItemHeight + CMenuTracker::kItemHeight / 2;
  const platform::SPopupChoice choice = TrackWhile(100, 80, -1, [&] {
    const std::vector<XWindowAttributes> windows = xtest::MenuWindows(d);
    if (step == 0) {
      if (windows.size() != 1) return false;
      shown = windows[0];
      XTestFakeMotionEvent(d, DefaultScreen(d), shown.x + 20, shown.y + itemY, CurrentTime);
      XSync(d, False);
      step = 1;
      return false;
    }
    // Once the hovered item is drawn highlighted, click it.
    if (PixelAt(d, shown.x + shown.width - 3, shown.y + itemY) != 0x3468C0) return false;
    Click(shown.x + 20, shown.y + itemY);
    return true;
  });
  EXPECT_EQ(shown.x, 100);
  EXPECT_EQ(shown.y, 80);
  EXPECT_EQ(shown.height, 2 * CMenuTracker::kBorder + 3 * CMenuTracker::kItemHeight);
  EXPECT_EQ(choice.menu, &menu);
  EXPECT_EQ(choice.item, 1);
  EXPECT_TRUE(xtest::MenuWindows(d).empty()) << "the menu's window is gone";
  // The pointer and the keyboard are free again.
  const Window probe = xtest::MakeHostWindow(d, 0, 0, 10, 10);
  EXPECT_EQ(XGrabPointer(d, probe, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
  EXPECT_EQ(XGrabKeyboard(d, probe, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XUngrabKeyboard(d, CurrentTime);
}

TEST_F(X11MenuPresenterTest, KeysAndAClickOutside) {
  // Down twice and return: the second item.
  int step = 0;
  platform::SPopupChoice choice = TrackWhile(50, 50, -1, [&] {
    if (xtest::MenuWindows(d).empty()) return false;
    if (step++ == 0) {
      Key(XK_Down);
      Key(XK_Down);
      Key(XK_Return);
    }
    return true;
  });
  EXPECT_EQ(choice.item, 1);
  choice = TrackWhile(50, 50, 0, [&] {
    if (xtest::MenuWindows(d).empty()) return false;
    Key(XK_Escape);
    return true;
  });
  EXPECT_FALSE(choice.Chosen());
  choice = TrackWhile(50, 50, 2, [&] {
    if (xtest::MenuWindows(d).empty()) return false;
    Click(400, 400);
    return true;
  });
  EXPECT_FALSE(choice.Chosen());
  EXPECT_TRUE(xtest::MenuWindows(d).empty());
}

// A question asked while the user holds the menu (an instrument's notice
// comes in): the menu ends before the alert's run, its grabs and windows
// with it, so that the user answers the alert with a key or a click, and
// another program can take the pointer and the keyboard meanwhile and after.
TEST_F(X11MenuPresenterTest, AnAlertOpenedInsideTheMenuEndsTheMenuFirst) {
  testsupport::CTempFolder bin;  // no dialog program: our own alert asks
  testsupport::CScopedEnvironment environment;
  environment.Set("PATH", bin.Path());
  environment.Set("DISPLAY", server.Name());
  environment.Unset("WAYLAND_DISPLAY");
  struct SCase {
    const char* label;
    KeySym key;  // NoSymbol: the user clicks
    int button;  // the button the user clicks
    int32_t item;
  };
  const SCase cases[] = {{"Escape", XK_Escape, 0, 2},
                         {"Return", XK_Return, 0, 1},
                         {"a click on Cancel", NoSymbol, 2, 2},
                         {"a click on OK", NoSymbol, 1, 1}};
  for (const SCase& c : cases) {
    const std::string label = c.label;
    const xtest::CQuestionInMenu question(d, c.key, c.button);
    const platform::SPopupChoice choice = presenter->Track(menu, 100, 80, -1);
    EXPECT_TRUE(question.asked && question.answered) << label;
    EXPECT_FALSE(choice.Chosen()) << label;
    EXPECT_TRUE(question.menuGone) << label << ": the menu's window is gone once the alert shows";
    EXPECT_TRUE(question.inputFree) << label << ": the menu's grabs are gone once the alert shows";
    EXPECT_EQ(question.answer, c.item) << label;
    EXPECT_FALSE(question.Hung()) << label;
    EXPECT_TRUE(xtest::MenuWindows(d).empty()) << label;
    EXPECT_TRUE(xtest::DialogWindows(d).empty()) << label;
    EXPECT_TRUE(xtest::InputIsFree(d)) << label;
  }
}

TEST_F(X11MenuPresenterTest, RefusesADisplayThatIsNotThere) {
  EXPECT_FALSE(platform::CX11MenuPresenter::Create(":987"));
}

// A menu on a display that went away chooses nothing and ends nothing.
TEST_F(X11MenuPresenterTest, ADisplayThatWentAwayChoosesNothing) {
  xtest::CXvfbServer other;
  ASSERT_TRUE(other.Ok()) << other.Why();
  auto gone = platform::CX11MenuPresenter::Create(other.Name());
  ASSERT_TRUE(gone);
  auto untouched = platform::CX11MenuPresenter::Create(other.Name());
  ASSERT_TRUE(untouched);
  other.Kill();
  // Closed before any call found the server gone: the close finds it, and
  // the process goes on.
  untouched.reset();
  EXPECT_FALSE(gone->Track(menu, 10, 10, 0).Chosen());
  EXPECT_TRUE(gone->Lost());
  EXPECT_FALSE(gone->Track(menu, 10, 10, 0).Chosen());
  EXPECT_FALSE(presenter->Lost());
}

// Two hundred items on a 480-pixel screen: the menu's window stays on the
// screen with the anchored item under the point, and the wheel scrolls it.
TEST_F(X11MenuPresenterTest, ALongMenuStaysOnTheScreenAndScrolls) {
  menu.items.clear();
  for (int i = 0; i < 200; ++i) {
    platform::SPopupItem item;
    item.text = "Item " + std::to_string(i);
    menu.items.push_back(item);
  }
  XWindowAttributes shown{};
  const auto clickAtThePoint = [&](bool wheelFirst) {
    int step = 0;
    return TrackWhile(100, 240, 150, [&] {
      const std::vector<XWindowAttributes> windows = xtest::MenuWindows(d);
      if (windows.size() != 1) return false;
      shown = windows[0];
      if (wheelFirst && step++ == 0) {
        XTestFakeMotionEvent(d, DefaultScreen(d), 110, 240, CurrentTime);
        XTestFakeButtonEvent(d, 5, True, CurrentTime);
        XTestFakeButtonEvent(d, 5, False, CurrentTime);
        XSync(d, False);
        return false;
      }
      Click(110, 240);
      return true;
    });
  };
  platform::SPopupChoice choice = clickAtThePoint(false);
  EXPECT_GE(shown.y, 0);
  EXPECT_LE(shown.y + shown.height, 480);
  EXPECT_EQ(choice.item, 150);
  choice = clickAtThePoint(true);
  EXPECT_EQ(choice.item, 153) << "a notch of the wheel down moves three items";
}

}  // namespace

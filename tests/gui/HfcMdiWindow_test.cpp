/*
 * Checks how an MDI frame and its children share the one menu bar in force. The frame makes no
 * window of its own; it keeps a title, a bar and the active child. Activating a child puts that
 * child's bar in force if it has one, and when no shown child is left the frame's bar returns.
 * Tests read the platform's current bar after each step and compare it by pointer.
 */
#include "gui/HfcMdiWindow.h"

#include "gui/HfcAppBase.h"
#include "gui/HfcMenu.h"
#include "tests/gui/StandaloneFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MdiTest : public guitest::StandaloneTest {
protected:
  void SetUp() override {
    StandaloneTest::SetUp();
    platform::RegisterMenuResource(1, {"File", {{"Quit"}}});
    // The three bars have the same contents; they need to differ only in identity, because the
    // tests compare bar pointers.
    platform::RegisterMenuBarResource(128, {1});
    platform::RegisterMenuBarResource(129, {1});
    platform::RegisterMenuBarResource(130, {1});
    ASSERT_TRUE(frameBar.Load(128));
    ASSERT_TRUE(childBar.Load(129));
    ASSERT_TRUE(otherBar.Load(130));
  }
  // A shown child, active.
  CHfcMdiChildWindow* OpenChild(CHfcMenuBar* bar, const char* title = "Child") {
    // The tests never delete a child. They end it by Destroy() or a close event and do not use its
    // pointer afterwards.
    auto* child = new CHfcMdiChildWindow;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(child->Create(title, 10, 10, 200, 100, 0x1F, bar, &frame));
    child->Show();
    frame.ActivateChildWindow(child);
    return child;
  }
  static platform::SHostMenuBar* Current() { return platform::CurrentMenuBar(); }

  CHfcMenuBar frameBar, childBar, otherBar;
  CHfcMdiFrameWindow frame;
};

TEST_F(MdiTest, TheFrameMakesNoWindowAndCutsItsTitle) {
  const std::string title(300, 'f');
  EXPECT_TRUE(frame.Create(title.c_str(), 1, 2, 3, 4, 0x1F, &frameBar));
  EXPECT_EQ(std::string(frame.GetFrameTitle()), std::string(255, 'f'));
  EXPECT_EQ(frame.GetMacWindow(), nullptr);
  EXPECT_TRUE(platform::WindowList().empty());
  EXPECT_EQ(frame.GetMenuBar(), &frameBar);
  EXPECT_EQ(Current(), frameBar.GetMenuBarRef());

  CHfcMdiFrameWindow bare;
  // Emptied first, so that the check below shows whether Create touched the bar in force.
  platform::ClearMenuBar();
  EXPECT_TRUE(bare.Create(nullptr, 0, 0, 0, 0, 0, nullptr));
  EXPECT_STREQ(bare.GetFrameTitle(), "");
  EXPECT_EQ(Current(), nullptr) << "no bar given, none put in force";
}

TEST_F(MdiTest, TheFrameStandsForTheMainDisplay) {
  // The last two values are width and height. Fractions are dropped toward zero: left -10.7
  // becomes -10, not -11, and the right edge is -10.7 + 1920.9 = 1910.2, so 1910.
  platform::SetMainDisplayBounds({-10.7, 20.2, 1920.9, 1080.5});
  tagHfcRect window = {0, 0, 0, 0};
  tagHfcRect client = {0, 0, 0, 0};
  frame.GetWindowRect(&window);
  frame.GetClientRect(&client);
  EXPECT_EQ(std::to_string(window.left) + "," + std::to_string(window.top) + "," + std::to_string(window.right) +
                "," + std::to_string(window.bottom),
            "-10,20,1910,1100");
  EXPECT_EQ(client.right, window.right);
  EXPECT_EQ(client.bottom, window.bottom);
  frame.GetWindowRect(nullptr);
  // The display bounds belong to the platform, not to the fixture's members, so they are reset
  // here.
  platform::SetMainDisplayBounds({});
}

TEST_F(MdiTest, DestroyingTheFrameEndsTheApplication) {
  // Destroy is called from inside the running loop, because the effect to see is that the loop
  // ends.
  RunLoopWith([&] { EXPECT_TRUE(frame.Destroy()); });
  EXPECT_FALSE(platform::IsApplicationEventLoopRunning());
}

TEST_F(MdiTest, ChildrenCarryTheirMenuBarWhileActive) {
  ASSERT_TRUE(frame.Create("App", 0, 0, 0, 0, 0, &frameBar));
  EXPECT_FALSE(frame.ActivateChildWindow(nullptr));
  EXPECT_EQ(frame.GetActiveChildWindow(), nullptr);

  CHfcMdiChildWindow* first = OpenChild(&childBar, "First");
  EXPECT_EQ(frame.GetActiveChildWindow(), first);
  EXPECT_EQ(Current(), childBar.GetMenuBarRef());

  CHfcMdiChildWindow* plain = OpenChild(nullptr, "Plain");
  EXPECT_EQ(frame.GetActiveChildWindow(), plain);
  EXPECT_EQ(Current(), childBar.GetMenuBarRef()) << "a child without a bar leaves the bar in force";

  CHfcMdiChildWindow* second = OpenChild(&otherBar, "Second");
  EXPECT_EQ(Current(), otherBar.GetMenuBarRef());
  frame.ActivateChildWindow(first);
  EXPECT_EQ(Current(), childBar.GetMenuBarRef());

  // Closing the active child activates the next one, whose bar comes back.
  first->Destroy();
  EXPECT_EQ(frame.GetActiveChildWindow(), second);
  EXPECT_EQ(Current(), otherBar.GetMenuBarRef());
  // The plain child that follows has no bar, so the bar of the closed child stays in force. That
  // works because the bars belong to the fixture and not to the children.
  second->Destroy();
  EXPECT_EQ(frame.GetActiveChildWindow(), plain);
  EXPECT_EQ(Current(), otherBar.GetMenuBarRef());

  // The last child closed: the frame's bar again.
  platform::SHostEvent close;
  close.eventClass = platform::kEventClassWindow;
  close.kind = platform::kEventWindowClose;
  // Closed by a user event instead of Destroy(), so this way of ending a child is covered too.
  platform::UserEvent(plain->GetMacWindow(), close);
  EXPECT_EQ(frame.GetActiveChildWindow(), nullptr);
  EXPECT_EQ(Current(), frameBar.GetMenuBarRef());
}

TEST_F(MdiTest, HidingTheOnlyChildGivesTheFramesBarBack) {
  ASSERT_TRUE(frame.Create("App", 0, 0, 0, 0, 0, &frameBar));
  CHfcMdiChildWindow* child = OpenChild(&childBar);
  EXPECT_EQ(Current(), childBar.GetMenuBarRef());
  // The child still exists, but with no shown child left the frame's bar comes back without
  // waiting for Destroy().
  child->Hide();
  EXPECT_EQ(Current(), frameBar.GetMenuBarRef());
  child->Destroy();
}

TEST_F(MdiTest, AChildTakesTheFramesApplication) {
  struct CApp : CHfcAppBase {} app;
  frame.SetApplication(&app);
  auto* child = new CHfcMdiChildWindow;
  ASSERT_TRUE(child->Create("Doc", 0, 0, 100, 100, 0, nullptr, &frame));
  EXPECT_EQ(child->GetOwnerApp(), &app);
  EXPECT_EQ(child->GetFrame(), &frame);
  EXPECT_FALSE(child->Create("Again", 0, 0, 100, 100, 0, nullptr, &frame));
  child->Destroy();

  CHfcMdiChildWindow failed;
  // A width of -1 makes Create fail, and the child is then left with neither the frame's
  // application nor a parent.
  EXPECT_FALSE(failed.Create("Bad", 0, 0, -1, 100, 0, nullptr, &frame));
  EXPECT_EQ(failed.GetOwnerApp(), nullptr);
  EXPECT_EQ(failed.GetParentWindow(), nullptr);
}

}  // namespace

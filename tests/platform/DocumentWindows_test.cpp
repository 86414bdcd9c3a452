/*
 * Checks window order, activation, hit testing and event dispatch through the free functions that
 * work on one shared window list. Windows made by the fixture write the events they receive to a
 * log, so a test can compare the exact order of notifications with what it expects. Since the list
 * is not tied to a fixture, teardown empties it before the next test makes its own windows.
 * Application handlers are outside that cleanup, so the test that installs them removes them
 * itself.
 */
#include "platform/DocumentWindows.h"

#include "platform/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Log = std::vector<std::string>;

class DocumentWindowsTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (CDocumentWindow* w : WindowList()) {
      // Taken off first, so that disposing this window adds nothing of its own to the log.
      w->RemoveEventHandler();
      DisposeWindow(w);
    }
  }
  // A window that logs the window events it gets as "<name> <kind>".
  CDocumentWindow* Make(const std::string& name, int32_t windowClass = kDocumentWindowClass) {
    // The numbers are left, top, right and bottom: 200 wide and 100 high. Windows made here share
    // the same place, so only their order tells them apart.
    CDocumentWindow* w = CreateNewWindow(windowClass, 0, {100, 100, 300, 200});
    w->title = name;
    // kEventWindowClose is not in this list, so a close request passes this handler by and reaches
    // the standard handling.
    w->SetEventHandler({{kEventClassWindow, kEventWindowActivated},
                        {kEventClassWindow, kEventWindowDeactivated},
                        {kEventClassWindow, kEventWindowClosed},
                        {kEventClassWindow, kEventWindowDispose}},
                       [this, name](SHostEvent& e) {
                         log.push_back(name + " " + std::to_string(e.kind));
                         return kEventNoErr;
                       });
    return w;
  }
  Log log;
};

TEST_F(DocumentWindowsTest, SelectingActivatesAndDisposingActivatesTheNext) {
  CDocumentWindow* a = Make("a");
  CDocumentWindow* b = Make("b");
  EXPECT_EQ(FrontWindow(), nullptr) << "new windows are hidden";
  ShowWindow(a);
  ShowWindow(b);
  // Showing b puts it in front but leaves a active, so b logs nothing yet.
  EXPECT_EQ(log, Log{"a 5"}) << "the first window shown becomes active";
  EXPECT_EQ(FrontWindow(), b);
  SelectWindow(b);
  // The old window is deactivated before the new one is activated.
  EXPECT_EQ(log, (Log{"a 5", "a 6", "b 5"}));
  EXPECT_TRUE(IsWindowActive(b));

  log.clear();
  DisposeWindow(b);
  // The disposed window gets all its own events before a is activated in its place.
  EXPECT_EQ(log, (Log{"b 6", "b 73", "b 1005", "a 5"}));
  EXPECT_EQ(WindowList(), std::vector<CDocumentWindow*>{a});

  log.clear();
  HideWindow(a);
  EXPECT_EQ(log, Log{"a 6"});
  EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
}

TEST_F(DocumentWindowsTest, FloatingWindowsAreNoDocuments) {
  CDocumentWindow* doc = Make("doc");
  CDocumentWindow* palette = Make("palette", kFloatingWindowClass);
  ShowWindow(doc);
  ShowWindow(palette);
  EXPECT_EQ(FrontWindow(), palette);
  EXPECT_EQ(FrontNonFloatingWindow(), doc);
}

TEST_F(DocumentWindowsTest, FindWindowNamesTheContentAndTheTitleBar) {
  CDocumentWindow* w = Make("w");
  CDocumentWindow* hit = nullptr;
  EXPECT_EQ(FindWindow(150, 150, &hit), kWindowPartDesk) << "hidden";
  ShowWindow(w);
  // Right and bottom edges are exclusive: x 299 is content, 300 is desk. The title bar lies above
  // the bounds, from y 78 to 99, 22 rows.
  struct Case {
    int32_t x, y, part;
  } cases[] = {
      {99, 150, kWindowPartDesk},    {100, 150, kWindowPartContent}, {299, 199, kWindowPartContent},
      {300, 150, kWindowPartDesk},   {150, 200, kWindowPartDesk},    {150, 99, kWindowPartDrag},
      {150, 78, kWindowPartDrag},    {150, 77, kWindowPartDesk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindow(c.x, c.y, &hit), c.part) << c.x << "," << c.y;
    // hit still holds w from the case before, as at x 300 after 299, so a miss has to reset it to
    // null.
    EXPECT_EQ(hit, c.part == kWindowPartDesk ? nullptr : w) << c.x << "," << c.y;
  }
}

TEST_F(DocumentWindowsTest, TheStandardHandlingClosesAndActivates) {
  CDocumentWindow* a = Make("a");
  CDocumentWindow* b = Make("b");
  ShowWindow(a);
  ShowWindow(b);
  log.clear();
  SHostEvent click;
  click.eventClass = kEventClassMouse;
  click.kind = 1;
  // The click selects b and yet is reported as not handled.
  EXPECT_EQ(UserEvent(b, click), kEventNotHandledErr);
  EXPECT_TRUE(IsWindowActive(b)) << "a click in an inactive window selects it";
  SHostEvent close;
  close.eventClass = kEventClassWindow;
  close.kind = kEventWindowClose;
  UserEvent(b, close);
  EXPECT_EQ(WindowList(), std::vector<CDocumentWindow*>{a}) << "an unhandled close disposes the window";
}

TEST_F(DocumentWindowsTest, ApplicationHandlersAreAskedNewestFirstByType) {
  Log calls;
  const SHostEventType copy = {kEventClassCommand, 1};
  uint64_t older = InstallApplicationEventHandler({copy}, [&](SHostEvent&) {
    calls.push_back("older");
    return kEventNoErr;
  });
  uint64_t newer = InstallApplicationEventHandler({copy}, [&](SHostEvent&) {
    calls.push_back("newer");
    // Declining passes the event on to the older handler, whose kEventNoErr becomes the result.
    return kEventNotHandledErr;
  });
  SHostEvent e;
  e.eventClass = kEventClassCommand;
  e.kind = 1;
  EXPECT_EQ(SendApplicationEvent(e), kEventNoErr);
  EXPECT_EQ(calls, (Log{"newer", "older"}));
  e.kind = 2;
  EXPECT_EQ(SendApplicationEvent(e), kEventNotHandledErr);
  EXPECT_EQ(calls.size(), 2u);
  // Both lambdas refer to the local calls, so they must be removed before it goes out of scope.
  RemoveApplicationEventHandler(older);
  RemoveApplicationEventHandler(newer);
  e.kind = 1;
  EXPECT_EQ(SendApplicationEvent(e), kEventNotHandledErr);
}

}  // namespace
}  // namespace platform

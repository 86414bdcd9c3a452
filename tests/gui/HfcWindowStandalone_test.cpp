/*
 * Drives a CHfcWindow through the events its platform window would deliver and checks which hooks
 * run, in what order, and what the event answers. CLogWindow and the small listeners append to one
 * log held by the fixture, so a test compares that log with the expected sequence. Open creates,
 * shows and activates a window and then empties the log, which leaves only what the test itself
 * causes. Events go either straight to the window's handler through SendEvent, or through
 * platform::UserEvent, where the standard handling follows an event the handler left unhandled.
 */
#include "gui/HfcWindow.h"

#include "gui/HfcAppBase.h"
#include "gui/HfcMenu.h"
#include "gui/HfcWindowLayer.h"
#include "tests/gui/StandaloneFixtures.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using guitest::Log;
using guitest::MouseEvent;
using guitest::WindowEvent;
using platform::kEventNoErr;
using platform::kEventNotHandledErr;

// A window that logs its hooks and the pointer calls that reach it, and
// tells the test when it is deleted.
class CLogWindow : public CHfcWindow {
public:
  // Both pointers are borrowed and must outlive the window. The flag may be null, for tests that
  // do not ask about deletion.
  CLogWindow(Log* log, bool* deleted = nullptr) : mLog(log), mDeleted(deleted) {}
  ~CLogWindow() override {
    if (mDeleted) *mDeleted = true;
  }
  // The answer decides whether Create succeeds; a test sets createAnswer to false to see the
  // window taken back.
  bool OnCreate() override {
    Note("create");
    return createAnswer;
  }
  bool OnDestroy() override {
    Note("destroy");
    return CHfcWindow::OnDestroy();
  }
  void OnActivated() override { Note("activated"); }
  void OnDeactivated() override { Note("deactivated"); }
  // The comma operator logs first and then answers, so the call is recorded even when the hook
  // refuses.
  bool OnCollapse() override { return Note("collapse"), allow; }
  bool OnExpand() override { return Note("expand"), allow; }
  bool OnClose() override { return Note("close"), allow; }
  // The numbers are written even when the answer is false. That lets the limits test prove that a
  // refused answer leaves the event's size alone.
  bool OnGetMinSize(int* w, int* h) override {
    *w = 200, *h = 150;
    return limits;
  }
  bool OnGetMaxSize(int* w, int* h) override {
    *w = 1600, *h = 1200;
    return limits;
  }
  // Logs the size as proposed, before raising the width to at least 200. The log shows the input
  // and the event's bounds show the result.
  void OnSizeChanging(int* w, int* h) override {
    Note("sizing " + guitest::Point(*w, *h));
    *w = std::max(*w, 200);
  }
  void OnSizeChanged(int w, int h) override { Note("sized " + guitest::Point(w, h)); }
  // The same pattern for the position: y is logged first and then kept at 40 or more.
  void OnMoving(int* x, int* y) override {
    Note("moving " + guitest::Point(*x, *y));
    *y = std::max(*y, 40);
  }
  void OnMoved(int x, int y) override { Note("moved " + guitest::Point(x, y)); }
  void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) override {
    Note("update " + guitest::Point(rect->right, rect->bottom));
    CHfcWindow::OnUpdate(ctx, rect);
  }
  // The modifiers are part of this entry but not of the double click's, so only a plain down shows
  // them in the log.
  bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int x, int y, int mods) override {
    return Note("ldown " + guitest::Point(x, y) + " " + std::to_string(mods)), takes;
  }
  bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*, int x, int y, int) override {
    return Note("ldouble " + guitest::Point(x, y)), takes;
  }
  bool OnHfcMouseRButtonDownGlobal(CHfcMouse*, int, int, int) override { return Note("rdown"), takes; }
  bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*, int, int, int) override { return Note("mdouble"), takes; }
  bool OnHfcMouseMButtonUpGlobal(CHfcMouse*, int, int, int) override { return Note("mup"), takes; }
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int x, int y, int) override {
    return Note("lup " + guitest::Point(x, y)), takes;
  }
  bool OnHfcMouseMoveGlobal(CHfcMouse*, int x, int y, int) override {
    return Note("move " + guitest::Point(x, y)), takes;
  }
  bool OnHfcMouseWheelMovedGlobal(CHfcMouse*, int, int, int axis, int delta, int) override {
    return Note("wheel " + std::to_string(axis) + " " + std::to_string(delta)), takes;
  }

  bool createAnswer = true;
  bool allow = true;
  bool limits = false;
  // The answer of every pointer hook below the update hook; false means the window did not want
  // the event.
  bool takes = true;

private:
  void Note(const std::string& what) { mLog->push_back(what); }
  Log* mLog;
  bool* mDeleted;
};

// A listener of the pointer that holds the capture.
class CCaptureHolder : public CHfcMouseListener {
public:
  explicit CCaptureHolder(Log* log) : mLog(log) {}
  // The holder answers true to each call, and its entries start with "holder" to tell them from
  // the window's own in the shared log.
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) override { return Note("holder lup"); }
  bool OnHfcMouseMoveGlobal(CHfcMouse*, int, int, int) override { return Note("holder move"); }
  bool OnHfcMouseLostCapture(CHfcMouse*) override { return Note("holder lost"); }

private:
  bool Note(const std::string& what) {
    mLog->push_back(what);
    return true;
  }
  Log* mLog;
};

// The log and the flag live in the fixture, so they are still there to be read after a window has
// deleted itself.
class StandaloneWindowTest : public guitest::StandaloneTest {
protected:
  // A shown, active window at (100, 50) with a 640 x 480 content.
  CLogWindow* Open(const char* title = "Document") {
    // Allocated with new and not deleted by the caller: Destroy, or the standard close, deletes
    // the object. A test must not touch the pointer after either.
    auto* window = new CLogWindow(&log, &deleted);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(window->Create(title, 100, 50, 640, 480, 0x1F, nullptr, nullptr, nullptr));
    window->Show();
    window->Activate();
    log.clear();
    return window;
  }
  // Takes the event by value, so what the handler writes into it is lost. Tests that read an
  // answer out of the event call SendEvent on their own copy instead.
  int32_t Send(CHfcWindow* window, platform::SHostEvent event) { return window->GetMacWindow()->SendEvent(event); }

  Log log;
  // Shared by all windows a test opens and not reset by Open; a test that looks at it twice has to
  // clear it in between.
  bool deleted = false;
};

TEST_F(StandaloneWindowTest, CreatesTheContentBelowTheMenuBarAndTheTitleBar) {
  platform::SetMBarHeight(22);
  auto* window = new CLogWindow(&log, &deleted);
  ASSERT_TRUE(window->Create("Song", 100, 50, 640, 480, 0x1F, nullptr, nullptr, nullptr));
  platform::CDocumentWindow* mac = window->GetMacWindow();
  ASSERT_NE(mac, nullptr);
  const platform::SHostRect& c = mac->ContentBounds();
  // The top is 50 plus 22 for the menu bar plus 22 for the title bar, which gives 94. The width
  // and height given to Create are those of the content: 100 + 640 = 740 and 94 + 480 = 574.
  EXPECT_EQ(guitest::Point(c.left, c.top) + " " + guitest::Point(c.right, c.bottom), "100,94 740,574");
  EXPECT_EQ(mac->Attributes(), 0x200001Fu) << "close, both zooms, collapse and resize, and the standard handler";
  EXPECT_EQ(mac->WindowClass(), platform::kDocumentWindowClass);
  // The platform window points back to its object through refCon; FindChildWindow passes over
  // windows that lack it.
  EXPECT_EQ(mac->refCon, window);
  EXPECT_FALSE(mac->visible) << "nothing is shown until Show";
  EXPECT_EQ(window->GetWidth(), 640);
  EXPECT_EQ(window->GetHeight(), 480);
  char title[256];
  ASSERT_TRUE(window->GetTitle(title));
  EXPECT_STREQ(title, "Song");
  EXPECT_EQ(log, Log{"create"});

  EXPECT_FALSE(window->Create("Again", 0, 0, 10, 10, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(window->GetMacWindow(), mac) << "the first window stays";
  EXPECT_EQ(platform::WindowList().size(), 1u);
  window->Destroy();
}

// Each case gains 0x2000000, and bits outside the known set are dropped without an error. The last
// case passes all bits in and so spells out the whole mask, 0x1F27003F.
TEST_F(StandaloneWindowTest, KeepsOnlyTheAttributesItKnows) {
  struct Case {
    unsigned in;
    unsigned out;
  } cases[] = {
      {0, 0x2000000},
      {0x80000, 0x2000000},  // compositing never passes
      {0x40, 0x2000000},
      {0x1F | 0x20, 0x200003F},
      {0x10000 | 0x20000 | 0x40000 | 0x200000, 0x2270000},
      {0x1000000 | 0x4000000 | 0x8000000 | 0x10000000, 0x1F000000},
      {0xFFFFFFFF, 0x1F27003F},
  };
  for (const Case& c : cases) EXPECT_EQ(CHfcWindow::MacAttrToWindowAttributes(c.in), c.out) << std::hex << c.in;
}

TEST_F(StandaloneWindowTest, ARefusingOnCreateTakesTheWindowAwayAgain) {
  // A local object works here because a Create that fails does not delete it, unlike Destroy on a
  // window that exists.
  CLogWindow window(&log, &deleted);
  window.createAnswer = false;
  CHfcMenuBar bar;
  EXPECT_FALSE(window.Create("No", 0, 0, 100, 100, 0, &bar, nullptr, nullptr));
  EXPECT_EQ(window.GetMacWindow(), nullptr);
  EXPECT_TRUE(platform::WindowList().empty());
  EXPECT_EQ(log, Log{"create"}) << "no dispose hooks run";
  EXPECT_FALSE(deleted);
  // The bar was handed to Create, but a refused window does not keep it.
  EXPECT_EQ(window.GetMenuBar(), nullptr);

  // A window that cannot be made still records the application.
  struct CApp : CHfcAppBase {} app;
  EXPECT_FALSE(window.Create("Bad", 0, 0, -5, 100, 0, nullptr, nullptr, &app));
  EXPECT_EQ(window.GetOwnerApp(), &app);
}

TEST_F(StandaloneWindowTest, WithoutAWindowTheOperationsAnswerFalse) {
  // Create is not called, so there is no platform window behind any of these operations.
  CLogWindow window(&log);
  char title[256];
  EXPECT_FALSE(window.Destroy());
  EXPECT_FALSE(window.Show());
  EXPECT_FALSE(window.Hide());
  EXPECT_FALSE(window.Activate());
  EXPECT_FALSE(window.Collapse());
  EXPECT_FALSE(window.Expand());
  EXPECT_FALSE(window.SetTitle("x"));
  EXPECT_FALSE(window.GetTitle(title));
}

TEST_F(StandaloneWindowTest, ShowsHidesCollapsesAndCutsTheTitle) {
  CLogWindow* window = Open();
  platform::CDocumentWindow* mac = window->GetMacWindow();
  EXPECT_TRUE(mac->visible);
  EXPECT_FALSE(window->Activate()) << "activating always answers false";
  EXPECT_TRUE(window->Collapse());
  EXPECT_TRUE(mac->collapsed);
  EXPECT_TRUE(window->Expand());
  EXPECT_FALSE(mac->collapsed);
  EXPECT_TRUE(window->Hide());
  EXPECT_FALSE(mac->visible);

  // 300 characters are cut to 255, which with the terminating zero exactly fills the 256 byte
  // buffer GetTitle writes to.
  const std::string longTitle(300, 't');
  ASSERT_TRUE(window->SetTitle(longTitle.c_str()));
  char title[256];
  ASSERT_TRUE(window->GetTitle(title));
  EXPECT_EQ(std::string(title), std::string(255, 't'));
  window->Destroy();
}

TEST_F(StandaloneWindowTest, DisposalRunsTheHooksAndDeletesTheWindow) {
  CLogWindow* window = Open();
  EXPECT_TRUE(window->Destroy());
  EXPECT_TRUE(deleted);
  // The active window is deactivated before OnDestroy runs, and both hooks run while the object
  // still exists.
  EXPECT_EQ(log, (Log{"deactivated", "destroy"}));
  EXPECT_TRUE(platform::WindowList().empty());

  // The user's close: a refusing OnClose keeps the window.
  deleted = false;
  window = Open();
  window->allow = false;
  platform::SHostEvent close = WindowEvent(platform::kEventWindowClose);
  // A refusing OnClose makes the handler answer that the event is dealt with, so the standard
  // handling does not go on to dispose the window.
  EXPECT_EQ(platform::UserEvent(window->GetMacWindow(), close), kEventNoErr);
  EXPECT_FALSE(deleted);
  window->allow = true;
  // Here the window is deleted during the call, so the pointer is dead afterwards and no Destroy
  // follows.
  EXPECT_EQ(platform::UserEvent(window->GetMacWindow(), close), kEventNotHandledErr);
  EXPECT_TRUE(deleted) << "the standard handling disposes the window";
}

// The hook's answer is turned round: true, let it happen, becomes "not handled" so that the
// toolkit carries on, and false becomes "no error", which stops it.
TEST_F(StandaloneWindowTest, CollapseExpandAndCloseAnswerAsTheHooksDecide) {
  CLogWindow* window = Open();
  for (uint32_t kind : {66u, 69u, 72u}) {
    window->allow = true;
    // Send reaches only the window's handler, without the standard handling. That is why the
    // window survives an allowed close and can be used in the next step.
    EXPECT_EQ(Send(window, WindowEvent(kind)), kEventNotHandledErr) << kind << ": let it happen";
    window->allow = false;
    EXPECT_EQ(Send(window, WindowEvent(kind)), kEventNoErr) << kind << ": stopped";
  }
  EXPECT_EQ(log, (Log{"collapse", "collapse", "expand", "expand", "close", "close"}));
  window->Destroy();
}

TEST_F(StandaloneWindowTest, SizeLimitsComeFromTheHooksOrTheWindow) {
  CLogWindow* window = Open();
  platform::SHostEvent min = WindowEvent(platform::kEventWindowGetMinimumSize);
  // A marker value: if the handler wrote to the event although the hook answered false, the 7
  // would be gone.
  min.sizeH = 7;
  EXPECT_EQ(window->GetMacWindow()->SendEvent(min), kEventNotHandledErr);
  EXPECT_EQ(min.sizeH, 7) << "the window's own minimum stays in force";
  window->limits = true;
  EXPECT_EQ(window->GetMacWindow()->SendEvent(min), kEventNoErr);
  EXPECT_EQ(guitest::Point(min.sizeH, min.sizeV), "200,150");
  platform::SHostEvent max = WindowEvent(platform::kEventWindowGetMaximumSize);
  EXPECT_EQ(window->GetMacWindow()->SendEvent(max), kEventNoErr);
  EXPECT_EQ(guitest::Point(max.sizeH, max.sizeV), "1600,1200");
  window->Destroy();
}

TEST_F(StandaloneWindowTest, BoundsChangesGoThroughTheSizeAndMoveHooks) {
  CLogWindow* window = Open();
  platform::SHostEvent changing = WindowEvent(platform::kEventWindowBoundsChanging);
  // Left, top, right, bottom: a size of 100 x 200 at (10, 20). The hooks raise the width to 200
  // and y to 40, and since the size is kept while the origin moves, the right edge becomes 10 +
  // 200 = 210 and the bottom 40 + 200 = 240.
  changing.bounds = {10, 20, 110, 220};
  changing.boundsChange = platform::kBoundsChangeSize | platform::kBoundsChangeOrigin;
  EXPECT_EQ(window->GetMacWindow()->SendEvent(changing), kEventNoErr);
  EXPECT_EQ(log, (Log{"sizing 100,200", "moving 10,20"}));
  const platform::SHostRect& b = changing.bounds;
  EXPECT_EQ(guitest::Point(b.left, b.top) + " " + guitest::Point(b.right, b.bottom), "10,40 210,240")
      << "the hooks' size and position are written back";

  log.clear();
  // The previous send wrote the hooks' result into the event, so the bounds have to be set afresh.
  changing.bounds = {10, 20, 110, 220};
  // With only the origin flagged, the size hook is not asked, even though the bounds carry a size
  // too.
  changing.boundsChange = platform::kBoundsChangeOrigin;
  window->GetMacWindow()->SendEvent(changing);
  EXPECT_EQ(log, Log{"moving 10,20"});

  log.clear();
  platform::SHostEvent changed = WindowEvent(platform::kEventWindowBoundsChanged);
  changed.bounds = {5, 6, 305, 406};
  changed.boundsChange = platform::kBoundsChangeSize | platform::kBoundsChangeOrigin;
  // The change has already happened, so the hooks are only told of it and the event stays
  // unhandled. The size is again the difference of the edges: 305 - 5 = 300 and 406 - 6 = 400.
  EXPECT_EQ(window->GetMacWindow()->SendEvent(changed), kEventNotHandledErr);
  EXPECT_EQ(log, (Log{"sized 300,400", "moved 5,6"}));
  window->Destroy();
}

TEST_F(StandaloneWindowTest, DrawingTheContentComposesTheClientArea) {
  CLogWindow* window = Open();
  EXPECT_EQ(Send(window, WindowEvent(2)), kEventNoErr);
  // The rectangle handed to OnUpdate covers the whole content of 640 x 480.
  EXPECT_EQ(log, Log{"update 640,480"});
  window->Destroy();
}

TEST_F(StandaloneWindowTest, AClickInAnInactiveWindowOnlyReleasesTheCapture) {
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CLogWindow* front = Open("Front");
  CLogWindow* back = Open("Back");
  // Opening the second window made it the active one; this puts it in the background again, as the
  // test needs a click in an inactive window.
  front->Activate();
  CCaptureHolder holder(&log);
  CHfcMouse::sm_pInstance->SetCapture(&holder, front);
  log.clear();
  platform::SHostEvent down = MouseEvent(1, 150, 120);
  // The handler alone takes the capture away but neither activates the window nor calls its click
  // hook.
  EXPECT_EQ(Send(back, down), kEventNotHandledErr);
  EXPECT_EQ(log, Log{"holder lost"});
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);

  // The standard handling then activates it, and the click is ignored.
  log.clear();
  EXPECT_EQ(platform::UserEvent(back->GetMacWindow(), down), kEventNotHandledErr);
  EXPECT_TRUE(platform::IsWindowActive(back->GetMacWindow()));
  // One window loses and the other gains activation, and no "ldown" follows: the activating click
  // does not count as a click in the content.
  EXPECT_EQ(log, (Log{"deactivated", "activated"}));
  front->Destroy();
  back->Destroy();
}

// The click activation query leaves a mark in the window. The first double click after it uses the
// mark up and is reported as a plain down; the one after that is a real double click.
TEST_F(StandaloneWindowTest, ADoubleClickRightAfterActivationIsAPlainDown) {
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CLogWindow* window = Open();
  // The toolkit asks for the click activation of the click that activates.
  platform::SHostEvent query = WindowEvent(platform::kEventWindowGetClickActivation);
  EXPECT_EQ(window->GetMacWindow()->SendEvent(query), kEventNotHandledErr);
  EXPECT_EQ(query.clickActivation, 2) << "activate and ignore the click";

  platform::SHostEvent second = MouseEvent(1, 150, 120, 1, 2);
  second.modifiers = platform::kHostModShift;
  EXPECT_EQ(Send(window, second), kEventNoErr);
  // The host's shift flag is translated to the window's own modifier value before it is stored and
  // passed on; it is the trailing 1 in the logged down.
  EXPECT_EQ(CHfcMouse::sm_pInstance->mPressModifiers, kHfcModShift);
  EXPECT_EQ(Send(window, second), kEventNoErr);
  EXPECT_EQ(log, (Log{"ldown 150,120 1", "ldouble 150,120"})) << "the next double click is one";

  // Deactivation clears it again.
  log.clear();
  Send(window, WindowEvent(platform::kEventWindowDeactivated));
  Send(window, second);
  // No new query was sent, so it is the deactivation that turns this double click into a plain
  // down.
  EXPECT_EQ(log, (Log{"deactivated", "ldown 150,120 1"}));
  window->Destroy();
}

// Button 3 with a single click logs nothing because CLogWindow does not override that hook, and it
// stays unhandled, as does button 4.
TEST_F(StandaloneWindowTest, ClicksGoByButtonAndAnswerWhatTheWindowSays) {
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CLogWindow* window = Open();
  struct Case {
    int button;
    int clicks;
    const char* logged;
  } cases[] = {{2, 1, "rdown"}, {3, 1, nullptr}, {3, 2, "mdouble"}, {4, 1, nullptr}};
  for (const Case& c : cases) {
    log.clear();
    const int32_t result = Send(window, MouseEvent(1, 150, 120, c.button, c.clicks));
    EXPECT_EQ(log, c.logged ? Log{c.logged} : Log{}) << c.button;
    EXPECT_EQ(result, c.logged ? kEventNoErr : kEventNotHandledErr) << c.button;
  }
  window->takes = false;
  EXPECT_EQ(Send(window, MouseEvent(1, 150, 120)), kEventNotHandledErr);
  // Outside the content (the title bar) nothing is called.
  log.clear();
  // The content starts below y = 60 here. The window still refuses clicks at this point, so the
  // answer alone would prove nothing; the empty log shows that no hook was called.
  EXPECT_EQ(Send(window, MouseEvent(1, 150, 60)), kEventNotHandledErr);
  EXPECT_TRUE(log.empty());
  window->Destroy();
}

TEST_F(StandaloneWindowTest, ANativeControlUnderTheClickIsTracked) {
  CLogWindow* window = Open();
  platform::CDocumentWindow* mac = window->GetMacWindow();
  // The control's rectangle is relative to the content. A click at +20, +20 lies inside it, while
  // one at +60, +20 is past its right edge of 50 and goes to the window.
  mac->AddControl({10, 10, 50, 30});
  const platform::SHostRect& c = mac->ContentBounds();
  EXPECT_EQ(Send(window, MouseEvent(1, c.left + 20, c.top + 20)), kEventNoErr);
  EXPECT_EQ(mac->TrackCount(), 1);
  EXPECT_TRUE(log.empty()) << "the window's own click is not called";
  Send(window, MouseEvent(1, c.left + 60, c.top + 20));
  EXPECT_EQ(mac->TrackCount(), 1);
  EXPECT_EQ(log.size(), 1u);
  window->Destroy();
}

TEST_F(StandaloneWindowTest, ReleasesMovesAndWheelGoToTheCaptureHolder) {
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CLogWindow* window = Open();
  // The point lies outside the window, whose left edge is at 100: releases and moves are passed on
  // wherever they happen. They stay unhandled although the hook answered true, whereas the wheel
  // event below takes the hook's answer.
  EXPECT_EQ(Send(window, MouseEvent(2, 1, 2)), kEventNotHandledErr);
  EXPECT_EQ(Send(window, MouseEvent(2, 1, 2, 3)), kEventNotHandledErr);
  EXPECT_EQ(Send(window, MouseEvent(5, 3, 4)), kEventNotHandledErr);
  EXPECT_EQ(Send(window, MouseEvent(6, 5, 6)), kEventNotHandledErr);
  platform::SHostEvent wheel = MouseEvent(10, 7, 8);
  wheel.wheelAxis = 1;
  wheel.wheelDelta = -1;
  EXPECT_EQ(Send(window, wheel), kEventNoErr);
  EXPECT_EQ(log, (Log{"lup 1,2", "mup", "move 3,4", "move 5,6", "wheel 1 -1"}));

  CCaptureHolder holder(&log);
  CHfcMouse::sm_pInstance->SetCapture(&holder, window);
  log.clear();
  Send(window, MouseEvent(2, 1, 2));
  Send(window, MouseEvent(6, 5, 6));
  // With a capture set, the window's own hooks are skipped altogether; only the holder's entries
  // appear.
  EXPECT_EQ(log, (Log{"holder lup", "holder move"}));
  // The holder is a local object, so the capture must be given up before it goes out of scope.
  CHfcMouse::sm_pInstance->ReleaseCapture();
  window->Destroy();
}

// Logs the characters of the older key path.
class CKeyLog : public CHfcKeyListener {
public:
  bool OnHfcKeyChar(CHfcKey*, int ch, int key) override {
    chars.push_back(ch);
    keys.push_back(key);
    return true;
  }
  std::vector<int> chars;
  std::vector<int> keys;
};

// Character codes 28, 30, 29, 31 and 127 arrive at the listener as 37, 38, 39, 40 and 46. Others,
// such as 'a', 27 and 8, pass unchanged.
TEST_F(StandaloneWindowTest, RawKeysMapTheArrowsAndDelete) {
  CLogWindow* window = Open();
  platform::SHostEvent key;
  key.eventClass = platform::kEventClassKeyboard;
  key.kind = 1;
  key.charCode = 'a';
  EXPECT_EQ(Send(window, key), kEventNotHandledErr) << "no key service";

  ASSERT_TRUE(CHfcKey::Initialize());
  CKeyLog listener;
  CHfcKey::sm_pInstance->SetFocus(&listener, nullptr);
  for (uint8_t code : std::vector<uint8_t>{28, 30, 29, 31, 127, 'a', 27, 8}) {
    key.charCode = code;
    key.kind = code == 'a' ? 2 : 1;  // repeats too
    EXPECT_EQ(Send(window, key), kEventNoErr);
  }
  key.kind = 3;
  EXPECT_EQ(Send(window, key), kEventNotHandledErr) << "key up is not handled";
  EXPECT_EQ(listener.chars, (std::vector<int>{37, 38, 39, 40, 46, 'a', 27, 8}));
  // The key argument is 0 for all eight characters; the code comes through the character argument
  // alone.
  EXPECT_EQ(listener.keys, std::vector<int>(8, 0));
  // Called while the listener, a local object, is still alive.
  CHfcKey::sm_pInstance->OnKeyLostFocus();
  window->Destroy();
}

TEST_F(StandaloneWindowTest, EveryOtherEventIsLeftToTheToolkit) {
  CLogWindow* window = Open();
  // Pins the size of the event table, so that adding or dropping an entry is noticed here.
  EXPECT_EQ(CHfcMacWindowEvents::kMacEventCount, 75);
  // Kinds 4 and 8 are registered and have no hook; the rest without a base
  // behaviour answer not handled.
  for (uint32_t kind : {1u, 4u, 8u, 22u, 25u, 28u, 31u, 32u, 38u, 40u, 67u, 74u, 80u, 83u, 85u, 128u, 201u, 1000u,
                        1001u, 1004u, 1013u}) {
    EXPECT_EQ(Send(window, WindowEvent(kind)), kEventNotHandledErr) << kind;
  }
  platform::SHostEvent keyUp;
  keyUp.eventClass = platform::kEventClassKeyboard;
  for (uint32_t kind : {3u, 4u, 5u, 6u}) {
    keyUp.kind = kind;
    EXPECT_EQ(Send(window, keyUp), kEventNotHandledErr) << kind;
  }
  platform::SHostEvent other = WindowEvent(1);
  other.eventClass = platform::kEventClassCommand;
  // Kind 1 of another event class, handed to the static handler directly: the kind alone is not
  // enough to match an event.
  EXPECT_EQ(CHfcWindow::OnMacWindowEvent(other, window), kEventNotHandledErr);
  // Checked once at the end for all the events above: not one of them ran a hook.
  EXPECT_TRUE(log.empty());
  window->Destroy();
}

// Windows are looked up by title from front to back, so the answer for a shared title changes when
// another of them is activated.
TEST_F(StandaloneWindowTest, FindChildWindowAnswersTheFrontOneOfAShareTitle) {
  CLogWindow* back = Open("Shared");
  CLogWindow* other = Open("Other");
  CLogWindow* front = Open("Shared");
  front->Hide();  // hidden windows count too
  EXPECT_EQ(back->FindChildWindow("Shared"), front);
  back->Activate();
  EXPECT_EQ(front->FindChildWindow("Shared"), back);
  EXPECT_EQ(front->FindChildWindow("Other"), other);
  EXPECT_EQ(front->FindChildWindow("None"), nullptr);
  // A window without a reference constant is passed over.
  platform::CDocumentWindow* bare = platform::CreateNewWindow(platform::kDocumentWindowClass, 0, {0, 0, 10, 10});
  bare->title = "Shared";
  EXPECT_EQ(front->FindChildWindow("Shared"), back);
  // No CHfcWindow owns this one, so the platform call disposes it.
  platform::DisposeWindow(bare);
  back->Destroy();
  other->Destroy();
  front->Destroy();
}

TEST_F(StandaloneWindowTest, AMenuBarComesIntoForceWithTheWindow) {
  platform::RegisterMenuBarResource(128, {});
  CHfcMenuBar bar;
  ASSERT_TRUE(bar.Load(128));
  auto* window = new CLogWindow(&log);
  ASSERT_TRUE(window->Create("With bar", 0, 0, 100, 100, 0, &bar, nullptr, nullptr));
  EXPECT_EQ(window->GetMenuBar(), &bar);
  EXPECT_EQ(platform::CurrentMenuBar(), bar.GetMenuBarRef());
  // Destroyed while the bar, a local object the window refers to, still exists.
  window->Destroy();
}

TEST_F(StandaloneWindowTest, DeletingTheObjectTakesItsWindowAlong) {
  auto* window = new CLogWindow(&log, &deleted);
  ASSERT_TRUE(window->Create("Gone", 0, 0, 100, 100, 0, nullptr, nullptr, nullptr));
  // A plain delete without Destroy. By the time the base destructor runs, the CLogWindow part is
  // gone, so calls made from there cannot reach its overrides and "destroy" is not logged.
  delete window;
  EXPECT_TRUE(platform::WindowList().empty());
  EXPECT_EQ(log, Log{"create"}) << "the hooks of a window being deleted do not run";
}

}  // namespace

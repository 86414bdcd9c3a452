// The editor base on a virtual X display, opened as a VST host opens it: the
// host hands its window id to the effect's dispatcher, the editor's view
// becomes a child of that window and shows exactly the offscreen composition
// of the same editor, real clicks and drags reach its control, and closing
// the editor leaves no window of it on the display.

#include <gtest/gtest.h>

#include "gui/HfcMouse.h"
#include "gui/HfcPopupMenu.h"
#include "gui/HfcVstEditor.h"
#include "platform/Alert.h"
#include "platform/RunLoop.h"
#include "platform/X11MenuPresenter.h"
#include "tests/gui/VstEditorFixtures.h"
#include "tests/platform/X11QuestionInMenu.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vst2 = platform::vst2;

namespace {

using guitest::CTestEffect;
using guitest::kEditorH;
using guitest::kEditorW;

constexpr int kHostX = 50, kHostY = 40;

// Every window below w, w itself included.
int TreeSize(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  int count = 1;
  for (unsigned i = 0; i < n; ++i) count += TreeSize(d, children[i]);
  if (children) XFree(children);
  return count;
}

Window FirstChild(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  Window first = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n) && n > 0) first = children[0];
  if (children) XFree(children);
  return first;
}

int gLastError = 0;
int RecordError(Display*, XErrorEvent* e) {
  gLastError = e->error_code;
  return 0;
}

class HfcVstEditorOnX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    environment.Set("DISPLAY", server.Name());  // the editor opens its own connection, as in a host
    d = server.Dpy();
    parent = xtest::MakeHostWindow(d, kHostX, kHostY, kEditorW + 30, kEditorH + 30);
  }
  void TearDown() override {
    delete effect;
    platform::SetMenuPresenter(nullptr);
  }

  // Opens the editor in the host's window, its menus shown on the display.
  void OpenEditorWithMenus() {
    menus = platform::CX11MenuPresenter::Create(server.Name());
    ASSERT_TRUE(menus);
    platform::SetMenuPresenter(menus.get());
    effect = new CTestEffect();
    effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent));
    XSync(d, False);
    platform::RunPending();
  }

  bool Until(const std::function<bool()>& done) {
    XSync(d, False);
    return platform::RunUntil(done, 5'000'000);
  }

  std::vector<uint32_t> Screen(Window w) {
    XImage* img = XGetImage(d, w, 0, 0, kEditorW, kEditorH, AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    for (int y = 0; img && y < kEditorH; ++y) {
      for (int x = 0; x < kEditorW; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
    }
    if (img) XDestroyImage(img);
    return out;
  }

  // What the same editor composes on an offscreen view, as the display shows it.
  std::vector<uint32_t> OffscreenComposition() {
    CTestEffect reference;
    reference.testEditor->offscreen = true;
    reference.Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{1}));
    // The display has no alpha; the premultiplied surface is shown as it is.
    const platform::SPixelBuffer s = reference.testEditor->lastOffscreen->Surface();
    std::vector<uint32_t> out;
    for (int i = 0; i < s.width * s.height; ++i) out.push_back(s.pixels[i] & 0xFFFFFF);
    reference.Dispatch(vst2::kEffEditClose);
    return out;
  }

  void Move(int x, int y) { XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime); }
  void Button(bool down) { XTestFakeButtonEvent(d, 1, down, CurrentTime); }

  xtest::CXvfbServer server{400, 300};
  Display* d = nullptr;
  Window parent = 0;
  testsupport::CScopedEnvironment environment;
  CTestEffect* effect = nullptr;
  std::unique_ptr<platform::CX11MenuPresenter> menus;
};

TEST_F(HfcVstEditorOnX11, TheHostsWindowGetsTheEditorAsAChildShowingTheOffscreenComposition) {
  const std::vector<uint32_t> want = OffscreenComposition();
  const int windowsBefore = TreeSize(d, DefaultRootWindow(d));
  effect = new CTestEffect();
  ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, reinterpret_cast<intptr_t>(d), reinterpret_cast<void*>(parent)), 1);
  ASSERT_TRUE(effect->testEditor->IsOpened());
  XSync(d, False);
  ASSERT_EQ(xtest::ChildCount(d, parent), 1);
  const Window view = FirstChild(d, parent);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(d, view, &a));
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, kEditorW);
  EXPECT_EQ(a.height, kEditorH);
  EXPECT_EQ(a.map_state, IsViewable);
  ASSERT_TRUE(Until([&] { return Screen(view) == want; })) << "the display shows the offscreen composition";

  // Idle ticks run while the host's window shows the editor.
  ASSERT_TRUE(Until([&] { return effect->testEditor->idles >= 2; }));

  effect->Dispatch(vst2::kEffEditClose);
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
  EXPECT_EQ(TreeSize(d, DefaultRootWindow(d)), windowsBefore) << "only the host's own window is left";
  XErrorHandler previous = XSetErrorHandler(RecordError);
  gLastError = 0;
  XGetWindowAttributes(d, view, &a);
  XSync(d, False);
  XSetErrorHandler(previous);
  EXPECT_EQ(gLastError, BadWindow) << "the view's window is gone";
  // The host's window is still there and nothing holds the pointer.
  EXPECT_TRUE(XGetWindowAttributes(d, parent, &a));
  EXPECT_EQ(XGrabPointer(d, parent, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
}

TEST_F(HfcVstEditorOnX11, AClickAndADragReachTheControlAndTheCaptureEndsWithTheRelease) {
  effect = new CTestEffect();
  effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent));
  guitest::CTestEditor* editor = effect->testEditor;
  XSync(d, False);
  ASSERT_EQ(xtest::ChildCount(d, parent), 1);
  platform::RunPending();
  // The control's top left on the screen: host window, panel, control.
  const int cx = kHostX + 30 + 10, cy = kHostY + 15 + 20;

  Move(cx + 5, cy + 6);
  Button(true);
  Button(false);
  ASSERT_TRUE(Until([&] { return editor->log.size() >= 2; })) << testing::PrintToString(editor->log);
  EXPECT_EQ(editor->log, (guitest::Log{"down 5,6", "up 5,6"}));

  // Press (far enough from the click not to make a double click), drag out
  // of the host's window, let go there.
  editor->log.clear();
  Move(cx + 20, cy + 15);
  Button(true);
  Move(cx + 30, cy + 10);
  Move(cx + 300, cy + 200);
  Button(false);
  ASSERT_TRUE(Until([&] { return !editor->log.empty() && editor->log.back().rfind("up", 0) == 0; }));
  EXPECT_EQ(editor->log.front(), "down 20,15");
  EXPECT_NE(std::find(editor->log.begin(), editor->log.end(), "drag 30,10"), editor->log.end());
  EXPECT_NE(std::find(editor->log.begin(), editor->log.end(), "drag 300,200"), editor->log.end())
      << "the grab follows the pointer outside";
  EXPECT_EQ(editor->log.back(), "up 300,200");
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  effect->Dispatch(vst2::kEffEditClose);
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
}

// The host closes the editor while a menu or an alert that a click opened is
// still up: the nested run ends with the window, nothing holds the pointer
// or the keyboard any more, and the click's handler returns into a closed
// editor without touching what was freed (ASan watches).
TEST_F(HfcVstEditorOnX11, ClosingTheEditorDuringAMenuOrAnAlertEndsItAndFreesTheInput) {
  // The desktop's dialog program, played by a script that stays up until killed.
  testsupport::CTempFolder bin;
  chmod(bin.Put("zenity", "#!/bin/sh\n: > '" + bin.Path() + "/shown'\nexec /bin/sleep 60\n").c_str(), 0755);
  environment.Set("PATH", bin.Path());
  auto presenter = platform::CX11MenuPresenter::Create(server.Name());
  ASSERT_TRUE(presenter);
  platform::SetMenuPresenter(presenter.get());

  for (const bool alert : {false, true}) {
    SCOPED_TRACE(alert ? "alert" : "menu");
    std::filesystem::remove(bin / "shown");
    effect = new CTestEffect();
    effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent));
    XSync(d, False);
    platform::RunPending();
    std::optional<int> answer;
    effect->testEditor->control.onPress = [&] {
      if (alert) {
        platform::SAlertRequest request;
        request.title = "Discard the changes?";
        request.buttons = {"Discard", "Cancel"};
        request.cancelItem = 2;
        answer = platform::RunAlert(request);
        return;
      }
      CHfcPopupMenu menu;
      menu.Create(0, false);
      menu.InsertItem(0, 11, "Copy", 0);
      menu.InsertItem(1, 12, "Paste", 0);
      answer = menu.TrackPopup(kHostX + 60, kHostY + 60, static_cast<CHfcWindow*>(nullptr), 0);
    };
    // The plug-in host closes the editor once the menu or the dialog is up.
    bool closed = false;
    const uint64_t hostTimer = platform::AddTimer(5000, 5000, [&](uint64_t) {
      const bool up = alert ? std::filesystem::exists(bin / "shown") : !xtest::MenuWindows(d).empty();
      if (closed || !up) return;
      closed = true;
      effect->Dispatch(vst2::kEffEditClose);
    });
    Move(kHostX + 45, kHostY + 40);
    Button(true);
    Button(false);
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    platform::RemoveTimer(hostTimer);
    EXPECT_TRUE(closed);
    EXPECT_EQ(*answer, alert ? 2 : -1) << "nothing was chosen";
    EXPECT_FALSE(effect->testEditor->IsOpened());
    // The user presses escape at the menu that is no longer there.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), False, CurrentTime);
    XSync(d, False);
    platform::RunUntil([] { return false; }, 30'000);
    EXPECT_TRUE(xtest::MenuWindows(d).empty());
    EXPECT_TRUE(xtest::InputIsFree(d));
    EXPECT_EQ(xtest::ChildCount(d, parent), 0);
    delete effect;
    effect = nullptr;
  }
  platform::SetMenuPresenter(nullptr);
}

// An instrument's notice asks a question while the user holds a menu that a
// click in the editor opened: the menu ends before the question shows, the
// user answers it with a click or with Escape, nothing holds the pointer or
// the keyboard afterwards, and the editor takes clicks again.
TEST_F(HfcVstEditorOnX11, AQuestionAskedWhileAMenuIsHeldEndsTheMenuAndIsAnswered) {
  testsupport::CTempFolder bin;  // no dialog program: our own alert asks
  environment.Set("PATH", bin.Path());
  ASSERT_NO_FATAL_FAILURE(OpenEditorWithMenus());
  int presses = 0;
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click ? "a click on Cancel" : "Escape");
    std::optional<int> chosen;
    effect->testEditor->control.onPress = [&] {
      ++presses;
      CHfcPopupMenu menu;
      menu.Create(0, false);
      menu.InsertItem(0, 11, "Copy", 0);
      menu.InsertItem(1, 12, "Paste", 0);
      chosen = menu.TrackPopup(kHostX + 60, kHostY + 60, static_cast<CHfcWindow*>(nullptr), 0);
    };
    const xtest::CQuestionInMenu question(d, click ? NoSymbol : XK_Escape, 2);
    // Each click far enough from the last not to make a double click.
    Move(kHostX + 45 + 20 * presses, kHostY + 40);
    Button(true);
    Button(false);
    ASSERT_TRUE(Until([&] { return chosen.has_value() && question.asked; }));
    EXPECT_FALSE(question.Hung());
    EXPECT_EQ(*chosen, -1) << "nothing was chosen";
    EXPECT_TRUE(question.menuGone && question.inputFree) << "once the question shows";
    EXPECT_EQ(question.answer, 2);
    EXPECT_TRUE(xtest::MenuWindows(d).empty());
    EXPECT_TRUE(xtest::DialogWindows(d).empty());
    EXPECT_TRUE(xtest::InputIsFree(d));
  }
  effect->testEditor->control.onPress = [&] { ++presses; };
  Move(kHostX + 45 + 20 * presses, kHostY + 40);
  Button(true);
  Button(false);
  EXPECT_TRUE(Until([&] { return presses == 3; })) << presses;
  effect->Dispatch(vst2::kEffEditClose);
}

// The editor, its X11 view and the size the host is asked for stay equal: a
// side longer than X allows is cut to the view's, a negative one refused.
TEST_F(HfcVstEditorOnX11, ResizeKeepsEditorViewAndHostRequestEqual) {
  guitest::SHostLog hostLog;
  effect = new CTestEffect();
  effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent));
  XSync(d, False);
  const Window view = FirstChild(d, parent);
  struct SCase {
    int w, h;
    int wantW, wantH;
    const char* hostCall;  // "" when the host is not asked
  };
  const SCase cases[] = {
      // The view is cut to the screen, 400 x 300.
      {40000, 40000, 400, 300, "15 400 300"},
      {401, 20, 400, 20, "15 400 20"},
      {400, 21, 400, 21, "15 400 21"},
      {399, 22, 399, 22, "15 399 22"},
      {-1, 30, 399, 22, ""},
      {30, -1, 399, 22, ""},
      {0, 0, 0, 0, "15 0 0"},
      {kEditorW, kEditorH, kEditorW, kEditorH, "15 140 90"},
  };
  for (const SCase& c : cases) {
    hostLog.calls.clear();
    EXPECT_FALSE(effect->testEditor->Resize(c.w, c.h, true));
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    vst2::ERect* rect = nullptr;
    effect->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->right - rect->left, c.wantW) << size;
    EXPECT_EQ(rect->bottom - rect->top, c.wantH) << size;
    XWindowAttributes a;
    XSync(d, False);
    ASSERT_TRUE(XGetWindowAttributes(d, view, &a));
    EXPECT_EQ(a.width, std::max(1, c.wantW)) << size;
    EXPECT_EQ(a.height, std::max(1, c.wantH)) << size;
    std::vector<std::string> sizeCalls;
    for (const std::string& call : hostLog.calls) {
      if (call.rfind("15 ", 0) == 0) sizeCalls.push_back(call);
    }
    EXPECT_EQ(sizeCalls, c.hostCall[0] ? std::vector<std::string>{c.hostCall} : std::vector<std::string>{}) << size;
  }
  effect->Dispatch(vst2::kEffEditClose);
}

// The display the editor shows on goes away: the plug-in host's process goes
// on, the editor keeps ticking without the connection, and the next open
// connects afresh.
TEST_F(HfcVstEditorOnX11, ALostDisplayLeavesTheHostGoingAndTheNextOpenConnectsAfresh) {
  xtest::CXvfbServer other;
  ASSERT_TRUE(other.Ok()) << other.Why();
  const Window otherParent = xtest::MakeHostWindow(other.Dpy(), 0, 0, kEditorW, kEditorH);
  environment.Set("DISPLAY", other.Name());
  effect = new CTestEffect();
  effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(otherParent));
  ASSERT_TRUE(effect->testEditor->IsOpened());
  other.Kill();
  const int idles = effect->testEditor->idles;
  ASSERT_TRUE(Until([&] { return effect->testEditor->idles >= idles + 3; }));
  effect->testEditor->Update(nullptr);
  EXPECT_FALSE(effect->testEditor->Resize(100, 50, true));
  effect->Dispatch(vst2::kEffEditClose);

  environment.Set("DISPLAY", server.Name());
  effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent));
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 1);
  effect->Dispatch(vst2::kEffEditClose);
}

// A host window that is gone, or a display that is not there: the open
// answers that nothing was opened, and the next open in a real window works.
TEST_F(HfcVstEditorOnX11, AnOpenWithoutAWindowToShowInAnswersNothingOpened) {
  const Window gone = xtest::MakeHostWindow(d, 0, 0, kEditorW, kEditorH);
  XDestroyWindow(d, gone);
  XSync(d, False);
  effect = new CTestEffect();
  EXPECT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(gone)), 0);
  EXPECT_FALSE(effect->testEditor->IsOpened());
  environment.Set("DISPLAY", ":987");
  EXPECT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 0);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
  environment.Set("DISPLAY", server.Name());
  EXPECT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 1);
  effect->Dispatch(vst2::kEffEditClose);
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
}

// A menu opened on a press takes the pointer over from the press: dragging
// to an item and letting go there chooses it, and with the button still held
// a click outside closes the menu.
TEST_F(HfcVstEditorOnX11, AMenuOpenedOnAPressTakesThePointerOverFromThePress) {
  ASSERT_NO_FATAL_FAILURE(OpenEditorWithMenus());
  std::optional<int> answer;
  // As a pop-up button does: the press opens the menu and leaves the pointer
  // to it, held by the press until the release.
  effect->testEditor->control.capture = false;
  effect->testEditor->control.onPress = [&] {
    CHfcPopupMenu menu;
    menu.Create(0, false);
    for (int i = 0; i < 3; ++i) menu.InsertItem(i, 21 + i, ("Item " + std::to_string(i)).c_str(), 0);
    answer = menu.TrackPopupById(kHostX + 80, kHostY + 40, nullptr, 1);
  };
  // The user's hand, one step per tick once the menu is up: steps answer
  // whether they are done.
  using Step = std::function<bool(const XWindowAttributes& menu)>;
  const auto play = [&](int pressX, std::vector<Step> steps) {
    answer.reset();
    size_t next = 0;
    const uint64_t hand = platform::AddTimer(5000, 5000, [&](uint64_t) {
      const std::vector<XWindowAttributes> menus = xtest::MenuWindows(d);
      if (menus.empty() || next == steps.size()) return;
      if (steps[next](menus.front())) ++next;
      XSync(d, False);
    });
    Move(pressX, kHostY + 40);
    Button(true);  // opens the menu and stays down
    XSync(d, False);
    const bool ended = Until([&] { return answer.has_value(); });
    platform::RemoveTimer(hand);
    Button(false);
    XSync(d, False);
    return ended;
  };
  const auto itemCentre = [](const XWindowAttributes& m, int item) {
    return std::pair{m.x + m.width / 2, m.y + 4 + 20 * item + 10};
  };
  ASSERT_TRUE(play(kHostX + 45, {
      [&](const XWindowAttributes& m) { return Move(itemCentre(m, 1).first, itemCentre(m, 1).second + 5), true; },
      [&](const XWindowAttributes& m) { return Move(itemCentre(m, 2).first, itemCentre(m, 2).second), true; },
      [&](const XWindowAttributes&) { return Button(false), true; },
  }));
  EXPECT_EQ(*answer, 23) << "press, drag to the third item, release";
  EXPECT_TRUE(xtest::MenuWindows(d).empty());

  ASSERT_TRUE(play(kHostX + 60, {  // not where the last press was: no double click
      [&](const XWindowAttributes& m) { return Move(m.x + m.width + 40, m.y + m.height + 40), true; },
      [&](const XWindowAttributes&) { return XTestFakeButtonEvent(d, 3, True, CurrentTime), true; },
  }));
  XTestFakeButtonEvent(d, 3, False, CurrentTime);
  EXPECT_EQ(*answer, 0) << "a click outside with the opening button held chooses nothing";
  EXPECT_TRUE(xtest::MenuWindows(d).empty());
  EXPECT_TRUE(xtest::InputIsFree(d));
  effect->Dispatch(vst2::kEffEditClose);
  platform::SetMenuPresenter(nullptr);
}

}  // namespace

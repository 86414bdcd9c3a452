// The X11 window host on a virtual display of the test's own: a child of a
// test window, painted from its surface, fed real input through XTest.

#include <gtest/gtest.h>

#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"
#include "tests/platform/XvfbServer.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using platform::CX11WindowHost;
using platform::EHostPointerEvent;
using platform::SHostPointerEvent;

using xtest::kWait;

struct SRecorder : platform::IHostPointerTarget, platform::IHostKeyTarget {
  void OnHostPointer(const SHostPointerEvent& e) override { events.push_back(e); }
  bool OnHostKey(platform::EHostKeyEvent event, uint8_t ch, int32_t code, uint32_t mods) override {
    keys.push_back(std::to_string(static_cast<int>(event)) + " " + std::to_string(ch) + " " + std::to_string(code) +
                   " " + std::to_string(mods));
    return true;
  }
  void OnHostKeyFocus(bool gained) override { keys.push_back(gained ? "focus" : "unfocus"); }
  void OnHostInputHandled() override { handledAfter.push_back(events.size()); }
  size_t Count(EHostPointerEvent kind) const {
    size_t n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
  }
  std::vector<SHostPointerEvent> events;
  std::vector<std::string> keys;
  std::vector<size_t> handledAfter;  // how many events had come at each end of a batch
};

class X11WindowHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    d = server.Dpy();
    parent = xtest::MakeHostWindow(d, 40, 30, 200, 120);
    host = CX11WindowHost::Create(parent, 160, 100, server.Name());
    ASSERT_TRUE(host);
    host->SetPointerTarget(&rec);
    host->DispatchEvents();  // the first exposure, queued once the window was shown
    XSync(d, False);
  }

  // Pumps the run loop until the condition holds.
  bool Until(const std::function<bool()>& done) {
    XSync(d, False);
    return platform::RunUntil(done, kWait);
  }

  void Move(int x, int y) { XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime), XSync(d, False); }
  void Button(unsigned b, bool down) { XTestFakeButtonEvent(d, b, down, CurrentTime), XSync(d, False); }

  // The window's pixels as the display shows them, 0x00RRGGBB.
  std::vector<uint32_t> Screen(Window w, int width, int height) {
    XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    for (int y = 0; img && y < height; ++y) {
      for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
    }
    if (img) XDestroyImage(img);
    return out;
  }

  void Paint(uint32_t colour) {
    const platform::SPixelBuffer s = host->Surface();
    for (int i = 0; i < s.width * s.height; ++i) s.pixels[i] = colour | static_cast<uint32_t>(i % 7);
    host->Present();
  }

  xtest::CXvfbServer server;
  Display* d = nullptr;
  Window parent = 0;
  std::unique_ptr<CX11WindowHost> host;
  SRecorder rec;
};

TEST_F(X11WindowHostTest, IsAChildAtTheParentsCornerAndLeavesNothingBehind) {
  EXPECT_EQ(xtest::ChildCount(d, parent), 1);
  EXPECT_EQ(host->ClientWidth(), 160);
  EXPECT_EQ(host->ClientHeight(), 100);
  EXPECT_EQ(host->ClientLeft(), 40);
  EXPECT_EQ(host->ClientTop(), 30);
  host->SetCursor(4);
  host->SetCursor(0);
  host->StartTimer(5, [] {});
  host->GrabPointer();
  host.reset();
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
  // The pointer is free again: another client can grab it.
  EXPECT_EQ(XGrabPointer(d, parent, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
}

TEST_F(X11WindowHostTest, RefusesAMissingParentAndADisplayThatIsNotThere) {
  EXPECT_FALSE(CX11WindowHost::Create(parent + 0x100000, 10, 10, server.Name()));
  EXPECT_FALSE(CX11WindowHost::Create(0, 10, 10, server.Name()));
  EXPECT_FALSE(CX11WindowHost::Create(parent, 10, 10, ":987"));
  // The host's display still works after the refused parent.
  EXPECT_TRUE(CX11WindowHost::Create(parent, 10, 10, server.Name()));
}

TEST_F(X11WindowHostTest, ShowsItsSurfaceAndRepaintsExposures) {
  Paint(0x00336699);
  const uint32_t last = 0x336699u | 15999u % 7;
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[15999] == last; }));
  EXPECT_EQ(Screen(host->WindowId(), 160, 100)[0], 0x336699u);
  // Someone scribbles on the window, then the server asks for a repaint of a part.
  GC gc = XCreateGC(d, host->WindowId(), 0, nullptr);
  XSetForeground(d, gc, 0xFF0000);
  XFillRectangle(d, host->WindowId(), gc, 0, 0, 160, 100);
  XFreeGC(d, gc);
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[15999] == 0xFF0000u; }));
  XClearArea(d, host->WindowId(), 10, 10, 30, 30, True);
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[20 * 160 + 20] == (0x336699u | (20 * 160 + 20) % 7); }));
  EXPECT_EQ(Screen(host->WindowId(), 160, 100)[0], 0xFF0000u) << "only the exposed area is repainted";
}

// Only the rectangles presented travel to the server, through memory it
// shares with us where it offers that.
TEST_F(X11WindowHostTest, PresentingRectanglesShowsThemAlone) {
  EXPECT_TRUE(host->UsesSharedMemory()) << "Xvfb on this machine offers MIT-SHM";
  Paint(0x00336699);
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[15999] == (0x336699u | 15999u % 7); }));
  const platform::SPixelBuffer s = host->Surface();
  for (int i = 0; i < s.width * s.height; ++i) s.pixels[i] = 0x00FF8000;
  host->PresentRects({{10, 20, 30, 5}, {150, 90, 20, 20}});  // the second one reaches over the edge
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[20 * 160 + 10] == 0xFF8000u; }));
  const std::vector<uint32_t> shown = Screen(host->WindowId(), 160, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 160; ++x) {
      const bool inside = (x >= 10 && x < 40 && y >= 20 && y < 25) || (x >= 150 && y >= 90);
      const uint32_t old = 0x336699u | static_cast<uint32_t>(y * 160 + x) % 7;
      ASSERT_EQ(shown[static_cast<size_t>(y * 160 + x)], inside ? 0xFF8000u : old) << x << "," << y;
    }
  }
}

// A host made after another one went takes the shared memory that one let
// go, and starts blank all the same; the window it shows takes what is
// presented from it.
TEST_F(X11WindowHostTest, ANewHostsSurfaceStartsBlankWhateverTheOneBeforeDrew) {
  ASSERT_TRUE(host->UsesSharedMemory()) << "Xvfb on this machine offers MIT-SHM";
  Paint(0x00336699);
  host.reset();
  host = CX11WindowHost::Create(parent, 160, 100, server.Name());
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->UsesSharedMemory());
  const platform::SPixelBuffer s = host->Surface();
  ASSERT_EQ(160, s.width);
  ASSERT_EQ(100, s.height);
  EXPECT_EQ(static_cast<ptrdiff_t>(s.width) * s.height, std::count(s.pixels, s.pixels + s.width * s.height, 0u));
  for (int i = 0; i < s.width * s.height; ++i) s.pixels[i] = 0x00FF8000;
  host->Present();
  EXPECT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[15999] == 0xFF8000u; }));
}

// The server reads a shared surface some time after the present returned:
// what the editor draws straight after it must wait for the next present,
// and no pixel of it may slip into the one before.
TEST_F(X11WindowHostTest, DrawingStraightAfterAPresentShowsOnlyWithTheNextOne) {
  const auto fill = [&](uint32_t colour) {
    const platform::SPixelBuffer s = host->Surface();
    std::fill(s.pixels, s.pixels + s.width * s.height, colour);
  };
  for (uint32_t round = 0; round < 20; ++round) {
    const uint32_t presented = 0x102030u + round, drawnAfter = 0x405060u + round;
    fill(presented);
    host->Present();
    fill(drawnAfter);
    ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[0] == presented; })) << round;
    const std::vector<uint32_t> shown = Screen(host->WindowId(), 160, 100);
    ASSERT_EQ(std::count(shown.begin(), shown.end(), presented), 16000) << round;
  }
  host->PresentRects({{0, 0, 160, 100}});
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 160, 100)[15999] == 0x405060u + 19u; }));
}

// The window's place is asked of the server once, and again after the
// plug-in host's window moved.
TEST_F(X11WindowHostTest, ThePositionFollowsMovesOfTheHostsWindow) {
  EXPECT_EQ(host->ClientLeft(), 40);
  XMoveWindow(d, parent, 70, 55);
  ASSERT_TRUE(Until([&] { return host->ClientLeft() == 70 && host->ClientTop() == 55; }));
}

TEST_F(X11WindowHostTest, ResizeReallocatesTheSurface) {
  ASSERT_TRUE(host->Resize(80, 40));
  EXPECT_EQ(host->Surface().width, 80);
  EXPECT_EQ(host->Surface().height, 40);
  Paint(0x00102030);
  ASSERT_TRUE(Until([&] { return Screen(host->WindowId(), 80, 40)[79] == (0x102030u | 79u % 7); }));
  XWindowAttributes a;
  XGetWindowAttributes(d, host->WindowId(), &a);
  EXPECT_EQ(a.width, 80);
  EXPECT_EQ(a.height, 40);
  EXPECT_FALSE(host->Resize(-1, 5));
  EXPECT_EQ(host->ClientWidth(), 80) << "a refused size changes nothing";
}

// A side longer than the screen's (640 x 480) is cut to it at once, however
// long it is asked to be, and the host says the size the window really has.
TEST_F(X11WindowHostTest, SidesAreCutToTheScreen) {
  struct SCase {
    int32_t width, height;
    int32_t wantWidth, wantHeight;
  };
  const SCase cases[] = {{639, 2, 639, 2},       {640, 2, 640, 2},       {641, 2, 640, 2},
                         {2, 479, 2, 479},       {2, 480, 2, 480},       {2, 481, 2, 480},
                         {40000, 40000, 640, 480}, {INT32_MAX, 3, 640, 3}, {0, 0, 0, 0}};
  for (const SCase& c : cases) {
    ASSERT_TRUE(host->Resize(c.width, c.height)) << c.width << "x" << c.height;
    EXPECT_EQ(host->ClientWidth(), c.wantWidth);
    EXPECT_EQ(host->ClientHeight(), c.wantHeight);
    EXPECT_EQ(host->Surface().width, c.wantWidth);
    EXPECT_EQ(host->Surface().height, c.wantHeight);
    XWindowAttributes a;
    XSync(d, False);
    ASSERT_TRUE(XGetWindowAttributes(d, host->WindowId(), &a));
    EXPECT_EQ(a.width, std::max(1, c.wantWidth)) << c.width << "x" << c.height;
    EXPECT_EQ(a.height, std::max(1, c.wantHeight));
  }
  const auto huge = CX11WindowHost::Create(parent, 40000, 40000, server.Name());
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->ClientWidth(), 640);
  EXPECT_EQ(huge->ClientHeight(), 480);
}

// The colour a pixel of the window's visual shows, as 0x00RRGGBB.
uint32_t ShownColour(const XWindowAttributes& a, unsigned long pixel) {
  uint32_t rgb = 0;
  for (const unsigned long mask : {a.visual->red_mask, a.visual->green_mask, a.visual->blue_mask}) {
    const int shift = __builtin_ctzl(mask);
    const unsigned long top = mask >> shift;
    rgb = rgb << 8 | static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
  }
  return rgb;
}

// How far a channel of the visual may be from the colour drawn: half a step
// of its coarsest channel, and one for rounding.
int Tolerance(const XWindowAttributes& a) {
  int widest = 0;
  for (const unsigned long mask : {a.visual->red_mask, a.visual->green_mask, a.visual->blue_mask}) {
    widest = std::max(widest, static_cast<int>(255 / (mask >> __builtin_ctzl(mask))));
  }
  return widest / 2 + 1;
}

// The editor is seen on every kind of screen it may meet: a compositing
// host's 32-bit ARGB window as the parent, a 16-bit screen, and an 8-bit
// screen whose default visual has a colour map (the editor takes its
// true-colour visual). Each colour drawn shows as near as the visual can.
TEST(X11WindowHostScreens, TheSurfaceShowsOnEveryTrueColourScreenAndUnderAnArgbParent) {
  struct SCase {
    const char* what;
    int depth;
    bool argbParent;
  };
  const SCase cases[] = {{"24-bit screen", 24, false},
                         {"ARGB parent", 24, true},
                         {"16-bit screen", 16, false},
                         {"8-bit screen", 8, false}};
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x336699, 0x808080, 0xC0A030};
  constexpr int kW = 8 * 10, kH = 30;
  platform::SetMainThread();
  for (const SCase& c : cases) {
    xtest::CXvfbServer server(320, 240, c.depth);
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    Display* d = server.Dpy();
    Window parent = 0;
    if (c.argbParent) {
      XVisualInfo argb;
      ASSERT_TRUE(XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &argb)) << "Xvfb offers an ARGB visual";
      XSetWindowAttributes wa{};
      wa.colormap = XCreateColormap(d, DefaultRootWindow(d), argb.visual, AllocNone);
      wa.border_pixel = 0;
      wa.background_pixel = 0x80204060;
      parent = XCreateWindow(d, DefaultRootWindow(d), 10, 10, kW + 20, kH + 20, 0, 32, InputOutput, argb.visual,
                             CWColormap | CWBorderPixel | CWBackPixel, &wa);
      XMapWindow(d, parent);
      XSync(d, False);
    } else {
      parent = xtest::MakeHostWindow(d, 10, 10, kW + 20, kH + 20);
    }
    const auto host = CX11WindowHost::Create(parent, kW, kH, server.Name());
    ASSERT_TRUE(host) << c.what;
    const platform::SPixelBuffer s = host->Surface();
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) s.pixels[y * kW + x] = colours[x / 10];
    }
    host->Present();
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, host->WindowId(), &a));
    const auto near = [&](uint32_t shown, uint32_t drawn) {
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((drawn >> shift) & 0xFF)) >
            Tolerance(a)) {
          return false;
        }
      }
      return true;
    };
    const auto shownAll = [&] {
      XImage* img = XGetImage(d, host->WindowId(), 0, 0, kW, kH, AllPlanes, ZPixmap);
      bool all = img != nullptr;
      for (int i = 0; all && i < 8; ++i) all = near(ShownColour(a, XGetPixel(img, i * 10 + 5, kH / 2)), colours[i]);
      if (img) XDestroyImage(img);
      return all;
    };
    XSync(d, False);
    EXPECT_TRUE(platform::RunUntil(shownAll, kWait)) << c.what;
  }
}

TEST_F(X11WindowHostTest, ButtonsMoveAndWheelArriveInGlobalCoordinates) {
  Move(60, 50);
  Button(1, true);
  Move(70, 55);
  Button(1, false);
  Button(3, true);
  Button(3, false);
  Button(2, true);
  Button(2, false);
  Button(4, true);
  Button(4, false);
  Button(7, true);
  Button(7, false);
  ASSERT_TRUE(Until([&] { return rec.Count(EHostPointerEvent::kWheel) == 2; }));
  std::vector<std::string> seen;
  for (const auto& e : rec.events) {
    if (e.kind == EHostPointerEvent::kMoved) continue;
    seen.push_back(std::to_string(static_cast<int>(e.kind)) + " b" + std::to_string(e.button) + " " +
                   std::to_string(e.x) + "," + std::to_string(e.y) + " held" + std::to_string(e.buttons) + " a" +
                   std::to_string(e.axis) + " d" + std::to_string(e.delta));
  }
  const std::vector<std::string> want = {
      "1 b1 60,50 held1 a0 d0", "2 b1 70,55 held0 a0 d0", "1 b2 70,55 held2 a0 d0", "2 b2 70,55 held0 a0 d0",
      "1 b3 70,55 held4 a0 d0", "2 b3 70,55 held0 a0 d0", "10 b0 70,55 held0 a1 d1", "10 b0 70,55 held0 a0 d-1"};
  EXPECT_EQ(seen, want);
  ASSERT_FALSE(rec.handledAfter.empty()) << "the target hears when the input that came together is handled";
  EXPECT_EQ(rec.handledAfter.back(), rec.events.size());
  bool draggedWithButton = false;
  for (const auto& e : rec.events) draggedWithButton |= e.kind == EHostPointerEvent::kMoved && e.x == 70 && e.buttons == 1;
  EXPECT_TRUE(draggedWithButton);
}

// Events the library read while it waited for a reply are no longer on the
// connection for the read watch to see: the loop's next turn handles them,
// with no time passing. At rest nothing wakes the loop.
TEST_F(X11WindowHostTest, EventsReadWhileWaitingForAReplyAreHandledOnTheNextTurnAndNothingWakesTheLoopAtRest) {
  ASSERT_TRUE(Until([&] { return platform::RunPending() == 0; }));
  EXPECT_FALSE(platform::WaitForWork(200'000)) << "the window host woke an idle loop";
  Move(60, 50);
  int32_t x = 0, y = 0;
  host->GetPointer(&x, &y);  // the motion event comes in before the answer
  EXPECT_EQ(x, 60);
  platform::RunPending();
  EXPECT_EQ(rec.Count(EHostPointerEvent::kMoved), 1u);
  ASSERT_TRUE(Until([&] { return platform::RunPending() == 0; }));
  EXPECT_FALSE(platform::WaitForWork(200'000)) << "the window host woke an idle loop";
}

// Each modifier key held during a click, as the framework reads it.
TEST_F(X11WindowHostTest, ModifierKeysOfAClickFollowTheTable) {
  struct SCase {
    KeySym key;
    uint32_t modifiers;
  };
  const SCase cases[] = {{XK_Shift_L, platform::kHostModShift},
                         {XK_Control_L, platform::kHostModCommand},
                         {XK_Alt_L, platform::kHostModOption},
                         {XK_ISO_Level3_Shift, platform::kHostModOption},  // AltGr
                         {XK_Super_L, platform::kHostModControl}};
  int x = 50;
  for (const SCase& c : cases) {
    const KeyCode code = XKeysymToKeycode(d, c.key);
    ASSERT_NE(code, 0) << XKeysymToString(c.key);
    rec.events.clear();
    Move(x += 12, 50);  // never a double click
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    Button(1, true);
    Button(1, false);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    ASSERT_TRUE(Until([&] { return rec.Count(EHostPointerEvent::kUp) == 1; })) << XKeysymToString(c.key);
    for (const auto& e : rec.events) {
      if (e.kind != EHostPointerEvent::kMoved) {
        EXPECT_EQ(e.modifiers, c.modifiers) << XKeysymToString(c.key);
      }
    }
  }
}

TEST_F(X11WindowHostTest, SecondQuickPressAtThePlaceIsADoubleClickAndAThirdStartsOver) {
  Move(80, 60);
  for (int i = 0; i < 3; ++i) Button(1, true), Button(1, false);
  Move(90, 60);  // too far from the last press
  Button(1, true), Button(1, false);
  ASSERT_TRUE(Until([&] { return rec.Count(EHostPointerEvent::kDown) == 4; }));
  std::vector<int> counts;
  for (const auto& e : rec.events) {
    if (e.kind == EHostPointerEvent::kDown) counts.push_back(e.clickCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(X11WindowHostTest, GrabbedPointerIsFollowedOutsideTheWindowOnly) {
  Move(60, 50);
  Move(300, 300);  // outside: not ours
  Move(61, 50);
  ASSERT_TRUE(Until([&] { return !rec.events.empty() && rec.events.back().x == 61; }));
  for (const auto& e : rec.events) EXPECT_NE(e.x, 300);
  host->GrabPointer();
  Move(310, 320);
  ASSERT_TRUE(Until([&] { return rec.events.back().x == 310; }));
  EXPECT_EQ(rec.events.back().y, 320);
  int32_t x = 0, y = 0;
  host->GetPointer(&x, &y);
  EXPECT_EQ(x, 310);
  EXPECT_EQ(y, 320);
  host->ReleasePointer();
  Move(330, 330);
  Move(62, 51);
  ASSERT_TRUE(Until([&] { return rec.events.back().x == 62; }));
  for (const auto& e : rec.events) EXPECT_NE(e.x, 330);
}

TEST_F(X11WindowHostTest, KeysReachTheFocusedTargetWithTheirCodes) {
  host->SetKeyTarget(&rec);
  auto press = [&](KeySym sym, KeySym modifier) {
    const KeyCode modifierCode = modifier ? XKeysymToKeycode(d, modifier) : 0, code = XKeysymToKeycode(d, sym);
    if (modifier) XTestFakeKeyEvent(d, modifierCode, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (modifier) XTestFakeKeyEvent(d, modifierCode, False, CurrentTime);
    XSync(d, False);
  };
  press(XK_a, 0);  // no focus yet: nobody hears it
  ASSERT_TRUE(host->TakeKeyFocus());
  EXPECT_TRUE(host->HasKeyFocus());
  const std::string shift = std::to_string(platform::kHostModShift);
  const std::string command = std::to_string(platform::kHostModCommand);
  struct SCase {
    KeySym sym;
    KeySym modifier;
    std::string heard;  // "event character code modifiers"
  };
  const SCase cases[] = {
      {XK_a, XK_Shift_L, "0 65 -1 " + shift},
      {XK_c, XK_Control_L, "0 99 -1 " + command},  // a command shortcut keeps its letter
      {XK_Return, 0, "0 13 36 0"},
      {XK_KP_Enter, 0, "0 3 76 0"},
      {XK_Tab, 0, "0 9 48 0"},
      {XK_Tab, XK_Shift_L, "0 9 48 " + shift},
      {XK_Escape, 0, "0 27 53 0"},
      {XK_BackSpace, 0, "0 8 51 0"},
      {XK_Delete, 0, "0 127 117 0"},
      {XK_Home, 0, "0 1 115 0"},
      {XK_End, 0, "0 4 119 0"},
      {XK_Prior, 0, "0 11 116 0"},
      {XK_Next, 0, "0 12 121 0"},
      {XK_Left, 0, "0 28 123 0"},
      {XK_Right, XK_Shift_L, "0 29 124 " + shift},
      {XK_Up, 0, "0 30 126 0"},
      {XK_Down, 0, "0 31 125 0"},
  };
  for (const SCase& c : cases) {
    rec.keys.clear();
    press(c.sym, c.modifier);
    ASSERT_TRUE(Until([&] { return !rec.keys.empty() && rec.keys.back()[0] == '2'; })) << c.heard;
    std::vector<std::string> presses;
    for (const auto& k : rec.keys) {
      if (k[0] != '2') presses.push_back(k);  // leave out releases
    }
    EXPECT_EQ(presses, (std::vector<std::string>{c.heard})) << XKeysymToString(c.sym);
  }
  host->DropKeyFocus();
  EXPECT_FALSE(host->HasKeyFocus());
  EXPECT_EQ(rec.keys.back(), "unfocus");
}

// Presses and releases that the server stamps with one time (fake keys, a
// fast typist) are each heard, none taken for auto-repeat; a key held down
// repeats as presses and ends with its one release.
TEST_F(X11WindowHostTest, EveryReleaseIsHeardAndAHeldKeyRepeats) {
  host->SetKeyTarget(&rec);
  ASSERT_TRUE(host->TakeKeyFocus());
  const KeyCode a = XKeysymToKeycode(d, XK_a);
  rec.keys.clear();
  for (int i = 0; i < 50; ++i) {
    XTestFakeKeyEvent(d, a, True, CurrentTime);
    XTestFakeKeyEvent(d, a, False, CurrentTime);
  }
  XSync(d, False);
  ASSERT_TRUE(platform::RunUntil([&] { return rec.keys.size() == 100; }, 2'000'000)) << rec.keys.size();
  for (size_t i = 0; i < rec.keys.size(); ++i) ASSERT_EQ(rec.keys[i], i % 2 ? "2 97 -1 0" : "0 97 -1 0") << i;
  // Held for longer than the server's repeat delay.
  rec.keys.clear();
  XTestFakeKeyEvent(d, a, True, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(Until([&] { return rec.keys.size() >= 3; })) << "the held key repeats";
  XTestFakeKeyEvent(d, a, False, CurrentTime);
  ASSERT_TRUE(Until([&] { return rec.keys.back()[0] == '2'; }));
  EXPECT_EQ(rec.keys.front(), "0 97 -1 0");
  for (size_t i = 1; i + 1 < rec.keys.size(); ++i) EXPECT_EQ(rec.keys[i], "1 97 -1 0") << i;
  EXPECT_EQ(rec.keys.back(), "2 97 -1 0");
}

// A flood of input is handled a batch at a time: the run loop's other work
// (the editor's idle, the instrument) goes on between the batches.
TEST_F(X11WindowHostTest, AFloodOfEventsLeavesTheLoopItsTurns) {
  host->SetKeyTarget(&rec);
  ASSERT_TRUE(host->TakeKeyFocus());
  rec.keys.clear();
  const KeyCode a = XKeysymToKeycode(d, XK_a);
  constexpr size_t kEvents = 20000;
  for (size_t i = 0; i < kEvents / 2; ++i) {
    XTestFakeKeyEvent(d, a, True, CurrentTime);
    XTestFakeKeyEvent(d, a, False, CurrentTime);
  }
  XSync(d, False);
  std::vector<size_t> seenAtTicks;
  const uint64_t timer = platform::AddTimer(0, 1000, [&](uint64_t) { seenAtTicks.push_back(rec.keys.size()); });
  ASSERT_TRUE(platform::RunUntil([&] { return rec.keys.size() == kEvents; }, 60'000'000)) << rec.keys.size();
  platform::RemoveTimer(timer);
  const size_t between = static_cast<size_t>(std::count_if(seenAtTicks.begin(), seenAtTicks.end(), [&](size_t n) {
    return n > 0 && n < kEvents;
  }));
  EXPECT_GE(between, 10u) << "the timer ran while the flood was being handled";
}

// The display goes away under the host: the process goes on, the host asks
// nothing more of the connection, and a new host connects afresh.
TEST_F(X11WindowHostTest, ALostDisplayLeavesTheProcessGoingAndALaterOpenConnectsAfresh) {
  xtest::CXvfbServer other;
  ASSERT_TRUE(other.Ok()) << other.Why();
  const Window otherParent = xtest::MakeHostWindow(other.Dpy(), 10, 10, 100, 100);
  auto lost = CX11WindowHost::Create(otherParent, 80, 60, other.Name());
  ASSERT_TRUE(lost);
  lost->SetKeyTarget(&rec);
  ASSERT_TRUE(lost->TakeKeyFocus());
  int ticks = 0;
  lost->StartTimer(2, [&] { ++ticks; });
  other.Kill();
  ASSERT_TRUE(Until([&] { return rec.keys.size() >= 2; })) << "the pump finds the connection gone";
  EXPECT_EQ(rec.keys, (std::vector<std::string>{"focus", "unfocus"}));
  EXPECT_FALSE(lost->HasKeyFocus());
  // Whatever the editor still asks does nothing and ends nothing.
  lost->Present();
  lost->SetCursor(3);
  lost->GrabPointer();
  lost->ReleasePointer();
  int32_t x = -1, y = -1;
  lost->GetPointer(&x, &y);
  EXPECT_FALSE(lost->Resize(90, 70));
  EXPECT_FALSE(lost->TakeKeyFocus());
  EXPECT_EQ(lost->DispatchEvents(), 0);
  const int before = ticks;
  ASSERT_TRUE(Until([&] { return ticks > before; })) << "the editor's timers go on";
  lost.reset();
  // A new host on a display that is there works as ever.
  auto fresh = CX11WindowHost::Create(parent, 30, 20, server.Name());
  ASSERT_TRUE(fresh);
  Move(45, 35);
  fresh->SetPointerTarget(&rec);
  Button(1, true);
  Button(1, false);
  ASSERT_TRUE(Until([&] { return rec.Count(EHostPointerEvent::kUp) >= 1; }));
}

TEST_F(X11WindowHostTest, TimersRunOnTheRunLoopUntilStopped) {
  int ticks = 0;
  const uint64_t timer = host->StartTimer(2, [&] { ++ticks; });
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(Until([&] { return ticks >= 3; }));
  host->StopTimer(timer);
  const int stopped = ticks;
  platform::RunUntil([] { return false; }, 20'000);
  EXPECT_EQ(ticks, stopped);
}

}  // namespace

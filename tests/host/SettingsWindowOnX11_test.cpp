// The settings window on a display of the test's own: the user's clicks
// (XTest) open a popup's menu and choose an item, drag a slider, and the
// window shows it.

#include "host/MidiEntryList.h"
#include "host/SettingsWindow.h"
#include "host/SettingsWindowFrame.h"
#include "host/SettingsWindowView.h"
#include "platform/MenuTracker.h"
#include "platform/NullAudio.h"
#include "platform/PopupMenu.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "platform/X11MenuPresenter.h"
#include "platform/X11WindowHost.h"
#include "tests/host/SettingsWindowFixture.h"
#include "tests/platform/XvfbServer.h"

#include <X11/Xutil.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kLeft = 40;
constexpr int kTop = 30;

uint32_t PixelAt(Display* d, int x, int y) {
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  const uint32_t p = img ? static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF : 0;
  if (img) XDestroyImage(img);
  return p;
}

class SettingsWindowOnX11Test : public CSettingsWindowFixture {
protected:
  void SetUp() override {
    CSettingsWindowFixture::SetUp();
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    d = server.Dpy();
    presenter = platform::CX11MenuPresenter::Create(server.Name());
    ASSERT_TRUE(presenter);
    platform::SetMenuPresenter(presenter.get());
    platform::VirtualMidiDeviceSpec spec;
    spec.hasDestination = false;
    spec.name = "Keyboard";
    spec.sourceName = "Keys";
    keys = platform::VirtualMidi::Instance().AddDevice(spec);
    spec.name = "Pads";
    spec.sourceName = "Drums";
    pads = platform::VirtualMidi::Instance().AddDevice(spec);

    OpenWindow();

    parent = xtest::MakeHostWindow(d, kLeft, kTop, kSettingsWindowWidth, kSettingsWindowHeight);
    host = platform::CX11WindowHost::Create(parent, kSettingsWindowWidth, kSettingsWindowHeight, server.Name());
    ASSERT_TRUE(host);
    view = std::make_unique<CSettingsWindowView>(*host);
    // The window is on the screen once its pane's face shows.
    ASSERT_TRUE(platform::RunUntil(
        [&] { return PixelAt(d, kLeft + 502, kTop + 100) == SettingsPalette::kPane; }, xtest::kWait));
  }
  void TearDown() override {
    CloseSettingsWindowFrame();
    SetSettingsWindowServices({});
    view.reset();
    host.reset();
    platform::SetMenuPresenter(nullptr);
    CSettingsWindowFixture::TearDown();
  }

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }
  void ClickControl(const SettingsControl& c, int dx = 12) {
    Click(kLeft + c.bounds.left + dx, kTop + (c.bounds.top + c.bounds.bottom) / 2);
  }

  // Whether the display shows the window exactly as the painter draws the
  // model now.
  bool ShownAsPainted() {
    std::vector<uint32_t> painted(size_t(kSettingsWindowWidth) * kSettingsWindowHeight);
    const platform::SPixelBuffer buffer{painted.data(), kSettingsWindowWidth, kSettingsWindowHeight,
                                        kSettingsWindowWidth * 4, false};
    auto g = platform::CGraphics2D::Create(buffer);
    PaintSettingsWindow(getSettingWindow(), *g);
    g->Flush();
    XImage* img = XGetImage(d, DefaultRootWindow(d), kLeft, kTop, kSettingsWindowWidth, kSettingsWindowHeight,
                            AllPlanes, ZPixmap);
    if (!img) return false;
    bool same = true;
    for (int y = 0; same && y < kSettingsWindowHeight; ++y) {
      for (int x = 0; same && x < kSettingsWindowWidth; ++x) {
        same = (static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF) ==
               (painted[size_t(y) * kSettingsWindowWidth + x] & 0xFFFFFF);
      }
    }
    XDestroyImage(img);
    return same;
  }

  // Plays the user one step per tick of a timer (a menu's tracking runs the
  // loop nested) until the steps are done or the time is up.
  bool Play(std::vector<std::function<bool()>> steps) {
    size_t step = 0;
    const uint64_t timer = platform::AddTimer(10000, 10000, [&](uint64_t) {
      if (step < steps.size() && steps[step]()) ++step;
    });
    const bool done = platform::RunUntil([&] { return step == steps.size(); }, 4 * xtest::kWait);
    platform::RemoveTimer(timer);
    return done;
  }

  // Hovers item `item` of the one open menu, waits until it is drawn
  // highlighted, then clicks it.
  std::vector<std::function<bool()>> ChooseMenuItem(int item) {
    auto shown = std::make_shared<XWindowAttributes>();
    const int itemY = platform::CMenuTracker::kBorder + platform::CMenuTracker::kItemHeight * item +
                      platform::CMenuTracker::kItemHeight / 2;
    return {
        [this, shown, itemY] {
          const std::vector<XWindowAttributes> menus = xtest::MenuWindows(d);
          if (menus.size() != 1) return false;
          *shown = menus[0];
          MoveTo(shown->x + 20, shown->y + itemY);
          return true;
        },
        [this, shown, itemY] {
          if (PixelAt(d, shown->x + shown->width - 3, shown->y + itemY) != 0x3468C0) return false;
          Click(shown->x + 20, shown->y + itemY);
          return true;
        },
    };
  }

  xtest::CXvfbServer server{800, 600};
  Display* d = nullptr;
  std::unique_ptr<platform::CX11MenuPresenter> presenter;
  std::unique_ptr<platform::CVirtualMidiDevice> keys;
  std::unique_ptr<platform::CVirtualMidiDevice> pads;
  Window parent = 0;
  std::unique_ptr<platform::CX11WindowHost> host;
  std::unique_ptr<CSettingsWindowView> view;
};

TEST_F(SettingsWindowOnX11Test, ClicksChooseAMidiInputFromItsPopup) {
  const SettingsControl& tab = grabCRef(kSettingsTab);
  const SettingsControl& input = grabCRef(kSettingsMidi, 0);
  std::vector<std::function<bool()>> steps = {
      // The MIDI tab, then the first input's popup.
      [&] {
        Click(kLeft + (tab.bounds.left + tab.bounds.right) / 2, kTop + (tab.bounds.top + tab.bounds.bottom) / 2);
        return true;
      },
      [&] { return grabCRef(kSettingsTab).value == 2 && input.visible; },
      [&] {
        ClickControl(input);
        return true;
      },
  };
  for (auto& step : ChooseMenuItem(2)) steps.push_back(step);  // "Pads Drums"
  steps.push_back([&] { return xtest::MenuWindows(d).empty() && grabCRef(kSettingsMidi, 0).value == 3; });
  ASSERT_TRUE(Play(steps));

  EXPECT_EQ(grabCRef(kSettingsMidi, 0).items[2].text, "Pads Drums");
  // The input rule ran: the others cannot take it any more.
  EXPECT_FALSE(grabCRef(kSettingsMidi, 1).items[2].enabled);
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).items.size(), 2u);
  // And the screen shows the window as the model now stands.
  EXPECT_TRUE(platform::RunUntil([&] { return ShownAsPainted(); }, xtest::kWait));
}

// The user presses on a slider and drags: the value (and the text beside it)
// follows the pointer while the button is held, and stays where it was
// released.
TEST_F(SettingsWindowOnX11Test, ASliderFollowsTheDragUntilTheRelease) {
  getSettingWindow().SetValue(grabCRef(kSettingsTab), 3);
  SettingsControlHit(kSettingsTab, 0);
  const SettingsControl& slider = grabCRef(kSettingsStopPercentage);
  ASSERT_TRUE(slider.visible && slider.enabled);
  const int y = kTop + (slider.bounds.top + slider.bounds.bottom) / 2;
  const int left = kLeft + slider.bounds.left, right = kLeft + slider.bounds.right;
  auto shows = [&](int32_t value) {
    return slider.value == value && grabCRef(kSettingsStaticText, 2).text == std::to_string(value) + "%";
  };
  int32_t middle = -1;
  std::vector<std::function<bool()>> steps = {
      [&] {
        MoveTo(left, y);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        return true;
      },
      [&] { return shows(0); },
      [&] {
        MoveTo((left + right) / 2, y);
        return true;
      },
      [&] {
        middle = slider.value;
        return middle > 30 && middle < 70 && shows(middle) && ShownAsPainted();
      },
      [&] {
        MoveTo(right + 40, y + 30);  // beyond the slider, the button still held
        return true;
      },
      [&] { return shows(100) && ShownAsPainted(); },
      [&] {
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        MoveTo(left, y);
        return true;
      },
  };
  ASSERT_TRUE(Play(steps)) << "the slider did not follow the drag: value " << slider.value << ", middle " << middle;
  // The moves after the release change nothing.
  platform::RunUntil([] { return false; }, 200'000);
  EXPECT_TRUE(shows(100)) << slider.value;
  EXPECT_TRUE(platform::RunUntil([&] { return ShownAsPainted(); }, xtest::kWait));
}

bool Viewable(Display* d, uint64_t window) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, static_cast<Window>(window), &a) && a.map_state == IsViewable;
}

TEST_F(SettingsWindowOnX11Test, TheWindowOfItsOwnHidesOnTheCloseBoxAndKeepsTheEdits) {
  view.reset();  // the frame brings a view of its own
  host.reset();
  ASSERT_TRUE(OpenSettingsWindowFrame(server.Name()));
  const uint64_t window = SettingsWindowId();
  EXPECT_FALSE(SettingsWindowShown());
  ShowSettingsWindow();
  ASSERT_TRUE(platform::RunUntil([&] { return Viewable(d, window); }, xtest::kWait));

  getSettingWindow().SetValue(grabCRef(kSettingsMidi, 0), 2);
  // The window manager's close box: WM_DELETE_WINDOW.
  XEvent close = {};
  close.xclient.type = ClientMessage;
  close.xclient.window = static_cast<Window>(window);
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, static_cast<Window>(window), False, NoEventMask, &close);
  XSync(d, False);
  ASSERT_TRUE(platform::RunUntil([&] { return !SettingsWindowShown() && !Viewable(d, window); }, xtest::kWait));
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 2);

  // Shown again, Cancel hides it and the edits go.
  ShowSettingsWindow();
  ASSERT_TRUE(platform::RunUntil([&] { return Viewable(d, window); }, xtest::kWait));
  SettingsControlHit(kSettingsCancel, 0);
  EXPECT_FALSE(SettingsWindowShown());
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 1);
}

}  // namespace

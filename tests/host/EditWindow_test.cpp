// The edit window on a display of the test's own: the view's size and place,
// the lock, the close that quits, and the menu strip played with the user's
// pointer (XTest).
#include "host/EditWindow.h"

#include "foundation/TQBException.h"
#include "platform/RunLoop.h"
#include "platform/MenuTracker.h"
#include "platform/X11MenuPresenter.h"
#include "tests/gui/Contrast.h"
#include "tests/host/FakeUnitRecord.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>


namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Runs the main loop until done() holds, for at most five seconds.
bool Pump(const std::function<bool()>& done) { return platform::RunUntil(done, 5'000'000); }

using guitest::Contrast;
using guitest::Luminance;

// Each test gets a display, a fake unit loaded from a library and a second X connection. The code
// under test keeps its window, unit and handlers outside the fixture, so TearDown has to clear
// them all.
class EditWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.Ok()) << display.Why();
    environment.Set("DISPLAY", display.Name());
    platform::SetMainThread();
    // The path is the one OpenMusicUnit gets below. Loading a library twice in one process yields
    // the same copy, so the record read here is the one the unit writes to.
    fakeLibrary = dlopen(PV_FAKE_UNIT_MATCH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, fakeLibrary);
    record = reinterpret_cast<testsupport::SFakeUnitRecord* (*)()>(dlsym(fakeLibrary, "FakeUnitRecord"))();
    *record = {};
    platform::SMusicUnitFound found{"pocketVERSAL Plug-In Editor", PV_FAKE_UNIT_MATCH, {}};
    std::string error;
    unit = platform::OpenMusicUnit(found, &error);
    ASSERT_TRUE(unit) << error;
    // A separate client: it sees what the server holds rather than what the window object
    // remembers, and it can act as a window manager would.
    observer = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(nullptr, observer);
    SetEditWindowQuitHandler([this](int32_t status) { quits.push_back(status); });
    SetEditWindowCommandHandler([this](uint32_t command) { commands.push_back(command); });
  }
  void TearDown() override {
    // The window and the reference to the unit go before the unit itself, and the library goes
    // last because record points into it. The null checks matter because TearDown also runs when
    // an assertion ended SetUp early.
    destroyEditWindow();
    setEditUnit(nullptr);
    SetEditWindowQuitHandler(nullptr);
    SetEditWindowCommandHandler(nullptr);
    platform::SetMBarHeight(0);
    unit.reset();
    if (observer != nullptr) XCloseDisplay(observer);
    if (fakeLibrary != nullptr) dlclose(fakeLibrary);
  }

  // Where the window's client area is on the screen, as the server has it.
  std::pair<int, int> ServerPosition() {
    Window child = 0;
    int x = 0, y = 0;
    // Translates the window's own origin (0, 0) into coordinates of the root window.
    XTranslateCoordinates(observer, static_cast<Window>(getEditWindow()->WindowId()), DefaultRootWindow(observer), 0,
                          0, &x, &y, &child);
    return {x, y};
  }

  // Declared first, so it is destroyed after the other members.
  testsupport::CHostDisplay display{kScreenWidth, kScreenHeight};
  testsupport::CScopedEnvironment environment;
  void* fakeLibrary = nullptr;
  testsupport::SFakeUnitRecord* record = nullptr;
  std::unique_ptr<platform::IMusicUnit> unit;
  Display* observer = nullptr;
  std::vector<int32_t> quits;
  std::vector<uint32_t> commands;
};

const uint32_t kCmdOpen = platform::FourCharCode("open");
const uint32_t kCmdSvas = platform::FourCharCode("svas");
const uint32_t kCmdPlay = platform::FourCharCode("PLAY");
const uint32_t kCmdStop = platform::FourCharCode("STOP");

// A separator takes an index like any other item, so in File the disabled "Save Bank As..." is
// item 2.
const std::vector<platform::SMenuDefinition> kMenus = {
    {"File",
     {{"Open Bank...", false, true, kCmdOpen}, {"-", false, false, 0}, {"Save Bank As...", false, false, kCmdSvas}}},
    {"Audio", {{"Play", false, true, kCmdPlay}, {"Stop", false, true, kCmdStop}}},
};

TEST_F(EditWindowTest, TheViewSetsTheSizeAndTheWindowIsCentredBelowAnyMenuBar) {
  // The fake view is 200 x 120; with the strip the window is 200 x 142:
  // centred at x = (1024 - 200) / 2 = 412, y = (768 - 142) / 2 = 313. A menu
  // bar taller than y (no title bar here) pushes it down to m + 2.
  struct SCase {
    int16_t menuBar;
    int expectedY;
  };
  // A bar of 313 only touches the centred y and changes nothing; 314 is the first that moves the
  // window, to 314 + 2 = 316.
  for (const SCase c : {SCase{0, 313}, SCase{312, 313}, SCase{313, 313}, SCase{314, 316}}) {
    platform::SetMBarHeight(c.menuBar);
    createEditWindow(kMenus);
    setEditUnit(unit.get());
    // Creating the window and setting the unit do not open the view; only editSynth does.
    EXPECT_FALSE(isEditing());
    editSynth();
    EXPECT_TRUE(isEditing());
    platform::CX11TopLevelWindow* window = getEditWindow();
    EXPECT_EQ(200, window->ContentWidth());
    EXPECT_EQ(120, window->ContentHeight());
    // The view's parent is the content window below the strip, not the top-level window.
    EXPECT_EQ(window->ContentWindowId(), record->editorParent);
    EXPECT_TRUE(window->Shown());
    EXPECT_EQ(std::make_pair(412, c.expectedY), ServerPosition()) << "menu bar " << c.menuBar;
    destroyEditWindow();
    EXPECT_FALSE(isEditing());
  }
  // One open and one close for each of the four rounds, so destroying the window also closes its
  // view.
  EXPECT_EQ(4, record->editorOpens);
  EXPECT_EQ(4, record->editorCloses);
}

TEST_F(EditWindowTest, WithoutAUnitOrAViewTheWindowRefusesToEdit) {
  createEditWindow({});
  // Here the window exists but has no unit; further down the unit is set but the window is gone.
  // Both must throw.
  EXPECT_THROW(editSynth(), TQBNullException);
  setEditUnit(unit.get());
  destroyEditWindow();
  EXPECT_THROW(editSynth(), TQBNullException);
}

TEST_F(EditWindowTest, TheViewIsIdledFromTheLoop) {
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  EXPECT_TRUE(Pump([&] { return record->editorIdles >= 2; }));
  // Forgetting the unit during editing has to close the view at once, before the window is
  // destroyed.
  setEditUnit(nullptr);
  EXPECT_EQ(1, record->editorCloses);
  const int idles = record->editorIdles;
  // The condition is never true, so the loop simply runs for three idle intervals, time enough for
  // a leftover timer to show itself.
  platform::RunUntil([] { return false; }, 3 * kEditViewIdleMicros);
  EXPECT_EQ(idles, record->editorIdles) << "a forgotten unit is idled no more";
}

TEST_F(EditWindowTest, AViewWithoutControllersIsIdledAtTheRestPace) {
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  // The first idle comes soon; the unit has no controllers to follow, so
  // the next come at the rest pace.
  EXPECT_TRUE(Pump([&] { return record->editorIdles >= 1; }));
  const int first = record->editorIdles;
  // A span of 1.2 rest intervals holds one or two ticks, depending on where it begins. More than
  // two would mean that the view is still idled at the faster pace.
  platform::RunUntil([] { return false; }, kEditViewRestIdleMicros + kEditViewRestIdleMicros / 5);
  EXPECT_GE(record->editorIdles - first, 1) << "the view is idled at rest too";
  EXPECT_LE(record->editorIdles - first, 2) << "idles in one rest interval";
}

TEST_F(EditWindowTest, LockingReopensTheViewAndKeepsTheWindowWhereItWas) {
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  setEditWindowLock(true);
  EXPECT_TRUE(isEditWindowLocked());
  // Locking closes the view and opens it again in the same window, hence two opens and one close.
  EXPECT_EQ(2, record->editorOpens);
  EXPECT_EQ(1, record->editorCloses);
  const auto placed = ServerPosition();

  // The window manager (here: another client) moves it; it goes back.
  XMoveWindow(observer, static_cast<Window>(getEditWindow()->WindowId()), 10, 20);
  // Delivers the move before the loop runs, so the wait below starts with the window away from its
  // place and can only end once it has been put back.
  XSync(observer, False);
  EXPECT_TRUE(Pump([&] { return ServerPosition() == placed; }));

  setEditWindowLock(false);
  XMoveWindow(observer, static_cast<Window>(getEditWindow()->WindowId()), 10, 20);
  XSync(observer, False);
  // Waits until the window object itself reports the new place; the server is asked afterwards to
  // show that the window was not moved back.
  EXPECT_TRUE(Pump([&] {
    int32_t x = 0, y = 0;
    getEditWindow()->GetPosition(&x, &y);
    return x == 10 && y == 20;
  }));
  EXPECT_EQ(std::make_pair(10, 20), ServerPosition());
}

TEST_F(EditWindowTest, ClosingTheWindowQuitsWithStatusZero) {
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  // The message a window manager sends when the user closes a window: WM_PROTOCOLS with
  // WM_DELETE_WINDOW as its first value. With an empty event mask the server hands it to the
  // client that created the window.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = static_cast<Window>(getEditWindow()->WindowId());
  close.xclient.message_type = XInternAtom(observer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(observer, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(observer, close.xclient.window, False, NoEventMask, &close);
  XSync(observer, False);
  EXPECT_TRUE(Pump([&] { return !quits.empty(); }));
  // The handler only records the status, so the test can go on; exactly one quit is expected.
  EXPECT_EQ(std::vector<int32_t>{0}, quits);
}

TEST_F(EditWindowTest, AMenuOfTheStripChosenWithThePointerReportsItsCommandAndADisabledItemNothing) {
  auto presenter = platform::CX11MenuPresenter::Create(display.Name().c_str());
  ASSERT_TRUE(presenter);
  platform::SetMenuPresenter(presenter.get());
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  platform::CX11TopLevelWindow* window = getEditWindow();
  // Named ints rather than a structured binding: the lambdas below use them.
  const std::pair<int, int> placed = ServerPosition();
  const int left = placed.first;
  const int top = placed.second;

  // Opens the menu's title, clicks its item once the menu shows and, when the
  // menu is still there (a disabled item), clicks outside it.
  const auto choose = [&](size_t menu, int item) {
    int32_t titleLeft = 0, titleWidth = 0;
    window->GetMenuTitleBounds(menu, &titleLeft, &titleWidth);
    int stage = 0;
    // The menu has to be on the screen before its item can be clicked, so a timer polls every 10
    // ms while the loop runs. Stage 0 waits for the menu, stage 1 means the item was clicked, and
    // stage 2 means that a click outside was needed to close it.
    const uint64_t timer = platform::AddTimer(10'000, 10'000, [&](uint64_t) {
      if (stage == 2 || display.MenusShown() == 0) return;
      if (stage == 1) {
        display.Click(kScreenWidth - 5, kScreenHeight - 5);
        stage = 2;
        return;
      }
      stage = 1;
      // Adds up the rows above the item. For item 2 of File that is the border, one item height
      // and one separator height.
      int itemTop = platform::CMenuTracker::kBorder;
      for (int i = 0; i < item; ++i) {
        itemTop += kMenus[menu].items[static_cast<size_t>(i)].text == "-" ? platform::CMenuTracker::kSeparatorHeight
                                                                          : platform::CMenuTracker::kItemHeight;
      }
      // Aims 10 pixels below the item's top edge, since the menu hangs directly under the strip.
      display.Click(left + titleLeft + 30, top + window->MenuStripHeight() + itemTop + 10);
    });
    display.Click(left + titleLeft + titleWidth / 2, top + window->MenuStripHeight() / 2);
    EXPECT_TRUE(Pump([&] { return stage > 0 && display.MenusShown() == 0; }));
    platform::RemoveTimer(timer);
    // A few more passes let a late command arrive, which also gives the disabled item a chance to
    // report one by mistake.
    for (int i = 0; i < 5; ++i) platform::RunPending();
  };
  choose(1, 1);
  EXPECT_EQ(std::vector<uint32_t>{kCmdStop}, commands);
  choose(0, 0);
  EXPECT_EQ((std::vector<uint32_t>{kCmdStop, kCmdOpen}), commands);
  choose(0, 2);  // disabled
  EXPECT_EQ((std::vector<uint32_t>{kCmdStop, kCmdOpen}), commands);
  // The presenter belongs to this test and is destroyed on return, so it must be unregistered
  // first.
  platform::SetMenuPresenter(nullptr);
}

TEST_F(EditWindowTest, TheStripIsReadable) {
  createEditWindow(kMenus);
  setEditUnit(unit.get());
  editSynth();
  platform::CX11TopLevelWindow* window = getEditWindow();
  // Gives the window 200 ms of the loop to draw itself before the picture is taken.
  platform::RunUntil([] { return false; }, 200'000);
  const testsupport::SRgbImage strip =
      display.Shown(window->WindowId(), window->ContentWidth(), window->MenuStripHeight() - 1);
  // Fatal, because the pixel reads below need a picture of the full width.
  ASSERT_EQ(window->ContentWidth(), strip.width);
  // A pixel near the corner stands for the background. The darkest pixel is taken as the text, so
  // the test expects dark text on a lighter strip.
  const uint32_t background = strip.At(1, 1);
  uint32_t darkest = background;
  for (uint32_t p : strip.pixels) {
    if (Luminance(p) < Luminance(darkest)) darkest = p;
  }
  EXPECT_GE(Contrast(background, darkest), 4.5) << std::hex << background << " " << darkest;
}

}  // namespace

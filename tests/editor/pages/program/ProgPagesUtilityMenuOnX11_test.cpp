// The utility menu of each page of the Program tab, used as a user does on
// a virtual X display of the test's own: a click on the utility switch
// opens the pop-up menu, a click on an item chooses it; a dialog or the
// write dialog it opens is answered with a click on its OK switch, a file
// dialog with a file. What the command does then reaches the simulated
// instrument (or the file). One row per item the page offers: a page's rows
// are added to the table when the page is built.

#include "editor/browsers/WriteBrowser.h"
#include "editor/dialogs/UtilityCommandDialog.h"
#include "editor/pages/program/ProgEditLayer.h"
#include "editor/shell/MenuItemInfo.h"
#include "platform/FileDialog.h"
#include "platform/MenuTracker.h"
#include "platform/X11MenuPresenter.h"
#include "platform/X11WindowHost.h"
#include "tests/editor/pages/program/ProgPageFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Last, with Xlib's event type renamed: the framework has an XEvent of its own.
#define XEvent XlibEvent
#include "tests/platform/XvfbServer.h"

#include <X11/keysym.h>

namespace {

using namespace progpagetest;
using platform::CMenuTracker;

// What the chosen item leads to before its command runs.
enum class EThen {
  kRuns,        // the command runs at once (after its question)
  kDialogOK,    // a dialog (or the write dialog) opens: its OK switch
  kSaveFile,    // a save dialog: the file to write
};

struct SMenuRow {
  int page;          // in the Program tab
  int subTab;        // the page's lower tab when it matters, else -1
  const char* item;  // the menu text
  EThen then;
  int oscMode = -1;  // the program's oscillator mode the command needs; -1 any
};

constexpr int kW = testsupport::CBrowserPageHost::kWidth;
constexpr int kH = testsupport::CBrowserPageHost::kHeight;
constexpr int kOK = UtilityCommandDialog::kIdOK;
static_assert(kOK == WriteBrowser::kIdSave, "one switch id answers both kinds of dialog");

// The items every Program edit page ends its menu with whose command runs
// within a case's time here. Load and Import (which transmit the whole file
// they read), Receive All, Transmit All and the transmits of all programs or
// a bank pause between their messages for the instrument in a progress run
// that the test's clock does not pass yet, so they are not in the table.
#define PROG_EDIT_TAIL(page)                                                                   \
  SMenuRow{page, -1, "Save...", EThen::kSaveFile},                                             \
      SMenuRow{page, -1, "Export...", EThen::kSaveFile},                                       \
      SMenuRow{page, -1, "Receive All Prog", EThen::kRuns},                                    \
      SMenuRow{page, -1, "Receive Current Prog Bank", EThen::kRuns},                           \
      SMenuRow{page, -1, "Receive Current Prog", EThen::kRuns},                                \
      SMenuRow{page, -1, "Transmit Current Prog", EThen::kRuns}

const SMenuRow kRows[] = {
    // Basic
    {kBasicPage, -1, "Write Program...", EThen::kDialogOK},
    {kBasicPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kBasicPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kBasicPage, 2, "Copy Arpeggiator", EThen::kDialogOK},
    PROG_EDIT_TAIL(kBasicPage),
    // Pitch
    {kPitchPage, -1, "Write Program...", EThen::kDialogOK},
    {kPitchPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kPitchPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kPitchPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kPitchPage),
    // Filter
    {kFilterPage, -1, "Write Program...", EThen::kDialogOK},
    {kFilterPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kFilterPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kFilterPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kFilterPage),
    // Amp
    {kAmpPage, -1, "Write Program...", EThen::kDialogOK},
    {kAmpPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kAmpPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kAmpPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kAmpPage),
    // AMS mixer and key track
    {kAMSPage, -1, "Write Program...", EThen::kDialogOK},
    PROG_EDIT_TAIL(kAMSPage),
};

class ProgUtilityMenuOnX11 : public ProgPageTest, public ::testing::WithParamInterface<SMenuRow> {
protected:
  void SetUp() override {
    ProgPageTest::SetUp();
    if (HasFatalFailure()) return;
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    d = server.Dpy();
    menus = platform::CX11MenuPresenter::Create(server.Name());
    ASSERT_TRUE(menus);
    platform::SetMenuPresenter(menus.get());
    platform::SetFileDialogPresenter(&files);
    top = xtest::MakeHostWindow(d, 0, 0, kW, kH);
    ASSERT_NE(0u, top);
    x11 = platform::CX11WindowHost::Create(top, kW, kH, server.Name());
    ASSERT_TRUE(x11);
    host.UseNativeWindow(x11.get());
    main.mNeedRefresh = true;
  }
  void TearDown() override {
    host.UseNativeWindow(nullptr);
    x11.reset();
    platform::SetFileDialogPresenter(nullptr);
    platform::SetMenuPresenter(nullptr);
    menus.reset();
    ProgPageTest::TearDown();
  }

  // The editor's run loop and idle ticks at a user's pace until the
  // condition holds (20 s at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      Tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void ClickAt(int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }
  void ClickControl(const CHfcControl* control) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, control->GetWidth() / 2, control->GetHeight() / 2, &x, &y);
    ClickAt(x, y);
  }
  // The item's centre below the menu's top, counting the items before it.
  static int ItemCentre(const std::list<MenuItemInfo>& items, const std::string& text) {
    int y = CMenuTracker::kBorder;
    for (const MenuItemInfo& item : items) {
      if (item.id != MenuItemInfo::kId_Separator && item.text == text) return y + CMenuTracker::kItemHeight / 2;
      y += item.id == MenuItemInfo::kId_Separator ? CMenuTracker::kSeparatorHeight : CMenuTracker::kItemHeight;
    }
    return -1;
  }
  // The user opens the utility menu with the switch and clicks the item; the
  // menu's run holds the editor's loop meanwhile, so a hand of its own plays
  // the menu. True once the menu has gone with the item chosen.
  bool ChooseInUtilityMenu(int itemY) {
    CHfcControl* utility = main.GetControlById(Z52407BackgroundLayer::kUtilitySwitchId, 0);
    if (!utility) return false;
    std::atomic<bool> chosen{false};
    // The menu is pumped by a timer of the editor's loop: the hand moves the
    // test's clock on at a user's pace while the menu is up.
    platform::CManualClock& clock = f.testTime->Clock();
    ClickControl(utility);
    std::thread hand([&] {
      bool clicked = false;
      for (int i = 0; i < 1000; ++i) {
        clock.Advance(10'000);
        const std::vector<XWindowAttributes> shown = xtest::MenuWindows(d);
        if (clicked && shown.empty()) {
          chosen.store(true);
          return;
        }
        // A click the menu did not take yet (it was still being drawn) is
        // made again.
        if (shown.size() == 1 && i % 30 == 0) {
          XTestFakeMotionEvent(d, DefaultScreen(d), shown[0].x + 30, shown[0].y + itemY, CurrentTime);
          XSync(d, False);
          std::this_thread::sleep_for(std::chrono::milliseconds(80));
          ClickAt(shown[0].x + 30, shown[0].y + itemY);
          clicked = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // Only a hang comes here: the menu is dismissed so that the case ends.
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), True, CurrentTime);
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), False, CurrentTime);
      XSync(d, False);
    });
    const bool gone = Within([&] { return chosen.load(); });
    hand.join();
    return gone;
  }
  // What the instrument has received so far, the fixture's probes not counted.
  size_t Received() {
    const auto received = f.instrument->Received();
    return static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const auto& m) {
      return !(m.size() == 1 && m[0] == 0xFE);
    }));
  }
  // The messages shown so far.
  std::string Boxes() const {
    std::string out;
    for (const auto& request : f.alerts.Requests()) out += "[" + request.message + "] ";
    return out;
  }

  xtest::CXvfbServer server{kW + 50, kH + 50};
  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11MenuPresenter> menus;
  std::unique_ptr<platform::CX11WindowHost> x11;
  platform::CScriptedFileDialogPresenter files;
  testsupport::CTempFolder folder;
};

TEST_P(ProgUtilityMenuOnX11, TheItemChosenInTheMenuRunsItsCommand) {
  const SMenuRow& row = GetParam();
  auto* page = ShowPage<ProgEditLayer>(row.page);
  ASSERT_NE(nullptr, page);
  if (row.subTab >= 0) {
    page->SetActiveSublevelTabIndex(row.subTab, false);
    Tick();
    Tick();
  }
  if (row.oscMode >= 0) {
    PanelChange(page, eModeProgEdit, ProgEditLayer::kOSCModeId, row.oscMode);
    Tick();
  }
  std::list<MenuItemInfo> items;
  page->GetMenuItemInfoList(items);
  const int itemY = ItemCentre(items, row.item);
  ASSERT_GE(itemY, 0) << "the page does not offer " << row.item;

  const std::string path = folder / "data";
  if (row.then == EThen::kSaveFile) files.QueueAnswer({true, path, -1});
  // The user answers the command's question with OK.
  f.alerts.QueueAnswer(1);
  const size_t filesBefore = files.Requests().size();
  const size_t before = Received();
  Tick();

  // A transfer's pauses between its messages wait for the clock: it moves on
  // whenever nothing else is due.
  testsupport::CPassingTimeouts passing(f.testTime->Clock());
  ASSERT_TRUE(ChooseInUtilityMenu(itemY));
  switch (row.then) {
    case EThen::kRuns:
      EXPECT_TRUE(Within([&] { return Received() > before; })) << "nothing reached the instrument; " << Boxes();
      break;
    case EThen::kDialogOK: {
      ASSERT_TRUE(Within([&] { return main.GetModalPage() != nullptr; })) << "no dialog opened";
      CTabPageLayer* dialog = main.GetModalPage();
      CHfcControl* ok = dialog->GetControlById(kOK, 0);
      ASSERT_NE(nullptr, ok);
      ASSERT_TRUE(Within([&] { return ok->mEnabled; }));
      ClickControl(ok);
      EXPECT_TRUE(Within([&] { return Received() > before && main.GetModalPage() == nullptr; }))
          << "OK sent nothing to the instrument; " << Boxes();
      break;
    }
    case EThen::kSaveFile:
      EXPECT_TRUE(Within([&] { return files.Requests().size() > filesBefore && std::filesystem::exists(path); }));
      break;
  }
  for (const auto& request : f.alerts.Requests()) {
    EXPECT_NE(platform::EAlertKind::kStop, request.kind) << "an error: " << request.message;
  }
}

std::string RowName(const ::testing::TestParamInfo<SMenuRow>& info) {
  static constexpr struct {
    int page;
    const char* name;
  } kPageNames[] = {{kBasicPage, "Basic_"}, {kPitchPage, "Pitch_"}, {kFilterPage, "Filter_"}, {kAmpPage, "Amp_"},
                    {kAMSPage, "AMS_"}};
  std::string name = "Page_";
  for (const auto& entry : kPageNames) {
    if (entry.page == info.param.page) name = entry.name;
  }
  for (const char* c = info.param.item; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(ProgramPages, ProgUtilityMenuOnX11, ::testing::ValuesIn(kRows), RowName);

}  // namespace

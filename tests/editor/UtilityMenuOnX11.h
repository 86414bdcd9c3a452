#pragma once
// A page's utility menu used as a user does on a virtual X display of the
// test's own: a click on the utility switch opens the pop-up menu, a click
// on an item chooses it; a dialog (or the write or rename dialog) it opens
// is answered with a click on its OK switch, a file dialog with a file.
// What the command does then reaches the simulated instrument, a file or
// the editor's own data. Any fixture over the main window
// (paneltest::MainModeTest) takes it on as its base.
//
// Include it last: Xlib's macros follow it, with Xlib's event type renamed
// (the framework has an XEvent of its own).

#include "editor/browsers/WriteBrowser.h"
#include "editor/dialogs/UtilityCommandDialog.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "persist/PersistTypes.h"
#include "platform/FileDialog.h"
#include "platform/MenuTracker.h"
#include "platform/ProgressWindow.h"
#include "platform/X11MenuPresenter.h"
#include "platform/X11WindowHost.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

#define XEvent XlibEvent
#include "tests/platform/XvfbServer.h"

#include <X11/keysym.h>

namespace menutest {

// What the chosen item leads to, and what shows that its command ran.
enum class EThen {
  kRuns,          // the command runs at once (after its question): the instrument receives
  kDialogOK,      // a dialog opens; its OK sends to the instrument
  kDialogKeeps,   // a dialog opens; its OK changes the editor's own data only: the dialog closes
  kSaveFile,      // a save dialog: the file is written
  kOpenFile,      // an open dialog given a file the editor wrote: its data go to the instrument
  kChooseFile,    // an open dialog given a file the editor wrote: the choice is the editor's own
  kKeeps,         // nothing to answer but the question: the editor's own data only
};

// One display for the program's cases, started by the first and ended at the
// program's exit: a server's start costs more than most cases, and each case
// makes its windows and its menus' connection and ends them.
inline xtest::CXvfbServer& SharedServer() {
  static xtest::CXvfbServer server{testsupport::CBrowserPageHost::kWidth + 50,
                                   testsupport::CBrowserPageHost::kHeight + 50};
  return server;
}

template <class TBase>
class CUtilityMenuOnX11 : public TBase {
protected:
  static constexpr int kW = testsupport::CBrowserPageHost::kWidth;
  static constexpr int kH = testsupport::CBrowserPageHost::kHeight;
  static constexpr int kOK = UtilityCommandDialog::kIdOK;
  static_assert(kOK == WriteBrowser::kIdSave, "one switch id answers both kinds of dialog");

  void SetUp() override {
    TBase::SetUp();
    if (this->HasFatalFailure() || this->IsSkipped()) return;
    xtest::CXvfbServer& server = SharedServer();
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
    this->host.UseNativeWindow(x11.get());
    this->main.mNeedRefresh = true;
  }
  void TearDown() override {
    this->host.UseNativeWindow(nullptr);
    x11.reset();
    platform::SetFileDialogPresenter(nullptr);
    platform::SetMenuPresenter(nullptr);
    menus.reset();
    // The next case finds the screen as the first found it.
    if (top != 0) {
      XDestroyWindow(d, top);
      XSync(d, False);
    }
    TBase::TearDown();
  }

  // The editor's run loop and idle ticks at a user's pace until the
  // condition holds (20 s at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      this->Tick();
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

  // The user brings the mode tab's page to the front: `page` is it, its menu
  // ready to be asked for.
  void ShowModePage(int mode, int index, EditTabPageLayerBase** page) {
    CTabControl* tab = this->main.GetModeTab(mode);
    ASSERT_NE(nullptr, tab);
    tab->SetActivePageByIndex(index, false);
    this->Tick();
    this->Tick();
    ASSERT_EQ(index, tab->GetActiveIndex());
    *page = dynamic_cast<EditTabPageLayerBase*>(tab->GetTabPageLayer(index));
    ASSERT_NE(nullptr, *page);
  }

  // The file a file dialog is answered with; of a kind an open dialog is
  // given, the editor writes it first.
  void DialogFile(Z52407::FTYPE kind, std::string* path) {
    *path = folder / "data";
    if (kind != Z52407::FTYPE_NONE) {
      ASSERT_TRUE(this->f.synth->SaveFile(path->c_str(), kind, 0));
    }
  }

  // The item's centre below the menu's top, counting the items before it;
  // -1 when the page does not offer it.
  static int ItemCentre(const std::list<MenuItemInfo>& items, const std::string& text) {
    int y = platform::CMenuTracker::kBorder;
    for (const MenuItemInfo& item : items) {
      if (item.id != MenuItemInfo::kId_Separator && item.text == text) return y + platform::CMenuTracker::kItemHeight / 2;
      y += item.id == MenuItemInfo::kId_Separator ? platform::CMenuTracker::kSeparatorHeight
                                                  : platform::CMenuTracker::kItemHeight;
    }
    return -1;
  }

  // The user opens the utility menu with the switch and clicks the item; the
  // menu's run holds the editor's loop meanwhile, so a hand of its own plays
  // the menu. True once the menu has gone with the item chosen.
  bool ChooseInUtilityMenu(int itemY) {
    CHfcControl* utility = this->main.GetControlById(Z52407BackgroundLayer::kUtilitySwitchId, 0);
    if (!utility) return false;
    std::atomic<bool> chosen{false};
    // The menu is pumped by a timer of the editor's loop: the hand moves the
    // test's clock on at a user's pace while the menu is up, only while all
    // is at rest, as every mover of the clock does: the command the click
    // starts may already wait for the instrument's answer.
    platform::CManualClock& clock = this->f.testTime->Clock();
    ClickControl(utility);
    std::thread hand([&] {
      bool clicked = false;
      for (int i = 0; i < 1000; ++i) {
        clock.PassToNextDeadline([] { return testsupport::NothingDueNow(std::chrono::milliseconds(50)); }, 10'000);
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
    const auto received = this->f.instrument->Received();
    return static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const auto& m) {
      return !(m.size() == 1 && m[0] == 0xFE);
    }));
  }
  // The messages shown so far.
  std::string ShownBoxes() const {
    std::string out;
    for (const auto& request : this->f.alerts.Requests()) out += "[" + request.message + "] ";
    return out;
  }

  // The user chooses the item in the page's utility menu and answers what it
  // opens; what shows the command ran is expected. `file` is the file a file
  // dialog is answered with: for an open dialog, one the test has written.
  // `choice` is what the user picks in a dialog before OK, where its first
  // offer cannot be carried out (a swap of an effect with itself): the
  // dialog's control of that id takes the value, as its pick reports it.
  struct SChoice {
    int id = -1;
    int value = 0;
  };
  void ChooseAndAnswer(EditTabPageLayerBase* page, const std::string& item, EThen then, const std::string& file,
                       SChoice choice = {}) {
    std::list<MenuItemInfo> items;
    page->GetMenuItemInfoList(items);
    const int itemY = ItemCentre(items, item);
    ASSERT_GE(itemY, 0) << "the page does not offer " << item;

    if (then == EThen::kSaveFile || then == EThen::kOpenFile || then == EThen::kChooseFile) {
      files.QueueAnswer({true, file, -1});
    }
    // The user answers the command's question with OK.
    this->f.alerts.QueueAnswer(1);
    const size_t filesBefore = files.Requests().size();
    const size_t before = Received();
    this->Tick();

    // A transfer's pauses between its messages wait for the clock: it moves
    // on whenever nothing else is due, also where the run loop waits on the
    // display's connection rather than on the clock.
    testsupport::CPassingTimeouts passing(this->f.testTime->Clock());
    testsupport::CPassingTime time(this->f.testTime->Clock());
    ASSERT_TRUE(ChooseInUtilityMenu(itemY));
    // Sent, and a transfer's progress window gone: the whole command ran.
    const auto sent = [&] {
      platform::SShownProgress progress;
      return Received() > before && !platform::ShownProgress(&progress);
    };
    const auto noDialog = [&] { return this->main.GetModalPage() == nullptr; };
    switch (then) {
      case EThen::kRuns:
        EXPECT_TRUE(Within(sent)) << "nothing reached the instrument; " << ShownBoxes();
        break;
      case EThen::kDialogOK:
      case EThen::kDialogKeeps: {
        ASSERT_TRUE(Within([&] { return !noDialog(); })) << "no dialog opened";
        CTabPageLayer* dialog = this->main.GetModalPage();
        CHfcControl* ok = dialog->GetControlById(kOK, 0);
        ASSERT_NE(nullptr, ok);
        if (choice.id >= 0) {
          CHfcControl* picked = dialog->GetControlById(choice.id, 0);
          ASSERT_NE(nullptr, picked);
          picked->SetIntValue(choice.value, true);
          this->Tick();
        }
        ASSERT_TRUE(Within([&] { return ok->mEnabled; }));
        ClickControl(ok);
        if (then == EThen::kDialogOK) {
          EXPECT_TRUE(Within([&] { return sent() && noDialog(); }))
              << "OK sent nothing to the instrument; " << ShownBoxes();
        } else {
          EXPECT_TRUE(Within(noDialog)) << "OK left the dialog open; " << ShownBoxes();
        }
        break;
      }
      case EThen::kSaveFile:
        EXPECT_TRUE(Within([&] { return files.Requests().size() > filesBefore && std::filesystem::exists(file); }));
        break;
      case EThen::kOpenFile:
        EXPECT_TRUE(Within([&] { return files.Requests().size() > filesBefore && sent(); }))
            << "the file's data did not reach the instrument; " << ShownBoxes();
        break;
      case EThen::kChooseFile:
        EXPECT_TRUE(Within([&] { return files.Requests().size() > filesBefore; }));
        // What it does with the file runs on the loop: a few ticks more.
        for (int i = 0; i < 3; ++i) this->Tick();
        break;
      case EThen::kKeeps:
        // The command's question was put and answered.
        EXPECT_TRUE(Within([&] {
          const auto& asked = this->f.alerts.Requests();
          return std::any_of(asked.begin(), asked.end(), [&](const auto& r) { return r.message == item + "?"; });
        })) << ShownBoxes();
        for (int i = 0; i < 3; ++i) this->Tick();
        break;
    }
    for (const auto& request : this->f.alerts.Requests()) {
      EXPECT_NE(platform::EAlertKind::kStop, request.kind) << "an error: " << request.message;
    }
  }

  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11MenuPresenter> menus;
  std::unique_ptr<platform::CX11WindowHost> x11;
  platform::CScriptedFileDialogPresenter files;
  testsupport::CTempFolder folder;
};

// A row's name for the case list: the letters and digits of its texts.
inline std::string CaseName(std::initializer_list<const char*> texts) {
  std::string name;
  for (const char* text : texts) {
    for (const char* c = text; *c; ++c) {
      if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    name += '_';
  }
  name.pop_back();
  return name;
}

}  // namespace menutest

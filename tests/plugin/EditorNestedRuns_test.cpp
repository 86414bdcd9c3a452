// The effect's editor while one of its handlers waits in a nested run of the
// message thread's loop: the utility menu, a dialog's message box, the write
// dialog's "Are you sure?", a dialog's command waiting for the instrument,
// the error box of the Load dialog's answer.
// Meanwhile the host closes the editor through the effect's dispatcher, or
// the instrument changes its mode. The effect runs in process with its own
// message thread, its editor on a virtual display of the test's own, and the
// user's clicks come from the display (XTest). Nothing is freed under the
// waiting handler, the runs the window opened end with the close, and the
// editor opens again and plays the instrument from its keyboard.
#include "plugin/Z524X7Vst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/browsers/WriteBrowser.h"
#include "editor/dialogs/UtilityCommandDialog.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/MenuItemInfo.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcControl.h"
#include "model/SectionTypes.h"
#include "platform/Alert.h"
#include "platform/FileDialog.h"
#include "platform/MenuTracker.h"
#include "platform/PopupMenu.h"
#include "platform/RunLoop.h"
#include "platform/X11MenuPresenter.h"
#include "plugin/Z5X47VstEditor.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTime.h"

namespace {

using namespace platform::vst2;

constexpr int kPanelW = 812, kPanelH = 600;
// The utility switch and the keyboard's lowest key (A0) on the panel.
constexpr int kUtilityX = 404 + 10, kUtilityY = 67 + 8;
constexpr int kLowestKeyX = 131 + 4, kLowestKeyY = 595 - 10;
constexpr uint8_t kLowestNote = 21;

// Shows a message box as every presenter does, in a modal run of the loop,
// until the test answers for the user or the run is ended from outside.
class CParkedAlerts : public platform::IAlertPresenter {
public:
  static constexpr uint64_t kRun = 0xA1E27;
  int32_t Present(const platform::SAlertRequest& request) override {
    {
      std::lock_guard<std::mutex> hold(mMutex);
      mTitles.push_back(request.message);
    }
    mAnswer.store(0);
    mParked.store(true);
    platform::RunModal(kRun);
    mParked.store(false);
    return mAnswer.load();
  }
  bool Parked() const { return mParked.load(); }
  void Answer(int32_t item) {
    mAnswer.store(item);
    platform::EndModal(kRun);
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> hold(mMutex);
    return mTitles;
  }

private:
  std::mutex mMutex;
  std::vector<std::string> mTitles;
  std::atomic<int32_t> mAnswer{0};
  std::atomic<bool> mParked{false};
};

// What waits in the nested run, and what happens meanwhile.
enum class EWait { kUtilityMenu, kDialogMessageBox, kWriteQuestion, kCommandPause, kLoadErrorBox };
enum class EMeanwhile { kHostCloses, kInstrumentChangesMode };

struct SCase {
  const char* name;
  EWait wait;
  EMeanwhile meanwhile;
};

// The effect in process with its own message thread, connected to the
// simulated instrument, its editor's window to be opened in a host's window
// on the display.
class EditorOnADisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!display.Ok()) GTEST_SKIP() << display.Why();
    environment.Set("DISPLAY", display.Name());
    environment.Set("PATH", folder / "bin");  // no dialog programs: our own presenters
    ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str()));
    HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR));  // the build's art
    platform::SetAlertPresenter(&alerts);
    platform::SetFileDialogPresenter(&files);
    // The menus on a connection of the test's own, closed before the display ends.
    menus = platform::CX11MenuPresenter::Create(display.Name().c_str());
    ASSERT_NE(menus, nullptr);
    platform::SetMenuPresenter(menus.get());
    effect = QF8EditorCreateEffectInstance(testsupport::CTestHost::Callback);
    ASSERT_NE(effect, nullptr);
    Send(kEffSetSampleRate, 0, nullptr, 48000.0f);
    Send(kEffSetBlockSize, 64);
    Send(kEffMainsChanged, 1);
    ASSERT_TRUE(Within([&] {
      Play(0x9F, 1, 1);
      return Received({0x9F, 1, 1});
    }));
    // Connected. The cases run in real time, as a host drives the editor.
    passing.reset();
    ASSERT_TRUE(testTime->CatchUpWithTheSystemClock()) << "the connection's test time ran past the system clock";
    testTime.reset();
    hostWindow = display.MakeWindow(0, 0, kPanelW, kPanelH);
  }
  void TearDown() override {
    if (effect != nullptr) Send(kEffClose);
    platform::SetAlertPresenter(nullptr);
    platform::SetFileDialogPresenter(nullptr);
    platform::SetMenuPresenter(nullptr);
    menus.reset();
    HfcMacSetBundle(nullptr);
    CAtomicInstance::SetName(CAtomicInstance::kDefaultName);
  }

  intptr_t Send(int32_t opcode, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, 0, value, ptr, opt);
  }
  void Play(uint8_t status, uint8_t data1, uint8_t data2) {
    CHostEvents events({{status, data1, data2, 0}});
    Send(kEffProcessEvents, 0, events.List());
    ProcessBlock();
  }
  void ProcessBlock() {
    float left[64], right[64];
    float* outputs[2] = {left, right};
    effect->processReplacing(effect, nullptr, outputs, 64);
  }
  bool Received(const CSimulatedInstrument::Bytes& message) {
    for (const auto& m : instrument.Received()) {
      if (m == message) return true;
    }
    return false;
  }
  // Sends the host's idle calls every 20 ms until the condition holds; only
  // a hang meets the bound.
  bool Within(const std::function<bool()>& done, int seconds = 60) {
    for (int i = 0; i < seconds * 50; ++i) {
      if (done()) return true;
      Send(kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  void Open() { ASSERT_EQ(Send(kEffEditOpen, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow))), 1); }
  // The main window, read under the loop's lock; null while none is open.
  template <typename Read>
  auto WithMain(Read read) {
    platform::CLoopLock hold;
    Z5X47VstEditor* editor = static_cast<Z524X7Vst*>(effect->object)->GetEditorObject();
    return read(editor != nullptr ? editor->GetMainLayer() : nullptr);
  }
  void Click(int x, int y) { display.Click(x, y); }
  // Clicks the control of the open dialog or browser, a few pixels inside it.
  void ClickInModalPage(int id) {
    int x = -1, y = -1;
    ASSERT_TRUE(Within([&] {
      return WithMain([&](Z52407BackgroundLayer* main) {
        CTabPageLayer* page = main ? main->GetModalPage() : nullptr;
        CHfcControl* control = page ? page->GetControlById(id, 0) : nullptr;
        if (!control) return false;
        x = page->GetRect().left + control->mRect.left + 8;
        y = page->GetRect().top + control->mRect.top + 6;
        return true;
      });
    }));
    Click(x, y);
  }
  bool ModalPageOpen() {
    return WithMain([](Z52407BackgroundLayer* main) { return main && main->GetModalPage() != nullptr; });
  }
  // Brings the nested run of the case about and waits until it waits.
  void StartTheWait(EWait wait) {
    switch (wait) {
      case EWait::kUtilityMenu:
        Click(kUtilityX, kUtilityY);
        ASSERT_TRUE(Within([&] { return display.MenusShown() > 0 && platform::ModalDepth() == 1; }));
        return;
      case EWait::kDialogMessageBox:
        // The dialog's command is refused before it leaves (the source is
        // not one the instrument's mode copies from): its error box.
        OpenDialog();
        ClickInModalPage(UtilityCommandDialog::kIdOK);
        ASSERT_TRUE(Within([&] { return alerts.Parked(); }));
        return;
      case EWait::kWriteQuestion:
        OpenWriteBrowser();
        ClickInModalPage(WriteBrowser::kIdSave);
        ASSERT_TRUE(Within([&] { return alerts.Parked(); }));
        askedAt = instrument.Received().size();
        return;
      case EWait::kCommandPause:
        // The write, confirmed, waits for the instrument's answer 1.5 s long.
        instrument.SetAnswerDelay(1500);
        OpenWriteBrowser();
        ClickInModalPage(WriteBrowser::kIdSave);
        ASSERT_TRUE(Within([&] { return alerts.Parked(); }));
        receivedBefore = instrument.Received().size();
        alerts.Answer(1);
        ASSERT_TRUE(Within([&] { return instrument.Received().size() > receivedBefore; }));
        // Only the write's answer is late; what the instrument sends later
        // (after its mode change) comes at once.
        instrument.SetAnswerDelay(0);
        return;
      case EWait::kLoadErrorBox: {
        // The Load dialog's answer arrives on the loop: a file that is no
        // data of the instrument, and its error box.
        const std::string bad = folder / "bad.PVLall";
        std::ofstream(bad) << "no data of the instrument";
        files.QueueAnswer({true, bad, 0});
        WithMain([](Z52407BackgroundLayer* main) {
          main->RunFileCommand(MenuItemInfo::kId_Load, -1);
          return true;
        });
        ASSERT_TRUE(Within([&] { return alerts.Parked(); }));
        return;
      }
    }
  }
  void OpenWriteBrowser() {
    WithMain([](Z52407BackgroundLayer* main) {
      main->OpenWriteBrowser();
      return true;
    });
  }
  void OpenDialog() {
    WithMain([](Z52407BackgroundLayer* main) {
      main->OpenCopyFromProgramBrowser();
      return true;
    });
  }
  // The editor shows the panel and its keyboard plays the instrument.
  void ExpectTheEditorWorks() {
    EXPECT_TRUE(Within([&] { return WithMain([](Z52407BackgroundLayer* main) { return main != nullptr; }); }));
    EXPECT_EQ(display.ChildCount(hostWindow), 1);
    EXPECT_TRUE(Within([&] { return !ModalPageOpen(); }));
    const size_t before = instrument.Received().size();
    Click(kLowestKeyX, kLowestKeyY);
    EXPECT_TRUE(Within([&] {
      const auto received = instrument.Received();
      for (size_t i = before; i < received.size(); ++i) {
        if (received[i].size() == 3 && (received[i][0] & 0xF0) == 0x90 && received[i][1] == kLowestNote) return true;
      }
      return false;
    }));
  }

  testsupport::CHostDisplay display{900, 700};
  testsupport::CTempFolder folder;
  testsupport::CScopedEnvironment environment;
  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  // The connection's pauses and timeouts are not what the cases show: they
  // pass in test time, which ends once the plug-in is connected.
  std::optional<testsupport::CTestTime> testTime{std::in_place, testsupport::CTestTime::BehindTheSystemClock()};
  std::optional<testsupport::CPassingTimeouts> passing{std::in_place, testTime->Clock()};
  CSimulatedInstrument instrument;
  testsupport::CTestHost host;
  CParkedAlerts alerts;
  platform::CScriptedFileDialogPresenter files;
  std::unique_ptr<platform::CX11MenuPresenter> menus;
  AEffect* effect = nullptr;
  uint64_t hostWindow = 0;
  size_t receivedBefore = 0;
  size_t askedAt = 0;
};

class EditorNestedRuns : public EditorOnADisplay, public ::testing::WithParamInterface<SCase> {};

TEST_P(EditorNestedRuns, NothingIsFreedUnderTheWaitingHandlerAndTheEditorWorksAfter) {
  const SCase& c = GetParam();
  Open();
  ASSERT_TRUE(Within([&] { return WithMain([](Z52407BackgroundLayer* main) { return main != nullptr; }); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the panel's first ticks
  receivedBefore = instrument.Received().size();
  StartTheWait(c.wait);
  if (HasFatalFailure()) return;

  if (c.meanwhile == EMeanwhile::kHostCloses) {
    Send(kEffEditClose);
    // The host's window is empty at once, whatever still unwinds.
    EXPECT_EQ(display.ChildCount(hostWindow), 0);
    // The runs the window's events opened end; a question ended so is no
    // consent. The Load dialog's error box came from the dialog's own
    // answer, not from the window: it stays until the user answers it.
    if (c.wait == EWait::kLoadErrorBox) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ASSERT_TRUE(alerts.Parked());
      alerts.Answer(1);
    }
    EXPECT_TRUE(Within([&] { return platform::ModalDepth() == 0 && !alerts.Parked(); }));
    // A menu lets go of its windows and grabs as its run returns, just after
    // the run has left the loop's count.
    EXPECT_TRUE(Within([&] { return display.MenusShown() == 0 && display.InputIsFree(); }));
    if (c.wait == EWait::kCommandPause) {
      // Opened again while the command still waits for the instrument.
      Open();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Open();
    }
  } else {
    instrument.PanelModeChange(eModeCombiPlay);
    // The notice reaches the window's ticks inside the nested run.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The user answers the box, and any that follows.
    EXPECT_TRUE(Within([&] {
      if (alerts.Parked()) alerts.Answer(1);
      return platform::ModalDepth() == 0 && !alerts.Parked();
    }));
  }
  if (c.wait == EWait::kWriteQuestion) {
    // Closing the window said no to the question: nothing went to the instrument.
    ASSERT_FALSE(alerts.Messages().empty());
    EXPECT_EQ(alerts.Messages().back(), "Are you sure?");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto received = instrument.Received();
    for (size_t i = askedAt; i < received.size(); ++i) EXPECT_NE(received[i].front(), 0xF0) << "a request after the question";
  }
  ExpectTheEditorWorks();
  Send(kEffEditClose);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorNestedRuns,
    ::testing::Values(SCase{"UtilityMenuHostCloses", EWait::kUtilityMenu, EMeanwhile::kHostCloses},
                      SCase{"DialogMessageBoxHostCloses", EWait::kDialogMessageBox, EMeanwhile::kHostCloses},
                      SCase{"WriteQuestionHostCloses", EWait::kWriteQuestion, EMeanwhile::kHostCloses},
                      SCase{"CommandPauseHostClosesAndReopens", EWait::kCommandPause, EMeanwhile::kHostCloses},
                      SCase{"LoadErrorBoxHostCloses", EWait::kLoadErrorBox, EMeanwhile::kHostCloses},
                      SCase{"DialogMessageBoxModeChanges", EWait::kDialogMessageBox,
                            EMeanwhile::kInstrumentChangesMode},
                      SCase{"CommandPauseModeChanges", EWait::kCommandPause, EMeanwhile::kInstrumentChangesMode}),
    [](const auto& info) { return std::string(info.param.name); });

// The host restores the track while the user has the utility menu open: the
// bank, alone or with the program and a value set again, or the program
// chunk, then the controller it plays after them. What it set waits for the menu to end,
// and the controller with it: sent at once, it would reach the instrument
// before the program that puts it back.
TEST_F(EditorOnADisplay, TheHostsControllerWaitsWithTheStateTheMenuHolds) {
  const CSimulatedInstrument::Bytes program{0xC0, 9}, controller{0xB0, 74, 64};
  // Resonance, as the host saved it: the value the instrument holds.
  constexpr int32_t kResonance = 1;
  const float resonance = effect->getParameter(effect, kResonance);
  // The chunks as the host saved them.
  std::vector<uint8_t> chunks[2];
  for (const bool isPreset : {false, true}) {
    void* data = nullptr;
    const intptr_t size = effect->dispatcher(effect, kEffGetChunk, 0, isPreset, &data, 0.0f);
    ASSERT_GT(size, 0);
    chunks[isPreset].assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  }
  const auto give = [&](bool isPreset) {
    std::vector<uint8_t>& chunk = chunks[isPreset];
    return effect->dispatcher(effect, kEffSetChunk, isPreset, static_cast<intptr_t>(chunk.size()), chunk.data(),
                              0.0f);
  };
  // The index of the last message the instrument received that the test
  // takes; -1 none.
  const auto last = [&](const std::function<bool(const CSimulatedInstrument::Bytes&)>& wanted) {
    const auto all = instrument.Received();
    const auto found = std::find_if(all.rbegin(), all.rend(), wanted);
    return found == all.rend() ? -1 : static_cast<int>(all.rend() - found) - 1;
  };
  const auto is = [](const CSimulatedInstrument::Bytes& message) {
    return [message](const CSimulatedInstrument::Bytes& m) { return m == message; };
  };
  // Resonance's controller, which puts the value.
  const auto value = [](const CSimulatedInstrument::Bytes& m) { return m.size() == 3 && m[0] == 0xB0 && m[1] == 71; };
  Open();
  ASSERT_TRUE(Within([&] { return WithMain([](Z52407BackgroundLayer* main) { return main != nullptr; }); }));
  enum class EGiven { kBank, kBankProgramValue, kProgramChunk };
  const struct {
    EGiven given;
    const char* name;
    uint8_t key;  // of the note played after
  } cases[] = {{EGiven::kBank, "the bank", 2},
               {EGiven::kBankProgramValue, "the bank, the program and a value", 3},
               {EGiven::kProgramChunk, "the program chunk", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EGiven given = c.given;
    const bool bank = given != EGiven::kProgramChunk;
    StartTheWait(EWait::kUtilityMenu);
    if (HasFatalFailure()) return;
    const size_t menuAt = instrument.Received().size();
    if (bank) {
      ASSERT_EQ(give(false), 1);
    }
    if (given == EGiven::kBankProgramValue) {
      effect->dispatcher(effect, kEffSetProgram, 0, 9, nullptr, 0.0f);
      effect->setParameter(effect, kResonance, resonance);
      // The host saves meanwhile: it reads what it gave.
      void* data = nullptr;
      ASSERT_GT(effect->dispatcher(effect, kEffGetChunk, 0, 0, &data, 0.0f), 0);
    }
    if (given == EGiven::kProgramChunk) {
      ASSERT_EQ(give(true), 1);
    }
    Play(controller[0], controller[1], controller[2]);
    // A note goes at once: what went before it has reached the instrument.
    const CSimulatedInstrument::Bytes note{0x9F, c.key, 1};
    Play(note[0], note[1], note[2]);
    ASSERT_TRUE(Within([&] { return Received(note); })) << "waited for the note played during the menu";
    const auto received = instrument.Received();
    const std::vector<CSimulatedInstrument::Bytes> meanwhile(received.begin() + static_cast<ptrdiff_t>(menuAt),
                                                             received.end());
    ASSERT_EQ(meanwhile, std::vector<CSimulatedInstrument::Bytes>{note})
        << "the instrument received more during the menu";

    // The user clicks away from the menu, off the panel.
    Click(kPanelW + 40, kPanelH + 40);
    ASSERT_TRUE(Within([&] { return platform::ModalDepth() == 0 && display.MenusShown() == 0; }))
        << "waited for the menu to end";
    EXPECT_TRUE(Within([&] {
      ProcessBlock();  // the host plays on, its blocks empty
      if (given != EGiven::kBankProgramValue) return last(is(controller)) >= static_cast<int>(menuAt);
      const int programAt = last(is(program));
      return programAt >= 0 && last(value) > programAt && last(is(controller)) > programAt;
    })) << "program change at " << last(is(program)) << ", value at " << last(value) << ", controller at "
        << last(is(controller));
  }
}

// Where a control of the open dialog or browser lies in the window, and what
// the display shows there.
struct SShownControl {
  int x = 0, y = 0, w = 0, h = 0;
};

// The write dialog's destination picked from its list while the editor's
// idle rests (the user took a moment over the list): the selector and the
// number field show the pick as the menu goes, the pointer left where the
// pick was made, not only once it moves again.
class WriteDestinationOnADisplay : public EditorOnADisplay {
protected:
  void SetUp() override {
    // Programs of other names in each bank.
    instrument.FillImage(9);
    EditorOnADisplay::SetUp();
  }
  SShownControl Place(int id) {
    SShownControl place;
    EXPECT_TRUE(Within([&] {
      return WithMain([&](Z52407BackgroundLayer* main) {
        CTabPageLayer* page = main ? main->GetModalPage() : nullptr;
        CHfcControl* control = page ? page->GetControlById(id, 0) : nullptr;
        if (!control) return false;
        place = {page->GetRect().left + control->mRect.left, page->GetRect().top + control->mRect.top,
                 control->mRect.right - control->mRect.left, control->mRect.bottom - control->mRect.top};
        return true;
      });
    }));
    return place;
  }
  std::vector<uint32_t> Shown(const SShownControl& c) { return display.Shown(hostWindow, c.x, c.y, c.w, c.h).pixels; }
  // The editor's own idle has rested: every change it had is on the display.
  bool Resting() {
    return Within([&] {
      platform::CLoopLock hold;
      Z5X47VstEditor* editor = static_cast<Z524X7Vst*>(effect->object)->GetEditorObject();
      return editor != nullptr && editor->IsIdleResting();
    });
  }
};

TEST_F(WriteDestinationOnADisplay, ThePickedBankAndItsProgramShowAtOnce) {
  Open();
  ASSERT_TRUE(Within([&] { return WithMain([](Z52407BackgroundLayer* main) { return main != nullptr; }); }));
  OpenWriteBrowser();
  const SShownControl bank = Place(WriteBrowser::kIdBank);
  const SShownControl number = Place(WriteBrowser::kIdNumber);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(Resting()) << "waited for the dialog to be drawn";
  const std::vector<uint32_t> bankA = Shown(bank), numberA = Shown(number);
  Click(bank.x + 8, bank.y + bank.h / 2);
  ASSERT_TRUE(Within([&] { return display.MenusShown() == 1; })) << "waited for the list's menu";
  ASSERT_TRUE(Resting()) << "waited for the editor's idle to rest while the menu is up";
  int menuX = 0, menuY = 0;
  ASSERT_TRUE(display.MenuOrigin(&menuX, &menuY));
  // Bank B, the menu's second item.
  Click(menuX + 20, menuY + platform::CMenuTracker::kBorder + platform::CMenuTracker::kItemHeight * 3 / 2);
  ASSERT_TRUE(Within([&] { return display.MenusShown() == 0; })) << "waited for the menu to go";
  ASSERT_TRUE(Within([&] {
    return WithMain([](Z52407BackgroundLayer* main) {
      CTabPageLayer* page = main ? main->GetModalPage() : nullptr;
      CHfcControl* list = page ? page->GetControlById(WriteBrowser::kIdBank, 0) : nullptr;
      return list != nullptr && list->GetIntValue() == 1;
    });
  })) << "bank B picked";
  // The pointer stays where the pick was made.
  EXPECT_TRUE(Within([&] { return Shown(bank) != bankA && Shown(number) != numberA; }, 5))
      << "waited for the selector and the number field to show the pick";
  // What the pointer's next move brings is shown already.
  const std::vector<uint32_t> bankB = Shown(bank), numberB = Shown(number);
  display.MovePointer(bank.x + bank.w + 40, bank.y - 30);
  ASSERT_TRUE(Resting());
  EXPECT_TRUE(Shown(bank) == bankB) << "the selector changed with the pointer's move";
  EXPECT_TRUE(Shown(number) == numberB) << "the number field changed with the pointer's move";
  Send(kEffEditClose);
}

}  // namespace

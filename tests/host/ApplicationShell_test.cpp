/*
 * Checks the application shell: queued idle tasks, menu commands, the About box, the automatic
 * audio stop and the exit. The fixture replaces the shell's services with lambdas that write into
 * one call log shared with the MIDI manager double, so a single list shows the order across all of
 * them. Tests queue tasks or send commands, then compare that log, the recorded alerts and the
 * enabled menu items. Much of the shell's state is global, so it is reset around each test, and a
 * manual clock decides how much time has passed.
 */
#include "host/ApplicationShell.h"

#include "host/Alerts.h"
#include "host/IdleTasks.h"
#include "host/ProgramMenus.h"
#include "platform/Alert.h"
#include "platform/Clock.h"
#include "platform/HostEvent.h"
#include "platform/RunLoop.h"
#include "tests/host/MidiManagerDouble.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hosttest::CallLog;
using hosttest::ClearCallLog;
using hosttest::RecordCall;
using Calls = std::vector<std::string>;

// A presenter that records the alerts and runs what the test wants while
// one is up (the user has not answered yet).
class CAlertWatcher : public platform::IAlertPresenter {
public:
  // Runs inside Present, after the request is recorded, so work done here appears in the log
  // behind its alert and before the alert returns.
  std::function<void(const platform::SAlertRequest&)> whileShown;
  std::vector<platform::SAlertRequest> shown;
  int32_t Present(const platform::SAlertRequest& request) override {
    shown.push_back(request);
    RecordCall("alert " + request.message);
    if (whileShown) whileShown(request);
    return 1;
  }
};

// Only the name and version matter to the About box; the other overrides do nothing and exist so
// that the class can be instantiated.
class CNamedUnit : public platform::IMusicUnit {
public:
  CNamedUnit(std::string name, std::string version) : mName(std::move(name)), mVersion(std::move(version)) {}
  std::string Name() const override { return mName; }
  std::string Version() const override { return mVersion; }
  platform::MusicUnitStatus Initialize() override { return 0; }
  platform::MusicUnitStatus Uninitialize() override { return 0; }
  platform::MusicUnitStatus GetMaximumFramesPerSlice(uint32_t*) override { return 0; }
  platform::MusicUnitStatus SetMaximumFramesPerSlice(uint32_t) override { return 0; }
  platform::MusicUnitStatus SetOutputFormat(const platform::SAudioFormat&) override { return 0; }
  platform::MusicUnitStatus Render(uint32_t*, const platform::SAudioTimeStamp&, uint32_t, uint32_t,
                                   float* const*) override {
    return 0;
  }
  platform::MusicUnitStatus MidiEvent(uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
  platform::MusicUnitStatus SetHostCallbacks(const platform::SMusicUnitHostCallbacks&) override { return 0; }
  platform::MusicUnitStatus SetInterfaceExchange(void*) override { return 0; }
  platform::MusicUnitStatus GetViewSize(int32_t*, int32_t*) override { return 0; }
  platform::MusicUnitStatus OpenView(uintptr_t) override { return 0; }
  bool IdleView() override { return false; }
  void CloseView() override {}

private:
  std::string mName;
  std::string mVersion;
};

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    platform::SetClockForTesting(&clock);
    platform::SetAlertPresenter(&alerts);
    TQBAlert::SetTitleText("pocketVERSAL Editor");
    SetHostIdentity("pocketVERSAL Editor", "1.0.2");
    ClearIdleTasks();
    SetDoingIdleTaskID(0);
    ResetProgramMenus();
    ClearCallLog();
    SetShellServices(RecordingServices());
  }
  // The services capture this fixture, and the presenter and clock are its members, so the global
  // references to them have to go before it is destroyed.
  void TearDown() override {
    SetShellServices({});
    ClearIdleTasks();
    SetDoingIdleTaskID(0);
    ResetProgramMenus();
    TQBAlert::ClearTitleText();
    platform::SetAlertPresenter(nullptr);
    platform::SetClockForTesting(nullptr);
  }

  // Services that log their calls beside the MIDI manager's; each task also
  // logs the id it sees as the running one.
  SShellServices RecordingServices() {
    SShellServices services;
    // The id is read when the task runs, not when the service is made, so "task9 as 9" shows that
    // the runner had set the running id before the call.
    auto task = [](const char* name) {
      return [name] {
        RecordCall(std::string(name) + " as " + std::to_string(DoingIdleTaskID()));
      };
    };
    services.hardwareDevicesChanged = task("task6");
    services.midiDeviceChanged = task("task7");
    services.clockSourceChanged = task("task8");
    services.deviceFormatChanged = task("task9");
    services.showSettingsWindow = [] { RecordCall("showSettings"); };
    // These lambdas read the fixture's fields at call time, so a test can change a field after
    // SetUp and the shell sees the new value.
    services.midiBuilding = [this] { return midiBuilding.load(); };
    services.hasAudioDevice = [this] { return hasDevice; };
    services.startGraph = [this] {
      RecordCall("startGraph");
      playing = true;
    };
    // Returns whether something was playing before the call; the auto-stop shows its alert
    // depending on this result.
    services.stopGraph = [this] {
      RecordCall("stopGraph");
      const bool was = playing;
      playing = false;
      return was;
    };
    services.deviceStartTime = [this] { return deviceStart; };
    services.finishAudio = [] { RecordCall("finishAudio"); };
    services.setEditWindowLock = [](bool locked) { RecordCall(locked ? "lock" : "unlock"); };
    services.unit = [this]() -> const platform::IMusicUnit* { return unit; };
    return services;
  }

  // Calls the handler directly, as a process event from a menu unless the test says otherwise.
  int32_t Command(uint32_t id, uint32_t kind = kCommandProcessKind, uint32_t attributes = kCommandFromMenu) {
    SShellCommand command;
    command.kind = kind;
    command.attributes = attributes;
    command.commandId = id;
    return commandHandler(command);
  }

  platform::CManualClock clock{50'000'000};
  CAlertWatcher alerts;
  std::atomic<bool> midiBuilding{false};
  bool hasDevice = true;
  bool playing = false;
  uint64_t deviceStart = 0;
  const platform::IMusicUnit* unit = nullptr;
};

// --- the idle-task runner

TEST_F(ShellTest, AStopIdInTheQueueEndsTheTickAndLeavesTheRestForTheNext) {
  // Id 0 is the stop mark: task 9 runs, 0 is used up and ends the tick, and 8 stays queued. The
  // controllers are still flushed, as the "Idle" entry shows.
  for (int32_t id : {9, 0, 8}) DemandIdleTask(id);
  EXPECT_TRUE(IdleTimerProc()) << "task 8 waits for another tick";
  EXPECT_EQ(CallLog(), (Calls{"task9 as 9", "Idle"}));
  ClearCallLog();
  EXPECT_FALSE(IdleTimerProc()) << "nothing is left: no tick needs to follow";
  EXPECT_EQ(CallLog(), (Calls{"task8 as 8", "Idle"}));
  EXPECT_EQ(DoingIdleTaskID(), 0);
}

TEST_F(ShellTest, AnEmptyQueueStillFlushesTheControllers) {
  IdleTimerProc();
  EXPECT_EQ(CallLog(), (Calls{"Idle"}));
}

TEST_F(ShellTest, TheAlertTasksShowTheirTextsUnderTheProgramsTitle) {
  for (int32_t id : {2, 3, 4}) DemandIdleTask(id);
  IdleTimerProc();
  ASSERT_EQ(alerts.shown.size(), 3u);
  const char* texts[] = {"Device changed", "MIDI Device changed", "Device info error"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(alerts.shown[i].message, texts[i]);
    EXPECT_EQ(alerts.shown[i].title, "pocketVERSAL Editor");
    EXPECT_EQ(alerts.shown[i].kind, platform::EAlertKind::kNote);
  }
}

TEST_F(ShellTest, AnAlertTaskDemandedWhileItsAlertIsUpIsDropped) {
  int demands = 0;
  alerts.whileShown = [&](const platform::SAlertRequest&) {
    // A demand for an alert task that is already running is dropped, so one alert appears. The
    // counter lets this happen just once, so the test would end even if the demand were accepted.
    if (demands++ == 0) DemandIdleTask(2);
  };
  DemandIdleTask(2);
  IdleTimerProc();
  EXPECT_EQ(CallLog(), (Calls{"alert Device changed", "Idle"}));
}

TEST_F(ShellTest, ADeviceRescanDemandedWhileItRunsRunsOnceMoreAfterIt) {
  int runs = 0;
  SShellServices services = RecordingServices();
  services.hardwareDevicesChanged = [&] {
    RecordCall("task6");
    // Unlike an alert task, a rescan may be queued again while it runs, since devices can change
    // during the scan. The first run alone asks again, which keeps the count at two, both within
    // the same tick.
    if (runs++ == 0) DemandIdleTask(6);
  };
  SetShellServices(services);
  DemandIdleTask(6);
  IdleTimerProc();
  EXPECT_EQ(CallLog(), (Calls{"task6", "task6", "Idle"}));
}

TEST_F(ShellTest, ATickNestedUnderATasksAlertUnwindsToThatTasksId) {
  // The alert's modal run lets the timer fire again: the nested tick takes
  // what is queued behind the alert, and the alert task is the running one
  // again once it is done.
  alerts.whileShown = [&](const platform::SAlertRequest&) {
    RecordCall("alert up as " + std::to_string(DoingIdleTaskID()));
    // Task 9 shows no alert, so this callback is not entered a second time and the nesting stops
    // at one level.
    IdleTimerProc();
    RecordCall("alert down as " + std::to_string(DoingIdleTaskID()));
  };
  DemandIdleTask(4);
  DemandIdleTask(9);
  IdleTimerProc();
  // The first "Idle" belongs to the nested tick and the last one to the outer tick, which finds
  // the queue already empty.
  EXPECT_EQ(CallLog(), (Calls{"alert Device info error", "alert up as 4", "task9 as 9", "Idle",
                                       "alert down as 4", "Idle"}));
  EXPECT_EQ(DoingIdleTaskID(), 0);
}

TEST_F(ShellTest, AFailingTaskEndsTheTickKeepsTheRestAndRestoresTheRunningId) {
  SShellServices services = RecordingServices();
  services.deviceFormatChanged = [] { throw std::runtime_error("the device went away"); };
  SetShellServices(services);
  // A value other than 0 shows that the runner puts the previous id back after an error instead of
  // just clearing it.
  SetDoingIdleTaskID(3);  // a tick nested under task 3's alert
  for (int32_t id : {9, 8}) DemandIdleTask(id);
  testing::internal::CaptureStderr();
  bool left = false;
  // The result is stored in a variable from outside because the macro runs the statement in its
  // own block and passes no value on.
  EXPECT_NO_THROW(left = IdleTimerProc());
  EXPECT_TRUE(left) << "task 8 waits for another tick";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the device went away"), std::string::npos) << said;
  EXPECT_EQ(DoingIdleTaskID(), 3);
  // The error also skips the flush, so not even "Idle" is logged.
  EXPECT_TRUE(CallLog().empty());
  SetDoingIdleTaskID(0);
  IdleTimerProc();
  EXPECT_EQ(CallLog(), (Calls{"task8 as 8", "Idle"}));
}

TEST_F(ShellTest, ErrorsThatAreNoExceptionsAreContainedToo) {
  SShellServices services = RecordingServices();
  // An int has no what() text and is not caught as a std::exception, so the message has to
  // identify the task by its number.
  services.midiDeviceChanged = [] { throw 7; };
  SetShellServices(services);
  DemandIdleTask(7);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(IdleTimerProc());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("idle task 7"), std::string::npos);
  EXPECT_EQ(DoingIdleTaskID(), 0);
}

// --- the menu commands

TEST_F(ShellTest, TheFileCommandsGoToTheUnitThroughTheMidiManager) {
  struct SCase {
    uint32_t command;
    const char* entry;
  } cases[] = {{kCommandOpenBank, "HandleBankOpen"},
               {kCommandSaveBankAs, "HandleBankSaveAs"},
               {kCommandImportPreset, "HandlePresetImport"},
               {kCommandExportPreset, "HandlePresetExport"}};
  for (const SCase& c : cases) {
    ClearCallLog();
    // The log entry comes from the MIDI manager double; kEventNoErr tells the caller that the
    // command needs no further handling.
    EXPECT_EQ(Command(c.command), platform::kEventNoErr) << c.entry;
    EXPECT_EQ(CallLog(), (Calls{c.entry}));
  }
}

TEST_F(ShellTest, LockAndUnlockToggleTheWindowAndTheirPairYetGoOnToTheStandardHandling) {
  EXPECT_TRUE(MenuCommandEnabled(kCommandLockWindow));
  EXPECT_FALSE(MenuCommandEnabled(kCommandUnlockWindow));
  // The window is locked and the menus change although the result says not handled, which passes
  // the event on to the standard handling.
  EXPECT_EQ(Command(kCommandLockWindow), platform::kEventNotHandledErr);
  EXPECT_FALSE(MenuCommandEnabled(kCommandLockWindow));
  EXPECT_TRUE(MenuCommandEnabled(kCommandUnlockWindow));
  EXPECT_EQ(Command(kCommandUnlockWindow), platform::kEventNotHandledErr);
  EXPECT_TRUE(MenuCommandEnabled(kCommandLockWindow));
  EXPECT_FALSE(MenuCommandEnabled(kCommandUnlockWindow));
  EXPECT_EQ(CallLog(), (Calls{"lock", "unlock"}));
}

TEST_F(ShellTest, PlayAndStopStartAndStopAudioAndSwapTheirPair) {
  int changes = 0;
  SetProgramMenusChangedHandler([&] { ++changes; });
  EXPECT_EQ(Command(kCommandPlay), platform::kEventNoErr);
  EXPECT_TRUE(MenuCommandEnabled(kCommandStop));
  EXPECT_FALSE(MenuCommandEnabled(kCommandPlay));
  EXPECT_EQ(Command(kCommandStop), platform::kEventNoErr);
  EXPECT_TRUE(MenuCommandEnabled(kCommandPlay));
  EXPECT_FALSE(MenuCommandEnabled(kCommandStop));
  EXPECT_EQ(CallLog(), (Calls{"startGraph", "stopGraph"}));
  // Each command changes two items, one enabled and one disabled, and each change is announced, so
  // two commands make 2 x 2.
  EXPECT_EQ(changes, 4);
  // The handler refers to the local counter and must be removed before that goes out of scope.
  SetProgramMenusChangedHandler(nullptr);
}

TEST_F(ShellTest, PlayWithoutADeviceSaysSoAndLeavesTheMenus) {
  hasDevice = false;
  // The command counts as handled even though nothing was started: the user has been told, and
  // startGraph does not appear in the log.
  EXPECT_EQ(Command(kCommandPlay), platform::kEventNoErr);
  EXPECT_EQ(CallLog(), (Calls{"alert Can not play Audio"}));
  EXPECT_TRUE(MenuCommandEnabled(kCommandPlay));
  EXPECT_FALSE(MenuCommandEnabled(kCommandStop));
}

TEST_F(ShellTest, OnlyProcessEventsFromAMenuAreTaken) {
  struct SCase {
    uint32_t kind;
    uint32_t attributes;
    int32_t result;
  } cases[] = {{kCommandProcessKind, kCommandFromMenu, platform::kEventNoErr},
               {kCommandProcessKind, 0, platform::kEventNotHandledErr},
               {kCommandProcessKind, 2, platform::kEventNotHandledErr},
               {kCommandUpdateStatusKind, kCommandFromMenu, platform::kEventNotHandledErr}};
  for (const SCase& c : cases) {
    ClearCallLog();
    // The settings command logs exactly one call when it is carried out, so the size of the log
    // tells whether it was taken.
    EXPECT_EQ(Command(kCommandSettings, c.kind, c.attributes), c.result) << c.kind << "/" << c.attributes;
    EXPECT_EQ(CallLog().size(), c.result == platform::kEventNoErr ? 1u : 0u);
  }
}

TEST_F(ShellTest, CommandsOfNoMenuOfOursAndQuitAreLeftToTheStandardHandling) {
  // The casts give the list one element type. Quit is in the program's own menu, yet the handler
  // leaves it alone without logging anything.
  for (uint32_t id : {uint32_t{0}, uint32_t{kCommandQuit}, platform::FourCC("copy")})
    EXPECT_EQ(Command(id), platform::kEventNotHandledErr) << id;
  EXPECT_TRUE(CallLog().empty());
}

TEST_F(ShellTest, AFailingCommandIsReportedNotHandled) {
  SShellServices services = RecordingServices();
  services.startGraph = [] { throw std::runtime_error("no device"); };
  SetShellServices(services);
  EXPECT_EQ(Command(kCommandPlay), platform::kEventNotHandledErr);
  // The menus swap after audio has started, so a failed start leaves Play available for another
  // try.
  EXPECT_TRUE(MenuCommandEnabled(kCommandPlay));
}

TEST_F(ShellTest, TheMenusCarryEveryCommandUnderTheirTitles) {
  const auto& menus = ProgramMenus();
  ASSERT_EQ(menus.size(), 4u);
  std::vector<std::string> titles;
  for (const auto& menu : menus) titles.push_back(menu.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"pocketVERSAL Editor", "File", "Audio", "Window"}));
  EXPECT_EQ(menus[0].items[2].text, "Quit");
  EXPECT_EQ(menus[0].items[2].commandId, kCommandQuit);
  EXPECT_EQ(menus[2].items[0].text, "Play");
  EXPECT_EQ(menus[3].items[1].text, "Unlock Window");
  // An id that is in none of the menus counts as disabled.
  EXPECT_FALSE(MenuCommandEnabled(platform::FourCC("copy")));
}

// --- the About box

TEST_F(ShellTest, TheAboutBoxNamesTheProgramAndTheUnit) {
  CNamedUnit core("pocketVERSAL Plug-In Editor", "1.0.2");
  unit = &core;
  // A host version different from the unit's shows that each line takes its own source.
  SetHostIdentity("pocketVERSAL Editor", "2.1");
  EXPECT_EQ(Command(kCommandAbout), platform::kEventNoErr);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].message,
            "Host: pocketVERSAL Editor version 2.1\nCore: pocketVERSAL Plug-In Editor version 1.0.2");
  EXPECT_EQ(alerts.shown[0].kind, platform::EAlertKind::kNote);
}

TEST_F(ShellTest, WithoutAUnitTheProgramStandsForTheCore) {
  // With no unit, the host's name and version fill both lines.
  EXPECT_EQ(VelmorAboutBoxText(), "Host: pocketVERSAL Editor version 1.0.2\nCore: pocketVERSAL Editor version 1.0.2");
}

TEST_F(ShellTest, AnyMissingValueLeavesTheAboutBoxEmptyButShown) {
  CNamedUnit noVersion("pocketVERSAL Plug-In Editor", "");
  CNamedUnit noName("", "1.0.2");
  struct SCase {
    const char* name;
    const char* version;
    const platform::IMusicUnit* unit;
  } cases[] = {{"", "1.0", nullptr}, {"pocketVERSAL Editor", "", nullptr},
               {"pocketVERSAL Editor", "1.0", &noVersion}, {"pocketVERSAL Editor", "1.0", &noName}};
  // One empty value among the names and versions empties the whole text instead of leaving a gap
  // in it, but the alert still appears.
  for (const SCase& c : cases) {
    SetHostIdentity(c.name, c.version);
    unit = c.unit;
    // Cleared for each case so that entry 0 is the alert of this case.
    alerts.shown.clear();
    ShowVelmorAboutBox();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "") << c.name << "/" << c.version;
  }
}

// --- the auto-stop

TEST_F(ShellTest, TheAutoStopWaitsOutTheDevicesFirstSecond) {
  playing = true;
  deviceStart = clock.NowMicros();
  // One microsecond short of a second: the graph is not even asked to stop. The next step reaches
  // 1,000,000 exactly, which is already enough.
  clock.Advance(999'999);
  InternalAudioStop();
  EXPECT_TRUE(CallLog().empty());
  EXPECT_TRUE(playing);
  clock.Advance(1);
  // Puts the menus into their playing state, so that the swap back to Play can be seen afterwards.
  ShowAudioPlaying(true);
  InternalAudioStop();
  EXPECT_EQ(CallLog(), (Calls{"stopGraph", "alert Device was auto stoped."}));
  EXPECT_TRUE(MenuCommandEnabled(kCommandPlay));
  EXPECT_FALSE(MenuCommandEnabled(kCommandStop));
}

TEST_F(ShellTest, TheAutoStopSaysNothingWhenNothingPlayed) {
  deviceStart = clock.NowMicros();
  clock.Advance(1'000'001);
  // Nothing plays, but the menus say so; since stopGraph returns false, they are left as they are
  // and no alert is shown.
  ShowAudioPlaying(true);
  InternalAudioStop();
  EXPECT_EQ(CallLog(), (Calls{"stopGraph"}));
  EXPECT_TRUE(MenuCommandEnabled(kCommandStop));
}

TEST_F(ShellTest, AStartTimeAheadOfTheClockCountsAsWithinTheFirstSecond) {
  playing = true;
  // In unsigned arithmetic, now minus a start 10 microseconds ahead wraps to a huge number and
  // would look like far more than a second.
  deviceStart = clock.NowMicros() + 10;
  InternalAudioStop();
  EXPECT_TRUE(CallLog().empty());
}

// --- the exit

TEST_F(ShellTest, TheExitStopsAudioBeforeTheMidiManagerEnds) {
  playing = true;
  beforeExit();
  // The graph stops first, so it no longer renders while the MIDI manager shuts down; finishing
  // the audio comes last.
  EXPECT_EQ(CallLog(), (Calls{"stopGraph", "Finalize", "finishAudio"}));
}

TEST_F(ShellTest, TheExitWaitsForTheMidiRebuildWhileTheLoopRuns) {
  // Stands for a rebuild still under way when the exit begins. The flag is cleared by the event
  // handler alone, so the exit can go on only if its wait lets the run loop deliver events.
  midiBuilding = true;
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
    RecordCall("rebuilt");
    midiBuilding = false;
    return true;
  });
  // Posted before the exit but delivered during its wait, which is why "rebuilt" comes after
  // "Finalize" in the log.
  platform::PostCustomEvent(kind, 0);
  beforeExit();
  // The handler captures locals by reference and has to be removed before the test ends.
  platform::RemoveCustomEventHandler(handler);
  EXPECT_EQ(CallLog(), (Calls{"stopGraph", "Finalize", "rebuilt", "finishAudio"}));
}

TEST_F(ShellTest, AnErrorDuringTheExitEndsItQuietly) {
  SShellServices services = RecordingServices();
  // Fails in the first step, so the log stays empty: the later steps are skipped and the error
  // does not leave beforeExit.
  services.stopGraph = []() -> bool { throw std::runtime_error("gone"); };
  SetShellServices(services);
  EXPECT_NO_THROW(beforeExit());
  EXPECT_TRUE(CallLog().empty());
}

}  // namespace

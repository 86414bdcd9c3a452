#include "host/ProgramStartUp.h"

#include "foundation/TQBException.h"
#include "host/Alerts.h"
#include "host/ApplicationShell.h"
#include "host/AudioDeviceList.h"
#include "host/CpuLoad.h"
#include "host/EditWindow.h"
#include "host/IdleTasks.h"
#include "host/MidiEntryList.h"
#include "host/ProgramMenus.h"
#include "host/RenderPath.h"
#include "host/SettingsWindow.h"
#include "host/SettingsWindowFrame.h"
#include "platform/AppEvents.h"
#include "platform/AudioFormat.h"
#include "platform/HostEvent.h"
#include "platform/MusicUnit.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The editor's unit: a music device of our subtype and maker.
const platform::SMusicUnitDescription kEditorUnit{platform::FourCharCode("aumu"), platform::FourCharCode("TQF8"),
                                                  platform::FourCharCode("TAVO")};
constexpr uint64_t kIdleIntervalMicros = 1'000'000 / 60;

// The idle tick runs when something waits for it, never on its own: a wake
// from any thread posts one event (while none is on its way), whose handler
// fires the tick at once; work the tick leaves behind brings the next one a
// tick's interval later. A program at rest wakes for nothing.
std::atomic<bool> gTickWanted{false};
platform::CustomEventKind gTickKind = 0;
uint64_t gTickHandler = 0;
uint64_t gIdleTimer = 0;
int32_t gExitStatus = 0;

void IdleTick();

void ArmIdleTick(uint64_t delayMicros) {
  if (gIdleTimer == 0) gIdleTimer = platform::AddTimer(delayMicros, 0, [](uint64_t) { IdleTick(); });
}

void IdleTick() {
  gIdleTimer = 0;
  gTickWanted.store(false);
  if (IdleTimerProc()) ArmIdleTick(kIdleIntervalMicros);
}

void WakeTick() {
  if (!gTickWanted.exchange(true)) platform::PostCustomEvent(gTickKind, 0);
}

// A menu command goes to the shell; what it leaves to the standard handling
// of commands is Quit, which ends the loop.
void DispatchMenuCommand(uint32_t commandId) {
  SShellCommand command;
  command.commandId = commandId;
  if (commandHandler(command) != platform::kEventNoErr && commandId == kCommandQuit)
    platform::QuitApplicationEventLoop();
}

void InstallServices() {
  SShellServices services;
  services.hardwareDevicesChanged = HardwareDevicesChanged;
  services.midiDeviceChanged = MIDIDeviceChanged;
  services.clockSourceChanged = ClockSourceChanged;
  services.deviceFormatChanged = DeviceFormatChanged;
  services.showSettingsWindow = ShowSettingsWindow;
  services.midiBuilding = [] { return midiBuilding.load(); };
  services.hasAudioDevice = [] { return getCurrentAudioDeviceID() != 0; };
  services.startGraph = startGraph;
  services.stopGraph = stopGraph;
  services.deviceStartTime = GetDeviceStartTime;
  services.finishAudio = [] {
    setEditUnit(nullptr);
    finishAudio();
  };
  services.setEditWindowLock = setEditWindowLock;
  services.unit = []() -> const platform::IMusicUnit* { return getSynthUnit(); };
  SetShellServices(std::move(services));

  SettingsWindowServices window;
  window.playStateChanged = ShowAudioPlaying;
  SetSettingsWindowServices(std::move(window));
}

}  // namespace

void StartHostProgram() {
  InstallServices();
  gExitStatus = 0;
  // The alerts' title.
  midiBuilding = false;
  TQBAlert::SetTitleText(HostName());
  // The windows: the settings window, and the edit window with the menus.
  createSettingWindow();
  ResetProgramMenus();
  try {
    if (!OpenSettingsWindowFrame()) throw TQBNullException("settingWindow", nullptr);
    createEditWindow(ProgramMenus());
  } catch (const TQBNullException&) {
    throw CStartUpFailure("The program's window could not be opened", "no display answers ($DISPLAY)");
  }
  SetEditWindowCommandHandler(DispatchMenuCommand);
  SetEditWindowQuitHandler([](int32_t status) {
    gExitStatus = status;
    platform::QuitApplicationEventLoop();
  });
  SetProgramMenusChangedHandler([] {
    if (platform::CX11TopLevelWindow* window = getEditWindow()) window->SetMenus(ProgramMenus());
  });
  // The settings the window starts with.
  SetSettingDialogOtherSettings(gUseAutoStop, gStopCPUUsage, gKnobMode);
  // The notices of the audio and MIDI systems.
  SetupHardwareNotificationListener();
  createMidiClientRef();
  // The editor's unit, with the render path and the MIDI manager over it.
  const std::vector<platform::SMusicUnitFound> found = platform::FindMusicUnits(kEditorUnit);
  if (found.empty()) throw CStartUpFailure(kUnitNotFoundKey, "");
  std::string why;
  std::unique_ptr<platform::IMusicUnit> unit = platform::OpenMusicUnit(found.front(), &why);
  if (!unit) throw CStartUpFailure("The editor's plug-in could not be opened", found.front().path + ": " + why);
  // One instance of the user's talks to the instrument at a time: one live
  // in a host keeps this program from working, and the user is told which.
  std::string holder;
  if (!unit->TakeInstrument(&holder, &why)) {
    if (why.empty()) {
      throw CStartUpFailure(kInstrumentHeldKey, InstrumentHeldDetail(holder));
    }
    throw CStartUpFailure(kInstrumentLockFailedKey, why);
  }
  setupGraph(std::move(unit));
  // The MIDI sources and the audio devices into the settings window.
  CheckUpdated();
  getMidiEntry();
  setMidiPopup();
  UpdateClockSourcePopup(0);
  getAllDevices();
  setOutputPopup();
  setStreamPopup(0, 0);
  // The unit's view in the edit window.
  setEditUnit(getSynthUnit());
  editSynth();
  // The settings file (missing or damaged: the window's defaults), then the
  // window's settings applied without writing the file.
  const bool needsUser = loadSettingsAtStartUp();
  bool applied = true;
  try {
    applied = setupPressed(false);
  } catch (...) {
  }
  if (!applied) {
    getSettingWindow().SetValue(grabCRef(kSettingsOutput), 1);
    outChanged(0, 0);
    canPlay = false;
    ShowSettingsWindow();
  } else if (needsUser) {
    ShowSettingsWindow();
  }
  ShowAudioPlaying(canPlay);
}

std::string InstrumentHeldDetail(const std::string& holder) {
  return "The pocketVERSAL plug-in is live in " + (holder.empty() ? std::string("another program") : holder) +
         ", and one instance at a time talks to the instrument. Close the plug-in there (remove it from its "
         "track, or quit that program), then start " + HostName() + " again.";
}

void StartIdleTimers() {
  CalcCPULoad_SetStopAction(InternalAudioStop);
  // The unit's view has its idle calls from the edit window while it is open.
  if (gTickKind == 0) gTickKind = platform::NewCustomEventKind();
  gTickHandler = platform::InstallCustomEventHandler(gTickKind, [](uint64_t) {
    ArmIdleTick(0);
    return true;
  });
  SetIdleTickWake(WakeTick);
  // What was queued while the program started.
  WakeTick();
}

void EndHostProgram() {
  SetIdleTickWake(nullptr);
  if (gTickHandler != 0) platform::RemoveCustomEventHandler(gTickHandler);
  gTickHandler = 0;
  platform::RemoveTimer(gIdleTimer);
  gIdleTimer = 0;
  gTickWanted.store(false);
  CalcCPULoad_SetStopAction(nullptr);
  beforeExit();
  destroyEditWindow();
  CloseSettingsWindowFrame();
  SetProgramMenusChangedHandler(nullptr);
  SetEditWindowQuitHandler(nullptr);
  SetEditWindowCommandHandler(nullptr);
  SetSettingsWindowServices({});
  SetShellServices({});
}

int32_t RunHostProgram() {
  try {
    StartHostProgram();
  } catch (const CStartUpFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", HostName().c_str(), failure.what());
    try {
      ShowErrorAlert(failure.Key(), failure.Detail());
    } catch (...) {
    }
    EndHostProgram();
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: the start failed: %s\n", HostName().c_str(), error.what());
    try {
      ShowErrorAlert(kStartFailedKey, error.what());
    } catch (...) {
    }
    EndHostProgram();
    return 1;
  }
  StartIdleTimers();
  platform::RunApplicationEventLoop();
  EndHostProgram();
  return gExitStatus;
}

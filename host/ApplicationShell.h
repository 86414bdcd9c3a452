#pragma once
// The standalone program's main-thread machinery: the idle-task runner on the
// main loop's 1/60 s timer, the menu commands, the About box, the auto-stop's
// action and the exit. It reaches the settings window, the render path and
// the edit window through the services the program installs (tests install
// their own); the MIDI manager through its C entries.

#include "platform/MusicUnit.h"

#include <cstdint>
#include <functional>
#include <string>

struct SShellServices {
  // The settings window: idle tasks 6 to 9, and 'pref'.
  std::function<void()> hardwareDevicesChanged;
  std::function<void()> midiDeviceChanged;
  std::function<void()> clockSourceChanged;
  std::function<void()> deviceFormatChanged;
  std::function<void()> showSettingsWindow;
  // True while the MIDI source list is rebuilt.
  std::function<bool()> midiBuilding;
  // The render path: whether an output device is bound, start and stop
  // (stop answers whether audio was playing), when the device was started
  // (platform-clock microseconds), and the end of audio and MIDI.
  std::function<bool()> hasAudioDevice;
  std::function<void()> startGraph;
  std::function<bool()> stopGraph;
  std::function<uint64_t()> deviceStartTime;
  std::function<void()> finishAudio;
  // The edit window's lock.
  std::function<void(bool)> setEditWindowLock;
  // The hosted unit, null when none is open (the About box's second line).
  std::function<const platform::IMusicUnit*()> unit;
};

// Installs the services; empty members do nothing (and answer false or 0).
void SetShellServices(SShellServices services);
const SShellServices& ShellServices();

// The program's own name and version, the About box's first line.
void SetHostIdentity(const std::string& name, const std::string& version);
const std::string& HostName();
const std::string& HostVersion();

// The main loop's tick: works off the idle-task queue until it is empty or
// an id 0 is taken, then flushes the MIDI manager's controller changes. An
// error in a task ends this tick (the rest stays queued) and is written to
// standard error; it never leaves the procedure. Re-entrant: a task's modal
// alert may run a nested tick. True when work is left for a later tick
// (tasks behind an id 0 or a failed one, changes not sent).
bool IdleTimerProc();

// A command event: its kind (1 process, 2 update status), its attributes
// (bit 0: it came from a menu) and its id.
struct SShellCommand {
  uint32_t kind = 1;
  uint32_t attributes = 1;
  uint32_t commandId = 0;
};
enum : uint32_t { kCommandProcessKind = 1, kCommandUpdateStatusKind = 2, kCommandFromMenu = 1u << 0 };

// Acts on a menu command of the program's menus (host/ProgramMenus.h) and
// answers platform::kEventNoErr, or kEventNotHandledErr for LOCK and ULCK
// (they go on to the standard handling), for anything else and when the
// action fails. Only process events that came from a menu are taken.
int32_t commandHandler(const SShellCommand& command);

// "Host: <name> version <v>\nCore: <unit name> version <unit version>"; the
// program's own name and version stand for the unit's when no unit is open;
// empty when any of the four is missing.
std::string VelmorAboutBoxText();
void ShowVelmorAboutBox();

// The auto-stop: nothing within the first second after the device started;
// otherwise stops audio and, only when it was playing, says so.
void InternalAudioStop();

// The exit: audio stops first (the render thread calls into the MIDI
// manager), then the MIDI manager ends, the MIDI rebuild is waited for, and
// audio and MIDI are released. Never throws.
void beforeExit();

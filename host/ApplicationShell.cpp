/*
 * Drains the idle-task queue on the main loop's tick, turning each id into a note alert or a call
 * to one of the installed services. The services and the host's name and version are process-wide
 * state that is set first and handed out by reference. The id of the running task is kept for the
 * length of that task, so nested ticks can restore it.
 */
#include "host/ApplicationShell.h"

#include "host/Alerts.h"
#include "host/IdleTasks.h"
#include "host/MidiManagerEntries.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

SShellServices gServices;
std::string gHostName;
std::string gHostVersion;

// Calling an empty std::function throws std::bad_function_call, so a service left out is skipped
// here.
void Run(const std::function<void()>& action) {
  if (action) action();
}

void RunIdleTask(int32_t id) {
  switch (id) {
    case kIdleTaskDeviceChangedAlert: ShowNoteAlert("Device changed"); break;
    case kIdleTaskMidiChangedAlert: ShowNoteAlert("MIDI Device changed"); break;
    case kIdleTaskDeviceInfoErrorAlert: ShowNoteAlert("Device info error"); break;
    case kIdleTaskHardwareDevicesChanged: Run(gServices.hardwareDevicesChanged); break;
    case kIdleTaskMidiDeviceChanged: Run(gServices.midiDeviceChanged); break;
    case kIdleTaskClockSourceChanged: Run(gServices.clockSourceChanged); break;
    case kIdleTaskDeviceFormatChanged: Run(gServices.deviceFormatChanged); break;
    // An unknown id is taken from the queue and dropped.
    default: break;
  }
}

// Sets the running task's id for a scope and puts the previous one back, also
// when the task throws: a nested tick (under a task's modal alert) unwinds to
// the id of the task it interrupted.
class CDoingIdleTask {
public:
  // The old id is read in the initialiser, before the body overwrites it.
  explicit CDoingIdleTask(int32_t id) : mPrevious(DoingIdleTaskID()) { SetDoingIdleTaskID(id); }
  ~CDoingIdleTask() { SetDoingIdleTaskID(mPrevious); }
  CDoingIdleTask(const CDoingIdleTask&) = delete;
  CDoingIdleTask& operator=(const CDoingIdleTask&) = delete;

private:
  int32_t mPrevious;
};

}  // namespace

void SetShellServices(SShellServices services) { gServices = std::move(services); }

const SShellServices& ShellServices() { return gServices; }

void SetHostIdentity(const std::string& name, const std::string& version) {
  gHostName = name;
  gHostVersion = version;
}

const std::string& HostName() { return gHostName; }

const std::string& HostVersion() { return gHostVersion; }

bool IdleTimerProc() {
  for (;;) {
    int32_t id = 0;
    if (!TakeIdleTask(&id) || id == kIdleTaskStop) {
      // Called ahead of the return expression, so pending tasks cannot short-circuit it. A tick
      // ended by a failed task does not get here.
      const bool changesLeft = VelmorHostMIDIManager_Idle();
      return changesLeft || IdleTasksPending();
    }
    try {
      // Unwinding destroys this guard before a handler below runs, so the previous id is already
      // back there.
      CDoingIdleTask doing(id);
      RunIdleTask(id);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "pocketVERSAL Editor: idle task %d failed: %s\n", static_cast<int>(id), error.what());
      return IdleTasksPending();
    } catch (...) {
      std::fprintf(stderr, "pocketVERSAL Editor: idle task %d failed\n", static_cast<int>(id));
      return IdleTasksPending();
    }
  }
}

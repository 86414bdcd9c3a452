#include "host/Alerts.h"
#include "host/ApplicationShell.h"
#include "host/MidiManagerEntries.h"
#include "host/ProgramMenus.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"

namespace {

// The device needs a moment to settle after its start: a load measured then
// says nothing about the unit.
constexpr uint64_t kAutoStopGraceMicros = 1'000'000;
// The MIDI rebuild waits up to a second for the system; it is given twice that.
constexpr uint64_t kMidiBuildWaitMicros = 2'000'000;

}  // namespace

void InternalAudioStop() {
  const SShellServices& services = ShellServices();
  const uint64_t started = services.deviceStartTime ? services.deviceStartTime() : 0;
  const uint64_t now = platform::MonotonicMicros();
  if (now < started || now - started < kAutoStopGraceMicros) return;
  const bool wasPlaying = services.stopGraph && services.stopGraph();
  if (!wasPlaying) return;
  ShowAudioPlaying(false);
  ShowNoteAlert("Device was auto stoped.");
}

void beforeExit() {
  try {
    const SShellServices& services = ShellServices();
    if (services.stopGraph) services.stopGraph();
    VelmorHostMIDIManager_Finalize();
    // The rebuild runs on this thread, under a nested run of the loop: the
    // loop must go on for it to end.
    if (services.midiBuilding && services.midiBuilding())
      platform::RunUntil([&] { return !services.midiBuilding(); }, kMidiBuildWaitMicros);
    if (services.finishAudio) services.finishAudio();
  } catch (...) {
  }
}

// The standalone program's entry: it hosts the editor's plug-in and its
// window, plays it to an audio output and feeds it MIDI (host/ProgramStartUp.h).
// PV_AUDIO=null runs it on a silent output device of our own
// (platform/AudioHardware.h), PV_MIDI=virtual on the in-process MIDI system.

#include "host/ApplicationShell.h"
#include "host/ProgramStartUp.h"

int main() {
  SetHostIdentity("pocketVERSAL Editor", PV_PROGRAM_VERSION);
  return RunHostProgram();
}

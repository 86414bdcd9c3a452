#pragma once
// How the process's MIDI system is chosen; MidiSystem() asks once, with the
// value of PV_MIDI in the environment.

#include <ostream>

#include "platform/Midi.h"

namespace platform {

// choice "virtual" (what the tests run with): the virtual system. Anything
// else, or none: the ALSA sequencer's system when one can be opened, else
// the virtual system, with one line on log saying why.
IMidiSystem& ChooseMidiSystem(const char* choice, std::ostream& log);

}  // namespace platform

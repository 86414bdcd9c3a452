#pragma once
// Doubles for the settings window's tests: a render path and a MIDI manager
// that define every entry of host/RenderPath.h and host/MidiManagerEntries.h,
// so the real modules are never linked into the program. They record what
// the window asks of them and answer as the test scripts them.

#include "host/MidiEntry.h"
#include "host/RenderPath.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct SRenderPathBinding {
  AudioDeviceID device = 0;
  bool anyRate = false;
  platform::SAudioFormat format;
  int32_t bufferFrameSize = 0;
  int32_t startingChannel = 0;
  bool useClockSource = false;
  uint32_t clockSourceID = 0;
  bool adoptDeviceBufferSize = false;
};

struct SRenderPathDouble {
  std::vector<std::string> calls;  // "stopGraph", "startGraph", "AttachMIDISource 0 21", ...
  AudioDeviceID currentDevice = 0;
  platform::SAudioFormat currentFormat;
  MidiEntry sources[3];
  MidiEntry clock;
  std::vector<SRenderPathBinding> bindings;
  bool bindingFails = false;  // graphSetOutputDeviceAndStream reports failed
  RenderPathWindowHooks hooks;
};
SRenderPathDouble& RenderPathDouble();

struct SMidiManagerDouble {
  std::map<platform::MidiRef, int32_t> numbers;  // GetSourceType's number per source; 0 when absent
  std::vector<int32_t> knobModes;                // every SetKnobMode
  int32_t rebuilds = 0;
};
SMidiManagerDouble& MidiManagerDouble();

// Both back to their first state.
void ResetSettingsDoubles();

}  // namespace testsupport

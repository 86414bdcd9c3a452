#pragma once
// A double of the MIDI manager's entries (host/MidiManagerEntries.h) for the
// programs that test the modules around it: it records what they are asked
// and answers 0. The render thread's entry only counts, without a lock.

#include "platform/Midi.h"
#include "platform/MusicUnit.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace hosttest {

struct SMidiManagerCalls {
  int32_t initializes = 0;
  platform::MidiRef client = 0;
  platform::IMusicUnit* unit = nullptr;
  struct Source {
    int32_t slot;
    platform::MidiRef endpoint;
    bool exclusive;
  };
  std::vector<Source> sources;
  std::vector<platform::MidiRef> clockSources;
  double sampleRate = 0.0;
  uint32_t frames = 0;
};

// Main-thread calls, under the double's own lock.
SMidiManagerCalls MidiManagerCalls();
void ResetMidiManagerCalls();
// Render cycles announced to the manager.
extern std::atomic<uint64_t> gMidiManagerInProcessCalls;

}  // namespace hosttest

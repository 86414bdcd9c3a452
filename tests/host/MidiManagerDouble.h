#pragma once
// A double of the MIDI manager's entries (host/MidiManagerEntries.h) for the
// programs that test the modules around it: it records what they ask, both
// as the arguments last given and by entry name in one log in call order,
// and answers 0 (GetSourceType: -1, no source it knows). The other doubles
// of a test may write into the same log, since some rules are about the
// order of calls across modules. The render thread's entry only counts,
// without a lock.

#include "platform/Midi.h"
#include "platform/MusicUnit.h"

#include <atomic>
#include <cstdint>
#include <string>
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
  // Every call since the last clear, by entry name without its prefix
  // ("Idle", "Finalize", "HandleBankOpen", ...), with what others recorded.
  std::vector<std::string> log;
};

// Main-thread calls, under the double's own lock.
SMidiManagerCalls MidiManagerCalls();
void ResetMidiManagerCalls();
// The log alone.
std::vector<std::string> CallLog();
void ClearCallLog();
void RecordCall(const std::string& name);
// Render cycles announced to the manager.
extern std::atomic<uint64_t> gMidiManagerInProcessCalls;

}  // namespace hosttest

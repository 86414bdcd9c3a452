#pragma once
// A MIDI manager of the tests' own: it defines every entry of
// host/MidiManagerEntries.h and records the calls by name, so a test program
// that links it never links the real manager.

#include <string>
#include <vector>

namespace testsupport {

// Every call since the last clear, by entry name without its prefix
// ("Idle", "Finalize", "HandleBankOpen", ...).
std::vector<std::string>& MidiManagerCalls();
// The other recorders of a test may write into the same log (their order
// against the manager's is what a test checks).
void RecordCall(const std::string& name);

}  // namespace testsupport

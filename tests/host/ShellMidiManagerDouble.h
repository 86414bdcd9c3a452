#pragma once
// A MIDI manager of the shell's tests: it defines every entry of
// host/MidiManagerEntries.h and logs the calls by name in one list with the
// other modules' doubles, since the shell's rules are about the order of
// calls across modules.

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

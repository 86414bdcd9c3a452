/*
 * Stands in for the MIDI manager's entry points so that a test can check in which order the shell
 * calls them. Nearly each entry appends its bare name to one shared list and returns a fixed
 * result without doing MIDI work; arguments are not recorded. The list outlives a single test, so
 * a test that compares the whole log has to clear it first.
 */
#include "tests/host/ShellMidiManagerDouble.h"

#include "host/MidiManagerEntries.h"

namespace testsupport {

std::vector<std::string>& MidiManagerCalls() {
  // Built on the first call and kept until the program ends; callers get a reference, so clearing
  // it empties the log for everyone.
  static std::vector<std::string> calls;
  return calls;
}

void RecordCall(const std::string& name) { MidiManagerCalls().push_back(name); }

}  // namespace testsupport

using testsupport::RecordCall;

int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef, platform::IMusicUnit*) {
  RecordCall("Initialize");
  return 0;
}
int32_t VelmorHostMIDIManager_Finalize() {
  RecordCall("Finalize");
  return 0;
}
void VelmorHostMIDIManager_Idle() { RecordCall("Idle"); }
void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double, uint32_t) {
  RecordCall("SetSampleRateAndBufferFrameSize");
}
// The render thread's entry records nothing: a test's log is not lock-free.
void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp*) {}
int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList&) {
  RecordCall("RebuildDataList");
  return 0;
}
int32_t VelmorHostMIDIManager_SetSource(int32_t, platform::MidiRef, bool) {
  RecordCall("SetSource");
  return 0;
}
int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef) {
  RecordCall("SetClockSyncSource");
  return 0;
}
// The one entry that answers with a nonzero result. Both outputs are still set to 0, so a caller
// that reads them despite the -1 finds defined values.
int32_t VelmorHostMIDIManager_GetSourceType(platform::MidiRef, int32_t& kind, int32_t& number) {
  RecordCall("GetSourceType");
  kind = 0;
  number = 0;
  return -1;
}
int32_t VelmorHostMIDIManager_HandleBankOpen() {
  RecordCall("HandleBankOpen");
  return 0;
}
int32_t VelmorHostMIDIManager_HandleBankSaveAs() {
  RecordCall("HandleBankSaveAs");
  return 0;
}
int32_t VelmorHostMIDIManager_HandlePresetImport() {
  RecordCall("HandlePresetImport");
  return 0;
}
int32_t VelmorHostMIDIManager_HandlePresetExport() {
  RecordCall("HandlePresetExport");
  return 0;
}
int32_t VelmorHostMIDIManager_SetKnobMode(int32_t) {
  RecordCall("SetKnobMode");
  return 0;
}

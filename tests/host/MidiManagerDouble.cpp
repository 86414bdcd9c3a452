/*
 * Keeps one record for the whole process behind gMutex. Entries append their name to its log, and
 * those whose arguments tests look at store them under the same lock, so a name and its arguments
 * appear together. The render entry stays out of both lock and log. The record lasts from test to
 * test until it is reset.
 */
#include "tests/host/MidiManagerDouble.h"

#include "host/MidiManagerEntries.h"

#include <mutex>

namespace hosttest {

std::atomic<uint64_t> gMidiManagerInProcessCalls{0};

namespace {
std::mutex gMutex;
SMidiManagerCalls gCalls;
}  // namespace

// Returns a copy made under the lock, so the caller can read it at leisure while further calls are
// recorded.
SMidiManagerCalls MidiManagerCalls() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCalls;
}

// The render counter is not guarded by the lock: an InProcess call running at the same time may
// land before or after the zeroing.
void ResetMidiManagerCalls() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls = SMidiManagerCalls{};
  gMidiManagerInProcessCalls = 0;
}

std::vector<std::string> CallLog() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCalls.log;
}

// Drops the names only. Arguments, sources and the count of initialises stay, so a test can check
// the order of calls from here on.
void ClearCallLog() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.log.clear();
}

// Takes gMutex, which is not recursive. An entry that already holds it must push to the log
// itself, as Initialize and SetSource do.
void RecordCall(const std::string& name) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.log.push_back(name);
}

}  // namespace hosttest

using hosttest::gCalls;
using hosttest::gMutex;
using hosttest::RecordCall;

int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef client, platform::IMusicUnit* unit) {
  std::lock_guard<std::mutex> lock(gMutex);
  ++gCalls.initializes;
  gCalls.client = client;
  gCalls.unit = unit;
  gCalls.log.push_back("Initialize");
  return 0;
}
int32_t VelmorHostMIDIManager_Finalize() {
  RecordCall("Finalize");
  return 0;
}
bool VelmorHostMIDIManager_Idle() {
  RecordCall("Idle");
  return false;
}
void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.sampleRate = sampleRate;
  gCalls.frames = frames;
  gCalls.log.push_back("SetSampleRateAndBufferFrameSize");
}
// Relaxed order is enough because the count publishes no other data.
void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp*) {
  hosttest::gMidiManagerInProcessCalls.fetch_add(1, std::memory_order_relaxed);
}
int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList&) {
  RecordCall("RebuildDataList");
  return 0;
}
int32_t VelmorHostMIDIManager_SetSource(int32_t slot, platform::MidiRef endpoint, bool exclusive) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.sources.push_back({slot, endpoint, exclusive});
  gCalls.log.push_back("SetSource");
  return 0;
}
int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef endpoint) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.clockSources.push_back(endpoint);
  gCalls.log.push_back("SetClockSyncSource");
  return 0;
}
// Both outputs are set even though the result is -1, so a caller that reads them anyway sees fixed
// values.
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

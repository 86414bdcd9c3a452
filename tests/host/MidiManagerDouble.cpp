#include "tests/host/MidiManagerDouble.h"

#include "host/MidiManagerEntries.h"

namespace hosttest {

std::atomic<uint64_t> gMidiManagerInProcessCalls{0};

namespace {
std::mutex gMutex;
SMidiManagerCalls gCalls;
}  // namespace

SMidiManagerCalls MidiManagerCalls() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCalls;
}

void ResetMidiManagerCalls() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls = SMidiManagerCalls{};
  gMidiManagerInProcessCalls = 0;
}

}  // namespace hosttest

using hosttest::gCalls;
using hosttest::gMutex;

int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef client, platform::IMusicUnit* unit) {
  std::lock_guard<std::mutex> lock(gMutex);
  ++gCalls.initializes;
  gCalls.client = client;
  gCalls.unit = unit;
  return 0;
}
int32_t VelmorHostMIDIManager_Finalize() { return 0; }
void VelmorHostMIDIManager_Idle() {}
void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.sampleRate = sampleRate;
  gCalls.frames = frames;
}
void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp*) {
  hosttest::gMidiManagerInProcessCalls.fetch_add(1, std::memory_order_relaxed);
}
int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList&) { return 0; }
int32_t VelmorHostMIDIManager_SetSource(int32_t slot, platform::MidiRef endpoint, bool exclusive) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.sources.push_back({slot, endpoint, exclusive});
  return 0;
}
int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef endpoint) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.clockSources.push_back(endpoint);
  return 0;
}
int32_t VelmorHostMIDIManager_GetSourceType(platform::MidiRef, int32_t& kind, int32_t& number) {
  kind = 0;
  number = 0;
  return 0;
}
int32_t VelmorHostMIDIManager_HandleBankOpen() { return 0; }
int32_t VelmorHostMIDIManager_HandleBankSaveAs() { return 0; }
int32_t VelmorHostMIDIManager_HandlePresetImport() { return 0; }
int32_t VelmorHostMIDIManager_HandlePresetExport() { return 0; }
int32_t VelmorHostMIDIManager_SetKnobMode(int32_t) { return 0; }

/*
 * Stands in for the render path and the MIDI manager by defining their free functions over two
 * static objects, one per module. Calls a test cares about append to logs or overwrite current
 * values in those objects, and the getters answer from the same values, so an attach or a
 * successful binding shows up in later queries. The remaining functions do nothing and return
 * fixed values. Because the state outlives a test, ResetSettingsDoubles has to run before each one
 * that counts calls.
 */
#include "tests/host/SettingsDoubles.h"

#include "host/MidiManagerEntries.h"

namespace testsupport {

SRenderPathDouble& RenderPathDouble() {
  static SRenderPathDouble state;
  return state;
}

SMidiManagerDouble& MidiManagerDouble() {
  static SMidiManagerDouble state;
  return state;
}

// Assigns fresh values into the existing objects instead of replacing them, so a reference taken
// before the reset stays valid and sees the cleared state.
void ResetSettingsDoubles() {
  RenderPathDouble() = SRenderPathDouble();
  MidiManagerDouble() = SMidiManagerDouble();
}

}  // namespace testsupport

using testsupport::RenderPathDouble;

// Keeps the hooks where a test can reach them and call them itself; nothing here calls them.
void SetRenderPathWindowHooks(const RenderPathWindowHooks& hooks) { RenderPathDouble().hooks = hooks; }
void createMidiClientRef() {}
platform::MidiRef getMidiClientRef() { return 0; }
void setupGraph(std::unique_ptr<platform::IMusicUnit>) {}
platform::IMusicUnit* getSynthUnit() { return nullptr; }

void graphSetOutputDeviceAndStream(AudioDeviceID device, bool anyRate, const platform::SAudioFormat* format,
                                   int32_t bufferFrameSize, int32_t startingChannel, bool useClockSource,
                                   uint32_t clockSourceID, bool adoptDeviceBufferSize, bool& failed, bool& ok) {
  auto& path = RenderPathDouble();
  path.calls.push_back("graphSetOutputDeviceAndStream");
  // Recorded before the failure check, so a refused binding is logged as well. A null format is
  // stored as a default one.
  path.bindings.push_back({device, anyRate, format ? *format : platform::SAudioFormat(), bufferFrameSize,
                           startingChannel, useClockSource, clockSourceID, adoptDeviceBufferSize});
  // On a scripted failure the previous device and format stay current. On success neither flag is
  // written, so the caller's initial values of failed and ok stand.
  if (path.bindingFails) {
    failed = true;
    ok = false;
    return;
  }
  path.currentDevice = device;
  path.currentFormat = format ? *format : platform::SAudioFormat();
}

void graphSetOutputDeviceToNone() {
  RenderPathDouble().calls.push_back("graphSetOutputDeviceToNone");
  // The format is left as it was; getCurrentFormat hides it while the device is 0.
  RenderPathDouble().currentDevice = 0;
}
void uninitializeDevice() {}
bool CheckDeviceFormatChanged(platform::SAudioFormat&, uint32_t&) { return false; }
void InitializeInternalData(const platform::SAudioFormat&, uint32_t) {}
void startGraph() { RenderPathDouble().calls.push_back("startGraph"); }
bool stopGraph() {
  RenderPathDouble().calls.push_back("stopGraph");
  return false;
}
AudioDeviceID getCurrentAudioDeviceID() { return RenderPathDouble().currentDevice; }
// Points into the static state, so a later successful binding changes what the caller sees through
// it.
const platform::SAudioFormat* getCurrentFormat() {
  return RenderPathDouble().currentDevice != 0 ? &RenderPathDouble().currentFormat : nullptr;
}
uint64_t GetDeviceStartTime() { return 0; }

// The slot indexes an array of three, so it must be 0 to 2. A null entry clears the slot and logs
// endpoint 0, as in "AttachMIDISource 1 0".
void AttachMIDISource(int32_t slot, const MidiEntry* entry) {
  auto& path = RenderPathDouble();
  path.sources[slot] = entry ? *entry : MidiEntry();
  path.calls.push_back("AttachMIDISource " + std::to_string(slot) + " " + std::to_string(entry ? entry->endpoint : 0));
}
void AttachMIDIClockSource(const MidiEntry* entry) {
  auto& path = RenderPathDouble();
  path.clock = entry ? *entry : MidiEntry();
  path.calls.push_back("AttachMIDIClockSource " + std::to_string(entry ? entry->endpoint : 0));
}
void GetCurrentMIDISource(int32_t slot, MidiEntry& entry) { entry = RenderPathDouble().sources[slot]; }
void GetCurrentMIDIClockSource(MidiEntry& entry) { entry = RenderPathDouble().clock; }
void finishAudio() {}
platform::AudioStatus Process(platform::AudioObjectId, const platform::SAudioTimeStamp&, platform::SAudioBufferList*,
                              void*) {
  return 0;
}
void DeviceNotificationProc(platform::AudioObjectId, platform::AudioProperty, void*) {}
void midiNotify(void*) {}

using testsupport::MidiManagerDouble;

int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef, platform::IMusicUnit*) { return 0; }
int32_t VelmorHostMIDIManager_Finalize() { return 0; }
bool VelmorHostMIDIManager_Idle() { return false; }
void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double, uint32_t) {}
void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp*) {}
// Only the number of calls is kept; the list itself is ignored.
int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList&) {
  ++MidiManagerDouble().rebuilds;
  return 0;
}
int32_t VelmorHostMIDIManager_SetSource(int32_t, platform::MidiRef, bool) { return 0; }
int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef) { return 0; }
// An endpoint the test did not list gets number 0 and still a status of 0, so it looks the same as
// one listed with 0. The kind is 0 for both.
int32_t VelmorHostMIDIManager_GetSourceType(platform::MidiRef endpoint, int32_t& kind, int32_t& number) {
  const auto& numbers = MidiManagerDouble().numbers;
  const auto found = numbers.find(endpoint);
  kind = 0;
  number = found == numbers.end() ? 0 : found->second;
  return 0;
}
int32_t VelmorHostMIDIManager_HandleBankOpen() { return 0; }
int32_t VelmorHostMIDIManager_HandleBankSaveAs() { return 0; }
int32_t VelmorHostMIDIManager_HandlePresetImport() { return 0; }
int32_t VelmorHostMIDIManager_HandlePresetExport() { return 0; }
int32_t VelmorHostMIDIManager_SetKnobMode(int32_t mode) {
  MidiManagerDouble().knobModes.push_back(mode);
  return 0;
}

/*
 * Forwards plain function calls to the process's one manager, held in an atomic pointer. Entries
 * that answer a status run through Guarded, which turns exceptions into codes; the sample-rate and
 * InProcess entries do nothing without a manager and let exceptions pass. Loading the pointer does
 * not keep the manager alive, so no thread may still be inside an entry when Finalize runs.
 */
#include "host/MidiManagerEntries.h"

#include "foundation/TQBException.h"
#include "host/VelmorHostMIDIManager.h"

#include <atomic>
#include <cstdio>

namespace {

// Read on the render thread (InProcess) as well: the shell stops audio before
// it finalises, and the pointer itself is read whole.
std::atomic<VelmorHostMIDIManager*> gMIDIManager{nullptr};

// The pointer is loaded once, so the null test and the call see the same manager.
template <typename Call>
int32_t Guarded(Call call) {
  VelmorHostMIDIManager* manager = gMIDIManager.load();
  if (manager == nullptr) return -1;
  try {
    call(*manager);
    return 0;
  } catch (const TQBMacOSException& e) {
    return e.GetErrorCode();
  } catch (...) {
    return -1;
  }
}

}  // namespace

int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef client, platform::IMusicUnit* unit) {
  // A second call keeps the first manager and does not look at its own client and unit.
  if (gMIDIManager.load() != nullptr) return 0;
  try {
    // The pointer is set only after the constructor has returned, so a failure leaves it null and
    // a later call can try again.
    gMIDIManager = new VelmorHostMIDIManager(platform::MidiSystem(), client, unit);
    return 0;
  } catch (const TQBMacOSException& e) {
    return e.GetErrorCode();
  } catch (...) {
    return -1;
  }
}

int32_t VelmorHostMIDIManager_Finalize() {
  // The pointer is cleared before the deletion starts, so later entries find no manager. Deleting
  // null does nothing, which makes a repeated call harmless.
  delete gMIDIManager.exchange(nullptr);
  return 0;
}

bool VelmorHostMIDIManager_Idle() {
  VelmorHostMIDIManager* manager = gMIDIManager.load();
  if (manager == nullptr) return false;
  try {
    manager->Idle();
  } catch (const std::exception& e) {
    // The idle tick must go on; the changes not sent wait for its next one.
    std::fprintf(stderr, "MIDI manager: a light or display change was not sent (%s)\n", e.what());
  }
  // Asked after a failed attempt too. It is also true when another thread queued a change after
  // Idle let go of its locks.
  return manager->PendingDisplayChanges() > 0;
}

void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames) {
  if (VelmorHostMIDIManager* manager = gMIDIManager.load()) manager->SetSampleRateAndBufferFrameSize(sampleRate, frames);
}

void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp* time) {
  if (VelmorHostMIDIManager* manager = gMIDIManager.load()) manager->InProcess(time);
}

int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList& list) {
  return Guarded([&](VelmorHostMIDIManager& m) { m.RebuildDataList(list); });
}

int32_t VelmorHostMIDIManager_SetSource(int32_t slot, platform::MidiRef endpoint, bool exclusive) {
  return Guarded([&](VelmorHostMIDIManager& m) { m.SetSource(slot, endpoint, exclusive); });
}

int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef endpoint) {
  return Guarded([&](VelmorHostMIDIManager& m) { m.SetClockSyncSource(endpoint); });
}

// Without a manager the call is not made, and kind and number keep what the caller put in them.
int32_t VelmorHostMIDIManager_GetSourceType(platform::MidiRef endpoint, int32_t& kind, int32_t& number) {
  return Guarded([&](VelmorHostMIDIManager& m) { m.GetSourceType(endpoint, kind, number); });
}

int32_t VelmorHostMIDIManager_HandleBankOpen() {
  return Guarded([](VelmorHostMIDIManager& m) { m.HandleBankOpen(); });
}

int32_t VelmorHostMIDIManager_HandleBankSaveAs() {
  return Guarded([](VelmorHostMIDIManager& m) { m.HandleBankSaveAs(); });
}

int32_t VelmorHostMIDIManager_HandlePresetImport() {
  return Guarded([](VelmorHostMIDIManager& m) { m.HandlePresetImport(); });
}

int32_t VelmorHostMIDIManager_HandlePresetExport() {
  return Guarded([](VelmorHostMIDIManager& m) { m.HandlePresetExport(); });
}

int32_t VelmorHostMIDIManager_SetKnobMode(int32_t mode) {
  return Guarded([&](VelmorHostMIDIManager& m) { m.SetKnobMode(mode); });
}

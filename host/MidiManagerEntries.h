#pragma once
// The MIDI manager as the rest of the standalone program reaches it: C-style
// entries over the one manager of the process. Entries with a result answer 0
// on success, the status of a TQBMacOSException, or -1 for any other failure
// and when no manager exists.

#include "host/MidiEndpointList.h"
#include "platform/AudioFormat.h"
#include "platform/Midi.h"
#include "platform/MusicUnit.h"

#include <cstdint>

// Creates the manager (0 also when it exists): the interface exchange with
// the unit, the program's three ports on client, the unit's host callbacks.
int32_t VelmorHostMIDIManager_Initialize(platform::MidiRef client, platform::IMusicUnit* unit);
int32_t VelmorHostMIDIManager_Finalize();
// Main thread, on the idle tick: sends the controllers' light and display
// changes; true when some are left queued (a send failed).
bool VelmorHostMIDIManager_Idle();
void VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames);
// Render thread, at the start of every cycle: lock-free.
void VelmorHostMIDIManager_InProcess(const platform::SAudioTimeStamp* time);
int32_t VelmorHostMIDIManager_RebuildDataList(const MIDIEndpointList& list);
int32_t VelmorHostMIDIManager_SetSource(int32_t slot, platform::MidiRef endpoint, bool exclusive);
int32_t VelmorHostMIDIManager_SetClockSyncSource(platform::MidiRef endpoint);
int32_t VelmorHostMIDIManager_GetSourceType(platform::MidiRef endpoint, int32_t& kind, int32_t& number);
int32_t VelmorHostMIDIManager_HandleBankOpen();
int32_t VelmorHostMIDIManager_HandleBankSaveAs();
int32_t VelmorHostMIDIManager_HandlePresetImport();
int32_t VelmorHostMIDIManager_HandlePresetExport();
int32_t VelmorHostMIDIManager_SetKnobMode(int32_t mode);

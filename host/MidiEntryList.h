#pragma once
// The MIDI sources the settings window offers, built from the process's MIDI
// system: the raw record of each source, the input list (sorted by the MIDI
// manager's number; item e + 2 of each input popup is entry e) and the
// clock-sync list (the same entries in the system's order). Main thread only;
// between releaseMidiEntry and getMidiEntry the lists are empty.
//
// Look-ups answer a popup item (entry index + 2), or 1 when nothing matches
// (also for a null entry and an empty list).

#include "host/MidiEntry.h"
#include "platform/Midi.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One source as the last build read it.
struct MidiSourceRecord {
  std::string name;
  std::string deviceName;
  bool hasDeviceName = false;
  int32_t kind = 0;
  int32_t number = 0;
  uint32_t uniqueID = 0;  // 0 when it cannot be read
  platform::MidiRef endpoint = 0;
};

const std::vector<MidiSourceRecord>& MidiSourceRecords();
const std::vector<MidiEntry>& MidiInputEntries();
const std::vector<MidiEntry>& MidiClockEntries();

// Builds both lists from the system's sources; the MIDI manager rebuilds its
// own source data from the same snapshot first. A source whose name cannot
// be read is left out.
void getMidiEntry();
void releaseMidiEntry();

// Whether the system's sources differ from the last snapshot (count or any
// position); takes a new snapshot.
bool CheckUpdated();

// Equal endpointCount, exclusive, endpoint and endpoint2.
int32_t getMidiIndexByEndpointRef(const MidiEntry* entry);
// Equal exclusive, uniqueID and uniqueID2.
int32_t getMidiIndexByUniqueID(const MidiEntry* entry);
int32_t getClockMidiIndexByUniqueID(const MidiEntry* entry);
// The first entry whose endpoint name (at most 1,023 bytes) equals the text.
int32_t getMidiIndexByName(const char* name);
int32_t getClockMidiIndexByName(const char* name);
// The names of the first entry with equal exclusive, endpointCount, endpoint
// and endpoint2; false (both empty) when none.
bool getMidiNamesByUniqueID(const MidiEntry* entry, std::string* name, std::string* deviceName);
bool getClockMidiNamesByUniqueID(const MidiEntry* entry, std::string* name, std::string* deviceName);
// The clock-sync entry with the same endpoint as input entry e; -1 when e is
// outside the input list or there is none.
int32_t GetClockSourceIndexByMIDIInIndex(int32_t e);

// Idle task 7: after a change of the MIDI setup, says so ("MIDI Device
// changed"), lets at least a second pass from its start (on the platform
// clock; the time the note was up counts), rebuilds the lists and refills the
// settings window's MIDI popups, keeping each chosen source that is still
// there. Nothing when CheckUpdated sees no change. The attached sources
// change only at the next Set or OK.
void MIDIDeviceChanged();
// Set while MIDIDeviceChanged rebuilds (the exit waits for it).
extern std::atomic<bool> midiBuilding;

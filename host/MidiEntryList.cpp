/*
 * Reads each MIDI source into a raw record, turns the records into entries and keeps those in two
 * orders. getMidiEntry fills the shared lists in steps: the records, the clock list in the same
 * order, then a copy sorted by number for the inputs. The look-ups scan one of these lists from
 * the front. CheckUpdated works apart from them on its own list of refs, so building the entries
 * does not use up a pending change.
 */
#include "host/MidiEntryList.h"

#include "host/MidiEndpointList.h"
#include "host/MidiManagerEntries.h"

#include <algorithm>

namespace {

constexpr size_t kLongestText = 1023;  // the lists' texts were made in 1,024 bytes

std::vector<MidiSourceRecord> gSourceRecords;
std::vector<MidiEntry> gInputEntries;
std::vector<MidiEntry> gClockEntries;
// Empty at first, so the first CheckUpdated reports a change as soon as one source exists.
std::vector<platform::MidiRef> gEndpointRefList;

std::vector<platform::MidiRef> CurrentSources() {
  platform::IMidiSystem& system = platform::MidiSystem();
  std::vector<platform::MidiRef> sources;
  const uint32_t count = system.NumberOfSources();
  for (uint32_t i = 0; i < count; ++i) sources.push_back(system.Source(i));
  return sources;
}

// Only an unreadable name rejects a source; a unique id, device name or number that cannot be had
// falls back to 0 or empty.
bool ReadRecord(platform::IMidiSystem& system, platform::MidiRef endpoint, MidiSourceRecord& record) {
  if (system.StringProperty(endpoint, platform::MidiProperty::Name, &record.name) != platform::kMidiOk) return false;
  int32_t uniqueID = 0;
  if (system.IntegerProperty(endpoint, platform::MidiIntProperty::UniqueId, &uniqueID) == platform::kMidiOk) {
    record.uniqueID = static_cast<uint32_t>(uniqueID);
  }
  platform::MidiRef entity = 0;
  platform::MidiRef device = 0;
  // The chain stops at its first failure, so entity and device are used only after the call that
  // fills them has succeeded.
  record.hasDeviceName = system.EndpointEntity(endpoint, &entity) == platform::kMidiOk &&
                         system.EntityDevice(entity, &device) == platform::kMidiOk &&
                         system.StringProperty(device, platform::MidiProperty::Name, &record.deviceName) ==
                             platform::kMidiOk;
  if (!record.hasDeviceName) record.deviceName.clear();
  int32_t kind = 0;
  // The call also fails when no MIDI manager exists. Every number is then 0, and the stable sort
  // leaves the input list in the system's order.
  if (VelmorHostMIDIManager_GetSourceType(endpoint, kind, record.number) != 0) record.number = 0;
  record.kind = 4;
  record.endpoint = endpoint;
  return true;
}

MidiEntry EntryOf(const MidiSourceRecord& record) {
  MidiEntry entry;
  entry.text = record.hasDeviceName ? record.deviceName + " " + record.name : record.name;
  // A device name of 1,000 bytes, a space and an endpoint name of 100 make 1,101 bytes, which are
  // cut to 1,023.
  if (entry.text.size() > kLongestText) entry.text.resize(kLongestText);
  entry.name = record.name;
  entry.deviceName = record.deviceName;
  entry.hasDeviceName = record.hasDeviceName;
  entry.kind = record.kind;
  entry.number = record.number;
  entry.uniqueID = record.uniqueID;
  entry.endpoint = record.endpoint;
  entry.exclusive = 0;
  entry.endpointCount = 1;
  return entry;
}

// Turns the first match into its popup item: entry 0 answers 2 and entry 3 answers 5. The answer 1
// can never be mistaken for an entry.
template <typename Match>
int32_t ItemOf(const std::vector<MidiEntry>& list, Match match) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (match(list[i])) return static_cast<int32_t>(i) + 2;
  }
  return 1;
}

bool SameEndpoints(const MidiEntry& a, const MidiEntry& b) {
  return a.exclusive == b.exclusive && a.endpointCount == b.endpointCount && a.endpoint == b.endpoint &&
         a.endpoint2 == b.endpoint2;
}

bool SameUniqueIDs(const MidiEntry& a, const MidiEntry& b) {
  return a.exclusive == b.exclusive && a.uniqueID == b.uniqueID && a.uniqueID2 == b.uniqueID2;
}

int32_t ItemByName(const std::vector<MidiEntry>& list, const char* name) {
  if (name == nullptr) return 1;
  // Only the entry's side is cut, so a searched text longer than 1,023 bytes matches nothing.
  return ItemOf(list, [name](const MidiEntry& e) { return e.name.substr(0, kLongestText) == name; });
}

bool NamesOf(const std::vector<MidiEntry>& list, const MidiEntry* entry, std::string* name, std::string* deviceName) {
  // Both texts are cleared before the null test, so every false answer leaves them empty. The two
  // pointers themselves must not be null.
  name->clear();
  deviceName->clear();
  if (entry == nullptr) return false;
  for (const MidiEntry& e : list) {
    if (SameEndpoints(e, *entry)) {
      *name = e.name;
      *deviceName = e.deviceName;
      return true;
    }
  }
  return false;
}

}  // namespace

std::atomic<bool> midiBuilding{false};

const std::vector<MidiSourceRecord>& MidiSourceRecords() { return gSourceRecords; }
const std::vector<MidiEntry>& MidiInputEntries() { return gInputEntries; }
const std::vector<MidiEntry>& MidiClockEntries() { return gClockEntries; }

void getMidiEntry() {
  platform::IMidiSystem& system = platform::MidiSystem();
  const MIDIEndpointList snapshot(system);
  // This comes before the records are read, because ReadRecord asks the manager for each source's
  // number.
  VelmorHostMIDIManager_RebuildDataList(snapshot);
  // Without this a second build would append to the first one's entries.
  releaseMidiEntry();
  for (int32_t i = 0; i < snapshot.GetSourceCount(); ++i) {
    MidiSourceRecord record;
    if (ReadRecord(system, snapshot.GetSource(i), record)) gSourceRecords.push_back(std::move(record));
  }
  for (const MidiSourceRecord& record : gSourceRecords) gClockEntries.push_back(EntryOf(record));
  gInputEntries = gClockEntries;
  // Sources with equal numbers keep the system's order among themselves.
  std::stable_sort(gInputEntries.begin(), gInputEntries.end(),
                   [](const MidiEntry& a, const MidiEntry& b) { return a.number < b.number; });
}

void releaseMidiEntry() {
  gSourceRecords.clear();
  gInputEntries.clear();
  gClockEntries.clear();
}

bool CheckUpdated() {
  std::vector<platform::MidiRef> sources = CurrentSources();
  const bool changed = sources != gEndpointRefList;
  // The new list is stored whatever the comparison said, so a second call with no change in
  // between answers false.
  gEndpointRefList = std::move(sources);
  return changed;
}

int32_t getMidiIndexByEndpointRef(const MidiEntry* entry) {
  if (entry == nullptr) return 1;
  return ItemOf(gInputEntries, [entry](const MidiEntry& e) { return SameEndpoints(e, *entry); });
}

int32_t getMidiIndexByUniqueID(const MidiEntry* entry) {
  if (entry == nullptr) return 1;
  return ItemOf(gInputEntries, [entry](const MidiEntry& e) { return SameUniqueIDs(e, *entry); });
}

int32_t getClockMidiIndexByUniqueID(const MidiEntry* entry) {
  if (entry == nullptr) return 1;
  return ItemOf(gClockEntries, [entry](const MidiEntry& e) { return SameUniqueIDs(e, *entry); });
}

int32_t getMidiIndexByName(const char* name) { return ItemByName(gInputEntries, name); }
int32_t getClockMidiIndexByName(const char* name) { return ItemByName(gClockEntries, name); }

bool getMidiNamesByUniqueID(const MidiEntry* entry, std::string* name, std::string* deviceName) {
  return NamesOf(gInputEntries, entry, name, deviceName);
}

bool getClockMidiNamesByUniqueID(const MidiEntry* entry, std::string* name, std::string* deviceName) {
  return NamesOf(gClockEntries, entry, name, deviceName);
}

int32_t GetClockSourceIndexByMIDIInIndex(int32_t e) {
  if (e < 0 || e >= static_cast<int32_t>(gInputEntries.size())) return -1;
  for (size_t i = 0; i < gClockEntries.size(); ++i) {
    // The sort has moved the input entries, so an index cannot be carried over; the endpoint is
    // what ties the two lists together.
    if (gClockEntries[i].endpoint == gInputEntries[e].endpoint) return static_cast<int32_t>(i);
  }
  return -1;
}

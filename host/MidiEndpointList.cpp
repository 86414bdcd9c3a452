/*
 * Copies the system's source and destination refs once, at construction, and answers from those
 * copies in both directions, position to ref and ref to position. Later changes of the system do
 * not show in an existing list.
 */
#include "host/MidiEndpointList.h"

#include "foundation/TQBException.h"

#include <algorithm>

MIDIEndpointList::MIDIEndpointList(platform::IMidiSystem& system) {
  const uint32_t sources = system.NumberOfSources();
  for (uint32_t i = 0; i < sources; ++i) mSources.push_back(system.Source(i));
  const uint32_t dests = system.NumberOfDestinations();
  for (uint32_t i = 0; i < dests; ++i) mDests.push_back(system.Destination(i));
}

platform::MidiRef MIDIEndpointList::GetSource(int32_t index) const {
  // The range is checked while the index is still signed; as a size_t, -1 would be a huge
  // position.
  if (!(0 <= index && index < GetSourceCount())) throw TQBIfNotException("0 <= inIndex && inIndex < mSourceCount", nullptr);
  return mSources[static_cast<size_t>(index)];
}

platform::MidiRef MIDIEndpointList::GetDest(int32_t index) const {
  if (!(0 <= index && index < GetDestCount())) throw TQBIfNotException("0 <= inIndex && inIndex < mDestCount", nullptr);
  return mDests[static_cast<size_t>(index)];
}

namespace {

// The search runs from the front, so a ref listed twice answers its lower position. An empty list
// throws like an absent ref.
int32_t IndexIn(const std::vector<platform::MidiRef>& list, platform::MidiRef endpoint) {
  const auto it = std::find(list.begin(), list.end(), endpoint);
  if (it == list.end()) throw TQBIfNotException("index >= 0", nullptr);
  return static_cast<int32_t>(it - list.begin());
}

}  // namespace

int32_t MIDIEndpointList::GetIndexOfSource(platform::MidiRef endpoint) const { return IndexIn(mSources, endpoint); }

int32_t MIDIEndpointList::GetIndexOfDest(platform::MidiRef endpoint) const { return IndexIn(mDests, endpoint); }

#pragma once
// A snapshot of the system's MIDI sources and destinations, in its order.

#include "platform/Midi.h"

#include <cstdint>
#include <vector>

class MIDIEndpointList {
public:
  explicit MIDIEndpointList(platform::IMidiSystem& system);
  MIDIEndpointList(std::vector<platform::MidiRef> sources, std::vector<platform::MidiRef> destinations)
      : mSources(std::move(sources)), mDests(std::move(destinations)) {}

  int32_t GetSourceCount() const { return static_cast<int32_t>(mSources.size()); }
  int32_t GetDestCount() const { return static_cast<int32_t>(mDests.size()); }
  // An index outside the list throws TQBIfNotException.
  platform::MidiRef GetSource(int32_t index) const;
  platform::MidiRef GetDest(int32_t index) const;
  // The first position of the endpoint; throws TQBIfNotException when absent.
  int32_t GetIndexOfSource(platform::MidiRef endpoint) const;
  int32_t GetIndexOfDest(platform::MidiRef endpoint) const;

private:
  std::vector<platform::MidiRef> mSources;
  std::vector<platform::MidiRef> mDests;
};

#pragma once
// One MIDI source as the settings window offers it and the settings file
// remembers it. In memory the texts are owned strings; the settings file
// keeps the entry's 44-byte record with its three text fields stored as 0.

#include "platform/Midi.h"

#include <cstdint>
#include <string>

struct MidiEntry {
  std::string text;        // what the popups show
  std::string name;        // the endpoint's name
  std::string deviceName;  // the name of the endpoint's device; empty when none
  bool hasDeviceName = false;
  uint8_t exclusive = 0;   // drive the source as a hardware controller when attached
  int32_t kind = 0;        // 4 in every entry of the lists
  int32_t number = 0;      // the MIDI manager's number for the source
  int32_t endpointCount = 0;
  uint32_t uniqueID = 0;
  platform::MidiRef endpoint = 0;
  uint32_t uniqueID2 = 0;
  platform::MidiRef endpoint2 = 0;
};

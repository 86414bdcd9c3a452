#pragma once
// Finding the instrument's own ports among the system's MIDI endpoints, by
// the manufacturer and model its driver reports, and naming them.

#include <string>
#include <vector>

#include "foundation/MIDIDevKey.h"
#include "platform/Midi.h"

// True, with type 1, for an endpoint of "TAVO INC." with model
// "pocketVERSAL", or of "TAVO" with a model beginning with "pocketVERSAL".
// The type is 0 otherwise, also when the properties cannot be read.
bool isTargetSynthEndpoint(platform::MidiRef endpoint, eDevType& type);

// "<device name>:<endpoint name>"; empty when the entity, the device or the
// device's name cannot be found, "<device name>:" without an endpoint name.
std::string getEndPointString(platform::MidiRef endpoint);

// A string property; throws TQBMacOSException with the system's status.
std::string getPropertyName(platform::MidiRef object, platform::MidiProperty property);

// Appends a key {1, name, the four bytes of the reference} for each of the
// instrument's sources (or destinations), in the system's order.
void AppendInstrumentEndpoints(std::vector<MIDIDevKey>* keys, bool sources);

// Whether the system lists the endpoint among its sources (or destinations).
bool EndpointListed(platform::MidiRef endpoint, bool source);

// The endpoint reference in a key's first four identity bytes. Throws
// TQBNullException ("pdk") for a null key and TQBIfNotException for fewer
// than four bytes.
platform::MidiRef EndpointOfKey(const MIDIDevKey* key);

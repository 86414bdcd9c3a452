/*
 * Picks the instrument's ports out of the system's MIDI endpoints and turns them into keys that
 * the input and output ports open later. AppendInstrumentEndpoints filters by maker and model,
 * builds a name and stores the endpoint reference as the key's identity bytes, which EndpointOfKey
 * copies back out. getPropertyName reports a failed read by throwing, and its callers here turn
 * that into "not the instrument" or a shorter name.
 */
#include "midilink/CoreMIDIEndpoints.h"

#include <cstring>

#include "foundation/TQBException.h"

using platform::MidiProperty;
using platform::MidiRef;
using platform::MidiSystem;

bool isTargetSynthEndpoint(MidiRef endpoint, eDevType& type) {
  type = kDevTypeOther;
  try {
    const std::string maker = getPropertyName(endpoint, MidiProperty::Manufacturer);
    const std::string model = getPropertyName(endpoint, MidiProperty::Model);
    const std::string product = "pocketVERSAL";
    // The first maker needs the exact model, the second only the first 12 characters, so
    // "pocketVERSAL X" passes with "TAVO" but not with "TAVO INC.". A shorter or empty model just
    // compares unequal.
    if ((maker == "TAVO INC." && model == product) ||
        (maker == "TAVO" && model.compare(0, product.size(), product) == 0)) {
      type = kDevTypeInstrument;
      return true;
    }
  } catch (const TQBException&) {
    // An endpoint without those properties is not the instrument.
  }
  return false;
}

std::string getEndPointString(MidiRef endpoint) {
  MidiRef entity = 0, device = 0;
  if (MidiSystem().EndpointEntity(endpoint, &entity) != platform::kMidiOk ||
      MidiSystem().EntityDevice(entity, &device) != platform::kMidiOk) {
    return std::string();
  }
  std::string name;
  try {
    // Assigned only once the device's name has been read, so a failure here leaves the string
    // empty.
    name = getPropertyName(device, MidiProperty::Name) + ":";
    name += getPropertyName(endpoint, MidiProperty::Name);
  } catch (const TQBException&) {
    // What could be read stands.
  }
  return name;
}

std::string getPropertyName(MidiRef object, MidiProperty property) {
  std::string value;
  const platform::MidiStatus status = MidiSystem().StringProperty(object, property, &value);
  if (status != platform::kMidiOk) throw TQBMacOSException(status, "MIDIObjectGetStringProperty");
  return value;
}

void AppendInstrumentEndpoints(std::vector<MIDIDevKey>* keys, bool sources) {
  try {
    platform::IMidiSystem& sys = MidiSystem();
    const uint32_t count = sources ? sys.NumberOfSources() : sys.NumberOfDestinations();
    for (uint32_t i = 0; i < count; ++i) {
      const MidiRef endpoint = sources ? sys.Source(i) : sys.Destination(i);
      eDevType type = kDevTypeOther;
      if (endpoint == 0 || !isTargetSynthEndpoint(endpoint, type) || type != kDevTypeInstrument) continue;
      const std::string name = getEndPointString(endpoint);
      keys->push_back(MIDIDevKey(type, name.c_str(), &endpoint, sizeof endpoint));
    }
  } catch (const std::exception&) {
    // The keys appended so far stand.
  }
}

bool EndpointListed(MidiRef endpoint, bool source) {
  platform::IMidiSystem& sys = MidiSystem();
  const uint32_t count = source ? sys.NumberOfSources() : sys.NumberOfDestinations();
  for (uint32_t i = 0; i < count; ++i) {
    // The zero test keeps a null reference from matching an index for which the system returns 0.
    if (endpoint != 0 && (source ? sys.Source(i) : sys.Destination(i)) == endpoint) return true;
  }
  return false;
}

MidiRef EndpointOfKey(const MIDIDevKey* key) {
  if (key == nullptr) throw TQBNullException("pdk", nullptr);
  if (key->inst.size() < sizeof(MidiRef)) {
    throw TQBIfNotException("pdk->inst.size() >= sizeof(MIDIEndpointRef)", nullptr);
  }
  MidiRef endpoint = 0;
  // Copied bytewise because the identity bytes need not be aligned for a MidiRef; further bytes
  // are ignored.
  std::memcpy(&endpoint, key->inst.data(), sizeof endpoint);
  return endpoint;
}

/*
 * Keeps the sequencer's ports as sources and destinations, each with a reference, a name and a
 * unique id, and the clients above them as devices. Update merges a full port listing into the
 * tables, while Forget takes out a single port or client at once; both remove endpoints through
 * Drop, which releases their ids and collects their references for the caller. The lookups go from
 * a reference to its endpoint, and from there by client number to the device. Nothing here locks,
 * so the caller must keep changes and lookups apart.
 */
#include "platform/AlsaEndpointTable.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace platform {
namespace {

// Strips spaces only, not tabs or other white space; a string of nothing but spaces comes back
// empty.
std::string Trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return std::string();
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// The zero bytes keep neighbouring parts from running together: without them client "A1" with port
// 2 would begin like client "A" with port 12. The direction in front gives the two sides of one
// port different keys.
std::string PortIdKey(const AlsaPortInfo& p, bool source) {
  std::string key = source ? "alsa source" : "alsa destination";
  for (const std::string& part : {p.clientName, std::to_string(p.port), p.portName}) {
    key += '\0';
    key += part;
  }
  return key;
}

bool Has(unsigned capability, unsigned wanted) { return (capability & wanted) == wanted; }

}  // namespace

// With model "X1" and long name "Maker X1 at usb-1", the tail " X1" is found at 5 and ends at 8,
// where " at " follows, so the manufacturer is "Maker". In "Maker X10 X1" the hit at 5 is followed
// by "0" and is passed over for the one at 9. Without such a hit the manufacturer stays empty.
MakerAndModel CardMakerAndModel(const AlsaCardInfo& card) {
  MakerAndModel m;
  m.model = Trimmed(card.name.empty() ? card.id : card.name);
  if (m.model.empty()) return m;
  // "Maker Model at ...", or "Maker Model" alone.
  const std::string tail = " " + m.model;
  for (size_t at = card.longName.find(tail); at != std::string::npos; at = card.longName.find(tail, at + 1)) {
    const size_t end = at + tail.size();
    if (end == card.longName.size() || card.longName.compare(end, 4, " at ") == 0) {
      m.manufacturer = Trimmed(card.longName.substr(0, at));
      break;
    }
  }
  return m;
}

std::vector<MidiRef> CAlsaEndpointTable::Update(const std::vector<AlsaPortInfo>& ports,
                                                const std::function<AlsaCardInfo(int card)>& cardInfo) {
  std::set<Address> sources, destinations;
  std::set<int> clients;
  for (const AlsaPortInfo& p : ports) {
    if (p.client == mOwnClient || p.client == SND_SEQ_CLIENT_SYSTEM) continue;
    // Noted before the capabilities are looked at, so a client keeps its device even when none of
    // its ports can be subscribed to.
    clients.insert(p.client);
    auto [it, fresh] = mDevices.try_emplace(p.client);
    Device& d = it->second;
    // Driver flag and maker are read once, when the client is first seen; later listings update
    // only its name.
    if (fresh) {
      d.device = NewRef();
      d.entity = NewRef();
      d.kernel = p.kernel;
      if (p.card >= 0 && cardInfo) d.maker = CardMakerAndModel(cardInfo(p.card));
    }
    if (!fresh && d.name != p.clientName) ++mChanges;  // its endpoints' names change with it
    d.name = p.clientName;
    const Address address{p.client, p.port};
    for (bool source : {true, false}) {
      const unsigned caps = source ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                   : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      // Both bits are needed. A port that has lost one is missing from the set and is dropped
      // below like one that has gone.
      if (!Has(p.capability, caps)) continue;
      (source ? sources : destinations).insert(address);
      auto& table = source ? mSources : mDestinations;
      auto [e, added] = table.try_emplace(address);
      if (added) {
        // The id is taken only here: a later rename changes the name but keeps both reference and
        // id.
        e->second = Endpoint{NewRef(), p.client, p.port, source, p.portName, mUniqueIds.Take(PortIdKey(p, source))};
        ++mChanges;
      } else if (e->second.name != p.portName) {
        e->second.name = p.portName;
        ++mChanges;
      }
    }
  }
  std::vector<MidiRef> removed;
  Drop([&](const Endpoint& e) {
    return (e.source ? sources : destinations).count({e.client, e.port}) == 0;
  }, removed);
  // Comes after the endpoints are dropped, so that none is left without its device.
  std::erase_if(mDevices, [&](const auto& d) { return clients.count(d.first) == 0; });
  return removed;
}

// When a single port goes, its device stays, even if that was the last port; the next Update
// removes it if the client is no longer listed.
std::vector<MidiRef> CAlsaEndpointTable::Forget(int client, int port) {
  std::vector<MidiRef> removed;
  Drop([&](const Endpoint& e) { return e.client == client && (port < 0 || e.port == port); }, removed);
  if (port < 0) mDevices.erase(client);
  return removed;
}

// A port that is both source and destination yields two references, the source's first.
void CAlsaEndpointTable::Drop(const std::function<bool(const Endpoint&)>& gone, std::vector<MidiRef>& removed) {
  for (auto* table : {&mSources, &mDestinations}) {
    for (auto it = table->begin(); it != table->end();) {
      if (gone(it->second)) {
        removed.push_back(it->second.ref);
        mUniqueIds.Release(it->second.uniqueId);
        ++mChanges;
        it = table->erase(it);
      } else {
        ++it;
      }
    }
  }
}

uint32_t CAlsaEndpointTable::Count(bool sources) const {
  return static_cast<uint32_t>((sources ? mSources : mDestinations).size());
}

// An index is only a position in the current order and shifts when ports come or go; the reference
// is what lasts.
MidiRef CAlsaEndpointTable::At(bool sources, uint32_t index) const {
  const auto& table = sources ? mSources : mDestinations;
  if (index >= table.size()) return 0;
  return std::next(table.begin(), index)->second.ref;
}

// The pointer leads into the table and holds until that endpoint is dropped.
const CAlsaEndpointTable::Endpoint* CAlsaEndpointTable::Find(MidiRef endpoint) const {
  if (endpoint == 0) return nullptr;
  for (const auto* table : {&mSources, &mDestinations}) {
    for (const auto& [address, e] : *table) {
      if (e.ref == endpoint) return &e;
    }
  }
  return nullptr;
}

bool CAlsaEndpointTable::IsKernelEndpoint(MidiRef endpoint) const {
  const Endpoint* e = Find(endpoint);
  if (e == nullptr) return false;
  auto d = mDevices.find(e->client);
  return d != mDevices.end() && d->second.kernel;
}

// Takes an endpoint, entity or device reference; all come from one counter, so no number can mean
// two of them.
const CAlsaEndpointTable::Device* CAlsaEndpointTable::DeviceOf(MidiRef object) const {
  if (object == 0) return nullptr;
  if (const Endpoint* e = Find(object)) {
    auto d = mDevices.find(e->client);
    return d != mDevices.end() ? &d->second : nullptr;
  }
  for (const auto& [client, d] : mDevices) {
    if (d.device == object || d.entity == object) return &d;
  }
  return nullptr;
}

MidiStatus CAlsaEndpointTable::EndpointEntity(MidiRef endpoint, MidiRef* entity) const {
  // Find comes first because DeviceOf alone would also accept an entity or a device.
  const Device* d = Find(endpoint) != nullptr ? DeviceOf(endpoint) : nullptr;
  if (d == nullptr || entity == nullptr) return kMidiErrInvalidRef;
  *entity = d->entity;
  return kMidiOk;
}

MidiStatus CAlsaEndpointTable::EntityDevice(MidiRef entity, MidiRef* device) const {
  const Device* d = DeviceOf(entity);
  if (d == nullptr || d->entity != entity || device == nullptr) return kMidiErrInvalidRef;
  *device = d->device;
  return kMidiOk;
}

// Manufacturer and model may be empty with kMidiOk, as for a client without a card.
MidiStatus CAlsaEndpointTable::StringProperty(MidiRef object, MidiProperty property, std::string* value) const {
  if (value == nullptr || object == 0) return kMidiErrBadArgument;
  const Device* d = DeviceOf(object);
  if (d == nullptr) return kMidiErrInvalidRef;
  switch (property) {
    case MidiProperty::Manufacturer:
      *value = d->maker.manufacturer;
      break;
    case MidiProperty::Model:
      *value = d->maker.model;
      break;
    case MidiProperty::Name: {
      const Endpoint* e = Find(object);
      *value = e != nullptr ? e->name : d->name;  // the entity takes its client's name
      break;
    }
  }
  return kMidiOk;
}

MidiStatus CAlsaEndpointTable::IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) const {
  if (value == nullptr || object == 0) return kMidiErrBadArgument;
  const Endpoint* e = Find(object);
  // Devices and entities are known objects without integer properties, which is told apart from an
  // unknown reference.
  if (e == nullptr) return DeviceOf(object) != nullptr ? kMidiErrNoProperty : kMidiErrInvalidRef;
  switch (property) {
    case MidiIntProperty::UniqueId:
      *value = e->uniqueId;
      return kMidiOk;
  }
  return kMidiErrNoProperty;
}

}  // namespace platform

#pragma once
// The sequencer's ports as the MIDI system shows them: every port of another
// client that can be read from with a subscription is a source, every port
// that can be written to with one a destination; the client above a port is
// its device (and its entity). References stay with an endpoint while it
// exists and are never given again, also when a new port takes the address
// of one that has gone. Only data: the caller lists the ports.
//
// An endpoint's unique id comes from its client's name, its port's number
// and name and its direction, not from the client's number: a program that
// starts again gets another number, and a card's client may move when cards
// are plugged in another order, but the names stay.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Midi.h"
#include "platform/MidiUniqueIds.h"

namespace platform {

// One port as the sequencer lists it.
struct AlsaPortInfo {
  int client = 0;
  int port = 0;
  std::string clientName;
  std::string portName;
  unsigned capability = 0;  // SND_SEQ_PORT_CAP_*
  int card = -1;            // the sound card behind the client; -1: none
  bool kernel = false;      // a client of the kernel (a driver)
};

// What a sound card says of itself.
struct AlsaCardInfo {
  std::string id;
  std::string name;
  std::string longName;
};

struct MakerAndModel {
  std::string manufacturer;
  std::string model;
};

// A card names its model; its long name puts the maker before that name
// ("Maker Model at usb-..."). Whatever the card does not tell stays empty.
MakerAndModel CardMakerAndModel(const AlsaCardInfo& card);

class CAlsaEndpointTable {
public:
  struct Endpoint {
    MidiRef ref = 0;
    int client = 0;
    int port = 0;
    bool source = false;
    std::string name;
    int32_t uniqueId = 0;
  };

  // ownClient's ports are not shown (nor the system client's).
  explicit CAlsaEndpointTable(int ownClient) : mOwnClient(ownClient) {}

  // A new reference, never given before by this table.
  MidiRef NewRef() { return mNextRef++; }

  // Brings the table in line with the ports listed now; cardInfo is asked for
  // the card of each new hardware client. Returns the endpoints that vanished.
  std::vector<MidiRef> Update(const std::vector<AlsaPortInfo>& ports,
                              const std::function<AlsaCardInfo(int card)>& cardInfo);
  // Forgets a port that has gone (port < 0: the whole client), so that a new
  // one at its address is new. Returns the endpoints that vanished.
  std::vector<MidiRef> Forget(int client, int port);

  uint32_t Count(bool sources) const;
  MidiRef At(bool sources, uint32_t index) const;  // 0 out of range
  const Endpoint* Find(MidiRef endpoint) const;
  bool IsKernelEndpoint(MidiRef endpoint) const;

  MidiStatus EndpointEntity(MidiRef endpoint, MidiRef* entity) const;
  MidiStatus EntityDevice(MidiRef entity, MidiRef* device) const;
  MidiStatus StringProperty(MidiRef object, MidiProperty property, std::string* value) const;
  MidiStatus IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) const;

  // Counts the changes the clients are told of: an endpoint that appeared,
  // went or was renamed (or its device).
  uint64_t Changes() const { return mChanges; }

private:
  struct Device {
    MidiRef device = 0;
    MidiRef entity = 0;
    std::string name;
    MakerAndModel maker;
    bool kernel = false;
  };
  using Address = std::pair<int, int>;  // client, port

  const Device* DeviceOf(MidiRef object) const;
  void Drop(const std::function<bool(const Endpoint&)>& gone, std::vector<MidiRef>& removed);

  int mOwnClient;
  MidiRef mNextRef = 1;
  uint64_t mChanges = 0;
  CMidiUniqueIds mUniqueIds;
  std::map<int, Device> mDevices;  // by client number
  // Kept in the sequencer's order: by client, then port.
  std::map<Address, Endpoint> mSources;
  std::map<Address, Endpoint> mDestinations;
};

}  // namespace platform

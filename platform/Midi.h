#pragma once
// The system's MIDI services as the editor uses them: enumeration of sources
// and destinations with their string properties and the entity and device
// above them, clients, output ports that send packets and SysEx (completed
// asynchronously), and input ports whose read procedure gets packet lists on
// a receive thread.
//
// Every object has a reference: a 32-bit id that stays the same for the
// object's life and is never given to another object. 0 names nothing.
// Packets obey one rule: a SysEx message never shares a packet with another
// message, and a short message is never split over packets.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using MidiRef = uint32_t;
using MidiStatus = int32_t;

constexpr MidiStatus kMidiOk = 0;
constexpr MidiStatus kMidiErrInvalidRef = -1;     // no such object, or of the wrong kind
constexpr MidiStatus kMidiErrNoProperty = -2;     // the object has no such property
constexpr MidiStatus kMidiErrBadArgument = -3;    // null or empty data, null procedure
constexpr MidiStatus kMidiErrObjectRemoved = -4;  // the destination vanished before a send ended
constexpr MidiStatus kMidiErrSystem = -5;         // the system refused: no room for a port, a destination that takes nothing

enum class MidiProperty { Name, Manufacturer, Model };

// An endpoint's unique id is never 0, stays the same for the endpoint's
// life and differs from every other endpoint's present at the same time. It
// is derived from what names the endpoint, so that the same port reads the
// same id again when it comes back, and after a restart of the program: a
// setting can keep it where a reference would not last.
enum class MidiIntProperty { UniqueId };

struct MidiPacket {
  // Microseconds on platform::MonotonicMicros. A packet handed to a read
  // procedure carries the time it arrived, never 0; a packet sent carries 0,
  // which is now.
  int64_t timeStamp = 0;
  std::vector<uint8_t> data;
};
using MidiPacketList = std::vector<MidiPacket>;

// Called on the receive thread; connRef is the reference given when the
// source was connected to the port.
using MidiReadProc = void (*)(const MidiPacketList& packets, void* readRef, void* connRef);

// Called on a thread of the system's choosing when its sources or
// destinations have changed (one appeared, went or was renamed), under the
// system's own lock: it must not call the system, only take note.
using MidiNotifyProc = void (*)(void* notifyRef);

// A SysEx send in progress. The system advances data and bytesToSend as it
// sends, and calls the completion exactly once, on one of its own threads,
// with complete set: status is kMidiOk when every byte went out,
// kMidiErrObjectRemoved when the destination vanished first and
// kMidiErrSystem when it stopped taking data. The request must
// stay valid until then (or until MidiCancelSysex returns).
struct MidiSysexRequest {
  MidiRef destination = 0;
  const uint8_t* data = nullptr;
  uint32_t bytesToSend = 0;
  bool complete = false;
  MidiStatus status = kMidiOk;
  void (*completion)(MidiSysexRequest* request) = nullptr;
  void* completionRef = nullptr;
};

class IMidiSystem {
public:
  virtual ~IMidiSystem() = default;

  // Endpoints in the system's order; an index out of range gives 0.
  virtual uint32_t NumberOfSources() = 0;
  virtual MidiRef Source(uint32_t index) = 0;
  virtual uint32_t NumberOfDestinations() = 0;
  virtual MidiRef Destination(uint32_t index) = 0;
  virtual MidiStatus EndpointEntity(MidiRef endpoint, MidiRef* entity) = 0;
  virtual MidiStatus EntityDevice(MidiRef entity, MidiRef* device) = 0;
  // An endpoint without a property of its own inherits its entity's, and the
  // entity its device's.
  virtual MidiStatus StringProperty(MidiRef object, MidiProperty property, std::string* value) = 0;
  // Only endpoints have integer properties: another object answers
  // kMidiErrNoProperty.
  virtual MidiStatus IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) = 0;

  // Disposing a client disposes its ports. Once it returns, no read procedure
  // of those ports runs any more, nor any completion (unless it is called
  // from one), and once the last client has gone no thread of the system
  // runs: a plug-in that disposes of its clients may be unloaded.
  virtual MidiStatus ClientCreate(const std::string& name, MidiRef* client) = 0;
  virtual MidiStatus ClientDispose(MidiRef client) = 0;
  // The client's procedure for changes of the endpoints (one appeared, went
  // or was renamed); null for none. Once ClientDispose returns it runs no more.
  virtual MidiStatus ClientSetNotify(MidiRef client, MidiNotifyProc proc, void* notifyRef) = 0;
  virtual MidiStatus OutputPortCreate(MidiRef client, const std::string& name, MidiRef* port) = 0;
  virtual MidiStatus InputPortCreate(MidiRef client, const std::string& name, MidiReadProc proc,
                                     void* readRef, MidiRef* port) = 0;
  virtual MidiStatus PortConnectSource(MidiRef inputPort, MidiRef source, void* connRef) = 0;
  // Once it returns, nothing of the source reaches the port's read procedure
  // any more (unless it is called from that procedure). A pair that is not
  // connected answers kMidiErrInvalidRef.
  virtual MidiStatus PortDisconnectSource(MidiRef inputPort, MidiRef source) = 0;
  // Whether something that has reached the input port may still wait for the
  // port's read procedure: the receive thread, late on a loaded machine, has
  // not handed it over yet. Never false while such bytes wait; a system that
  // cannot tell one port from another answers for all of its ports. Any thread.
  virtual bool InputPending(MidiRef inputPort) = 0;

  // Short messages; time stamps are not honoured, every packet leaves now.
  virtual MidiStatus Send(MidiRef outputPort, MidiRef destination, const MidiPacketList& packets) = 0;
  virtual MidiStatus SendSysex(MidiSysexRequest* request) = 0;
  // Withdraws a request whose completion has not run yet; once it returns the
  // system no longer touches the request. Nothing happens for an ended one.
  virtual void CancelSysex(MidiSysexRequest* request) = 0;
};

// The process's MIDI system: the ALSA sequencer's where one can be opened,
// else the in-process virtual system (with one line on standard error saying
// why). PV_MIDI=virtual in the environment chooses the virtual system.
IMidiSystem& MidiSystem();

}  // namespace platform

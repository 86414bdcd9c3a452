#pragma once
// The MIDI system on the ALSA sequencer: one sequencer client for the
// process, whose view of the other clients' ports follows the sequencer's
// announcements while it runs (see AlsaEndpointTable.h for what is shown and
// how it is named).
//
// Two threads of the system do the work. The receive thread reads every
// event, keeps the endpoint table up to date, and hands what arrives at an
// input port to its read procedure as packet lists. The transmit thread sends
// SysEx requests, one event of at most kMaxSysexEventBytes at a time: to a
// driver's port no faster than a MIDI cable drains (CMidiWirePacer), to
// another program's port whenever its queue has room for the next event
// (see IAlsaSequencer::Send). Short messages leave at once from the caller's
// thread. The system's input ports are ports of the one sequencer client;
// everything is sent from its own port. A packet is stamped with its arrival
// when the receive thread reads its event. The threads run while the system
// has a client (CMidiSystemThreads); without them the ports are listed
// afresh whenever they are asked for.

#include <memory>
#include <string>

#include "platform/AlsaSequencer.h"
#include "platform/Midi.h"

namespace platform {

class AlsaMidi : public IMidiSystem {
public:
  // The system on a newly opened sequencer client; null, with the reason in
  // why, when no sequencer can be opened.
  static std::unique_ptr<AlsaMidi> Open(std::string* why);
  // The system on a given sequencer (the tests' stand-in). Pacing and
  // waiting go by platform::MonotonicMicros.
  explicit AlsaMidi(std::unique_ptr<IAlsaSequencer> sequencer);
  ~AlsaMidi() override;

  uint32_t NumberOfSources() override;
  MidiRef Source(uint32_t index) override;
  uint32_t NumberOfDestinations() override;
  MidiRef Destination(uint32_t index) override;
  MidiStatus EndpointEntity(MidiRef endpoint, MidiRef* entity) override;
  MidiStatus EntityDevice(MidiRef entity, MidiRef* device) override;
  MidiStatus StringProperty(MidiRef object, MidiProperty property, std::string* value) override;
  MidiStatus IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) override;
  MidiStatus ClientCreate(const std::string& name, MidiRef* client) override;
  MidiStatus ClientDispose(MidiRef client) override;
  MidiStatus ClientSetNotify(MidiRef client, MidiNotifyProc proc, void* notifyRef) override;
  MidiStatus OutputPortCreate(MidiRef client, const std::string& name, MidiRef* port) override;
  MidiStatus InputPortCreate(MidiRef client, const std::string& name, MidiReadProc proc,
                             void* readRef, MidiRef* port) override;
  MidiStatus PortConnectSource(MidiRef inputPort, MidiRef source, void* connRef) override;
  MidiStatus PortDisconnectSource(MidiRef inputPort, MidiRef source) override;
  // Whatever the port: the sequencer's input is one for all of them.
  bool InputPending(MidiRef inputPort) override;
  MidiStatus Send(MidiRef outputPort, MidiRef destination, const MidiPacketList& packets) override;
  MidiStatus SendSysex(MidiSysexRequest* request) override;
  void CancelSysex(MidiSysexRequest* request) override;

private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform

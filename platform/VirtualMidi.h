#pragma once
// The in-process virtual MIDI system: the MIDI system of the tests, and of a
// machine without a sequencer. Test code (and the simulated instrument)
// plugs devices in and out with any names and properties; each device has
// one entity with at most one source and one destination.
//
// Two threads of the system move the bytes: the receive thread hands what a
// device sends to the input ports connected to its source, the transmit
// thread hands what the host sends to the device's receiver and completes
// SysEx requests. They run while the system has a client or a device
// (CMidiSystemThreads). A device may pace its link: packets then leave no faster
// than its byte rate allows (on platform::MonotonicMicros, so a manual clock
// drives it) and carry at most the bytes of one millisecond.
//
// A device's endpoints take their unique ids from the device's and their own
// names, so a device plugged in again under the same names reads the same
// ids (as a port does after a restart). Plugging in, unplugging and renaming
// call the clients' notify procedures on the thread that does it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Midi.h"

namespace platform {

struct VirtualMidiPacing {
  uint32_t bytesPerSecond = 0;  // 0: unlimited
  uint32_t maxPacketBytes = 0;  // 0: only the rate limits a packet

  static VirtualMidiPacing Unlimited() { return {}; }
  // A USB-MIDI driver's packets: one 64-byte bulk transfer of 16 three-byte
  // events per 1 ms frame.
  static VirtualMidiPacing UsbMidi() { return {48000, 48}; }
  // A 31,250-baud DIN cable: ten bits per byte.
  static VirtualMidiPacing Din() { return {3125, 0}; }
};

struct VirtualMidiDeviceSpec {
  // Properties of the device, inherited by its endpoints; nullopt: absent.
  std::optional<std::string> name;
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;
  // Endpoint names; nullopt: the endpoint has no name of its own.
  std::optional<std::string> sourceName;
  std::optional<std::string> destinationName;
  bool hasSource = true;
  bool hasDestination = true;
  VirtualMidiPacing pacing;
};

class VirtualMidi;

// One plugged-in device; destroying the handle unplugs it.
class CVirtualMidiDevice {
public:
  // Called on the transmit thread with each packet the host sends.
  using Receiver = std::function<void(const uint8_t* bytes, size_t length)>;

  ~CVirtualMidiDevice();
  CVirtualMidiDevice(const CVirtualMidiDevice&) = delete;
  CVirtualMidiDevice& operator=(const CVirtualMidiDevice&) = delete;

  MidiRef DeviceRef() const;
  MidiRef Source() const;       // 0 without a source
  MidiRef Destination() const;  // 0 without a destination

  // Sends bytes to the host, cut into packets as a driver does. An
  // unterminated SysEx goes on with the next call. Nothing leaves before
  // notBeforeMicros (on MonotonicMicros).
  void Send(const uint8_t* bytes, size_t length, uint64_t notBeforeMicros = 0);
  // Sends exactly these packets, in one packet list.
  void SendPackets(const MidiPacketList& packets);
  void SetReceiver(Receiver receiver);
  void SetPacing(const VirtualMidiPacing& pacing);
  // Gives the device and its endpoints new names (nullopt: none); their
  // unique ids stay.
  void Rename(std::optional<std::string> name, std::optional<std::string> sourceName,
              std::optional<std::string> destinationName);

  // Unplugs the device now: what it has not delivered yet is dropped and
  // pending SysEx sends to it complete with kMidiErrObjectRemoved. May be
  // called from its own receiver.
  void Remove();
  // Unplugs the device once everything it has sent so far has been delivered.
  void RemoveAfterSending();
  bool IsRemoved() const;

  struct State;  // the system's record of the device

private:
  friend class VirtualMidi;
  explicit CVirtualMidiDevice(std::shared_ptr<State> state);
  std::shared_ptr<State> mState;
};

class VirtualMidi : public IMidiSystem {
public:
  static VirtualMidi& Instance();

  std::unique_ptr<CVirtualMidiDevice> AddDevice(const VirtualMidiDeviceSpec& description);
  // Blocks until nothing waits for delivery in either direction; false after
  // timeoutMs. For tests on unpaced devices or a clock that is being advanced.
  bool WaitIdle(uint32_t timeoutMs = 10000);
  // Blocks until nothing due by now waits for delivery, so that whatever the
  // devices sent by now has been delivered and answered; false after
  // timeoutMs. For tests on a clock that passes pauses at once.
  bool WaitSettled(uint32_t timeoutMs = 10000);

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
  bool InputPending(MidiRef inputPort) override;
  MidiStatus Send(MidiRef outputPort, MidiRef destination, const MidiPacketList& packets) override;
  MidiStatus SendSysex(MidiSysexRequest* request) override;
  void CancelSysex(MidiSysexRequest* request) override;

  ~VirtualMidi() override;

private:
  friend class CVirtualMidiDevice;
  struct Impl;
  VirtualMidi();
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform

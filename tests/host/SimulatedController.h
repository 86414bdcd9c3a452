#pragma once
// A hardware controller on the virtual MIDI system, written from the
// controllers' SysEx protocol: a SysEx port (a source and a destination)
// between two plain sources, as the controller's driver shows it. It answers
// the identity request with its global channel, the search with its
// sub-model, exclusive mode requests and the four initialisation packets
// (taking the new channel from packet 0), and records every message it
// receives. A test may make it refuse a packet, answer a mode request wrongly
// or keep silent, and send events from its SysEx port.

#include "platform/VirtualMidi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class CSimulatedController {
public:
  using Bytes = std::vector<uint8_t>;

  struct Config {
    std::string name = "controller";
    uint8_t subModel = 0x00;  // 00 first kind, 02 second kind, 01 the Ht48zP
    uint8_t globalChannel = 3;
    int32_t refusedPacket = -1;     // the packet acknowledged with an error
    bool wrongModeReply = false;    // answers an enter request as a leave
    bool answersRequests = true;    // false: keeps silent but for the search
    bool withNeighbours = true;     // the plain sources before and after
  };

  explicit CSimulatedController(const Config& config);
  ~CSimulatedController();
  CSimulatedController(const CSimulatedController&) = delete;
  CSimulatedController& operator=(const CSimulatedController&) = delete;

  platform::MidiRef SysExSource() const;
  platform::MidiRef Destination() const;
  platform::MidiRef BeforeSource() const;  // 0 without neighbours
  platform::MidiRef AfterSource() const;
  uint8_t Channel();

  // Every message received so far, in order; Clear forgets them.
  std::vector<Bytes> Received();
  void Clear();
  // Sends bytes from the SysEx port; SendPackets exactly these packets.
  void Send(const Bytes& bytes);
  void SendPackets(const platform::MidiPacketList& packets);
  // Unplugs the SysEx port.
  void Remove();

private:
  void Receive(const uint8_t* bytes, size_t length);
  void Answer(const Bytes& message);

  Config mConfig;
  std::mutex mMutex;
  Bytes mPartial;
  std::vector<Bytes> mReceived;
  uint8_t mChannel;
  // Last, so that they close first: closing a port waits for a delivery in
  // progress, which fills the members above.
  std::unique_ptr<platform::CVirtualMidiDevice> mBefore;
  std::unique_ptr<platform::CVirtualMidiDevice> mPort;
  std::unique_ptr<platform::CVirtualMidiDevice> mAfter;
};

}  // namespace testsupport

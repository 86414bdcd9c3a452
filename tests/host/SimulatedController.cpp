/*
 * Plays a controller at the far end of a virtual MIDI port. Bytes arriving at the port are cut
 * into SysEx messages, each is recorded, and a reply is sent from the same port at once, within
 * the delivery. The mutex guards the record and the current channel, which tests may read while
 * deliveries go on. It is not recursive, so it must be free whenever Channel() is called.
 */
#include "tests/host/SimulatedController.h"

namespace testsupport {

namespace {

std::unique_ptr<platform::CVirtualMidiDevice> Plain(const std::string& name) {
  platform::VirtualMidiDeviceSpec spec;
  spec.name = name;
  spec.hasDestination = false;
  return platform::VirtualMidi::Instance().AddDevice(spec);
}

}  // namespace

CSimulatedController::CSimulatedController(const Config& config) : mConfig(config), mChannel(config.globalChannel) {
  // The adding order puts the SysEx port between its two neighbours.
  if (config.withNeighbours) mBefore = Plain(config.name + " A");
  platform::VirtualMidiDeviceSpec spec;
  spec.name = config.name + " SysEx";
  mPort = platform::VirtualMidi::Instance().AddDevice(spec);
  if (config.withNeighbours) mAfter = Plain(config.name + " B");
  mPort->SetReceiver([this](const uint8_t* bytes, size_t length) { Receive(bytes, length); });
}

// The receiver holds a bare pointer to this object, so it is detached before any member goes.
CSimulatedController::~CSimulatedController() { mPort->SetReceiver(nullptr); }

platform::MidiRef CSimulatedController::SysExSource() const { return mPort->Source(); }
platform::MidiRef CSimulatedController::Destination() const { return mPort->Destination(); }
platform::MidiRef CSimulatedController::BeforeSource() const { return mBefore ? mBefore->Source() : 0; }
platform::MidiRef CSimulatedController::AfterSource() const { return mAfter ? mAfter->Source() : 0; }

uint8_t CSimulatedController::Channel() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mChannel;
}

std::vector<CSimulatedController::Bytes> CSimulatedController::Received() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mReceived;
}

void CSimulatedController::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  mReceived.clear();
}

void CSimulatedController::Send(const Bytes& bytes) { mPort->Send(bytes.data(), bytes.size()); }

void CSimulatedController::SendPackets(const platform::MidiPacketList& packets) { mPort->SendPackets(packets); }

void CSimulatedController::Remove() { mPort->Remove(); }

// The partial message is kept between calls, so one SysEx may come in several deliveries. An F0
// drops whatever was gathered before it.
void CSimulatedController::Receive(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == 0xF0) mPartial.clear();
    mPartial.push_back(bytes[i]);
    if (bytes[i] != 0xF7) continue;
    const Bytes message = mPartial;
    mPartial.clear();
    {
      // The lock ends with this block because Answer takes it again through Channel().
      std::lock_guard<std::mutex> lock(mMutex);
      mReceived.push_back(message);
    }
    Answer(message);
  }
}

void CSimulatedController::Answer(const Bytes& m) {
  const uint8_t sub = mConfig.subModel;
  const Bytes search = {0xF0, 0x42, 0x40, 0x6E, 0x7F, 0x1E, 0x00, 0x01, 0xF7};
  // Tested before answersRequests, so even a silent controller can be found.
  if (m == search) {
    Send({0xF0, 0x42, static_cast<uint8_t>(0x40 | Channel()), 0x6E, sub, 0x1E, 0x05, 0x00, 0x03, 0x02, 0x02, 0x02,
          0xF7});
    return;
  }
  if (!mConfig.answersRequests) return;
  const Bytes identity = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  if (m == identity) {
    if (sub == 0x01) return;  // the Ht48zP has no identity to tell
    Send({0xF0, 0x7E, mConfig.globalChannel, 0x06, 0x02, 0x42, 0x6E, 0x00, sub, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7});
    return;
  }
  // The size test comes first because it makes the fixed indexes below valid. The channel in m[2]
  // is not compared.
  if (m.size() < 9 || m[1] != 0x42 || m[3] != 0x6E || m[4] != sub) return;
  const uint8_t header = static_cast<uint8_t>(0x40 | Channel());
  if (m[5] == 0x00 && m.size() == 9) {
    const bool enter = m[7] == 0x01;
    // An enter request (m[7] is 01) gets 03 and a leave gets 02; wrongModeReply turns the 03 into
    // 02.
    const uint8_t d7 = enter && !mConfig.wrongModeReply ? 0x03 : 0x02;
    Send({0xF0, 0x42, header, 0x6E, sub, 0x00, 0x00, d7, 0xF7});
  } else if (m[5] == 0x3F && m.size() > 8) {
    const uint8_t packet = m[7];
    if (packet == 0x00 && m.size() > 9) {
      std::lock_guard<std::mutex> lock(mMutex);
      // The low four bits count: 15 hex gives channel 5, and the acknowledgement below already
      // carries 45 hex, as it reads the channel anew.
      mChannel = m[9] & 0x0F;
    }
    // The default refusedPacket of -1 equals no byte, so every packet is accepted.
    const uint8_t d7 = packet == mConfig.refusedPacket ? 0x01 : 0x00;
    Send({0xF0, 0x42, static_cast<uint8_t>(0x40 | Channel()), 0x6E, sub, 0x1F, packet, d7, 0xF7});
  }
}

}  // namespace testsupport

#pragma once
// The hardware controllers' SysEx messages: what the host sends them (search,
// identity request, exclusive mode, the four initialisation packets, lights
// and display texts) built byte for byte, what they send back decoded, and
// the mapping of the unit's light and display arguments onto the wire.
//
// Every byte that goes inside a message is a data byte: channels are masked
// to 4 bits and texts to 7, so nothing the unit hands over can end a message
// early or start another one.

#include "platform/UnitInterfaceTables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ControllerProtocol {

using Message = std::vector<uint8_t>;
using Text = std::array<uint8_t, 8>;

// Sub-model bytes: which controller a message is for or came from.
constexpr uint8_t kSubFirstKind = 0x00;
constexpr uint8_t kSubHt48 = 0x01;
constexpr uint8_t kSubSecondKind = 0x02;

// The longest message received, F0 and F7 included.
constexpr int32_t kMaxSysExLength = 128;

// What the host sends at initialisation: the controller's pads, lights and
// texts all in their neutral state.
struct SInitialValues {
  std::array<bool, 16> padEnable{};
  std::array<uint8_t, 16> padChannel{};
  std::array<uint8_t, 16> padNoteNumber{};
  std::array<bool, 16> ledPadState{};
  std::array<bool, 11> flags{};  // flags 1 to 11
  std::array<uint8_t, 8> lcdBacklitCondition{2, 2, 2, 2, 2, 2, 2, 2};
  uint8_t twoBitValue = 3;
  Text lcdText{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

Message IdentityRequest();
Message SearchMessage();
// channel: the controller's channel (for an enter request, the one it uses
// before the initialisation).
Message ExclusiveModeMessage(uint8_t subModel, int32_t channel, bool enter);

// Packet 0 travels on the controller's old channel g and tells it the new one.
Message SetMIDIPacketListInitial1(uint8_t subModel, int32_t oldChannel, int32_t newChannel, int32_t signedValue,
                                  const std::array<bool, 16>& padEnable, const std::array<uint8_t, 16>& padChannel,
                                  const std::array<uint8_t, 16>& padNoteNumber);
Message SetMIDIPacketListInitial2(uint8_t subModel, int32_t channel, const std::array<bool, 16>& ledPadState,
                                  const std::array<bool, 11>& flags, const std::array<uint8_t, 8>& backlight,
                                  uint8_t twoBitValue, const Text& text);
// Packets 2 and 3 each carry four texts.
Message SetMIDIPacketListInitial3(uint8_t subModel, int32_t channel, const std::array<Text, 4>& texts);
Message SetMIDIPacketListInitial4(uint8_t subModel, int32_t channel, const std::array<Text, 4>& texts);
// The four packets with the neutral values, in order.
std::array<Message, 4> InitialPackets(uint8_t subModel, int32_t oldChannel, int32_t newChannel,
                                      const SInitialValues& values = SInitialValues());

Message LedMessage(uint8_t subModel, int32_t channel, uint8_t ledNumber, uint8_t stateCode, int32_t value);
Message SetMIDIPacketListDispLCD(uint8_t subModel, int32_t channel, uint8_t lcdIndex, int32_t colour,
                                 const Text& text);
Message Ht48LedMessage(uint8_t ledId, uint8_t stateCode, int32_t value);

// The unit's arguments as the wire carries them.
uint8_t LedNumber(int32_t ledId);   // through the 45-entry table; others 47
uint8_t StateCode(int32_t state);   // 0-3 give 1, 0, 2, 3; others 0
uint8_t LcdIndex(int32_t lcdId);    // 1-8 give 0-7; others 8

// A received message as the host understands it.
enum class EMessage {
  Ignored,
  IdentityReply,      // channel: the controller's global channel
  ExclusiveModeReply, // value: d7 (2 answers a leave request, 3 an enter request)
  SearchReply,        // value: the source type found (1, 3 or 6)
  InitializeAck,      // packet: d6; accepted: d7 is 0
  Event03,            // args: id, signed value
  Event04,            // args: byte, value
  Event05,            // args: index, flag, value
  Event06,            // args: on, byte
  Event07,            // args: on, byte
  Event08,            // args: id, on
  Event0B,            // args: first, second
};

struct SDecoded {
  EMessage what = EMessage::Ignored;
  int32_t channel = 0;
  int32_t value = 0;
  int32_t packet = 0;
  bool accepted = false;
  std::array<int32_t, 3> args{};
};

// Decodes a complete message, F0 to F7. secondKind: the controller
// initialised last is of the second kind (its function-08 ids differ).
SDecoded Decode(const uint8_t* message, int32_t length, bool secondKind);

}  // namespace ControllerProtocol

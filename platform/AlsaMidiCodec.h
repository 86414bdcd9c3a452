#pragma once
// Conversion between MIDI bytes and ALSA sequencer events. Nothing here
// touches a sequencer, so that the conversion can be checked on its own.
//
// Encoding follows the byte stream as a cable carries it: running status for
// channel messages, realtime bytes taken out wherever they stand (even amid
// another message or a SysEx), and SysEx cut into events of a bounded size
// whose data point into the caller's bytes. Decoding gives packets under the
// packet rule of Midi.h: a SysEx never shares a packet with another message,
// and realtime bytes amid a SysEx come in packets of their own. Neither side
// keeps SysEx bytes between calls, so a SysEx that never ends costs nothing.

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Midi.h"

namespace platform {

// The largest SysEx event sent: small enough for any receiving client's pool
// and for the paced output of a device.
constexpr size_t kMaxSysexEventBytes = 256;
// The largest packet handed to a read procedure (its length is 16 bits).
constexpr size_t kMaxMidiPacketBytes = 65535;

struct MidiEncodeState {
  uint8_t status = 0;  // running status, or the system common message being read
  uint8_t data[2] = {0, 0};
  uint8_t have = 0;  // data bytes read for status
  bool inSysex = false;
};

// Appends the events for bytes to events. SysEx events carry at most
// maxSysexBytes and point into bytes. Bytes that form no message (a data byte
// without status, the undefined status bytes, a stray F7) are dropped; a
// message or SysEx begun goes on in the next call.
void EncodeMidiBytes(const uint8_t* bytes, size_t length, MidiEncodeState& state,
                     std::vector<snd_seq_event_t>& events, size_t maxSysexBytes = kMaxSysexEventBytes);

// The cells of a receiving client's input queue that an event takes.
size_t SequencerCells(const snd_seq_event_t& event);

struct MidiDecodeState {
  bool inSysex = false;
};

// Appends the packets of one event to packets; events that carry no MIDI
// message give none.
void DecodeMidiEvent(const snd_seq_event_t& event, MidiDecodeState& state, MidiPacketList& packets,
                     size_t maxPacketBytes = kMaxMidiPacketBytes);

}  // namespace platform

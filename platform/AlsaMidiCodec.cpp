/*
 * Translates both ways between a MIDI byte stream and ALSA sequencer events. On the way out,
 * EncodeMidiBytes walks the bytes once: it builds short messages in the caller's state and marks
 * off SysEx as a run of the input, which becomes events when it ends, is interrupted or the input
 * runs out. On the way in, DecodeMidiEvent turns a fixed-size event into one packet and splits a
 * SysEx event's data into packets. The state structs carry an unfinished message from one call to
 * the next, so each stream needs its own state and its data must be passed in order.
 */
#include "platform/AlsaMidiCodec.h"

#include <algorithm>

namespace platform {
namespace {

// Data bytes that follow a status byte; -1 for the status bytes that start no
// message of their own here (SysEx, its end, the undefined ones).
int DataLength(uint8_t status) {
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
      return 2;
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      break;
  }
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 1;
    case 0xF2:
      return 2;
    case 0xF6:
      return 0;
    default:
      return -1;
  }
}

snd_seq_event_type_t RealtimeType(uint8_t b) {
  switch (b) {
    case 0xF8:
      return SND_SEQ_EVENT_CLOCK;
    case 0xFA:
      return SND_SEQ_EVENT_START;
    case 0xFB:
      return SND_SEQ_EVENT_CONTINUE;
    case 0xFC:
      return SND_SEQ_EVENT_STOP;
    case 0xFE:
      return SND_SEQ_EVENT_SENSING;
    case 0xFF:
      return SND_SEQ_EVENT_RESET;
    default:
      return SND_SEQ_EVENT_NONE;  // F9 and FD are undefined
  }
}

snd_seq_event_t Blank(snd_seq_event_type_t type) {
  snd_seq_event_t e;
  snd_seq_ev_clear(&e);
  e.type = type;
  return e;
}

// Status must be one for which DataLength gives 0 or more, with that many bytes in d. What no case
// names becomes a tune request, which is right only for F6, and d is not read for it.
snd_seq_event_t ShortEvent(uint8_t status, const uint8_t* d) {
  const uint8_t channel = status < 0xF0 ? status & 0x0F : 0;
  auto note = [&](snd_seq_event_type_t type) {
    snd_seq_event_t e = Blank(type);
    e.data.note.channel = channel;
    e.data.note.note = d[0];
    e.data.note.velocity = d[1];
    return e;
  };
  auto control = [&](snd_seq_event_type_t type, unsigned param, int value) {
    snd_seq_event_t e = Blank(type);
    e.data.control.channel = channel;
    e.data.control.param = param;
    e.data.control.value = value;
    return e;
  };
  switch (status & 0xF0) {
    case 0x80:
      return note(SND_SEQ_EVENT_NOTEOFF);
    case 0x90:
      return note(SND_SEQ_EVENT_NOTEON);
    case 0xA0:
      return note(SND_SEQ_EVENT_KEYPRESS);
    case 0xB0:
      return control(SND_SEQ_EVENT_CONTROLLER, d[0], d[1]);
    case 0xC0:
      return control(SND_SEQ_EVENT_PGMCHANGE, 0, d[0]);
    case 0xD0:
      return control(SND_SEQ_EVENT_CHANPRESS, 0, d[0]);
    case 0xE0:
      // The low seven bits come first on the wire, and ALSA centres the bend on 0: data 00 40
      // gives 64 * 128 + 0 - 8192 = 0, and 00 00 gives -8192.
      return control(SND_SEQ_EVENT_PITCHBEND, 0, (d[1] << 7 | d[0]) - 8192);
    default:
      break;
  }
  switch (status) {
    case 0xF1:
      return control(SND_SEQ_EVENT_QFRAME, 0, d[0]);
    case 0xF2:
      return control(SND_SEQ_EVENT_SONGPOS, 0, d[1] << 7 | d[0]);
    case 0xF3:
      return control(SND_SEQ_EVENT_SONGSEL, 0, d[0]);
    default:
      return Blank(SND_SEQ_EVENT_TUNE_REQUEST);
  }
}

// Cuts the run into events of maxBytes, the last taking the rest: 600 bytes at 256 give 256, 256
// and 88. No bytes are copied, so the buffer must outlive the events.
void AppendSysex(const uint8_t* bytes, size_t length, size_t maxBytes, std::vector<snd_seq_event_t>& events) {
  for (size_t k = 0; k < length; k += maxBytes) {
    snd_seq_event_t e = Blank(SND_SEQ_EVENT_SYSEX);
    e.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
    e.data.ext.len = static_cast<unsigned>(std::min(maxBytes, length - k));
    e.data.ext.ptr = const_cast<uint8_t*>(bytes + k);  // only read when sent
    events.push_back(e);
  }
}

}  // namespace

void EncodeMidiBytes(const uint8_t* bytes, size_t length, MidiEncodeState& state,
                     std::vector<snd_seq_event_t>& events, size_t maxSysexBytes) {
  // A limit of 0 would keep the loop in AppendSysex from ever advancing.
  maxSysexBytes = std::max<size_t>(1, maxSysexBytes);
  size_t run = 0;  // start of the SysEx bytes not yet in an event
  auto endRun = [&](size_t end) {
    if (end > run) AppendSysex(bytes + run, end - run, maxSysexBytes, events);
    run = end;
  };
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0xF8) {
      // What came before the realtime byte must go out first to keep the order, and the run
      // resumes behind it: F0 01 F8 02 F7 gives SysEx F0 01, a clock, then SysEx 02 F7. The status
      // and data count stay untouched, so a short message goes on as well.
      if (state.inSysex) endRun(i);
      run = i + 1;
      const snd_seq_event_type_t type = RealtimeType(b);
      if (type != SND_SEQ_EVENT_NONE) events.push_back(Blank(type));
      continue;
    }
    if (state.inSysex) {
      if (b < 0x80 || b == 0xF7) {
        if (b == 0xF7) {
          endRun(i + 1);
          state.inSysex = false;
        }
        continue;
      }
      // No continue follows, as this byte still has to start its own message below; it may itself
      // be an F0.
      endRun(i);  // a status byte cuts the SysEx short
      state.inSysex = false;
    }
    if (b == 0xF0) {
      state.inSysex = true;
      state.status = 0;
      state.have = 0;
      run = i;
      continue;
    }
    if (b >= 0x80) {
      const int n = DataLength(b);
      // Storing 0 for an undefined status makes the data bytes after it fall away instead of
      // joining the previous running status.
      state.status = n < 0 ? 0 : b;
      state.have = 0;
      if (n == 0) {
        events.push_back(ShortEvent(b, state.data));
        state.status = 0;
      }
      continue;
    }
    if (state.status == 0) continue;  // no status to run on
    // The count stays below 2 here, since it returns to 0 as soon as the message is complete. The
    // status remains for channel messages: 90 3C 40 3E 40 gives two note-ons.
    state.data[state.have++] = b;
    if (state.have == DataLength(state.status)) {
      events.push_back(ShortEvent(state.status, state.data));
      state.have = 0;
      if (state.status >= 0xF0) state.status = 0;  // only channel messages run on
    }
  }
  // An unfinished SysEx hands over its bytes now, because the next call gets another buffer;
  // inSysex stays set, and that call's run starts at its first byte.
  if (state.inSysex) endRun(length);
}

size_t SequencerCells(const snd_seq_event_t& event) {
  // One for the event, and its data in further cells of an event's size.
  if ((event.flags & SND_SEQ_EVENT_LENGTH_MASK) != SND_SEQ_EVENT_LENGTH_VARIABLE) return 1;
  // Rounds the data up to whole cells: with events of 28 bytes, 256 bytes of data take 10 cells,
  // 11 with the event itself.
  return 1 + (event.data.ext.len + sizeof(snd_seq_event_t) - 1) / sizeof(snd_seq_event_t);
}

namespace {

// Keeps the top bit clear so that a value can't pass for a status byte; one out of range wraps,
// 200 becoming 72.
uint8_t Data7(int v) { return static_cast<uint8_t>(v & 0x7F); }

// The bytes of a fixed-size event; empty when it carries no MIDI message.
std::vector<uint8_t> ShortBytes(const snd_seq_event_t& e) {
  const uint8_t ch = e.data.note.channel & 0x0F;  // channel sits first in note and control alike
  const snd_seq_ev_note_t& n = e.data.note;
  const snd_seq_ev_ctrl_t& c = e.data.control;
  switch (e.type) {
    case SND_SEQ_EVENT_NOTEOFF:
      return {static_cast<uint8_t>(0x80 | ch), Data7(n.note), Data7(n.velocity)};
    case SND_SEQ_EVENT_NOTEON:
      return {static_cast<uint8_t>(0x90 | ch), Data7(n.note), Data7(n.velocity)};
    case SND_SEQ_EVENT_KEYPRESS:
      return {static_cast<uint8_t>(0xA0 | ch), Data7(n.note), Data7(n.velocity)};
    case SND_SEQ_EVENT_CONTROLLER:
      return {static_cast<uint8_t>(0xB0 | ch), Data7(static_cast<int>(c.param)), Data7(c.value)};
    case SND_SEQ_EVENT_PGMCHANGE:
      return {static_cast<uint8_t>(0xC0 | ch), Data7(c.value)};
    case SND_SEQ_EVENT_CHANPRESS:
      return {static_cast<uint8_t>(0xD0 | ch), Data7(c.value)};
    case SND_SEQ_EVENT_PITCHBEND: {
      // Clamping before the split holds an excessive bend at the end of its range instead of
      // wrapping it: 9000 gives 16383, sent as 7F 7F.
      const int v = std::clamp(c.value + 8192, 0, 16383);
      return {static_cast<uint8_t>(0xE0 | ch), Data7(v), Data7(v >> 7)};
    }
    case SND_SEQ_EVENT_QFRAME:
      return {0xF1, Data7(c.value)};
    case SND_SEQ_EVENT_SONGPOS: {
      const int v = std::clamp(c.value, 0, 16383);
      return {0xF2, Data7(v), Data7(v >> 7)};
    }
    case SND_SEQ_EVENT_SONGSEL:
      return {0xF3, Data7(c.value)};
    case SND_SEQ_EVENT_TUNE_REQUEST:
      return {0xF6};
    case SND_SEQ_EVENT_CLOCK:
      return {0xF8};
    case SND_SEQ_EVENT_START:
      return {0xFA};
    case SND_SEQ_EVENT_CONTINUE:
      return {0xFB};
    case SND_SEQ_EVENT_STOP:
      return {0xFC};
    case SND_SEQ_EVENT_SENSING:
      return {0xFE};
    case SND_SEQ_EVENT_RESET:
      return {0xFF};
    default:
      return {};
  }
}

}  // namespace

void DecodeMidiEvent(const snd_seq_event_t& event, MidiDecodeState& state, MidiPacketList& packets,
                     size_t maxPacketBytes) {
  maxPacketBytes = std::max<size_t>(1, maxPacketBytes);
  if (event.type != SND_SEQ_EVENT_SYSEX) {
    std::vector<uint8_t> bytes = ShortBytes(event);
    if (bytes.empty()) return;
    if (bytes[0] < 0xF8) state.inSysex = false;  // any other status byte ends a SysEx
    packets.push_back(MidiPacket{0, std::move(bytes)});
    return;
  }
  if ((event.flags & SND_SEQ_EVENT_LENGTH_MASK) != SND_SEQ_EVENT_LENGTH_VARIABLE) return;
  const auto* bytes = static_cast<const uint8_t*>(event.data.ext.ptr);
  const size_t length = bytes != nullptr ? event.data.ext.len : 0;
  // The bytes go out in runs: SysEx bytes, or bytes outside any SysEx, never
  // both in one packet; a realtime byte ends a run and stands alone.
  bool open = false;  // a packet of the current run is being filled
  bool openIsSysex = false;
  auto put = [&](uint8_t b, bool sysex) {
    // Testing open first keeps back() from being called on an empty list, and keeps bytes from
    // being added to a packet left by an earlier event. With a limit of 4, F0 01 02 03 04 F7 gives
    // F0 01 02 03 and 04 F7.
    if (!open || openIsSysex != sysex || packets.back().data.size() >= maxPacketBytes) {
      packets.push_back(MidiPacket{});
      open = true;
      openIsSysex = sysex;
    }
    packets.back().data.push_back(b);
  };
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0xF8) {
      packets.push_back(MidiPacket{0, {b}});
      // The last packet is now the realtime one, so the next byte must open another; inSysex stays
      // set and the SysEx continues there.
      open = false;
      continue;
    }
    if (b == 0xF0) {
      open = false;  // a new SysEx starts a packet of its own
      state.inSysex = true;
      put(b, true);
      continue;
    }
    if (state.inSysex && (b < 0x80 || b == 0xF7)) {
      put(b, true);
      if (b == 0xF7) {
        state.inSysex = false;
        open = false;
      }
      continue;
    }
    // Any other status byte ends the SysEx. Bytes outside one are passed on as they come, even a
    // stray F7 or data without a status, unlike in encoding.
    if (b >= 0x80) state.inSysex = false;
    put(b, false);
  }
}

}  // namespace platform

/*
 * Checks the conversion between MIDI bytes and ALSA sequencer events in both directions. The
 * encoder takes a byte stream in pieces and appends events, while its state carries running
 * status, half a message or an open SysEx from one call to the next. The decoder takes one event
 * at a time, with a state of its own, and appends packets in which SysEx bytes share no packet
 * with other messages. SysEx events point at bytes they do not own, so the tests keep those bytes
 * alive until the events have been shown or decoded.
 */
#include "platform/AlsaMidiCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestBytes.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const uint8_t* b, size_t n) {
  std::string s;
  // Room for a space, two hex digits and the terminating null: " F7" fills all four.
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%s%02X", i == 0 ? "" : " ", b[i]);
    s += buf;
  }
  return s;
}

// An event as one readable line.
std::string Show(const snd_seq_event_t& e) {
  // Both names refer into the same union. The event's type decides which of them holds meaningful
  // fields, so the lambdas read one or the other only after the switch has chosen.
  const auto& n = e.data.note;
  const auto& c = e.data.control;
  auto note = [&](const char* what) {
    return std::string(what) + " " + std::to_string(n.channel) + " " + std::to_string(n.note) + " " +
           std::to_string(n.velocity);
  };
  // The parameter is printed even for messages that have none, which is why program 5 on channel 4
  // reads "pgm 4 0 5".
  auto ctrl = [&](const char* what) {
    return std::string(what) + " " + std::to_string(c.channel) + " " + std::to_string(c.param) + " " +
           std::to_string(c.value);
  };
  switch (e.type) {
    case SND_SEQ_EVENT_NOTEOFF: return note("off");
    case SND_SEQ_EVENT_NOTEON: return note("on");
    case SND_SEQ_EVENT_KEYPRESS: return note("keypress");
    case SND_SEQ_EVENT_CONTROLLER: return ctrl("cc");
    case SND_SEQ_EVENT_PGMCHANGE: return ctrl("pgm");
    case SND_SEQ_EVENT_CHANPRESS: return ctrl("chanpress");
    case SND_SEQ_EVENT_PITCHBEND: return ctrl("bend");
    case SND_SEQ_EVENT_QFRAME: return ctrl("qframe");
    case SND_SEQ_EVENT_SONGPOS: return ctrl("songpos");
    case SND_SEQ_EVENT_SONGSEL: return ctrl("songsel");
    case SND_SEQ_EVENT_TUNE_REQUEST: return "tune";
    case SND_SEQ_EVENT_CLOCK: return "clock";
    case SND_SEQ_EVENT_START: return "start";
    case SND_SEQ_EVENT_CONTINUE: return "continue";
    case SND_SEQ_EVENT_STOP: return "stop";
    case SND_SEQ_EVENT_SENSING: return "sensing";
    case SND_SEQ_EVENT_RESET: return "reset";
    case SND_SEQ_EVENT_SYSEX:
      // The pointer and length below mean something only in an event flagged as variable in
      // length.
      EXPECT_EQ(SND_SEQ_EVENT_LENGTH_VARIABLE, e.flags & SND_SEQ_EVENT_LENGTH_MASK);
      return "sysex " + Hex(static_cast<const uint8_t*>(e.data.ext.ptr), e.data.ext.len);
    default: return "type " + std::to_string(e.type);
  }
}

struct EncodeCase {
  const char* what;
  std::vector<Bytes> calls;  // handed to the encoder one after the other
  // What all the calls together must yield, in order. Where one call's events end is not recorded
  // here.
  std::vector<std::string> events;
  size_t maxSysex = kMaxSysexEventBytes;
};

TEST(AlsaMidiCodec, EncodesBytesAsTheyComeOverACable) {
  // Bends and song positions carry seven bits per byte, the low ones first. E6 00 40 is 0x40 * 128
  // - 8192 = 0, the centre, and F2 7F 01 is 127 + 1 * 128 = 255.
  const EncodeCase cases[] = {
      {"note off", {{0x81, 0x3C, 0x40}}, {"off 1 60 64"}},
      {"note on, velocity 0 kept", {{0x9F, 0x3C, 0x00}}, {"on 15 60 0"}},
      {"poly pressure", {{0xA2, 0x10, 0x7F}}, {"keypress 2 16 127"}},
      {"controller", {{0xB3, 0x07, 0x64}}, {"cc 3 7 100"}},
      {"program", {{0xC4, 0x05}}, {"pgm 4 0 5"}},
      {"channel pressure", {{0xD5, 0x22}}, {"chanpress 5 0 34"}},
      {"bend lowest, centre, highest",
       {{0xE6, 0x00, 0x00, 0xE6, 0x00, 0x40, 0xE6, 0x7F, 0x7F}},
       {"bend 6 0 -8192", "bend 6 0 0", "bend 6 0 8191"}},
      {"quarter frame, song position, song select, tune request",
       {{0xF1, 0x12, 0xF2, 0x7F, 0x01, 0xF3, 0x03, 0xF6}},
       {"qframe 0 0 18", "songpos 0 0 255", "songsel 0 0 3", "tune"}},
      {"realtime", {{0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF}}, {"clock", "start", "continue", "stop", "sensing", "reset"}},
      {"undefined bytes and a stray F7 are dropped", {{0xF4, 0x01, 0xF5, 0xF9, 0xFD, 0xF7, 0x02}}, {}},
      {"running status", {{0x90, 0x3C, 0x64, 0x3E, 0x64, 0x40, 0x00}}, {"on 0 60 100", "on 0 62 100", "on 0 64 0"}},
      {"running status of a two-byte message", {{0xC1, 0x01, 0x02}}, {"pgm 1 0 1", "pgm 1 0 2"}},
      {"running status goes on in the next call", {{0x90, 0x3C}, {0x64, 0x3E}, {0x64}}, {"on 0 60 100", "on 0 62 100"}},
      {"system common ends running status", {{0x90, 0x3C, 0x64, 0xF3, 0x01, 0x3E, 0x64}}, {"on 0 60 100", "songsel 0 0 1"}},
      {"no running status for system common", {{0xF3, 0x01, 0x02}}, {"songsel 0 0 1"}},
      {"data without status is dropped", {{0x3C, 0x64}}, {}},
      {"realtime amid a message", {{0x90, 0xF8, 0x3C, 0xFE, 0x64}}, {"clock", "sensing", "on 0 60 100"}},
      {"a message cut short by another", {{0x90, 0x3C, 0xB0, 0x07, 0x10}}, {"cc 0 7 16"}},
      {"an unfinished message waits", {{0x90, 0x3C}}, {}},
      {"sysex", {{0xF0, 0x01, 0x02, 0xF7}}, {"sysex F0 01 02 F7"}},
      {"sysex split into events",
       {{0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7}},
       {"sysex F0 01 02 03", "sysex 04 05 F7"},
       4},
      {"sysex of exactly one event's size", {{0xF0, 0x01, 0x02, 0xF7}}, {"sysex F0 01 02 F7"}, 4},
      {"sysex one byte over", {{0xF0, 0x01, 0x02, 0x03, 0xF7}}, {"sysex F0 01 02 03", "sysex F7"}, 4},
      {"sysex over several calls", {{0xF0, 0x01}, {0x02}, {0x03, 0xF7}}, {"sysex F0 01", "sysex 02", "sysex 03 F7"}},
      {"realtime amid sysex", {{0xF0, 0x01, 0xF8, 0x02, 0xF7}}, {"sysex F0 01", "clock", "sysex 02 F7"}},
      {"realtime at a sysex's edges", {{0xF8, 0xF0, 0xF8, 0xF7, 0xF8}}, {"clock", "sysex F0", "clock", "sysex F7", "clock"}},
      {"a status byte cuts a sysex short", {{0xF0, 0x01, 0x90, 0x3C, 0x64}}, {"sysex F0 01", "on 0 60 100"}},
      {"two sysex back to back", {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}}, {"sysex F0 01 F7", "sysex F0 02 F7"}},
      {"sysex ends running status", {{0x90, 0x3C, 0x64, 0xF0, 0xF7, 0x3E, 0x64}}, {"on 0 60 100", "sysex F0 F7"}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One state for the whole case, so that a later call can complete what an earlier one began,
    // and a new one for the next case, so that running status does not leak between rows.
    MidiEncodeState state;
    std::vector<std::string> got;
    for (const Bytes& call : c.calls) {
      std::vector<snd_seq_event_t> events;
      EncodeMidiBytes(call.data(), call.size(), state, events, c.maxSysex);
      for (const auto& e : events) got.push_back(Show(e));
    }
    EXPECT_EQ(c.events, got);
  }
}

TEST(AlsaMidiCodec, SysexEventsPointIntoTheBytesAndAreNeverLargerThanTheLimit) {
  // At the limit the message still fits one event. One byte more makes two, the first being full
  // and the second holding just the closing F7.
  for (size_t length : {kMaxSysexEventBytes - 1, kMaxSysexEventBytes, kMaxSysexEventBytes + 1}) {
    Bytes msg(length, 0x11);
    msg.front() = 0xF0;
    msg.back() = 0xF7;
    MidiEncodeState state;
    std::vector<snd_seq_event_t> events;
    EncodeMidiBytes(msg.data(), msg.size(), state, events);
    ASSERT_EQ(length > kMaxSysexEventBytes ? 2u : 1u, events.size()) << length;
    // The same address, not merely equal bytes: the event refers to the caller's buffer, which
    // therefore has to outlive it.
    EXPECT_EQ(msg.data(), events[0].data.ext.ptr);
    EXPECT_EQ(std::min(length, kMaxSysexEventBytes), events[0].data.ext.len);
  }
}

TEST(AlsaMidiCodec, ASysexThatNeverEndsKeepsNothingBack) {
  MidiEncodeState encode;
  MidiDecodeState decode;
  const Bytes start = {0xF0};
  // Seven-bit data with no F7 among it: 1000 rounds of 200 bytes make a message of 200,001 bytes,
  // counting the F0, that is still open afterwards.
  const Bytes data(200, 0x22);
  std::vector<snd_seq_event_t> events;
  EncodeMidiBytes(start.data(), start.size(), encode, events);
  for (int i = 0; i < 1000; ++i) {
    // Every call's bytes leave with that call, however long the message runs.
    events.clear();
    EncodeMidiBytes(data.data(), data.size(), encode, events);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(data.size(), events[0].data.ext.len);
    MidiPacketList packets;
    DecodeMidiEvent(events[0], decode, packets);
    // The decoder holds nothing back either; a piece from the middle of a SysEx becomes a packet
    // although neither its start nor its end is in it.
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(data, packets[0].data);
  }
  // Whatever comes next starts afresh.
  const Bytes note = {0x90, 0x3C, 0x64};
  events.clear();
  // The SysEx is still open here. The status byte 0x90 ends it without an F7, and no extra event
  // is made for that end.
  EncodeMidiBytes(note.data(), note.size(), encode, events);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ("on 0 60 100", Show(events[0]));
}

TEST(AlsaMidiCodec, CellsAnEventTakesInAReceivingQueue) {
  const size_t cell = sizeof(snd_seq_event_t);
  // As long as the longest case below, so that the pointer is valid for the whole length an event
  // claims.
  std::vector<uint8_t> data(2 * cell + 1);
  MidiEncodeState state;
  std::vector<snd_seq_event_t> events;
  const uint8_t note[] = {0x90, 0x3C, 0x64};
  EncodeMidiBytes(note, sizeof note, state, events);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(1u, SequencerCells(events[0]));
  struct Case {
    size_t bytes, cells;
  };
  // One cell for the event itself and one for each cell's worth of data begun. With cell + 1 bytes
  // that is 1 + 2 = 3, and with 2 * cell + 1 it is 1 + 3 = 4.
  for (const Case c : {Case{1, 2}, Case{cell - 1, 2}, Case{cell, 2}, Case{cell + 1, 3}, Case{2 * cell + 1, 4}}) {
    snd_seq_event_t e;
    snd_seq_ev_clear(&e);
    e.type = SND_SEQ_EVENT_SYSEX;
    e.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
    e.data.ext.len = static_cast<unsigned>(c.bytes);
    e.data.ext.ptr = data.data();
    EXPECT_EQ(c.cells, SequencerCells(e)) << c.bytes;
  }
}

snd_seq_event_t Ev(snd_seq_event_type_t type, int channel = 0, int a = 0, int b = 0) {
  snd_seq_event_t e;
  snd_seq_ev_clear(&e);
  e.type = type;
  // Note events and the others keep their values in different members of one union, so a and b are
  // note and velocity here, and parameter and value below. The channel is not masked, which lets a
  // case hand over 0x13.
  if (type == SND_SEQ_EVENT_NOTEON || type == SND_SEQ_EVENT_NOTEOFF || type == SND_SEQ_EVENT_KEYPRESS) {
    e.data.note.channel = static_cast<unsigned char>(channel);
    e.data.note.note = static_cast<unsigned char>(a);
    e.data.note.velocity = static_cast<unsigned char>(b);
  } else {
    e.data.control.channel = static_cast<unsigned char>(channel);
    e.data.control.param = static_cast<unsigned>(a);
    e.data.control.value = b;
  }
  return e;
}

// A SysEx event over bytes that the caller keeps.
snd_seq_event_t Sx(const Bytes& bytes) {
  snd_seq_event_t e;
  snd_seq_ev_clear(&e);
  e.type = SND_SEQ_EVENT_SYSEX;
  e.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
  e.data.ext.len = static_cast<unsigned>(bytes.size());
  // ALSA's field is a pointer to non-const data, hence the cast.
  e.data.ext.ptr = const_cast<uint8_t*>(bytes.data());
  return e;
}

// Keeps the bytes and drops the time stamps, so that a case states bytes alone.
std::vector<Bytes> Packets(const MidiPacketList& list) {
  std::vector<Bytes> out;
  for (const auto& p : list) out.push_back(p.data);
  return out;
}

TEST(AlsaMidiCodec, DecodesEventsIntoPacketsThatKeepSysexApart) {
  // These have names because Sx stores a pointer. A temporary written into a row would be gone
  // before its event is decoded.
  const Bytes head = {0xF0, 0x01, 0x02}, tail = {0x03, 0xF7}, withClock = {0xF0, 0x01, 0xF8, 0x02, 0xF7},
              two = {0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}, thenNote = {0xF0, 0x01, 0xF7, 0x90, 0x3C, 0x64},
              headless = {0x01, 0x02, 0xF7}, seven = {0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7},
              four = {0xF0, 0x01, 0x02, 0xF7}, five = {0xF0, 0x01, 0x02, 0x03, 0xF7};
  struct Case {
    const char* what;
    std::vector<snd_seq_event_t> events;
    std::vector<Bytes> packets;
    size_t maxPacket = kMaxMidiPacketBytes;
  };
  // Out-of-range values are treated in two ways. A bend is clamped, so 9000 becomes 8191, that is
  // 7F 7F; other data is masked, so note 200 (0xC8) becomes 0x48 and channel 0x13 becomes 3.
  const Case cases[] = {
      {"channel messages",
       {Ev(SND_SEQ_EVENT_NOTEOFF, 1, 60, 64), Ev(SND_SEQ_EVENT_NOTEON, 15, 60, 0), Ev(SND_SEQ_EVENT_KEYPRESS, 2, 16, 127),
        Ev(SND_SEQ_EVENT_CONTROLLER, 3, 7, 100), Ev(SND_SEQ_EVENT_PGMCHANGE, 4, 0, 5),
        Ev(SND_SEQ_EVENT_CHANPRESS, 5, 0, 34)},
       {{0x81, 0x3C, 0x40}, {0x9F, 0x3C, 0x00}, {0xA2, 0x10, 0x7F}, {0xB3, 0x07, 0x64}, {0xC4, 0x05}, {0xD5, 0x22}}},
      {"bend lowest, centre, highest, and out of range",
       {Ev(SND_SEQ_EVENT_PITCHBEND, 6, 0, -8192), Ev(SND_SEQ_EVENT_PITCHBEND, 6, 0, 0),
        Ev(SND_SEQ_EVENT_PITCHBEND, 6, 0, 8191), Ev(SND_SEQ_EVENT_PITCHBEND, 6, 0, 9000),
        Ev(SND_SEQ_EVENT_PITCHBEND, 6, 0, -9000)},
       {{0xE6, 0x00, 0x00}, {0xE6, 0x00, 0x40}, {0xE6, 0x7F, 0x7F}, {0xE6, 0x7F, 0x7F}, {0xE6, 0x00, 0x00}}},
      {"system common",
       {Ev(SND_SEQ_EVENT_QFRAME, 0, 0, 18), Ev(SND_SEQ_EVENT_SONGPOS, 0, 0, 16383), Ev(SND_SEQ_EVENT_SONGSEL, 0, 0, 3),
        Ev(SND_SEQ_EVENT_TUNE_REQUEST)},
       {{0xF1, 0x12}, {0xF2, 0x7F, 0x7F}, {0xF3, 0x03}, {0xF6}}},
      {"realtime",
       {Ev(SND_SEQ_EVENT_CLOCK), Ev(SND_SEQ_EVENT_START), Ev(SND_SEQ_EVENT_CONTINUE), Ev(SND_SEQ_EVENT_STOP),
        Ev(SND_SEQ_EVENT_SENSING), Ev(SND_SEQ_EVENT_RESET)},
       {{0xF8}, {0xFA}, {0xFB}, {0xFC}, {0xFE}, {0xFF}}},
      {"events that carry no MIDI message", {Ev(SND_SEQ_EVENT_PORT_START), Ev(SND_SEQ_EVENT_ECHO)}, {}},
      {"data bytes stay seven bits", {Ev(SND_SEQ_EVENT_NOTEON, 0x13, 200, 255)}, {{0x93, 0x48, 0x7F}}},
      {"sysex over events", {Sx(head), Sx(tail)}, {head, tail}},
      {"realtime amid sysex, between events", {Sx(head), Ev(SND_SEQ_EVENT_CLOCK), Sx(tail)}, {head, {0xF8}, tail}},
      {"realtime amid sysex, inside an event", {Sx(withClock)}, {{0xF0, 0x01}, {0xF8}, {0x02, 0xF7}}},
      {"two sysex in one event", {Sx(two)}, {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}},
      {"a message after a sysex in one event", {Sx(thenNote)}, {{0xF0, 0x01, 0xF7}, {0x90, 0x3C, 0x64}}},
      {"a message amid a sysex ends it", {Sx(head), Ev(SND_SEQ_EVENT_NOTEON, 0, 60, 100), Sx(head)},
       {head, {0x90, 0x3C, 0x64}, head}},
      {"the rest of a sysex begun unseen", {Sx(headless)}, {headless}},
      {"packets of at most the limit", {Sx(seven)}, {{0xF0, 0x01, 0x02, 0x03}, {0x04, 0x05, 0xF7}}, 4},
      {"a packet of exactly the limit", {Sx(four)}, {four}, 4},
      {"one byte over the limit", {Sx(five)}, {{0xF0, 0x01, 0x02, 0x03}, {0xF7}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shared by the case's events: whether a SysEx event goes on with an earlier one or starts
    // anew depends on what came before it.
    MidiDecodeState state;
    MidiPacketList packets;
    for (const auto& e : c.events) DecodeMidiEvent(e, state, packets, c.maxPacket);
    EXPECT_EQ(c.packets, Packets(packets));
  }
}

TEST(AlsaMidiCodec, ALargeDumpSplitIntoEventsIsRebuiltByteForByte) {
  Bytes dump = testsupport::PatternBytes(218844, 7);
  // Clears the top bit, so that no byte inside the dump reads as a status and cuts the SysEx
  // short.
  for (uint8_t& b : dump) b &= 0x7F;
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  // With a clock and a note on either side and a clock amid it.
  Bytes stream = {0x90, 0x3C, 0x64};
  // With the note in front, the clock lands at offset 1003 of the stream. The first piece of 1000
  // thus ends inside the SysEx, and the clock comes three bytes into the second.
  stream.insert(stream.end(), dump.begin(), dump.begin() + 1000);
  stream.push_back(0xF8);
  stream.insert(stream.end(), dump.begin() + 1000, dump.end());
  stream.insert(stream.end(), {0x80, 0x3C, 0x00});

  MidiEncodeState encode;
  std::vector<snd_seq_event_t> events;
  // Handed over in pieces, as a sender's requests go out.
  for (size_t at = 0; at < stream.size(); at += 1000) {
    // The stream has 218,851 bytes, so the 219th and last piece is 851 long. Events from all the
    // pieces gather in one vector and point into the stream, which must not change until they are
    // decoded.
    EncodeMidiBytes(stream.data() + at, std::min<size_t>(1000, stream.size() - at), encode, events);
  }
  MidiDecodeState decode;
  MidiPacketList packets;
  for (const auto& e : events) {
    if (e.type == SND_SEQ_EVENT_SYSEX) {
      EXPECT_LE(e.data.ext.len, kMaxSysexEventBytes);
    }
    DecodeMidiEvent(e, decode, packets);
  }
  // Keeps front() and back() from being called on an empty list, and leaves something between the
  // two notes.
  ASSERT_GE(packets.size(), 4u);
  EXPECT_EQ((Bytes{0x90, 0x3C, 0x64}), packets.front().data);
  EXPECT_EQ((Bytes{0x80, 0x3C, 0x00}), packets.back().data);
  Bytes rebuilt;
  size_t clocks = 0;
  for (size_t i = 1; i + 1 < packets.size(); ++i) {
    const Bytes& p = packets[i].data;
    if (p == Bytes{0xF8}) {
      ++clocks;
      continue;
    }
    // F0 may stand only at the very start of the rebuilt dump, and F7 only in the last packet
    // before the closing note, which is where i + 2 equals the number of packets.
    for (size_t k = 0; k < p.size(); ++k) {
      // A SysEx's packets hold nothing but its bytes.
      EXPECT_TRUE(p[k] < 0x80 || (p[k] == 0xF0 && rebuilt.empty() && k == 0) || (p[k] == 0xF7 && i + 2 == packets.size()));
    }
    rebuilt.insert(rebuilt.end(), p.begin(), p.end());
  }
  // The clock came out of the middle of the dump exactly once, and was neither lost nor left among
  // the SysEx bytes.
  EXPECT_EQ(1u, clocks);
  EXPECT_EQ(dump, rebuilt);
}

}  // namespace
}  // namespace platform

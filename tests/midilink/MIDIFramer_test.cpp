/*
 * Feeds MIDI packets to CMIDIFramer and compares the reports it makes with the expected ones.
 * Frame plays one packet list into a fresh Recorder and returns what arrived, while the framer
 * itself belongs to the test, so an unfinished SysEx lives on from one Frame call to the next. The
 * table tests take a new framer for each case. The tests of long SysEx messages keep one framer
 * over several lists, because what they check is the state carried between them.
 */
#include "midilink/MIDIFramer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "midilink/SysExMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Packets = std::vector<Bytes>;

// One callback as a comparable value. The kind is part of the comparison, so the right bytes
// arriving through the wrong callback still fail.
struct Report {
  bool isLong;
  Bytes bytes;
  bool operator==(const Report& o) const { return isLong == o.isLong && bytes == o.bytes; }
};

// Failures show a report as its kind and bytes.
void PrintTo(const Report& r, std::ostream* os) {
  *os << (r.isLong ? "long" : "short");
  // The cast to int prints a number; a uint8_t would go to the stream as a character.
  for (uint8_t b : r.bytes) *os << ' ' << std::hex << std::uppercase << int(b);
}

Report Short(Bytes b) { return {false, std::move(b)}; }
Report Long(Bytes b) { return {true, std::move(b)}; }

// Copies the bytes during the callback, so a report stays valid whatever the framer does with its
// buffer afterwards.
class Recorder : public IMIDIInCallback {
public:
  void OnMIDIShort(IMIDIIn*, int64_t t, const void* b, uint32_t n) override {
    // Not fatal, so a wrong time is noted and the report is still recorded for the comparison.
    EXPECT_EQ(0, t);
    reports.push_back({false, Bytes(static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n)});
  }
  void OnMIDILong(IMIDIIn*, int64_t t, const void* b, uint32_t n) override {
    EXPECT_EQ(0, t);
    reports.push_back({true, Bytes(static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n)});
  }
  std::vector<Report> reports;
};

// Frames the packets as one packet list.
std::vector<Report> Frame(CMIDIFramer& framer, const Packets& packets) {
  Recorder rec;
  // An empty packet may pass a null pointer here, together with length 0.
  for (const Bytes& p : packets) framer.FramePacket(p.data(), static_cast<uint32_t>(p.size()), &rec, nullptr);
  // Called once after the last packet, not after each, so the packets of a case count as one list.
  framer.EndOfList(&rec, nullptr);
  return rec.reports;
}

// The expected reports are in order of arrival, which is the order in which messages are
// completed, not begun: a clock inside a SysEx comes before it.
struct Case {
  const char* what;
  Packets packets;
  std::vector<Report> expected;
};

TEST(MIDIFramer, CutsPacketsIntoMessages) {
  // Data bytes count only after a status byte in the same packet or inside an open SysEx. In F0 01
  // F7 02 the F7 closes the message, so 02 belongs to nothing and vanishes. In F8 F4 F8 the first
  // clock is reported, and F4 discards the rest of the packet, the second clock included.
  const Case cases[] = {
      {"two notes", {{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}}, {Short({0x90, 0x3C, 0x64}), Short({0x80, 0x3C, 0x00})}},
      {"running status is dropped", {{0x3C, 0x64}}, {}},
      {"clocks, then half a note", {{0xF8, 0xF8, 0x90, 0x3C}}, {Short({0xF8}), Short({0xF8})}},
      {"program change, song select, tune request", {{0xC1, 0x05, 0xF3, 0x02, 0xF6}},
       {Short({0xC1, 0x05}), Short({0xF3, 0x02}), Short({0xF6})}},
      {"undefined status ends the packet", {{0xF8, 0xF4, 0xF8}}, {Short({0xF8})}},
      {"undefined realtime bytes are dropped", {{0xF9, 0x90, 0x3C, 0x64, 0xFD, 0xFE}},
       {Short({0x90, 0x3C, 0x64}), Short({0xFE})}},
      {"undefined realtime bytes amid a SysEx", {{0xF0, 0x01, 0xF9}, {0xFD, 0x02, 0xF7}},
       {Long({0xF0, 0x01, 0x02, 0xF7})}},
      {"empty packet", {{}}, {}},
      {"SysEx over three packets", {{0xF0, 0x01}, {0x02}, {0x03, 0xF7}}, {Long({0xF0, 0x01, 0x02, 0x03, 0xF7})}},
      {"F7 ends the message wherever it stands", {{0xF0, 0x01, 0xF7, 0x02}}, {Long({0xF0, 0x01, 0xF7})}},
      {"a note after F7 in the same packet", {{0xF0, 0x01, 0xF7, 0x90, 0x3C, 0x64}},
       {Long({0xF0, 0x01, 0xF7}), Short({0x90, 0x3C, 0x64})}},
      {"two SysEx in one packet", {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
       {Long({0xF0, 0x01, 0xF7}), Long({0xF0, 0x02, 0xF7})}},
      {"a SysEx after short messages in one packet", {{0x90, 0x3C, 0x64, 0xF0, 0x01, 0xF7}},
       {Short({0x90, 0x3C, 0x64}), Long({0xF0, 0x01, 0xF7})}},
      {"realtime amid a SysEx stays out of it", {{0xF0, 0x01, 0x02}, {0xF8}, {0x03, 0xFE, 0xF7}},
       {Short({0xF8}), Short({0xFE}), Long({0xF0, 0x01, 0x02, 0x03, 0xF7})}},
      {"a new F0 drops the message cut short", {{0xF0, 0x01}, {0xF0, 0x02, 0xF7}}, {Long({0xF0, 0x02, 0xF7})}},
      {"a new F0 amid a packet drops the message cut short", {{0xF0, 0x01, 0xF0, 0x02, 0xF7}},
       {Long({0xF0, 0x02, 0xF7})}},
      {"short messages after a SysEx", {{0xF0, 0xF7}, {0xB0, 0x07, 0x64}},
       {Long({0xF0, 0xF7}), Short({0xB0, 0x07, 0x64})}},
  };
  for (const Case& c : cases) {
    CMIDIFramer framer;
    EXPECT_EQ(c.expected, Frame(framer, c.packets)) << c.what;
  }
}

// A status byte other than a realtime one cannot stand inside a SysEx: the
// message was cut short. It is dropped, and the status byte begins the next
// message, which arrives as if the SysEx had never begun.
TEST(MIDIFramer, StatusByteEndsASysExCutShort) {
  // In F0 42 C0 05 06 F7 the C0 drops the SysEx and takes its single data byte 05. That leaves 06
  // without a status and F7 without a SysEx to end, so one short report is all that comes.
  const Case cases[] = {
      {"notes in the following packets", {{0xF0, 0x42, 0x30}, {0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}},
       {Short({0x90, 0x3C, 0x64}), Short({0x80, 0x3C, 0x00})}},
      {"a note in the same packet", {{0xF0, 0x42, 0x30, 0x90, 0x3C, 0x64}}, {Short({0x90, 0x3C, 0x64})}},
      {"a program change, then a whole SysEx", {{0xF0, 0x42}, {0xC0, 0x05}, {0xF0, 0x01, 0xF7}},
       {Short({0xC0, 0x05}), Long({0xF0, 0x01, 0xF7})}},
      {"a control change and a SysEx in one packet", {{0xF0, 0x42}, {0xB0, 0x07, 0x64, 0xF0, 0x01, 0xF7}},
       {Short({0xB0, 0x07, 0x64}), Long({0xF0, 0x01, 0xF7})}},
      {"song select and tune request", {{0xF0, 0x42, 0xF3, 0x02, 0xF6}}, {Short({0xF3, 0x02}), Short({0xF6})}},
      {"pitch bend and song position", {{0xF0, 0x42}, {0xE0, 0x00, 0x40, 0xF2, 0x01, 0x02}},
       {Short({0xE0, 0x00, 0x40}), Short({0xF2, 0x01, 0x02})}},
      {"an undefined status ends the packet as well", {{0xF0, 0x42, 0xF4, 0x90, 0x3C, 0x64}}, {}},
      {"realtime bytes do not end it", {{0xF0, 0x42, 0xF8, 0xFE, 0x01, 0xF7}},
       {Short({0xF8}), Short({0xFE}), Long({0xF0, 0x42, 0x01, 0xF7})}},
      {"the data after the status byte is no SysEx", {{0xF0, 0x42, 0xC0, 0x05, 0x06, 0xF7}}, {Short({0xC0, 0x05})}},
  };
  for (const Case& c : cases) {
    CMIDIFramer framer;
    EXPECT_EQ(c.expected, Frame(framer, c.packets)) << c.what;
  }
}

// The same holds within a short message: a status byte where a data byte
// belongs ends the message cut short and begins the next one, while realtime
// bytes may stand between the data bytes.
TEST(MIDIFramer, StatusByteEndsAShortMessageCutShort) {
  // Unlike a SysEx, a short message is not carried into the next packet: after 90 3C the packet
  // ends, and the 64 in the next one is a stray data byte. In 90 F8 3C FE 64 the note is complete
  // only at 64, so both realtime bytes are reported before it.
  const Case cases[] = {
      {"a note cut short by the next", {{0x90, 0x3C, 0x80, 0x3C, 0x00}}, {Short({0x80, 0x3C, 0x00})}},
      {"a program change cut short by a bank select", {{0xC0, 0xB0, 0x00, 0x00}}, {Short({0xB0, 0x00, 0x00})}},
      {"a control change cut short by a SysEx", {{0xB0, 0x07, 0xF0, 0x01, 0xF7}}, {Long({0xF0, 0x01, 0xF7})}},
      {"a clock amid a note", {{0x90, 0xF8, 0x3C, 0xFE, 0x64}},
       {Short({0xF8}), Short({0xFE}), Short({0x90, 0x3C, 0x64})}},
      {"an undefined realtime byte amid a note", {{0x90, 0x3C, 0xF9, 0x64}}, {Short({0x90, 0x3C, 0x64})}},
      {"a note cut short at the end of the packet", {{0x90, 0x3C}, {0x64}}, {}},
  };
  for (const Case& c : cases) {
    CMIDIFramer framer;
    EXPECT_EQ(c.expected, Frame(framer, c.packets)) << c.what;
  }
}

// The fault as found: a long SysEx cut short after its first part went on
// collecting the short messages that followed, up to its size cap.
TEST(MIDIFramer, ShortMessagesAfterALongSysExCutShortAreReported) {
  CMIDIFramer framer;
  // Longer than a part, so the first list already hands these bytes on while the message stays
  // open.
  Bytes begun(CMIDIFramer::kPartLength + 100, 0x11);
  begun[0] = 0xF0;
  ASSERT_EQ(std::vector<Report>{Long(begun)}, Frame(framer, {begun}));
  std::vector<Report> expected;
  Packets notes;
  // Keys stay below 0x80, so each is a valid data byte. The first 0x90 has to end the open SysEx
  // for any of the notes to be reported.
  for (uint8_t key = 0; key < 100; ++key) {
    notes.push_back({0x90, key, 0x64});
    expected.push_back(Short({0x90, key, 0x64}));
  }
  EXPECT_EQ(expected, Frame(framer, notes));
  // A whole SysEx must come out with nothing of the abandoned one in front of it.
  EXPECT_EQ(std::vector<Report>{Long({0xF0, 0x02, 0xF7})}, Frame(framer, {{0xF0, 0x02, 0xF7}}));
}

TEST(MIDIFramer, ReportsALongSysExInParts) {
  CMIDIFramer framer;
  // Above the part length, yet expected as a single report of 5000 bytes: the list's collection is
  // not cut at the part length.
  Bytes first(5000, 0x11);
  first[0] = 0xF0;
  auto reports = Frame(framer, {first});
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(Long(first), reports[0]);
  reports = Frame(framer, {{0x22, 0x33}});  // 4096 bytes or less wait for more
  EXPECT_TRUE(reports.empty());
  reports = Frame(framer, {{0x44, 0xF7}});
  ASSERT_EQ(1u, reports.size());
  // The last part holds only what came since the previous report and has no F0 of its own, so a
  // receiver has to join the parts.
  EXPECT_EQ(Long({0x22, 0x33, 0x44, 0xF7}), reports[0]);
}

// What a packet list has collected of an unfinished SysEx is handed on only
// once it is longer than a part.
TEST(MIDIFramer, PartBoundary) {
  for (uint32_t collected : {CMIDIFramer::kPartLength - 1, CMIDIFramer::kPartLength, CMIDIFramer::kPartLength + 1}) {
    SCOPED_TRACE(collected);
    CMIDIFramer framer;
    Bytes begun(collected, 0x11);
    begun[0] = 0xF0;
    const auto reports = Frame(framer, {begun});
    if (collected > CMIDIFramer::kPartLength) {
      EXPECT_EQ(std::vector<Report>{Long(begun)}, reports);
    } else {
      EXPECT_TRUE(reports.empty());
    }
    // The message ends whole either way.
    Bytes rest = collected > CMIDIFramer::kPartLength ? Bytes{} : begun;
    // If the bytes were already handed on, F7 arrives alone; otherwise it arrives behind
    // everything collected so far.
    rest.push_back(0xF7);
    EXPECT_EQ(std::vector<Report>{Long(rest)}, Frame(framer, {{0xF7}}));
  }
}

TEST(MIDIFramer, DropsASysExLongerThanAnyMessageOfTheProtocol) {
  CMIDIFramer framer;
  Recorder rec;
  Bytes chunk(1024, 0x11);
  chunk[0] = 0xF0;
  uint32_t sent = 0;
  // Runs until the total has passed the cap. With a cap of 2048, for example, it would send three
  // chunks, 3072 bytes.
  while (sent <= Z52407::kMaxSysExMessageLength) {
    framer.FramePacket(chunk.data(), 1024, &rec, nullptr);
    framer.EndOfList(&rec, nullptr);
    sent += 1024;
    // Only the first chunk may start with F0; another one would begin a new message and the total
    // would never reach the cap.
    chunk[0] = 0x11;
  }
  size_t reported = 0;
  for (const auto& r : rec.reports) reported += r.bytes.size();
  // Only an upper bound, since parts handed on before the cap was passed cannot be taken back.
  EXPECT_LE(reported, Z52407::kMaxSysExMessageLength);
  // The rest of the oversized message and its F7 are dropped; the next
  // message arrives whole.
  rec.reports.clear();
  const Bytes tail = {0x11, 0xF7};
  framer.FramePacket(tail.data(), 2, &rec, nullptr);
  const Bytes next = {0xF0, 0x42, 0xF7};
  framer.FramePacket(next.data(), 3, &rec, nullptr);
  // No EndOfList was needed: a message that is complete is reported from within FramePacket. The
  // single report also shows that the tail's F7 ended the dropping without a report of its own.
  ASSERT_EQ(1u, rec.reports.size());
  EXPECT_EQ(Long(next), rec.reports[0]);
}

TEST(MIDIFramer, AMessageAsLongAsTheCapPassesWhole) {
  CMIDIFramer framer;
  Recorder rec;
  // The cap counts the F0 and the F7 too, and a message of exactly that length is still accepted.
  Bytes msg(Z52407::kMaxSysExMessageLength, 0x11);
  msg.front() = 0xF0;
  msg.back() = 0xF7;
  for (size_t pos = 0; pos < msg.size(); pos += 1024) {
    // The last piece may be shorter than 1024 bytes; 2500 bytes would go as 1024, 1024 and 452.
    framer.FramePacket(msg.data() + pos, static_cast<uint32_t>(std::min<size_t>(1024, msg.size() - pos)), &rec,
                       nullptr);
    framer.EndOfList(&rec, nullptr);
  }
  Bytes joined;
  // The message may arrive in several parts, so only their joined bytes are compared, not where
  // they were cut.
  for (const auto& r : rec.reports) joined.insert(joined.end(), r.bytes.begin(), r.bytes.end());
  EXPECT_EQ(msg, joined);
}

TEST(MIDIFramer, WithoutACallbackTheBufferIsStillEmptied) {
  CMIDIFramer framer;
  Bytes big(5000, 0x11);
  big[0] = 0xF0;
  // With no callback the part is discarded rather than kept for a later one, but the SysEx stays
  // open. That is why 22 F7 is then reported as its end, two bytes long instead of 5002.
  framer.FramePacket(big.data(), 5000, nullptr, nullptr);
  framer.EndOfList(nullptr, nullptr);
  Recorder rec;
  const Bytes end = {0x22, 0xF7};
  framer.FramePacket(end.data(), 2, &rec, nullptr);
  ASSERT_EQ(1u, rec.reports.size());
  EXPECT_EQ(Long(end), rec.reports[0]);
}

}  // namespace

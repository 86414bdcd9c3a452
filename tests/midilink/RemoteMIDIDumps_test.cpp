// Requests and dumps of the MIDI link end to end, byte for byte. The expected
// messages are written out here from the message layouts, with a packer of the
// test's own, so that a builder and a parser of the link that were wrong in the
// same way (the simulated instrument uses both) would still be caught.

#include "midilink/RemoteMIDIImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midilink/TransferResult.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/RecordingMIDICallback.h"
#include "tests/support/TestBytes.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TestTime.h"

using namespace Z52407;
using Bytes = std::vector<uint8_t>;

namespace {

namespace L = layout;
using S = CSimulatedInstrument;

// A global channel other than 0, so that a header that leaves it out shows.
constexpr uint8_t kChannel = 3;
constexpr uint32_t kKit = L::kDrumKitSize;
constexpr int32_t kNoDataForSong = static_cast<int32_t>(0xC0000003);

using testsupport::PatternBytes;

Bytes Slice(const Bytes& b, uint32_t from, uint32_t length) {
  return Bytes(b.begin() + from, b.begin() + from + length);
}

// The instrument's message: F0 42 3g 00 01 0D, the body from the function
// byte on, F7.
Bytes Msg(std::initializer_list<uint8_t> body) {
  Bytes m = {0xF0, 0x42, static_cast<uint8_t>(0x30 | kChannel), 0x00, 0x01, 0x0D};
  for (uint8_t b : body) m.push_back(b);  // insert() of a list trips a false g++ 12 bounds warning
  m.push_back(0xF7);
  return m;
}

// A dump: the header up to its spare byte, the data in groups of seven bytes,
// each group behind a byte that holds the group's top bits (bit i for its
// byte i), then F7.
Bytes Dump(std::initializer_list<uint8_t> head, const Bytes& data) {
  Bytes m = Msg(head);
  m.pop_back();
  for (size_t g = 0; g < data.size(); g += 7) {
    const size_t k = std::min<size_t>(7, data.size() - g);
    uint8_t top = 0;
    for (size_t i = 0; i < k; ++i) top |= static_cast<uint8_t>((data[g + i] >> 7) << i);
    m.push_back(top);
    for (size_t i = 0; i < k; ++i) m.push_back(data[g + i] & 0x7F);
  }
  m.push_back(0xF7);
  return m;
}

uint32_t ProgramOffset(int32_t bank, int32_t index) {
  return L::kProgramBankOffset + bank * L::kProgramBankSize + index * L::kProgramSize;
}
uint32_t CombiOffset(int32_t bank, int32_t index) {
  return S::kCombiBankOffset + bank * S::kCombiBankSize + index * L::kCombiSize;
}
uint32_t KitOffset(int32_t kit) { return L::kDrumKitOffset + kit * kKit; }
uint32_t PatternOffset(int32_t pattern) { return L::kArpPatternOffset + pattern * L::kArpPatternSize; }
uint32_t SongOffset(int32_t song) { return S::kSongOffset + song * S::kSongRecordSize; }

// Equal message lists; a difference is told by message and byte, not printed
// whole (dumps run to hundreds of kilobytes).
::testing::AssertionResult SameMessages(const std::vector<Bytes>& want, const std::vector<Bytes>& got) {
  if (want.size() != got.size()) {
    return ::testing::AssertionFailure() << got.size() << " messages, " << want.size() << " expected";
  }
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == got[i]) continue;
    const auto diff = std::mismatch(want[i].begin(), want[i].end(), got[i].begin(), got[i].end());
    return ::testing::AssertionFailure() << "message " << i << " (" << got[i].size() << " bytes, "
                                         << want[i].size() << " expected) differs at byte "
                                         << (diff.first - want[i].begin());
  }
  return ::testing::AssertionSuccess();
}

// A report the callback is expected to receive.
struct ExpectedReport {
  std::string name;
  std::vector<int64_t> args;
  Bytes bytes;
};

// The instrument alone on the virtual system, connected by the search.
class RemoteMIDIDumpsTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    platform::SetProgressWindowPresenter(&presenter);
    S::Config config;
    config.globalChannel = kChannel;
    sim = std::make_unique<S>(config);
    link = std::make_unique<CRemoteMIDIImpl>();
    ASSERT_TRUE(link->Connect(&callback, false));
  }
  void TearDown() override {
    link.reset();
    sim.reset();
    platform::RunPending();
    platform::SetProgressWindowPresenter(nullptr);
  }
  std::vector<Bytes> ReceivedSince(size_t from) const {
    const std::vector<Bytes> all = sim->Received();
    return std::vector<Bytes>(all.begin() + static_cast<ptrdiff_t>(std::min(from, all.size())), all.end());
  }

  testsupport::CTestTime time;  // the link's pauses pass at once
  platform::CHeadlessProgressPresenter presenter;
  RecordingMIDICallback callback;
  std::unique_ptr<S> sim;
  std::unique_ptr<CRemoteMIDIImpl> link;
};

TEST_F(RemoteMIDIDumpsTest, ConnectAsksForTheIdentityAndSetsTheSysExFilter) {
  EXPECT_TRUE(SameMessages({{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},  // identity request, to every device
                            Msg({0x55, 0x00, 0x00}),                // filter query
                            Msg({0x55, 0x02, 0x01}),                // filter set
                            Msg({0x12})},                           // mode and state
                           sim->Received()));
}

struct RequestExchange {
  const char* name;
  std::function<int32_t(IRemoteMIDI&)> call;
  std::vector<Bytes> requests;  // what the instrument receives, in order
  std::vector<ExpectedReport> reports;  // what the callback is told, in order
};

TEST_F(RemoteMIDIDumpsTest, EveryRequestLeavesWithItsExactBytesAndBringsTheMemory) {
  sim->FillImage(29);
  const Bytes control = PatternBytes(300, 1);
  const Bytes events = PatternBytes(64, 2);
  sim->SetSong(7, control, events);
  auto image = [&](uint32_t offset, uint32_t length) { return sim->ReadImage(offset, length); };
  const RequestExchange cases[] = {
      {"song control", [](IRemoteMIDI& l) { return l.SendSongControlDumpReq(7); },
       {Msg({0x72, 0x08, 0x00, 0x00, 0x07})}, {{"SongCtrlDump", {7}, control}}},
      {"song events", [](IRemoteMIDI& l) { return l.SendSongEventDumpReq(7); },
       {Msg({0x72, 0x09, 0x00, 0x00, 0x07})}, {{"SongEventDump", {7}, events}}},
      {"song timbres then control", [](IRemoteMIDI& l) { return l.SendSongTimbreCtrlDumpReq(7); },
       {Msg({0x72, 0x02, 0x00, 0x00, 0x07}), Msg({0x72, 0x08, 0x00, 0x00, 0x07})},
       {{"SongTimbreDump", {7}, image(SongOffset(7), L::kCombiSize)}, {"SongCtrlDump", {7}, control}}},
      {"combination", [](IRemoteMIDI& l) { return l.SendCombiDumpReq(eBankID(2), 127); },
       {Msg({0x72, 0x01, 0x02, 0x00, 0x7F})}, {{"CombiDump", {2, 127}, image(CombiOffset(2, 127), L::kCombiSize)}}},
      {"combination bank", [](IRemoteMIDI& l) { return l.SendCombiDumpReq(eBankID(1), -1); },
       {Msg({0x72, 0x11, 0x01, 0x00, 0x00})}, {{"CombiDump", {1, -1}, image(CombiOffset(1, 0), S::kCombiBankSize)}}},
      {"every combination bank", [](IRemoteMIDI& l) { return l.SendCombiDumpReq(eBankID(-1), -1); },
       {Msg({0x72, 0x11, 0x00, 0x00, 0x00}), Msg({0x72, 0x11, 0x01, 0x00, 0x00}), Msg({0x72, 0x11, 0x02, 0x00, 0x00})},
       {{"CombiDump", {0, -1}, image(CombiOffset(0, 0), S::kCombiBankSize)},
        {"CombiDump", {1, -1}, image(CombiOffset(1, 0), S::kCombiBankSize)},
        {"CombiDump", {2, -1}, image(CombiOffset(2, 0), S::kCombiBankSize)}}},
      {"drum kit of bank 0", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(0), 9); },
       {Msg({0x72, 0x04, 0x00, 0x00, 0x09})}, {{"DrumkitDump", {0, 9}, image(KitOffset(9), kKit)}}},
      {"drum kit of bank 1", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(1), 5); },
       {Msg({0x72, 0x04, 0x40, 0x00, 0x05})}, {{"DrumkitDump", {1, 5}, image(KitOffset(37), kKit)}}},
      {"drum kit 40", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(0), 40); },
       {Msg({0x72, 0x04, 0x40, 0x00, 0x08})}, {{"DrumkitDump", {1, 8}, image(KitOffset(40), kKit)}}},
      {"drum kit bank 0", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(0), -1); },
       {Msg({0x72, 0x12, 0x00, 0x00, 0x00})}, {{"DrumkitDump", {0, -1}, image(KitOffset(0), 32 * kKit)}}},
      {"both drum kit banks", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(-1), -1); },
       {Msg({0x72, 0x12, 0x00, 0x00, 0x00}), Msg({0x72, 0x12, 0x40, 0x00, 0x00})},
       {{"DrumkitDump", {0, -1}, image(KitOffset(0), 32 * kKit)},
        {"DrumkitDump", {1, -1}, image(KitOffset(32), 16 * kKit)}}},
      {"global", [](IRemoteMIDI& l) { return l.SendGlobalDumpReq(); },
       {Msg({0x72, 0x03, 0x00, 0x00, 0x00})}, {{"GlobalDump", {}, image(L::kGlobalOffset, L::kGlobalSize)}}},
      {"arpeggio pattern 300", [](IRemoteMIDI& l) { return l.SendArpPatternDumpReq(300); },
       {Msg({0x72, 0x16, 0x00, 0x02, 0x2C})},
       {{"ArpPatternDump", {300}, image(PatternOffset(300), L::kArpPatternSize)}}},
      {"SysEx filter query", [](IRemoteMIDI& l) { return l.SendSysEXFilter(eSysExStatQuery, false); },
       {Msg({0x55, 0x00, 0x00})}, {}},
  };
  for (const RequestExchange& c : cases) {
    SCOPED_TRACE(c.name);
    callback.Clear();
    const size_t before = sim->Received().size();
    ASSERT_EQ(0, c.call(*link));
    EXPECT_TRUE(SameMessages(c.requests, ReceivedSince(before)));
    const auto reports = callback.Reports();
    ASSERT_EQ(c.reports.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(c.reports[i].name, reports[i].name);
      EXPECT_EQ(c.reports[i].args, reports[i].args);
      EXPECT_TRUE(c.reports[i].bytes == reports[i].bytes)
          << reports[i].name << ": " << reports[i].bytes.size() << " bytes, " << c.reports[i].bytes.size()
          << " in the instrument";
    }
  }
}

uint32_t Size(const Bytes& b) { return static_cast<uint32_t>(b.size()); }

struct DumpExchange {
  const char* name;
  uint32_t length;  // of the data sent
  bool fixed;       // a record of fixed size: the caller's buffer holds more than it
  std::function<int32_t(IRemoteMIDI&, const Bytes&)> call;
  std::function<std::vector<Bytes>(const Bytes&)> messages;  // what the instrument receives, in order
  std::function<Bytes()> held;  // what the instrument holds afterwards where the data went
};

// Each dump sends its record (or records) and nothing more, whatever length
// the caller's buffer has.
TEST_F(RemoteMIDIDumpsTest, EveryDumpLeavesWithItsExactBytesAndIsStored) {
  auto image = [&](uint32_t offset, uint32_t length) { return [=, this] { return sim->ReadImage(offset, length); }; };
  // Song data lies outside the image: the instrument gives it back on request.
  auto songData = [&](std::function<int32_t(IRemoteMIDI&)> request, const char* report) {
    return [=, this] {
      callback.Clear();
      EXPECT_EQ(0, request(*link));
      const auto reports = callback.Reports(report);
      return reports.size() == 1 ? reports[0].bytes : Bytes();
    };
  };
  const uint32_t kitBank0 = 32 * kKit;
  const uint32_t allPatterns = L::kUserArpPatternCount * L::kArpPatternSize;
  const DumpExchange cases[] = {
      {"program", L::kProgramSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(3), 127, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x00, 0x03, 0x00, 0x7F, 0x24}, d)}; },
       image(ProgramOffset(3, 127), L::kProgramSize)},
      {"program bank", L::kProgramBankSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(1), -1, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x0F, 0x01, 0x00, 0x00, 0x24}, d)}; },
       image(ProgramOffset(1, 0), L::kProgramBankSize)},
      {"every program bank, stored", 4 * L::kProgramBankSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(-1), -1, d.data(), Size(d), true); },
       [](const Bytes& d) {
         std::vector<Bytes> m;
         for (uint8_t b = 0; b < 4; ++b) {
           m.push_back(Dump({0x73, 0x0F, b, 0x00, 0x00, 0x24}, Slice(d, b * L::kProgramBankSize, L::kProgramBankSize)));
           m.push_back(Msg({0x76, 0x00, b}));
         }
         return m;
       },
       image(ProgramOffset(0, 0), 4 * L::kProgramBankSize)},
      {"combination", L::kCombiSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(1), 3, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x01, 0x01, 0x00, 0x03, 0x24}, d)}; },
       image(CombiOffset(1, 3), L::kCombiSize)},
      {"combination bank", S::kCombiBankSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(2), -1, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x11, 0x02, 0x00, 0x00, 0x24}, d)}; },
       image(CombiOffset(2, 0), S::kCombiBankSize)},
      {"every combination bank, stored", 3 * S::kCombiBankSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(-1), -1, d.data(), Size(d), true); },
       [](const Bytes& d) {
         std::vector<Bytes> m;
         for (uint8_t b = 0; b < 3; ++b) {
           m.push_back(Dump({0x73, 0x11, b, 0x00, 0x00, 0x24}, Slice(d, b * S::kCombiBankSize, S::kCombiBankSize)));
           m.push_back(Msg({0x76, 0x01, b}));
         }
         return m;
       },
       image(CombiOffset(0, 0), 3 * S::kCombiBankSize)},
      {"global", L::kGlobalSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendGlobalDump(d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x03, 0x00, 0x00, 0x00, 0x24}, d)}; },
       image(L::kGlobalOffset, L::kGlobalSize)},
      {"drum kit 40", kKit, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(0), 40, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x04, 0x40, 0x00, 0x08, 0x24}, d)}; },
       image(KitOffset(40), kKit)},
      {"drum kit bank 0", 32 * kKit, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(0), -1, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x12, 0x00, 0x00, 0x00, 0x24}, d)}; },
       image(KitOffset(0), 32 * kKit)},
      {"drum kit bank 1", 16 * kKit, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(1), -1, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x12, 0x40, 0x00, 0x00, 0x24}, d)}; },
       image(KitOffset(32), 16 * kKit)},
      {"both drum kit banks, stored", 48 * kKit, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(-1), -1, d.data(), Size(d), true); },
       [=](const Bytes& d) {
         return std::vector<Bytes>{Dump({0x73, 0x12, 0x00, 0x00, 0x00, 0x24}, Slice(d, 0, kitBank0)),
                                   Dump({0x73, 0x12, 0x40, 0x00, 0x00, 0x24}, Slice(d, kitBank0, 16 * kKit)),
                                   Msg({0x76, 0x04, 0x00})};
       },
       image(KitOffset(0), 48 * kKit)},
      {"arpeggio pattern 300", L::kArpPatternSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendArpPatternDump(300, d.data(), Size(d), false); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x16, 0x00, 0x02, 0x2C, 0x00}, d)}; },
       image(PatternOffset(300), L::kArpPatternSize)},
      {"every arpeggio pattern, stored", allPatterns, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendArpPatternDump(-1, d.data(), Size(d), true); },
       [](const Bytes& d) {
         return std::vector<Bytes>{Dump({0x73, 0x17, 0x00, 0x00, 0x00, 0x00}, d), Msg({0x76, 0x17, 0x00})};
       },
       image(PatternOffset(0), allPatterns)},
      {"song timbres", L::kCombiSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongTimbreDump(127, d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x02, 0x00, 0x00, 0x7F, 0x24}, d)}; },
       image(SongOffset(127), L::kCombiSize)},
      {"song control", 700, false,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongControlDump(9, d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x08, 0x00, 0x00, 0x09, 0x24}, d)}; },
       songData([](IRemoteMIDI& l) { return l.SendSongControlDumpReq(9); }, "SongCtrlDump")},
      {"song events", 30, false,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongEventDump(9, d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x73, 0x09, 0x00, 0x00, 0x09, 0x00}, d)}; },
       songData([](IRemoteMIDI& l) { return l.SendSongEventDumpReq(9); }, "SongEventDump")},
      {"current program", L::kProgramSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurProgDump(d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x75, 0x00, 0x00}, d)}; },
       image(L::kCurrentProgramOffset, L::kProgramSize)},
      {"current combination", L::kCombiSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurCombiDump(d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x75, 0x01, 0x24}, d)}; },
       image(L::kCurrentCombiOffset, L::kCombiSize)},
      {"current song timbres", L::kCombiSize, true,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurSongTimbreDump(d.data(), Size(d)); },
       [](const Bytes& d) { return std::vector<Bytes>{Dump({0x75, 0x02, 0x24}, d)}; },
       image(L::kCurrentSongTimbresOffset, L::kCombiSize)},
  };
  uint32_t seed = 100;
  for (const DumpExchange& c : cases) {
    SCOPED_TRACE(c.name);
    // A buffer of a fixed-size record holds a second one behind it, which stays home.
    const Bytes buffer = PatternBytes(c.fixed ? 2 * c.length : c.length, seed++);
    const Bytes data = Slice(buffer, 0, c.length);
    const size_t before = sim->Received().size();
    ASSERT_EQ(0, c.call(*link, buffer));
    EXPECT_TRUE(SameMessages(c.messages(data), ReceivedSince(before)));
    EXPECT_TRUE(data == c.held()) << "the instrument holds other data";
  }
}

// Each single record leaves as one message of the length the instrument
// expects (F0 to F7), from a buffer that holds a second record behind it.
TEST_F(RemoteMIDIDumpsTest, EverySingleRecordDumpHasItsLengthOnTheWire) {
  struct Case {
    const char* name;
    uint32_t size;  // of the record
    uint32_t wire;  // of the message
    std::function<int32_t(IRemoteMIDI&, const Bytes&)> call;
  };
  const Case cases[] = {
      {"program", L::kProgramSize, 1723,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(0), 5, d.data(), Size(d), false); }},
      {"combination", L::kCombiSize, 1577,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(0), 5, d.data(), Size(d), false); }},
      {"song timbres", L::kCombiSize, 1577,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongTimbreDump(3, d.data(), Size(d)); }},
      {"current program", L::kProgramSize, 1720,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurProgDump(d.data(), Size(d)); }},
      {"current combination", L::kCombiSize, 1574,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurCombiDump(d.data(), Size(d)); }},
      {"current song timbres", L::kCombiSize, 1574,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurSongTimbreDump(d.data(), Size(d)); }},
      {"global", L::kGlobalSize, 9604,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendGlobalDump(d.data(), Size(d)); }},
      {"drum kit", kKit, 12 + kKit + 1247 + 1,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(0), 7, d.data(), Size(d), false); }},
      {"arpeggio pattern", L::kArpPatternSize, 498,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendArpPatternDump(9, d.data(), Size(d), false); }},
  };
  uint32_t seed = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes buffer = PatternBytes(2 * c.size, seed++);
    const size_t before = sim->Received().size();
    ASSERT_EQ(0, c.call(*link, buffer));
    const std::vector<Bytes> sent = ReceivedSince(before);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(c.wire, sent[0].size());
  }
  // The timbres of a single song set: the record's timbres, not the record.
  const Bytes control = PatternBytes(40, 1);
  const Bytes events = PatternBytes(30, 2);
  Bytes record = PatternBytes(2 * S::kSongRecordSize, 3);
  record[L::kCombiSize] = 0;  // not marked empty
  const size_t before = sim->Received().size();
  ASSERT_EQ(0, link->SendSongSetDump(4, record.data(), Size(record), control.data(), Size(control), events.data(),
                                     Size(events), false));
  const std::vector<Bytes> sent = ReceivedSince(before);
  ASSERT_EQ(3u, sent.size());
  EXPECT_EQ(1577u, sent[1].size());
}

// At a MIDI cable's 3,125 bytes a second, records that take longer to leave
// than their answer's timeout (waited for without the window) still arrive
// and are answered: the song's control data takes 2.1 s, a drum kit 3.2 s.
TEST_F(RemoteMIDIDumpsTest, RecordsSlowerToLeaveThanTheirTimeoutAreAnsweredAtACablesPace) {
  struct Case {
    const char* name;
    uint32_t size;  // of the record
    std::function<int32_t(IRemoteMIDI&, const Bytes&)> call;
    std::function<bool(const Bytes&)> held;  // by the instrument
  };
  const Case cases[] = {
      {"song control data", 5840,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongControlDump(6, d.data(), Size(d)); },
       [&](const Bytes&) { return !sim->SongEmpty(6); }},
      {"drum kit", kKit,
       [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(0), 7, d.data(), Size(d), false); },
       [&](const Bytes& d) { return sim->ReadImage(KitOffset(7), kKit) == d; }},
  };
  ASSERT_TRUE(sim->SongEmpty(6));
  testsupport::CPassingTimeouts passing(time.Clock());
  // At the cable's pace while the clock passes, whatever ends the case.
  struct SCablePace {
    explicit SCablePace(platform::CVirtualMidiDevice& d) : device(d) { device.SetPacing(platform::VirtualMidiPacing::Din()); }
    ~SCablePace() { device.SetPacing(S::Config().pacing); }
    platform::CVirtualMidiDevice& device;
  } pace(sim->Device());
  uint32_t seed = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes data = PatternBytes(c.size, seed++);
    const uint64_t start = time.Clock().NowMicros();
    ASSERT_EQ(0, c.call(*link, data));
    EXPECT_GT(time.Clock().NowMicros() - start, 2'000'000u) << "the record left faster than a cable takes it";
    EXPECT_TRUE(c.held(data));
  }
}

// A record whose bytes our side hands over later than its answer's timeout
// (here the MIDI system takes the first packet of the current program over
// 1.7 s, as a loaded machine may be late to run the link's worker or the
// system's threads) is answered and taken all the same: the instrument had
// the request for no time yet, and the timeout counts from its leaving.
TEST_F(RemoteMIDIDumpsTest, ARecordOurSideIsLateToHandOverIsStillAnswered) {
  testsupport::CPassingTimeouts passing(time.Clock());
  struct SSlowPace {
    explicit SSlowPace(platform::CVirtualMidiDevice& d) : device(d) { device.SetPacing({600, 0}); }
    ~SSlowPace() { device.SetPacing(S::Config().pacing); }
    platform::CVirtualMidiDevice& device;
  } pace(sim->Device());
  const Bytes program = PatternBytes(L::kProgramSize, 710);
  const uint64_t start = time.Clock().NowMicros();
  EXPECT_EQ(0, link->SendCurProgDump(program.data(), Size(program)));
  EXPECT_GT(time.Clock().NowMicros() - start, 1'700'000u) << "the first packet left within the answer's timeout";
  EXPECT_TRUE(sim->ReadImage(L::kCurrentProgramOffset, L::kProgramSize) == program);
}

// Keeps the receive thread of the MIDI system in a read procedure of its own
// while it lives, from the first packet a keyboard sends it: late to take in
// what reaches the other ports, as a loaded machine may be late to run it.
class CHeldReceiveThread {
public:
  CHeldReceiveThread() {
    platform::VirtualMidiDeviceSpec spec;
    spec.name = "Keyboard";
    spec.hasDestination = false;
    mKeyboard = platform::VirtualMidi::Instance().AddDevice(spec);
    platform::IMidiSystem& system = platform::VirtualMidi::Instance();
    mReady = system.ClientCreate("held", &mClient) == platform::kMidiOk &&
             system.InputPortCreate(mClient, "held", &Read, this, &mPort) == platform::kMidiOk &&
             system.PortConnectSource(mPort, mKeyboard->Source(), nullptr) == platform::kMidiOk;
    const uint8_t note[] = {0x90, 60, 100};
    if (mReady) mKeyboard->Send(note, sizeof note);
  }
  ~CHeldReceiveThread() {
    Release();
    if (mClient != 0) platform::VirtualMidi::Instance().ClientDispose(mClient);
  }
  // Whether the receive thread is held now.
  bool Held() {
    std::unique_lock<std::mutex> lock(mMutex);
    const bool entered = mReady && mChanged.wait_for(lock, testsupport::kWaitBound, [&] { return mEntered; });
    if (!entered) ADD_FAILURE() << "the receive thread never reached the held read procedure";
    return entered;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mMutex);
    mReleased = true;
    mChanged.notify_all();
  }

private:
  static void Read(const platform::MidiPacketList&, void* self, void*) {
    auto& held = *static_cast<CHeldReceiveThread*>(self);
    std::unique_lock<std::mutex> lock(held.mMutex);
    held.mEntered = true;
    held.mChanged.notify_all();
    // Let go at the latest when a failing test would have ended.
    held.mChanged.wait_for(lock, 3 * testsupport::kWaitBound, [&] { return held.mReleased; });
  }

  std::unique_ptr<platform::CVirtualMidiDevice> mKeyboard;
  platform::MidiRef mClient = 0;
  platform::MidiRef mPort = 0;
  bool mReady = false;
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mEntered = false;
  bool mReleased = false;
};

// An answer that reaches our input within its timeout while our receive
// thread is late to take it in is taken all the same: the timeout runs out
// on an answer that does not come, not on one our own side has yet to read.
// Here the answer waits at the input when the timeout's deadline comes, and
// the receive thread takes it in only after that.
TEST_F(RemoteMIDIDumpsTest, AnAnswerOurReceiveThreadIsLateToTakeInIsStillTaken) {
  CHeldReceiveThread held;
  ASSERT_TRUE(held.Held());
  const size_t answered = sim->Sent().size();
  std::atomic<bool> ended{false};
  std::thread late([&] {
    // The query has been answered, and the link waits for the answer's
    // deadline; the clock goes there.
    uint64_t deadline = UINT64_MAX;
    if (sim->WaitForSent(answered + 1) &&
        testsupport::SpinUntil([&] { return (deadline = time.Clock().NextDeadline()) != UINT64_MAX; },
                               "the link to wait for the answer")) {
      time.Clock().Set(deadline);
      // It has judged the deadline: it gave up, or waits on.
      testsupport::SpinUntil([&] { return ended.load() || time.Clock().NextDeadline() > deadline; },
                             "the link to look at the deadline");
    }
    held.Release();
  });
  const int32_t result = link->SendSysEXFilter(eSysExStatQuery, false);
  ended = true;
  late.join();
  EXPECT_EQ(0, result) << std::hex << "0x" << result;
}

struct SongSetCase {
  const char* name;
  int32_t song;
  bool newSong;
  std::vector<uint8_t> recordTail;  // empty marker, track, word (low byte first)
  uint32_t timbresLength;
  bool controlRefused;  // the instrument answers the control dump with "no data": nothing more goes
  // The control data as it leaves: from byte 0 with these bytes replaced, cut
  // to `controlLength`.
  std::vector<std::pair<uint32_t, uint8_t>> controlChanges;
  uint32_t controlLength;
};

// A song goes as control, timbre and event dumps; the control data carries the
// song's track and word from its record (or those of a new song), a song
// marked empty sends one control byte, and the timbre dump carries the
// record's timbres only.
TEST_F(RemoteMIDIDumpsTest, SongSetLeavesAsControlTimbreAndEventDumps) {
  const Bytes control = PatternBytes(40, 7);
  const Bytes events = PatternBytes(30, 8);
  const SongSetCase cases[] = {
      {"new song", 5, true, {0x00, 0x0B, 0x11, 0x22}, L::kCombiSize, false, {{1, 0x00}, {4, 0x10}, {5, 0x27}}, 40},
      {"song of the record", 6, false, {0x00, 0x13, 0x34, 0x12}, S::kSongRecordSize, false,
       {{1, 0x03}, {4, 0x34}, {5, 0x12}}, 40},
      {"song marked empty", 7, false, {0x01, 0x13, 0x34, 0x12}, S::kSongRecordSize, false, {}, 1},
      {"song the instrument cannot take", 8, false, {0x00, 0x02, 0x01, 0x00}, S::kSongRecordSize, true,
       {{1, 0x02}, {4, 0x01}, {5, 0x00}}, 40},
  };
  for (const SongSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes record = PatternBytes(L::kCombiSize, static_cast<uint32_t>(c.song));
    record.insert(record.end(), c.recordTail.begin(), c.recordTail.end());
    Bytes sentControl = control;
    for (const auto& [at, value] : c.controlChanges) sentControl[at] = value;
    sentControl.resize(c.controlLength);
    const uint8_t song = static_cast<uint8_t>(c.song);
    std::vector<Bytes> expected = {Dump({0x73, 0x08, 0x00, 0x00, song, 0x24}, sentControl)};
    if (c.controlRefused) {
      sim->FailNextRequest(0x03);
    } else {
      expected.push_back(Dump({0x73, 0x02, 0x00, 0x00, song, 0x24}, Slice(record, 0, L::kCombiSize)));
      expected.push_back(Dump({0x73, 0x09, 0x00, 0x00, song, 0x00}, events));
    }
    const size_t before = sim->Received().size();
    EXPECT_EQ(c.controlRefused ? kNoDataForSong : 0,
              link->SendSongSetDump(c.song, record.data(), c.timbresLength, control.data(),
                                    static_cast<uint32_t>(control.size()), events.data(),
                                    static_cast<uint32_t>(events.size()), c.newSong));
    EXPECT_TRUE(SameMessages(expected, ReceivedSince(before)));
  }
}

// The whole song bank: a song whose control dump the instrument answers with
// "no data" goes no further, and that answer, even for the last song, fails
// nothing.
TEST_F(RemoteMIDIDumpsTest, ASongBankSkipsASongTheInstrumentHasNoDataForEvenTheLast) {
  const Bytes control = PatternBytes(40, 7);
  const Bytes events = PatternBytes(30, 8);
  Bytes records(kSongCount * S::kSongRecordSize, 0);
  // Every song before the last goes whole: three dumps each.
  sim->FailRequestAfter(3 * (kSongCount - 1), 0x03);
  const size_t before = sim->Received().size();
  EXPECT_EQ(0, link->SendSongSetDump(-1, records.data(), Size(records), control.data(), Size(control), events.data(),
                                     Size(events), false));
  std::vector<uint32_t> perSong(kSongCount, 0);
  for (const Bytes& m : ReceivedSince(before)) {
    ASSERT_GT(m.size(), 10u);
    ++perSong[m[10]];
  }
  for (uint32_t song = 0; song < kSongCount; ++song) {
    EXPECT_EQ(song == kSongCount - 1 ? 1u : 3u, perSong[song]) << "song " << song;
  }
}

// The window follows the bank's songs, three dumps each: it stands at the
// share of the songs gone so far and reaches 100 % with the last one, not
// with the first song's dumps.
TEST_F(RemoteMIDIDumpsTest, ASongBanksProgressFollowsItsSongs) {
  const Bytes control = PatternBytes(40, 7);
  const Bytes events = PatternBytes(30, 8);
  const Bytes records(kSongCount * S::kSongRecordSize, 0);
  const size_t beforeWindow = sim->Received().size();
  ASSERT_TRUE(link->UIActivate());
  ASSERT_TRUE(sim->WaitForReceived(beforeWindow + 1));  // the window's All Sound Off
  ASSERT_TRUE(link->UIConfigure("SEQ Transmitting...", 1000, 1000, 0));
  const size_t before = sim->Received().size();
  std::vector<std::pair<int32_t, size_t>> shown;  // the percentage, the dumps arrived by then
  presenter.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    shown.emplace_back(window.Percentage(), sim->Received().size() - before);
  };
  EXPECT_EQ(0, link->SendSongSetDump(-1, records.data(), Size(records), control.data(), Size(control), events.data(),
                                     Size(events), false));
  presenter.OnChange = nullptr;
  link->UIDeactivate();
  ASSERT_FALSE(shown.empty());
  for (const auto& [percentage, dumps] : shown) {
    const size_t songsBegun = (dumps + 2) / 3;
    EXPECT_LE(percentage, static_cast<int32_t>(songsBegun * 100 / kSongCount) + 1)
        << "with " << dumps << " dumps arrived";
  }
  EXPECT_EQ(100, shown.back().first);
  EXPECT_EQ(3 * kSongCount, shown.back().second);
}

// Deleting a song is a one-byte control dump, and succeeds whatever the
// instrument answers; a transfer that cannot run fails.
TEST_F(RemoteMIDIDumpsTest, SongDeleteIsAOneByteControlDump) {
  sim->SetSong(9, PatternBytes(20, 1), PatternBytes(10, 2));
  const Bytes data = {0x80, 0x11, 0x22};
  const Bytes expected = Dump({0x73, 0x08, 0x00, 0x00, 0x09, 0x24}, {0x80});
  size_t before = sim->Received().size();
  sim->FailNextRequest(0x03);
  EXPECT_EQ(0, link->SendSongDeleteDump(9, data.data()));
  EXPECT_TRUE(SameMessages({expected}, ReceivedSince(before)));
  EXPECT_FALSE(sim->SongEmpty(9));
  before = sim->Received().size();
  EXPECT_EQ(0, link->SendSongDeleteDump(9, data.data()));
  EXPECT_TRUE(SameMessages({expected}, ReceivedSince(before)));
  EXPECT_TRUE(sim->SongEmpty(9));
  link->Disconnect();
  EXPECT_EQ(kResultFailed, link->SendSongDeleteDump(9, data.data()));
}

}  // namespace

// What the instrument reports, as the link calls it on its receive thread:
// every dump checked by length and index before anything is stored, stored
// on the main thread, and the program and mode changes that select the
// current sound.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "synth/RemoteSynthCommands.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

// The handlers return a signed 32-bit result, so the refusal code is held in that type. With its
// top bit set it is negative, and comparing it unsigned would mix signedness in the EXPECT_EQ
// calls.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000001u);
using Bytes = std::vector<uint8_t>;

using synthtest::Name;

// Shared setup for the tests below, where each test gets a fresh instrument image and recorder.
// Tests either go through Receive, which reproduces the hand-over between threads, or call a
// handler directly when they only care about the outcome.
class RemoteSynthReceive : public ::testing::Test {
protected:
  // Has to stay the first member: the two references below are bound from it, and members are
  // initialised in the order they are declared.
  RemoteSynthFixture f{false};
  CTestRemoteSynth& synth = *f.synth;
  CHUNK_REMOTESYNTH& image = synth.Image();

  // Calls the handler on a thread of its own, as the link's receive thread
  // would, then lets the main thread apply what it handed over.
  int32_t Receive(const std::function<int32_t(IRemoteMIDICallback&)>& handler) {
    int32_t result = 0;
    // Joining at once means the handler has finished and its result is written before this thread
    // reads it. It also keeps the captured references and the caller's buffer alive for as long as
    // the handler runs.
    std::thread([&] { result = handler(synth); }).join();
    // Work the handler queued runs here, on the test's own thread, so image contents and notices
    // may be checked as soon as Receive returns. Without this call an accepted dump could still be
    // waiting.
    platform::RunPending();
    return result;
  }
};

// One row of the dump table: which handler to call with which bank and index, and the span of the
// image it must fill. A size of 0 marks a bank or index that has to be refused whatever length
// comes with it.
struct DumpCase {
  const char* what;
  uint32_t offset;  // where the data lands; 0 with size 0: refused
  uint32_t size;
  std::function<int32_t(IRemoteMIDICallback&, const void*, uint32_t)> call;
};

// Each row is tried too short, then one byte too long. The first must leave the whole image as it
// was, and the second must fill exactly the expected span and neither neighbour.
TEST_F(RemoteSynthReceive, DumpsAreStoredWholeOrRefusedByLengthAndIndex) {
  // Returns a handler call with bank and index bound by value, since the inner lambda outlives
  // this one's arguments. Both are plain integers so that rows can name banks outside the enum,
  // and -1 stands for all banks or all entries of a bank.
  auto prog = [](int32_t bank, int32_t index) {
    return [=](IRemoteMIDICallback& c, const void* d, uint32_t n) {
      return c.OnRcvProgDump(nullptr, static_cast<eBankID>(bank), index, d, n);
    };
  };
  auto combi = [](int32_t bank, int32_t index) {
    return [=](IRemoteMIDICallback& c, const void* d, uint32_t n) {
      return c.OnRcvCombiDump(nullptr, static_cast<eBankID>(bank), index, d, n);
    };
  };
  auto kit = [](int32_t bank, int32_t index) {
    return [=](IRemoteMIDICallback& c, const void* d, uint32_t n) {
      return c.OnRcvDrumkitDump(nullptr, static_cast<eBankID>(bank), index, d, n);
    };
  };
  auto song = [](int32_t s) {
    return [=](IRemoteMIDICallback& c, const void* d, uint32_t n) { return c.OnRcvSongTimbreDump(nullptr, s, d, n); };
  };
  auto pattern = [](int32_t p) {
    return [=](IRemoteMIDICallback& c, const void* d, uint32_t n) { return c.OnRcvArpPatternDump(nullptr, p, d, n); };
  };
  // Offsets are worked out by hand from bank and entry sizes. Program D127 is three whole banks
  // plus 127 programs in; kit USER 15 is the 32 INT kits plus 15, so slot 47. Songs lie kSongSize
  // apart, but a single song's dump covers just kSongTimbreSetSize of that, so offset and size use
  // different constants.
  const DumpCase cases[] = {
      {"all programs", kProgramBankOffset, kProgramBankBytes, prog(-1, -1)},
      {"program bank D", kProgramBankOffset + 3 * kProgramBankSize, kProgramBankSize, prog(3, -1)},
      {"program D127", kProgramBankOffset + 3 * kProgramBankSize + 127 * kProgramSize, kProgramSize, prog(3, 127)},
      {"program bank 4", 0, 0, prog(4, -1)},
      {"program A128", 0, 0, prog(0, 128)},
      {"all combinations", kCombiBankOffset, kCombiBankBytes, combi(-1, -1)},
      {"combination bank C", kCombiBankOffset + 2 * layout::kCombiBankSize, layout::kCombiBankSize, combi(2, -1)},
      {"combination C127", kCombiBankOffset + 2 * layout::kCombiBankSize + 127 * kCombiSize, kCombiSize, combi(2, 127)},
      {"combination bank 3", 0, 0, combi(3, 0)},
      {"combination A128", 0, 0, combi(0, 128)},
      {"all songs", kSongBankOffset, kSongBankBytes, song(-1)},
      {"song 127", kSongBankOffset + 127 * kSongSize, kSongTimbreSetSize, song(127)},
      {"song 128", 0, 0, song(128)},
      {"all kits", kDrumKitOffset, kDrumKitBytes, kit(-1, -1)},
      {"kit bank INT", kDrumKitOffset, 32 * kDrumKitSize, kit(0, -1)},
      {"kit bank USER", kDrumKitOffset + 32 * kDrumKitSize, 16 * kDrumKitSize, kit(1, -1)},
      {"kit USER 15", kDrumKitOffset + 47 * kDrumKitSize, kDrumKitSize, kit(1, 15)},
      {"kit USER 16", 0, 0, kit(1, 16)},
      {"kit INT 48", 0, 0, kit(0, 48)},
      {"kit bank 2", 0, 0, kit(2, -1)},
      {"all patterns", kArpPatternOffset, kArpPatternBytes, pattern(-1)},
      {"pattern 639", kArpPatternOffset + 639 * kArpPatternSize, kArpPatternSize, pattern(639)},
      {"pattern 640", 0, 0, pattern(640)},
      {"global", kGlobalOffset, kGlobalSize,
       [](IRemoteMIDICallback& c, const void* d, uint32_t n) { return c.OnRcvGlobalDump(nullptr, d, n); }},
  };
  // The buffer is also passed with a length of c.size + 1, so this must be at least one more than
  // the largest size in the table. A new region bigger than the program banks would need it
  // raised.
  const uint32_t largest = kProgramBankBytes + 1;
  // Incremented before use, so the first row writes 2 and each later row the next value. Distinct
  // values tell a row's bytes from those an earlier row left: bank D is filled with 3, then D127
  // with 4, and the byte before D127 must still not be 4. More than 255 rows would wrap and
  // repeat.
  uint8_t fill = 1;
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before(image.bytes, image.bytes + kImageSize);
    // Rows with size 0 borrow a program's size here, because 0 - 1 in unsigned arithmetic would
    // turn the short attempt into a huge length.
    const uint32_t size = c.size != 0 ? c.size : kProgramSize;
    Bytes data(largest, ++fill);
    // One byte short, and nothing named outside the image, is refused whole.
    EXPECT_EQ(kRefused, Receive([&](auto& cb) { return c.call(cb, data.data(), size - 1); }));
    // A bad index must be refused even with plenty of data; the short attempt alone could have
    // failed for its length and proved nothing about the index.
    if (c.size == 0) {
      EXPECT_EQ(kRefused, Receive([&](auto& cb) { return c.call(cb, data.data(), largest); }));
    }
    // Compared before the accepted dump is sent, as that one changes the image on purpose.
    ASSERT_EQ(0, std::memcmp(before.data(), image.bytes, kImageSize));
    if (c.size == 0) continue;
    // The surplus byte is tolerated, not an error. It also carries the fill value, so the check of
    // the byte after the span would catch it being stored.
    EXPECT_EQ(0, Receive([&](auto& cb) { return c.call(cb, data.data(), c.size + 1); }));
    EXPECT_EQ(fill, image.bytes[c.offset]);
    EXPECT_EQ(fill, image.bytes[c.offset + c.size - 1]);
    // A span that ends with the image has no following byte to look at; likewise one at offset 0
    // has none before it.
    if (c.offset + c.size < kImageSize) {
      EXPECT_NE(fill, image.bytes[c.offset + c.size]);
    }
    if (c.offset > 0) {
      EXPECT_NE(fill, image.bytes[c.offset - 1]);
    }
  }
}

TEST_F(RemoteSynthReceive, BankDumpsAnnounceWhatChanged) {
  // All the calls below read from this one buffer, so none of the lengths they pass may exceed
  // kProgramBankBytes.
  const Bytes data(kProgramBankBytes, 0);
  Receive([&](auto& c) { return c.OnRcvProgDump(nullptr, eBankNone, -1, data.data(), kProgramBankBytes); });
  Receive([&](auto& c) { return c.OnRcvProgDump(nullptr, eBankC, -1, data.data(), kProgramBankSize); });
  Receive([&](auto& c) { return c.OnRcvProgDump(nullptr, eBankB, 9, data.data(), kProgramSize); });
  Receive([&](auto& c) { return c.OnRcvCombiDump(nullptr, eBankNone, -1, data.data(), kCombiBankBytes); });
  Receive([&](auto& c) { return c.OnRcvCombiDump(nullptr, eBankB, -1, data.data(), layout::kCombiBankSize); });
  Receive([&](auto& c) { return c.OnRcvCombiDump(nullptr, eBankC, 4, data.data(), kCombiSize); });
  Receive([&](auto& c) { return c.OnRcvSongTimbreDump(nullptr, -1, data.data(), kSongBankBytes); });
  Receive([&](auto& c) { return c.OnRcvSongTimbreDump(nullptr, 7, data.data(), kSongTimbreSetSize); });
  // The second value packs the bank into the high byte and the entry into the low one, with 0xFF
  // for all. Bank C with index -1 gives 0x02FF, and program 9 of bank B gives 0x0109. Songs have
  // no bank, so song 7 is 0x0007. The first value tells the kinds apart: 2 for programs, 0 for
  // combinations, 4 for songs.
  const std::vector<std::pair<int64_t, int64_t>> expected = {
      {2, 0xFFFF}, {2, 0x02FF}, {2, 0x0109}, {0, 0xFFFF}, {0, 0x01FF}, {0, 0x0204}, {4, 0xFFFF}, {4, 0x0007}};
  const auto notices = f.recorder.Of("banks");
  // Stops the test on a wrong count, since the loop indexes notices by the length of expected.
  ASSERT_EQ(expected.size(), notices.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, notices[i].a) << i;
    EXPECT_EQ(expected[i].second, notices[i].b) << i;
    // The handlers ran on another thread, so a matching id shows that the notice was sent from the
    // main thread's queue and not from inside the handler.
    EXPECT_EQ(std::this_thread::get_id(), notices[i].thread);
  }
  EXPECT_EQ(0, image.Song(7)[kSongEmptyFlag]);  // a song dump marks the song used
}

TEST_F(RemoteSynthReceive, CurrentBuffersAreIgnoredWhileProtectedAndRefusedShort) {
  const Bytes program(kProgramSize, 0x41);
  // Protection nests: two requests and one release leave it on, and it takes the second release to
  // let dumps through again.
  synth.SetDumpProgramChangeProtect(true);
  synth.SetDumpProgramChangeProtect(true);
  synth.SetDumpProgramChangeProtect(false);
  // A dump ignored under protection still returns 0. Only a malformed one is refused, so the
  // result alone does not tell whether the data was stored.
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvCurProgDump(nullptr, program.data(), kProgramSize); }));
  EXPECT_NE(0x41, image.At(kCurrentProgramOffset)[0]);
  synth.SetDumpProgramChangeProtect(false);
  EXPECT_EQ(kRefused, Receive([&](auto& c) { return c.OnRcvCurProgDump(nullptr, program.data(), kProgramSize - 1); }));
  EXPECT_EQ(kRefused, Receive([&](auto& c) { return c.OnRcvCurCombiDump(nullptr, program.data(), kCombiSize - 1); }));
  EXPECT_EQ(kRefused,
            Receive([&](auto& c) { return c.OnRcvCurSongTimbreDump(nullptr, program.data(), kSongTimbreSetSize - 1); }));
  EXPECT_NE(0x41, image.At(kCurrentProgramOffset)[0]);
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvCurProgDump(nullptr, program.data(), kProgramSize); }));
  EXPECT_EQ(0x41, image.At(kCurrentProgramOffset)[kProgramSize - 1]);
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvCurSongTimbreDump(nullptr, program.data(), kSongTimbreSetSize); }));
  EXPECT_EQ(0x41, image.At(kCurrentSongTimbresOffset)[kSongTimbreSetSize - 1]);
  // Two of the dumps above were accepted, yet there is one sound notice in all; the ignored and
  // the refused ones must not add to it.
  EXPECT_EQ(1u, f.recorder.Of("sound").size());
}

// The arpeggiator part of the current program has to survive a program change while the global
// setting is 0, and be replaced with the rest when it is 1.
TEST_F(RemoteSynthReceive, ProgramChangesLoadTheStoredProgramKeepingTheArpeggiatorUnlessAsked) {
  CHUNK_PROG* stored = synth.GetProgramFromStorage(eBankC, 5);
  std::memset(stored->bytes, 0x33, kProgramSize);
  uint8_t* current = image.At(kCurrentProgramOffset);
  // The stored program is all 0x33 and the current arpeggiator part all 0x77, so the bytes on both
  // sides of the part's two edges show exactly which range was left alone.
  std::memset(current + kArpPartOffset, 0x77, kProgramArpPartSize);
  synth.GetGlobal()->PutParamIEx(static_cast<int32_t>(0x80000107u), 0, kPutOverride, eChgSourceEditor);
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankC, 5));
  EXPECT_EQ(0x33, current[kArpPartOffset - 1]);
  EXPECT_EQ(0x77, current[kArpPartOffset]);
  EXPECT_EQ(0x77, current[kArpPartOffset + kProgramArpPartSize - 1]);
  EXPECT_EQ(0x33, current[kArpPartOffset + kProgramArpPartSize]);
  // The selection is recorded as bank, then program: bank C is 2, followed by 5. The sound notice
  // below carries the same pair.
  EXPECT_EQ(2, image.At(kProgramSelectionOffset)[0]);
  EXPECT_EQ(5, image.At(kProgramSelectionOffset)[1]);
  ASSERT_EQ(1u, f.recorder.Of("sound").size());
  EXPECT_EQ(2, f.recorder.Of("sound")[0].a);
  EXPECT_EQ(5, f.recorder.Of("sound")[0].b);

  synth.GetGlobal()->PutParamIEx(static_cast<int32_t>(0x80000107u), 1, kPutOverride, eChgSourceEditor);
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankC, 5));
  EXPECT_EQ(0x33, current[kArpPartOffset]);

  // Taken after the accepted changes, so that it shows a refused change touching neither the
  // current program nor the selection.
  const Bytes before(image.bytes, image.bytes + kImageSize);
  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, static_cast<eBankID>(4), 0));
  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, eBankA, 128));
  EXPECT_EQ(0, std::memcmp(before.data(), image.bytes, kImageSize));
  // The upper limit of 127 holds for this bank too, and the current program takes on the name that
  // storage gives for that entry.
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankGd, 127));
  EXPECT_EQ(Name(synth.GetProgramFromStorage(eBankGd, 127)), Name(current));
}

// A program of the GM banks brings its name but not its values: the program
// sections show every value disabled and read-only until a program whose
// values are known is current again, and it cannot be written into memory.
TEST_F(RemoteSynthReceive, GMProgramsAreKnownByNameOnly) {
  // Reads a parameter's description and keeps only the two flags of interest. The description
  // starts zeroed, so a failed lookup reports no flags but still fails the test through the
  // EXPECT_TRUE.
  const auto flagsOf = [&](ISection* section, int32_t id) {
    SParamDesc desc{};
    EXPECT_TRUE(section->GetParamDesc(id, &desc)) << id;
    return desc.flags & (kParamDisabled | kParamReadOnly);
  };
  ISection* play = synth.GetEditBuffer(eModeProgPlay);
  const int32_t volume = 0x0405;  // an effect switch
  EXPECT_TRUE(synth.IsCurrentProgramKnown());
  EXPECT_EQ(0u, flagsOf(play, volume));
  // Each pass ends on a bank D program, which makes the current program known again, so the next
  // bank starts from the same state and its own change is what is measured.
  for (eBankID bank : {eBankGM, eBankG9, eBankGd}) {
    SCOPED_TRACE(bank);
    EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, bank, 3));
    EXPECT_FALSE(synth.IsCurrentProgramKnown());
    EXPECT_EQ(kParamDisabled | kParamReadOnly, flagsOf(play, volume));
    EXPECT_EQ(0u, flagsOf(play, static_cast<int32_t>(0xFFFF0000u))) << "the name is the instrument's";
    uint32_t err = 0;
    EXPECT_FALSE(synth.ExecCommand(5, eModeProgPlay, 0, 7, 0, &err));
    EXPECT_EQ(kCmdResultFactoryDataUnknown, err);
    EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankD, 3));
    EXPECT_TRUE(synth.IsCurrentProgramKnown());
    EXPECT_EQ(0u, flagsOf(play, volume));
  }
  // The instrument's own dump of the current program makes it known.
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankGM, 0));
  const Bytes program(kProgramSize, 0x21);
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvCurProgDump(nullptr, program.data(), kProgramSize); }));
  EXPECT_TRUE(synth.IsCurrentProgramKnown());
}

TEST_F(RemoteSynthReceive, ProgramChangesInCombinationModeKeepItsArpeggiatorUnlessAsked) {
  // The same handler picks a combination instead of a program once this mode is set, so the mode
  // change has to come first.
  synth.OnRcvModeChange(nullptr, eModeCombiPlay);
  // Combination 3 of bank B: one whole bank plus three records into the combination area.
  uint8_t* record = image.At(kCombiBankOffset + (1 * kCombisPerBank + 3) * kCombiSize);
  std::memset(record, 0x22, kCombiSize);
  uint8_t* current = image.At(kCurrentCombiOffset);
  std::memset(current + kArpPartOffset, 0x66, kCombiArpPartSize);
  // Combinations have a setting of their own, separate from the one used for programs, and their
  // arpeggiator part has its own length, kCombiArpPartSize.
  synth.GetGlobal()->PutParamIEx(static_cast<int32_t>(0x80000108u), 0, kPutOverride, eChgSourceEditor);
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankB, 3));
  EXPECT_EQ(0x66, current[kArpPartOffset + kCombiArpPartSize - 1]);
  EXPECT_EQ(0x22, current[kArpPartOffset + kCombiArpPartSize]);
  EXPECT_EQ(0x22, current[kArpPartOffset - 1]);
  synth.GetGlobal()->PutParamIEx(static_cast<int32_t>(0x80000108u), 1, kPutOverride, eChgSourceEditor);
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankB, 3));
  EXPECT_EQ(0x22, current[kArpPartOffset]);
  // Bank D is valid for programs but not here, as there are only three combination banks. The
  // selection checked below must still be B3 after both refusals.
  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, eBankD, 0));
  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, eBankA, 128));
  EXPECT_EQ(1, image.At(kCombiSelectionOffset)[0]);
  EXPECT_EQ(3, image.At(kCombiSelectionOffset)[1]);
}

// Choosing another song must first store the edited timbres and track into the song being left,
// and only then load the new one; the other order would lose the edits.
TEST_F(RemoteSynthReceive, SongChangesWriteTheEditedSongBackFirst) {
  synth.OnRcvModeChange(nullptr, eModeMulti);
  synth.SetMultiEmptyStat(4);
  image.Song(4)[kSongTrack] = 9;
  // The tempo is kept low byte first, so 0x34 and 0x12 read back as 0x1234 through the section
  // further down.
  image.Song(4)[kSongTempo] = 0x34;
  image.Song(4)[kSongTempo + 1] = 0x12;
  std::memset(image.Song(4), 0x44, 24);
  // Edits made only in the current buffers, here and through the section below, while song 0 is
  // selected. They must turn up in song 0's record after the change.
  std::memset(image.At(kCurrentSongTimbresOffset) + 100, 0x55, 10);
  ISoundSection* multi = synth.GetEditBuffer(eModeMulti);
  multi->PutParamIEx(0x1F00, 3, 0, eChgSourceEditor);

  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, eBankA, 5));  // an empty song
  EXPECT_EQ(kRefused, synth.OnRcvProgramChange(nullptr, eBankA, 128));
  EXPECT_EQ(0, synth.OnRcvProgramChange(nullptr, eBankA, 4));
  EXPECT_EQ(0x55, image.Song(0)[100]);  // the old song took the edited timbres
  EXPECT_EQ(3, image.Song(0)[kSongTrack]);
  EXPECT_EQ(4, image.At(kSongSelectionOffset)[kSelectionProgram]);
  EXPECT_EQ(0x44, image.At(kCurrentSongTimbresOffset)[0]);
  // Read through the section, not the image, to show that it now follows song 4's track and tempo
  // instead of the 3 set earlier.
  EXPECT_EQ(9, multi->GetParamI(0x1F00));
  EXPECT_EQ(0x1234, multi->GetParamI(0x1F01));
  // The two refused changes announced nothing, so the single notice belongs to the move to song 4.
  ASSERT_EQ(1u, f.recorder.Of("sound").size());
  EXPECT_EQ(0, f.recorder.Of("sound")[0].a);
  EXPECT_EQ(4, f.recorder.Of("sound")[0].b);
}

TEST_F(RemoteSynthReceive, SongControlRepliesSetTrackAndTempoOrEmptyTheSong) {
  synth.SetMultiEmptyStat(6);
  synth.RenameMultiName(6, "USED");
  // Byte 1 is the track and bytes 4 and 5 the tempo, low byte first. The track arrives as 0x1A and
  // is stored as 0x0A, so its 0x10 bit is dropped, while the tempo bytes are copied unchanged.
  const Bytes control = {0, 0x1A, 0, 0, 0x10, 0x27};
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvSongCtrlDump(nullptr, 6, control.data(), 6); }));
  EXPECT_EQ(0x0A, image.Song(6)[kSongTrack]);
  EXPECT_EQ(0x10, image.Song(6)[kSongTempo]);
  EXPECT_EQ(0x27, image.Song(6)[kSongTempo + 1]);
  EXPECT_EQ(0, image.Song(6)[kSongEmptyFlag]);

  const Bytes before(image.bytes, image.bytes + kImageSize);
  // Two bytes are a complete reply meaning that the song is empty. Song 7 is empty already, so it
  // is accepted and changes nothing.
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvSongCtrlDump(nullptr, 7, control.data(), 2); }));  // already empty
  EXPECT_EQ(kRefused, Receive([&](auto& c) { return c.OnRcvSongCtrlDump(nullptr, 128, control.data(), 6); }));
  // A reply shorter than the record is refused: nothing is read past its end.
  for (uint32_t length : {3u, 4u, 5u}) {
    // Copied to exactly the given length, so the handler gets a buffer that really ends there and
    // not one with the rest of the record behind it.
    const Bytes cut(control.begin(), control.begin() + length);
    EXPECT_EQ(kRefused, Receive([&](auto& c) { return c.OnRcvSongCtrlDump(nullptr, 6, cut.data(), length); }))
        << length;
  }
  EXPECT_EQ(0, std::memcmp(before.data(), image.bytes, kImageSize));
  // The same two-byte reply for a song in use marks it empty and replaces its name, "USED", with
  // 24 spaces.
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvSongCtrlDump(nullptr, 6, control.data(), 2); }));
  EXPECT_EQ(1, image.Song(6)[kSongEmptyFlag]);
  EXPECT_EQ(std::string(24, ' '), Name(image.Song(6)));
}

TEST_F(RemoteSynthReceive, ModeChangesSetTheModesAndIgnoreModesThatDoNotExist) {
  struct Case {
    eMode mode, virtualMode, soundMode;
  };
  // The order of the rows matters. Global mode has no sound of its own, so it keeps the virtual
  // and sound modes of the row before it, here program edit and program play.
  const Case cases[] = {{eModeCombiEdit, eModeCombiEdit, eModeCombiPlay},
                        {eModeProgEdit, eModeProgEdit, eModeProgPlay},
                        {eModeGlobal, eModeProgEdit, eModeProgPlay},
                        {eModeMulti, eModeMulti, eModeMulti},
                        {eModeCombiPlay, eModeCombiPlay, eModeCombiPlay}};
  for (const Case& c : cases) {
    EXPECT_EQ(0, Receive([&](auto& cb) { return cb.OnRcvModeChange(nullptr, c.mode); }));
    EXPECT_EQ(c.mode, synth.GetMode());
    EXPECT_EQ(c.virtualMode, synth.GetVirtualMode());
    EXPECT_EQ(c.soundMode, synth.GetSoundMode());
    EXPECT_EQ(c.mode, f.recorder.notices.back().a);
  }
  // Modes 5 and 7 return 0 like valid ones, so the test has to look at the mode and the number of
  // notices to see that they were ignored.
  const size_t notices = f.recorder.notices.size();
  for (int32_t mode : {5, 7}) {
    EXPECT_EQ(0, Receive([&](auto& cb) { return cb.OnRcvModeChange(nullptr, static_cast<eMode>(mode)); }));
  }
  EXPECT_EQ(eModeCombiPlay, synth.GetMode());
  EXPECT_EQ(notices, f.recorder.notices.size());
}

TEST_F(RemoteSynthReceive, SingleChangesAreCheckedAndReachTheirSections) {
  // Kits are numbered straight through here, without a bank, so 47 is the last of the 48 and 48 is
  // refused.
  EXPECT_EQ(kRefused, Receive([](auto& c) { return c.OnRcvDrumkitParamChange(nullptr, 48, 0, 3, 1); }));
  EXPECT_EQ(0, Receive([](auto& c) { return c.OnRcvDrumkitParamChange(nullptr, 47, 0, 3, 1); }));
  EXPECT_EQ(kRefused, Receive([](auto& c) { return c.OnRcvArpPatternParamChange(nullptr, 640, 1, 0, 1, 0); }));
  EXPECT_EQ(0, Receive([](auto& c) { return c.OnRcvArpPatternParamChange(nullptr, 639, 1, 0, 1, 0); }));
  // An accepted change also moves the selection to the entry it touched. Patterns are listed five
  // places further on, so pattern 639 is selection 644, while kits use their number as it is.
  EXPECT_EQ(639u + 5, synth.GetArpPatterns()->GetCurSel());
  EXPECT_EQ(47u, synth.GetDrumKits()->GetCurSel());

  // One above the 14-bit maximum is limited to 0x3FFF, not refused, and the notice carries the
  // limited value. The next value, 0x3FFE, is within range and passes unchanged.
  EXPECT_EQ(0, Receive([](auto& c) { return c.OnRcvMasterVolumeChange(nullptr, 0x4000); }));
  EXPECT_EQ(0x3FFFu, synth.GetMasterVolume());
  EXPECT_EQ(0, Receive([](auto& c) { return c.OnRcvMasterVolumeChange(nullptr, 0x3FFE); }));
  EXPECT_EQ(0x3FFEu, synth.GetMasterVolume());
  const auto volumes = f.recorder.Of("volume");
  ASSERT_EQ(2u, volumes.size());
  EXPECT_EQ(0x3FFF, volumes[0].a);
  EXPECT_EQ(0x3FFE, volumes[1].a);
  EXPECT_EQ(kRefused, Receive([](auto& c) {
              const uint8_t note[3] = {0x90, 60, 100};
              return c.OnRcvShortMsg(nullptr, 0, note, 3, eChgSourceRemoteMIDI);  // not connected
            }));
}

TEST_F(RemoteSynthReceive, AuditionsNeedTheirModeAndEndOnlyWhenBegun) {
  EXPECT_FALSE(synth.EndAudition(true));
  EXPECT_TRUE(f.recorder.notices.empty());
  // These contexts are refused in the mode the instrument starts in; only the current sound can be
  // auditioned there.
  for (AUDCTX context : {eAudDrumKit, eAudExtControl, eAudArpPattern}) EXPECT_FALSE(synth.BeginAudition(context));
  EXPECT_TRUE(synth.BeginAudition(eAudCurrentSound));
  EXPECT_TRUE(synth.GetAuditionState());
  // Auditions do not nest: a second start is refused while one runs, and a single end is enough to
  // finish it.
  EXPECT_FALSE(synth.BeginAudition(eAudCurrentSound));
  // While it runs, current buffers from the instrument are ignored and a
  // program change from it only asks the main thread to end it.
  const Bytes program(kProgramSize, 0x19);
  EXPECT_EQ(0, Receive([&](auto& c) { return c.OnRcvCurProgDump(nullptr, program.data(), kProgramSize); }));
  EXPECT_NE(0x19, image.At(kCurrentProgramOffset)[0]);
  EXPECT_TRUE(synth.EndAudition(true));
  EXPECT_FALSE(synth.GetAuditionState());
  const auto auditions = f.recorder.Of("audition");
  // One notice for the start and one for the end. The refused starts and the early end must leave
  // no trace.
  ASSERT_EQ(2u, auditions.size());
  EXPECT_EQ(1, auditions[0].a);
  EXPECT_EQ(0, auditions[1].a);
}

}  // namespace

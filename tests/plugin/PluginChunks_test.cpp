// The host's song through the plug-in's shared object, against the
// simulated instrument: a bank chunk taken from one instance and set into a
// fresh one before it connects is transmitted on connecting, so the
// instrument ends up with the song's data; a chunk that does not load is
// refused and leaves the instrument's own data to be received. Set while
// connected or while the connection receives everything, the chunk is taken
// at once and sent in the background.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "model/SectionTypes.h"
#include "platform/VstMusicUnit.h"
#include "synth/RemoteSynthImage.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/TestBytes.h"
#include "tests/support/ThreadSanitizer.h"

namespace {

using namespace platform::vst2;
using namespace Z52407::layout;
using testsupport::CPluginInstance;
using Bytes = CSimulatedInstrument::Bytes;
using Clock = std::chrono::steady_clock;

// What the host waits for at most when it hands the song over, with room for
// a loaded machine under the race detector, which reads a 2 MB bank several
// times slower than the other builds: a whole transmission takes many seconds.
constexpr auto kSetChunkBound = std::chrono::milliseconds(testsupport::kUnderThreadSanitizer ? 3000 : 1000);
// Far above what a call that waits for nothing takes under a sanitizer.
constexpr auto kHostCallWhileSendingBound =
    std::chrono::milliseconds(testsupport::kUnderThreadSanitizer ? 1500 : 500);

// What the song holds of the instrument: the setup selects program bank A
// and the drum kits; the current program comes with every song.
const std::pair<uint32_t, uint32_t> kSongRanges[] = {
    {kProgramBankOffset, kProgramBankSize},
    {kDrumKitOffset, kDrumKitBytes},
    {kCurrentProgramOffset, kProgramSize},
};

std::vector<Bytes> SongData(const CSimulatedInstrument& instrument) {
  std::vector<Bytes> data;
  for (const auto& [offset, size] : kSongRanges) data.push_back(instrument.ReadImage(offset, size));
  return data;
}

class PluginChunks : public testsupport::PluginHostTest {
protected:
  // A song of another instrument's data, then the instrument the plug-in
  // finds, whose slow answers keep the synchronisation going for a while.
  void SongAndASlowInstrument(std::string* song, std::vector<Bytes>* songData,
                              std::optional<CSimulatedInstrument>& second) {
    SongOfAnInstrument(48, song, songData);
    ASSERT_FALSE(song->empty());
    second.emplace();
    second->FillImage(49);
    second->SetAnswerDelay(400);
  }
  void SetUp() override {
    PluginHostTest::SetUp();
    ASSERT_TRUE(testsupport::StoreShortSong(true));
  }
  // The bank chunk an instance takes from an instrument filled with the
  // seed's pattern, and what the instrument holds of it; empty when the
  // instance did not connect.
  void SongOfAnInstrument(uint32_t seed, std::string* song, std::vector<Bytes>* songData,
                          const std::function<void(CSimulatedInstrument&)>& change = {}) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    if (change) change(instrument);
    CPluginInstance effect(Open());
    if (effect.effect == nullptr || !ResumeAndWaitForConnection(effect, instrument)) return;
    *song = GetChunk(effect, false);
    *songData = SongData(instrument);
  }
  // A program chunk of another instance, and the program it carries.
  void ProgramOfAnInstrument(uint32_t seed, std::string* preset, Bytes* program) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    CPluginInstance effect(Open());
    if (effect.effect == nullptr || !ResumeAndWaitForConnection(effect, instrument)) return;
    *preset = GetChunk(effect, true);
    *program = instrument.ReadImage(kCurrentProgramOffset, kProgramSize);
  }
  // The standalone program's check of a chunk read from a file: 1 refused.
  static intptr_t CheckFileChunk(CPluginInstance& effect, std::string& chunk) {
    return effect.Send(platform::vst2::kEffVendorSpecific, platform::kUnitCheckFileChunk,
                       static_cast<intptr_t>(chunk.size()), chunk.data());
  }
  // Why the plug-in refused the last chunk it refused.
  static std::string Refusal(CPluginInstance& effect) {
    char why[256] = {};
    effect.Send(platform::vst2::kEffVendorSpecific, platform::kUnitAskChunkRefusal, sizeof why, why);
    return why;
  }
  // Sets the bank chunk and says how long the host waited for the answer.
  static Clock::duration TimedSetBank(CPluginInstance& effect, const std::string& bytes, intptr_t* answer) {
    const auto start = Clock::now();
    *answer = SetChunk(effect, bytes, false);
    const auto took = Clock::now() - start;
    std::fprintf(stderr, "setChunk of the bank: %.1f ms\n", std::chrono::duration<double, std::milli>(took).count());
    return took;
  }
  // Waits until the instrument holds the song, the host reading the plug-in's
  // state meanwhile as its user interface does; the slowest of those calls.
  static Clock::duration UntilTheInstrumentHolds(CPluginInstance& effect, const CSimulatedInstrument& instrument,
                                                 const std::vector<Bytes>& songData, bool* held) {
    Clock::duration slowest{};
    *held = testsupport::Eventually([&] {
      const auto start = Clock::now();
      effect.Send(kEffGetProgram);
      effect.Text(kEffGetProgramName);
      effect.Text(kEffGetParamDisplay, 0);
      slowest = std::max(slowest, Clock::now() - start);
      return SongData(instrument) == songData;
    });
    return slowest;
  }
};

TEST_F(PluginChunks, ABankChunkSetBeforeConnectingIsTransmittedOnConnecting) {
  std::string song;
  std::vector<Bytes> songData;
  SongOfAnInstrument(41, &song, &songData);
  ASSERT_FALSE(song.empty());

  CSimulatedInstrument second;
  second.FillImage(42);
  ASSERT_FALSE(SongData(second) == songData);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(SetChunk(effect, song, false), 1);
  EXPECT_TRUE(second.Received().empty());
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, second));
  EXPECT_TRUE(SongData(second) == songData);
}

TEST_F(PluginChunks, ADamagedChunkIsRefusedAndTheInstrumentKeepsItsData) {
  CSimulatedInstrument instrument;
  instrument.FillImage(43);
  const std::vector<Bytes> before = SongData(instrument);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  std::string damaged = GetChunk(effect, false);
  ASSERT_GT(damaged.size(), 1000u);
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  EXPECT_EQ(SetChunk(effect, damaged, false), 0);
  EXPECT_EQ(SetChunk(effect, damaged.substr(0, damaged.size() - 1), false), 0);
  // The standalone program asks why, to tell its user: the reason in words,
  // cut to the buffer it gives and ended there.
  char why[64];
  std::memset(why, 'x', sizeof why);
  const intptr_t length = effect.Send(platform::vst2::kEffVendorSpecific, platform::kUnitAskChunkRefusal, sizeof why, why);
  EXPECT_EQ(std::string(why).rfind("its data does not load (", 0), 0u) << why;
  EXPECT_EQ(length, static_cast<intptr_t>(std::string(why).size()));
  char small[8];
  EXPECT_EQ(effect.Send(platform::vst2::kEffVendorSpecific, platform::kUnitAskChunkRefusal, sizeof small, small), 7);
  EXPECT_STREQ(small, "its dat");
  // Nothing was left to recall: connecting receives the instrument's data.
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_TRUE(SongData(instrument) == before);
}

// A chunk read from a file is checked as the editor's own files are: the
// program of an instrument's varied memory passes, the same with its bytes
// inverted (the sizes intact) does not, and why names the first value
// outside its range. A host's chunk of it is taken as the host kept it.
TEST_F(PluginChunks, AFilesProgramWithValuesOutsideTheirRangesFailsTheFileCheck) {
  std::string preset;
  Bytes program;
  ProgramOfAnInstrument(45, &preset, &program);
  ASSERT_FALSE(preset.empty());
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(CheckFileChunk(effect, preset), 0);
  std::string inverted = preset;
  const size_t at = inverted.find(std::string(program.begin(), program.end()));
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at; i < at + program.size(); ++i) inverted[i] = static_cast<char>(~inverted[i]);
  EXPECT_EQ(CheckFileChunk(effect, inverted), 1);
  const std::string why = Refusal(effect);
  EXPECT_EQ(why.rfind("its data does not load (the current program: parameter ", 0), 0u) << why;
  EXPECT_EQ(SetChunk(effect, inverted, true), 1);
}

// The same for a bank: the song of an instrument's varied memory passes the
// check, the same song with a drum kit's sample kind of 2 (of 0-1) does not,
// and why names it; as a host's chunk it is taken.
TEST_F(PluginChunks, AFilesBankWithAValueOutsideItsRangeFailsTheFileCheck) {
  std::string song, damaged;
  std::vector<Bytes> songData;
  SongOfAnInstrument(46, &song, &songData);
  SongOfAnInstrument(46, &damaged, &songData, [](CSimulatedInstrument& instrument) {
    instrument.WriteImage(kDrumKitOffset + 3 * kDrumKitSize + 25, {2});
  });
  ASSERT_FALSE(song.empty());
  ASSERT_FALSE(damaged.empty());
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(CheckFileChunk(effect, song), 0);
  EXPECT_EQ(CheckFileChunk(effect, damaged), 1);
  EXPECT_EQ(Refusal(effect), "its data does not load (drum kit 003: parameter 000E (byte 25) holds 2, outside 0 to 1)");
  EXPECT_EQ(SetChunk(effect, damaged, false), 1);
}

TEST_F(PluginChunks, ABankChunkSetWhileConnectedIsTakenAtOnceAndSentInTheBackground) {
  UseRealTime();  // the transmission's real pauses
  // The song of another instrument, which the connected one lacks.
  std::string song;
  std::vector<Bytes> songData;
  SongOfAnInstrument(47, &song, &songData);
  ASSERT_FALSE(song.empty());
  CSimulatedInstrument instrument;
  instrument.FillImage(46);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  ASSERT_FALSE(SongData(instrument) == songData);

  intptr_t answer = 0;
  EXPECT_LT(TimedSetBank(effect, song, &answer), kSetChunkBound);
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(SongData(instrument) == songData);  // still on its way
  EXPECT_EQ(GetChunk(effect, false), song);
  bool held = false;
  EXPECT_LT(UntilTheInstrumentHolds(effect, instrument, songData, &held), kHostCallWhileSendingBound);
  EXPECT_TRUE(held);
}

TEST_F(PluginChunks, ABankChunkSetWhileTheConnectionReceivesIsKeptAndSentWhenItEnds) {
  UseRealTime();  // the synchronisation's real pauses
  std::string song;
  std::vector<Bytes> songData;
  std::optional<CSimulatedInstrument> instrument;
  ASSERT_NO_FATAL_FAILURE(SongAndASlowInstrument(&song, &songData, instrument));
  CSimulatedInstrument& second = *instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect.Send(kEffSetBlockSize, 0, 64);
  effect.Send(kEffMainsChanged, 0, 1);
  // The synchronisation has begun to receive the song's program bank.
  ASSERT_TRUE(testsupport::Eventually([&] { return AskedForAProgramBank(second); }));
  intptr_t answer = 0;
  EXPECT_LT(TimedSetBank(effect, song, &answer), kSetChunkBound);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(GetChunk(effect, false), song);
  second.SetAnswerDelay(0);
  bool held = false;
  EXPECT_LT(UntilTheInstrumentHolds(effect, second, songData, &held), kHostCallWhileSendingBound);
  EXPECT_TRUE(held);
  EXPECT_EQ(GetChunk(effect, false), song);
}

// A value the host moves while the connection receives the instrument's data
// leaves the song the host reads as it gave it: the model holds the
// instrument's data until the song is sent, not the host's.
TEST_F(PluginChunks, TheHostReadsItsSongWhileTheConnectionRunsThoughItMovesAValue) {
  UseRealTime();  // the synchronisation's real pauses
  std::string song;
  std::vector<Bytes> songData;
  std::optional<CSimulatedInstrument> instrument;
  ASSERT_NO_FATAL_FAILURE(SongAndASlowInstrument(&song, &songData, instrument));
  CSimulatedInstrument& second = *instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(SetChunk(effect, song, false), 1);
  const std::string given = GetChunk(effect, false);
  Resume(effect);
  ASSERT_TRUE(testsupport::Eventually([&] { return AskedForAProgramBank(second); }));
  effect.effect->setParameter(effect.effect, 3, 0.25f);
  EXPECT_TRUE(GetChunk(effect, false) == given) << "the host read the instrument's data as its song";
  second.SetAnswerDelay(0);
  bool held = false;
  UntilTheInstrumentHolds(effect, second, songData, &held);
  EXPECT_TRUE(held);
}

// A user who opens a bank, another, then a program file, each while the one
// before is on its way or waits for the link, gets all three in that order:
// the program over the last bank's current program, nothing refused, no
// transmission failing on another's link.
TEST_F(PluginChunks, AProgramSetWhileBanksAreSentIsTakenAndFollowsTheLastBank) {
  std::string preset;
  Bytes program;
  ProgramOfAnInstrument(50, &preset, &program);
  ASSERT_FALSE(preset.empty());
  std::string firstSong;
  std::vector<Bytes> firstSongData;
  SongOfAnInstrument(53, &firstSong, &firstSongData);
  ASSERT_FALSE(firstSong.empty());

  std::string song;
  std::vector<Bytes> songData;
  SongOfAnInstrument(51, &song, &songData);
  ASSERT_FALSE(song.empty());
  const Bytes kits = songData[1];
  ASSERT_FALSE(firstSongData[1] == kits);

  CSimulatedInstrument instrument;
  instrument.FillImage(52);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  ASSERT_FALSE(instrument.ReadImage(kDrumKitOffset, kDrumKitBytes) == kits);
  ASSERT_FALSE(instrument.ReadImage(kCurrentProgramOffset, kProgramSize) == program);

  // Slow answers: a transfer waits for the instrument long enough for a
  // transfer of another thread to meet it on the link.
  instrument.SetAnswerDelay(300);
  testsupport::CCapturedStandardError error;
  EXPECT_EQ(SetChunk(effect, firstSong, false), 1);
  EXPECT_EQ(SetChunk(effect, song, false), 1);
  EXPECT_EQ(SetChunk(effect, preset, true), 1);
  // The drum kits go last of a bank, after its current program.
  EXPECT_TRUE(testsupport::Eventually([&] {
    return instrument.ReadImage(kDrumKitOffset, kDrumKitBytes) == kits &&
           instrument.ReadImage(kCurrentProgramOffset, kProgramSize) == program;
  }, 60));
  EXPECT_EQ(GetChunk(effect, true), preset);
  const std::string said = error.Text();
  EXPECT_EQ(std::string::npos, said.find("could not be transmitted")) << said;
}

// A host that opens a song as it starts processing gives the bank in the
// connection's start-up, then the song's program chunk, and hands the bank
// back as it reads it while the bank waits and while it is sent: the
// instrument receives each block of the bank once, then the program, and
// nothing is said of a failure.
TEST_F(PluginChunks, ABankGivenInTheConnectionsStartUpIsSentOnce) {
  UseRealTime();  // the start-up's real pause
  std::string preset;
  Bytes program;
  ProgramOfAnInstrument(57, &preset, &program);
  std::string song;
  std::vector<Bytes> songData;
  SongOfAnInstrument(58, &song, &songData);
  ASSERT_FALSE(preset.empty());
  ASSERT_FALSE(song.empty());

  CSimulatedInstrument instrument;
  instrument.FillImage(59);
  testsupport::CCapturedStandardError error;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  // The start-up pauses for seconds in multi mode, before it synchronises.
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument)) << "the start-up's pause in multi mode";
  EXPECT_EQ(SetChunk(effect, song, false), 1);
  EXPECT_EQ(SetChunk(effect, preset, true), 1);
  // Slow answers hold the transmission for seconds after its first dump,
  // which the host's last hand-back falls into.
  instrument.SetAnswerDelay(400);
  auto handBack = [&] {
    const std::string read = GetChunk(effect, false);
    EXPECT_EQ(SetChunk(effect, read, false), 1);
  };
  ASSERT_TRUE(testsupport::Eventually([&] {
    handBack();
    return ReceivedSysEx(instrument, Z52407::kSXDump, Z52407::kDumpProgramBank);
  })) << "the bank's first dump";
  handBack();
  // The program follows the bank: its own dump into its place comes last.
  ASSERT_TRUE(testsupport::Eventually([&] { return ReceivedSysEx(instrument, Z52407::kSXDump, Z52407::kDumpProgram); }))
      << "the program after the bank";
  // The link is free again: nothing more was to be sent.
  ASSERT_TRUE(PlayUntilHeard(effect, instrument, 1));
  EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgramBank), 1u) << "program bank A";
  EXPECT_EQ(Dumps(instrument, Z52407::kDumpDrumkitBank), 2u) << "the two banks of drum kits";
  // The program took its place in program bank A.
  EXPECT_TRUE(instrument.ReadImage(kDrumKitOffset, kDrumKitBytes) == songData[1]);
  EXPECT_TRUE(instrument.ReadImage(kCurrentProgramOffset, kProgramSize) == program);
  effect.Close();
  const std::string said = error.Text();
  EXPECT_EQ(std::string::npos, said.find("could not be transmitted")) << said;
}

// A song opened before the host starts processing, then another opened in
// the connection's start-up: the second replaces the first, which the
// connection no longer sends, and the instrument receives it once.
TEST_F(PluginChunks, ABankGivenInTheStartUpReplacesOneGivenBeforeIt) {
  UseRealTime();  // the start-up's real pause
  std::string first, second;
  std::vector<Bytes> firstData, secondData;
  SongOfAnInstrument(60, &first, &firstData);
  SongOfAnInstrument(61, &second, &secondData);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());

  CSimulatedInstrument instrument;
  instrument.FillImage(62);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(SetChunk(effect, first, false), 1);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument)) << "the start-up's pause in multi mode";
  EXPECT_EQ(SetChunk(effect, second, false), 1);
  bool held = false;
  UntilTheInstrumentHolds(effect, instrument, secondData, &held);
  ASSERT_TRUE(held) << "the second song on the instrument";
  ASSERT_TRUE(PlayUntilHeard(effect, instrument, 1));
  // The connection received the instrument's data rather than send the
  // first song, or the second put in its place.
  EXPECT_TRUE(AskedForAProgramBank(instrument));
  EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgramBank), 1u);
  EXPECT_TRUE(SongData(instrument) == secondData);
}

// The host closes the plug-in while its bank is on its way to the
// instrument, sent by the connection or after it: the instrument has not
// taken the whole song, and the plug-in says so either way; a transmission
// that ends says nothing.
struct SRecallEnd {
  const char* name;
  bool beforeResume;
  bool closedOnTheWay;
};

TEST_F(PluginChunks, ABankThatDoesNotReachTheInstrumentWholeIsReportedWhoeverSendsIt) {
  UseRealTime();  // the host closes while the transmission runs
  // The song of another instrument: one that changes nothing of the image
  // is not sent at all.
  std::string song;
  std::vector<Bytes> songData;
  SongOfAnInstrument(55, &song, &songData);
  ASSERT_FALSE(song.empty());
  const SRecallEnd ends[] = {
      {"sent by the connection, closed on the way", true, true},
      {"sent after the connection, closed on the way", false, true},
      {"sent by the connection to the end", true, false},
  };
  for (const SRecallEnd& end : ends) {
    SCOPED_TRACE(end.name);
    CSimulatedInstrument instrument;
    instrument.FillImage(56);
    testsupport::CCapturedStandardError error;
    {
      CPluginInstance effect(Open());
      ASSERT_NE(effect.effect, nullptr);
      if (end.beforeResume) {
        EXPECT_EQ(SetChunk(effect, song, false), 1);
        effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
        effect.Send(kEffSetBlockSize, 0, 64);
        effect.Send(kEffMainsChanged, 0, 1);
      } else {
        ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
        EXPECT_EQ(SetChunk(effect, song, false), 1);
      }
      if (end.closedOnTheWay) {
        ASSERT_TRUE(testsupport::Eventually(
            [&] { return ReceivedSysEx(instrument, Z52407::kSXDump, Z52407::kDumpProgramBank); }));
      } else {
        ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
      }
    }
    const std::string said = error.Text();
    EXPECT_EQ(said.find("could not be transmitted") != std::string::npos, end.closedOnTheWay) << said;
  }
}

// Connected, a program chunk from another instance is sent to the
// instrument at once as its current program; set before connecting, it is
// sent once the connection stands, never overwritten by it.
struct ProgramChunkCase {
  const char* name;
  bool beforeConnecting;
};

class PluginProgramChunks : public PluginChunks, public ::testing::WithParamInterface<ProgramChunkCase> {};

TEST_P(PluginProgramChunks, BecomesTheInstrumentsCurrentProgram) {
  std::string preset;
  Bytes program;
  ProgramOfAnInstrument(44, &preset, &program);
  ASSERT_FALSE(preset.empty());

  CSimulatedInstrument second;
  second.FillImage(45);
  ASSERT_FALSE(second.ReadImage(kCurrentProgramOffset, kProgramSize) == program);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  if (GetParam().beforeConnecting) {
    EXPECT_EQ(SetChunk(effect, preset, true), 1);
  }
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, second));
  if (!GetParam().beforeConnecting) {
    EXPECT_EQ(SetChunk(effect, preset, true), 1);
  }
  EXPECT_TRUE(testsupport::Eventually([&] { return second.ReadImage(kCurrentProgramOffset, kProgramSize) == program; }, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginProgramChunks,
                         ::testing::Values(ProgramChunkCase{"WhileConnected", false},
                                           ProgramChunkCase{"BeforeConnecting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole bank as the factory setup saves it, from one instrument into
// another, set before the plug-in connects, while its connection receives or
// while it is connected: every program and combination bank, the songs, the
// drum kits, the patterns and the current sounds arrive; the global data is
// no part of a bank, and the receiving instrument keeps its own.
enum class BankTime { kBeforeConnecting, kWhileConnecting, kWhileConnected };
struct WholeBankCase {
  const char* name;
  BankTime when;
};

void PrintTo(const WholeBankCase& c, std::ostream* out) { *out << c.name; }

class PluginWholeBank : public PluginChunks, public ::testing::WithParamInterface<WholeBankCase> {
protected:
  // The factory setup: everything goes into the song.
  void SetUp() override { PluginHostTest::SetUp(); }

  struct SRange {
    const char* what;
    uint32_t offset, size;
  };
  static constexpr SRange kBankRanges[] = {
      {"program banks", kProgramBankOffset, kProgramBankBytes},
      {"combination banks", kCombiBankOffset, kCombiBankBytes},
      {"drum kits", kDrumKitOffset, kDrumKitBytes},
      {"arpeggio patterns", kArpPatternOffset, kArpPatternBytes},
      {"current program", kCurrentProgramOffset, kProgramSize},
      {"current combination", kCurrentCombiOffset, kCombiSize},
      {"current song", kCurrentSongTimbresOffset, kSongTimbreSetSize},
  };

  // Songs in use with control data of their own (the track in byte 1, the
  // tempo word in bytes 4 and 5) and events.
  static void UseSongs(CSimulatedInstrument& instrument, std::initializer_list<int32_t> songs, uint32_t seed) {
    for (const int32_t s : songs) {
      Bytes control = testsupport::PatternBytes(64, seed + static_cast<uint32_t>(s));
      control[1] &= 0x0F;
      instrument.SetSong(s, control, testsupport::PatternBytes(24, seed + 1000 + static_cast<uint32_t>(s)));
    }
  }
  // A song as the instrument reports it to an editor, which is what a bank
  // can hold of it: nothing when it answers without a control record (no
  // song), else its timbres, its track and its tempo word. Every bank sends
  // the editor's own minimal events.
  static Bytes ReportedSong(const CSimulatedInstrument& instrument, uint32_t song) {
    const Bytes control = instrument.SongControl(static_cast<int32_t>(song));
    if (control.empty()) return {};
    Bytes held = instrument.ReadImage(kSongBankOffset + song * kSongSize, kSongTimbreSetSize);
    held.insert(held.end(), {static_cast<uint8_t>(control[1] & 0x0F), control[4], control[5]});
    return held;
  }
  // What a bank holds of an instrument: the ranges above, then each song.
  static std::vector<Bytes> Held(const CSimulatedInstrument& instrument) {
    std::vector<Bytes> held;
    for (const SRange& r : kBankRanges) held.push_back(instrument.ReadImage(r.offset, r.size));
    for (uint32_t s = 0; s < kSongCount; ++s) held.push_back(ReportedSong(instrument, s));
    return held;
  }
  static std::string What(size_t item) {
    return item < std::size(kBankRanges) ? kBankRanges[item].what
                                         : "song " + std::to_string(item - std::size(kBankRanges));
  }
  // Where two byte strings first differ, for a message that stays short.
  static std::string FirstDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return std::to_string(a.size()) + " bytes against " + std::to_string(b.size());
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return "first difference at byte " + std::to_string(at.first - a.begin());
  }
  // The patterns go last; a note played after them waits for the
  // transmission's end.
  static void WaitForTheLastBlock(CPluginInstance& effect, const CSimulatedInstrument& instrument) {
    ASSERT_TRUE(testsupport::Eventually(
        [&] { return ReceivedSysEx(instrument, Z52407::kSXDump, Z52407::kDumpArpPatternAll); }))
        << "the bank's last block";
    ASSERT_TRUE(PlayUntilHeard(effect, instrument, 2)) << "the end of the bank's transmission";
  }
};

TEST_P(PluginWholeBank, EverythingABankHoldsArrivesAndTheGlobalDataStays) {
  CSimulatedInstrument first;
  first.FillImage(61);
  // Song 0 is the one selected, as in a fresh editor: the current song is its
  // timbres, as on an instrument that has just selected it.
  UseSongs(first, {0, 1, 9, 63, 64, 126, 127}, 610);
  first.WriteImage(kCurrentSongTimbresOffset, first.ReadImage(kSongBankOffset, kSongTimbreSetSize));
  std::string bank;
  {
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, first)) << "the first instrument's connection";
    bank = GetChunk(effect, false);
  }
  ASSERT_FALSE(bank.empty());
  // Unplugged, it keeps its memory to compare with; the next connection
  // finds the other instrument on the same port names.
  first.Vanish();
  const std::vector<Bytes> sent = Held(first);

  CSimulatedInstrument second;
  second.FillImage(62);
  // Songs the bank does not use stay, those it uses are overwritten.
  UseSongs(second, {2, 9, 100, 127}, 620);
  // Its memory-protect switches are those it reports with its mode, which
  // the editor sends back in their place.
  second.WriteImage(kGlobalOffset + kGlobalStateByte, {CSimulatedInstrument::Config().state.state2});
  const Bytes global = second.ReadImage(kGlobalOffset, kGlobalSize);
  const std::vector<Bytes> before = Held(second);
  for (size_t i = 0; i < sent.size(); ++i) {
    if (!sent[i].empty() && sent[i] == before[i]) ADD_FAILURE() << What(i) << " is the same before the bank";
  }

  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  switch (GetParam().when) {
    case BankTime::kBeforeConnecting:
      EXPECT_EQ(SetChunk(effect, bank, false), 1);
      ASSERT_TRUE(ResumeAndWaitForConnection(effect, second)) << "the connection that sends the bank";
      break;
    case BankTime::kWhileConnecting:
      // Slow answers keep the connection's reception going for a while.
      second.SetAnswerDelay(400);
      effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
      effect.Send(kEffSetBlockSize, 0, 64);
      effect.Send(kEffMainsChanged, 0, 1);
      ASSERT_TRUE(testsupport::Eventually([&] { return AskedForAProgramBank(second); }))
          << "the reception of the connection";
      EXPECT_EQ(SetChunk(effect, bank, false), 1);
      second.SetAnswerDelay(0);
      WaitForTheLastBlock(effect, second);
      break;
    case BankTime::kWhileConnected:
      ASSERT_TRUE(ResumeAndWaitForConnection(effect, second)) << "the connection";
      EXPECT_EQ(SetChunk(effect, bank, false), 1);
      WaitForTheLastBlock(effect, second);
      break;
  }
  if (HasFatalFailure()) return;

  // A song the bank does not use holds what a fresh one holds, nobody's
  // data: the instrument keeps its own there.
  const std::vector<Bytes> arrived = Held(second);
  for (size_t i = 0; i < sent.size(); ++i) {
    const bool unused = i >= std::size(kBankRanges) && sent[i].empty();
    const Bytes& wanted = unused ? before[i] : sent[i];
    EXPECT_TRUE(wanted == arrived[i]) << What(i) << ": " << FirstDifference(wanted, arrived[i]);
  }
  const Bytes kept = second.ReadImage(kGlobalOffset, kGlobalSize);
  EXPECT_TRUE(kept == global) << "global data: " << FirstDifference(global, kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginWholeBank,
                         ::testing::Values(WholeBankCase{"BeforeConnecting", BankTime::kBeforeConnecting},
                                           WholeBankCase{"WhileConnecting", BankTime::kWhileConnecting},
                                           WholeBankCase{"WhileConnected", BankTime::kWhileConnected}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

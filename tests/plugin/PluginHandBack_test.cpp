// What a host hands back through the plug-in's shared object, against the
// simulated instrument filled with varied memory. Hosts read a plug-in's
// state when they insert it and give it back on an undo, a track's copy or a
// rebuild of their graph: what they read of a fresh instance, given back
// before the instrument is there, changes nothing, so the connection
// receives the instrument's data and sends nothing over it. Whatever the
// host gives, the instrument receives only the records where the song
// differs from what it holds, and never one that still holds what a fresh
// instance holds there.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/support/MemoryRegions.h"

namespace {

using namespace platform::vst2;
using namespace Z52407::layout;
using testsupport::CPluginInstance;
using Bytes = CSimulatedInstrument::Bytes;

using testsupport::Memory;
// Every region of the instrument's memory.
const auto& kRegions = testsupport::kMemoryRegions;

size_t RegionIndex(const char* name) {
  for (size_t i = 0; i < std::size(kRegions); ++i) {
    if (std::string(kRegions[i].name) == name) return i;
  }
  return std::size(kRegions);
}

class PluginHandBack : public testsupport::PluginHostTest {
protected:
  // The program of the last program change in program mode after the last
  // dump request, once the connection's synchronisation has asked for the
  // program banks; -1 none.
  static int ProgramChangeAfterTheSynchronisation(const CSimulatedInstrument& instrument) {
    int mode = -1;
    int last = -1;
    bool synchronised = false;
    for (const Bytes& m : instrument.Received()) {
      if (IsModeChange(m)) mode = m[7];
      if (m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXDumpRequest) {
        synchronised = synchronised || m[7] == Z52407::kDumpProgramBank;
        last = -1;
      }
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0 && mode == eModeProgPlay) last = m[1];
    }
    return synchronised ? last : -1;
  }
  // The dumps the instrument received from the message at `from` on, as
  // "function/type" texts.
  static std::vector<std::string> DumpsSince(const CSimulatedInstrument& instrument, size_t from) {
    std::vector<std::string> dumps;
    const auto received = instrument.Received();
    for (size_t i = from; i < received.size(); ++i) {
      const Bytes& m = received[i];
      if (m.size() > 7 && m[0] == 0xF0 && (m[6] == Z52407::kSXDump || m[6] == Z52407::kSXCurDump)) {
        dumps.push_back(std::to_string(m[6]) + "/" + std::to_string(m[7]));
      }
    }
    return dumps;
  }
  static size_t ProgramChanges(const CSimulatedInstrument& instrument, uint8_t program) {
    size_t count = 0;
    for (const Bytes& m : instrument.Received()) count += m.size() == 2 && (m[0] & 0xF0) == 0xC0 && m[1] == program;
    return count;
  }
  // Selects the program the host plays, and waits until the instrument has
  // it: a bank the host gave before is then taken and sent, since a program
  // the host selects while a bank waits follows the bank.
  static void SelectAndWait(CPluginInstance& effect, const CSimulatedInstrument& instrument, uint8_t program) {
    const size_t before = ProgramChanges(instrument, program);
    effect.Send(kEffSetProgram, 0, program);
    ASSERT_TRUE(testsupport::Eventually([&] { return ProgramChanges(instrument, program) > before; }, 60))
        << "program change " << int(program) << " at the instrument";
  }
  static void ExpectRegionsAsBefore(const std::vector<Bytes>& before, const std::vector<Bytes>& after,
                                    std::initializer_list<const char*> changed = {}) {
    for (size_t i = 0; i < std::size(kRegions); ++i) {
      const bool mayChange = std::find_if(changed.begin(), changed.end(), [&](const char* name) {
                               return std::string(name) == kRegions[i].name;
                             }) != changed.end();
      if (!mayChange) {
        EXPECT_TRUE(after[i] == before[i]) << kRegions[i].name << " was overwritten";
      }
    }
  }
  // The values the host moves reach the instrument as parameter changes or
  // controllers (Local Control, which a connection sends, is not one).
  static size_t ParamChanges(const CSimulatedInstrument& instrument) {
    size_t count = 0;
    for (const Bytes& m : instrument.Received()) {
      count += (m.size() > 6 && m[0] == 0xF0 && m[6] == Z52407::kSXParamChange) ||
               (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] != 122);
    }
    return count;
  }
  // Plays empty blocks, as a host that started processing does, until the
  // condition holds; false when it never did.
  template <typename Done>
  static bool PlayUntil(CPluginInstance& effect, Done done, int seconds) {
    return testsupport::Eventually([&] {
      Play(effect, {});
      return done();
    }, seconds);
  }
  static void HandBack(CPluginInstance& effect, bool preset) {
    const std::string read = GetChunk(effect, preset);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(SetChunk(effect, read, preset), 1);
  }
  // What a connected instance reads of an instrument filled with the seed's
  // pattern: its bank and program chunks (each when asked for), and what the
  // instrument holds.
  void ChunksOfAnInstrument(uint32_t seed, std::string* bank, std::string* preset,
                            std::vector<Bytes>* memory = nullptr) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    *bank = GetChunk(effect, false);
    if (preset) *preset = GetChunk(effect, true);
    if (memory) *memory = Memory(instrument);
  }
};

// Right after the host opens the plug-in it reads the bank, the program or
// both and gives them back; then it starts processing. Every region of the
// instrument's memory holds what it held, and no dump was sent to it.
TEST_F(PluginHandBack, WhatAFreshInstanceGivesBackLeavesTheInstrumentsMemoryAsItWas) {
  const struct {
    const char* name;
    bool bank, program;
    uint32_t seed;
  } cases[] = {
      {"nothing handed back", false, false, 71},
      {"the bank handed back", true, false, 72},
      {"the program handed back", false, true, 73},
      {"the bank, then the program handed back", true, true, 74},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSimulatedInstrument instrument;
    instrument.FillImage(c.seed);
    const std::vector<Bytes> before = Memory(instrument);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    if (c.bank) HandBack(effect, false);
    if (c.program) HandBack(effect, true);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Close();
    const std::vector<Bytes> after = Memory(instrument);
    for (size_t i = 0; i < std::size(kRegions); ++i) EXPECT_TRUE(after[i] == before[i]) << kRegions[i].name;
    EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgramBank), 0u);
    EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgram), 0u);
    EXPECT_EQ(Dumps(instrument, Z52407::kDumpDrumkitBank), 0u);
  }
}

// The same calls with chunks another instrument filled: the song changes
// the image and is sent when the plug-in connects, a program to its place.
TEST_F(PluginHandBack, AChunkThatChangesSomethingIsSentOnConnecting) {
  std::string bank, preset;
  ChunksOfAnInstrument(75, &bank, &preset);
  ASSERT_FALSE(bank.empty());
  ASSERT_FALSE(preset.empty());
  for (const bool isPreset : {false, true}) {
    SCOPED_TRACE(isPreset ? "program chunk" : "bank chunk");
    CSimulatedInstrument instrument;
    instrument.FillImage(76);
    const Bytes programBefore = instrument.ReadImage(kCurrentProgramOffset, kProgramSize);
    const Bytes bankBefore = instrument.ReadImage(kProgramBankOffset, kProgramBankSize);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    EXPECT_EQ(SetChunk(effect, isPreset ? preset : bank, isPreset), 1);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    ASSERT_TRUE(testsupport::Eventually([&] {
      return instrument.ReadImage(kCurrentProgramOffset, kProgramSize) != programBefore;
    }, 30)) << "the chunk's program on the instrument";
    if (!isPreset) {
      EXPECT_TRUE(instrument.ReadImage(kProgramBankOffset, kProgramBankSize) != bankBefore);
    }
  }
}

// The host selects a program before it starts processing and hands its
// chunks back every 0.3 s while the plug-in connects: the instrument ends on
// the host's program, and receives no program or bank of the host's.
TEST_F(PluginHandBack, TheHostsProgramFollowsTheConnectionWhateverItHandsBackMeanwhile) {
  UseRealTime();  // the host calls while the start-up's pauses run
  constexpr int32_t kProgram = 45;
  CSimulatedInstrument instrument;
  instrument.FillImage(77);
  testsupport::CCapturedStandardError error;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffSetProgram, 0, kProgram);
  Resume(effect);
  // Until the start-up leaves its pause in multi mode: the connection runs
  // for seconds after that (the start-up's pauses, then the synchronisation).
  const auto leftMulti = [&] { return ModeChangesTo(instrument, eModeProgPlay) > 0; };
  for (int round = 0; !leftMulti(); ++round) {
    ASSERT_LT(round, 100) << "the start-up's pause in multi mode";
    HandBack(effect, true);
    HandBack(effect, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The start-up selects the program the image holds, before the
  // synchronisation brings the instrument's own: the host's comes after it.
  EXPECT_TRUE(testsupport::Eventually([&] { return ProgramChangeAfterTheSynchronisation(instrument) == kProgram; }, 30))
      << "the host's program change";
  EXPECT_EQ(effect.Send(kEffGetProgram), kProgram);
  // Whatever the plug-in still had to send ends with it, said if cut short.
  effect.Close();
  EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgram), 0u);
  EXPECT_EQ(Dumps(instrument, Z52407::kDumpProgramBank), 0u);
  const std::string said = error.Text();
  EXPECT_EQ(said.find("could not be transmitted"), std::string::npos) << said;
}

// The host selects a program, then reads its bank and hands it back before
// it starts processing: the bank changes nothing, and the host's program
// follows the connection's synchronisation.
TEST_F(PluginHandBack, TheHostsProgramStaysWhenItsBankIsHandedBackBeforeTheConnection) {
  constexpr int32_t kProgram = 45;
  CSimulatedInstrument instrument;
  instrument.FillImage(78);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffSetProgram, 0, kProgram);
  HandBack(effect, false);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_TRUE(testsupport::Eventually([&] { return ProgramChangeAfterTheSynchronisation(instrument) == kProgram; }, 30))
      << "the host's program change";
  EXPECT_EQ(effect.Send(kEffGetProgram), kProgram);
}

// Connected and at rest, the host hands its bank back again and again: the
// image follows the instrument, so nothing is sent, and the instrument stays
// on the host's program.
TEST_F(PluginHandBack, ABankHandedBackAtRestSendsNothing) {
  constexpr uint8_t kProgram = 45;
  CSimulatedInstrument instrument;
  instrument.FillImage(91);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  SelectAndWait(effect, instrument, kProgram);
  const std::vector<Bytes> before = Memory(instrument);
  const size_t mark = instrument.Received().size();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    HandBack(effect, false);
    SelectAndWait(effect, instrument, kProgram);
  }
  EXPECT_EQ(effect.Send(kEffGetProgram), kProgram);
  // Whatever the plug-in still had to send ends with it.
  effect.Close();
  EXPECT_TRUE(DumpsSince(instrument, mark).empty()) << testing::PrintToString(DumpsSince(instrument, mark));
  EXPECT_EQ(LastProgramChange(instrument), kProgram);
  ExpectRegionsAsBefore(before, Memory(instrument));
}

// A bank that differs from what the instrument holds in one program sends
// that program to its place, and nothing else.
TEST_F(PluginHandBack, ABankThatDiffersInOneProgramSendsThatProgram) {
  std::string bank, preset;
  ChunksOfAnInstrument(92, &bank, &preset);
  ASSERT_FALSE(bank.empty());
  constexpr uint32_t kProgram = 5;
  const uint32_t offset = kProgramBankOffset + kProgram * kProgramSize;
  CSimulatedInstrument instrument;
  instrument.FillImage(92);
  const Bytes songs = instrument.ReadImage(offset, kProgramSize);
  instrument.WriteImage(offset, instrument.ReadImage(offset + kProgramSize, kProgramSize));
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint8_t playing = static_cast<uint8_t>(effect.Send(kEffGetProgram));
  const std::vector<Bytes> before = Memory(instrument);
  const size_t mark = instrument.Received().size();
  ASSERT_EQ(SetChunk(effect, bank, false), 1);
  EXPECT_TRUE(testsupport::Eventually([&] { return instrument.ReadImage(offset, kProgramSize) == songs; }, 30))
      << "the song's program at its place";
  SelectAndWait(effect, instrument, playing);
  effect.Close();
  EXPECT_EQ(DumpsSince(instrument, mark), std::vector<std::string>{"115/0"});
  ExpectRegionsAsBefore(before, Memory(instrument), {"program bank A", "current program"});
}

// Connected and at rest, the host hands the program chunk back, twice, then
// every little while with a value of its own set between: the instrument's
// stored programs stay as they are, and neither a program nor the current
// program is dumped to it.
TEST_F(PluginHandBack, AProgramHandedBackAtRestWritesNoStoredProgram) {
  CSimulatedInstrument instrument;
  instrument.FillImage(93);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const std::vector<Bytes> before = Memory(instrument);
  const size_t mark = instrument.Received().size();
  for (int round = 0; round < 133; ++round) {
    HandBack(effect, true);
    if (round % 10 == 5) {
      effect.effect->setParameter(effect.effect, 3, static_cast<float>(round % 128) / 127.0f);
      effect.Text(kEffGetParamDisplay, 3);  // the value reaches the model
    }
  }
  effect.Close();
  EXPECT_TRUE(DumpsSince(instrument, mark).empty()) << testing::PrintToString(DumpsSince(instrument, mark));
  ExpectRegionsAsBefore(before, Memory(instrument), {"current program"});
}

// A song given before the connection, then its program handed back: the
// instrument stores the song's programs, not the song's current program in
// their place.
TEST_F(PluginHandBack, ASongsProgramHandedBackBeforeTheConnectionKeepsTheSongsStoredPrograms) {
  std::string bank;
  std::vector<Bytes> song;
  ChunksOfAnInstrument(94, &bank, nullptr, &song);
  ASSERT_FALSE(bank.empty());
  CSimulatedInstrument instrument;
  instrument.FillImage(95);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_EQ(SetChunk(effect, bank, false), 1);
  HandBack(effect, true);
  const auto banksAsTheSongs = [&] {
    const std::vector<Bytes> memory = Memory(instrument);
    for (const char* bank : {"program bank A", "program bank B", "program bank C", "program bank D"}) {
      if (memory[RegionIndex(bank)] != song[RegionIndex(bank)]) return false;
    }
    return true;
  };
  // The song's mode may be one whose notes the instrument takes on another
  // channel: the banks arriving mark the song's send, which the program
  // handed back follows at once.
  Resume(effect);
  ASSERT_TRUE(PlayUntil(effect, banksAsTheSongs, 60)) << "the song's programs at the instrument";
  effect.Close();
  EXPECT_TRUE(banksAsTheSongs()) << "a program stored over the song's";
}

// The host moves a value around a fresh instance's bank given back, in each
// order, or selects a program first: the instrument receives no dump, only
// what the host moved after the bank.
TEST_F(PluginHandBack, ValuesMovedAroundAFreshBankReachTheInstrumentAlone) {
  constexpr float kValue = 0.8f;
  const struct {
    const char* name;
    bool valueBefore, valueAfter, programFirst;
  } cases[] = {
      {"a value moved, then the bank given back", true, false, false},
      {"the bank given back, then a value moved", false, true, false},
      {"a program selected, then a fresh instance's bank", false, false, true},
  };
  std::string freshBank;
  {
    CPluginInstance other(Open());
    ASSERT_NE(other.effect, nullptr);
    freshBank = GetChunk(other, false);
  }
  ASSERT_FALSE(freshBank.empty());
  uint32_t seed = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSimulatedInstrument instrument;
    instrument.FillImage(++seed);
    const std::vector<Bytes> before = Memory(instrument);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    const std::string bank = c.programFirst ? freshBank : GetChunk(effect, false);
    GetChunk(effect, true);
    if (c.programFirst) effect.Send(kEffSetProgram, 0, 45);
    if (c.valueBefore) effect.effect->setParameter(effect.effect, 3, kValue);
    effect.Text(kEffGetParamDisplay, 3);
    ASSERT_EQ(SetChunk(effect, bank, false), 1);
    if (c.valueAfter) effect.effect->setParameter(effect.effect, 3, kValue);
    effect.Text(kEffGetParamDisplay, 3);
    const size_t paramChangesBefore = ParamChanges(instrument);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    if (c.valueAfter) {
      EXPECT_TRUE(testsupport::Eventually([&] { return ParamChanges(instrument) > paramChangesBefore; }, 30))
          << "the host's value at the instrument";
    }
    effect.Close();
    EXPECT_TRUE(DumpsSince(instrument, 0).empty()) << testing::PrintToString(DumpsSince(instrument, 0));
    ExpectRegionsAsBefore(before, Memory(instrument), {"current program", "current combination"});
  }
}

// A song given before the connection ends with the instrument holding it;
// reopened after the instrument's memory changed meanwhile, it does again.
TEST_F(PluginHandBack, ASongReopenedAfterTheInstrumentChangedIsHeldAgain) {
  std::string bank;
  std::vector<Bytes> song;
  ChunksOfAnInstrument(96, &bank, nullptr, &song);
  ASSERT_FALSE(bank.empty());
  CSimulatedInstrument instrument;
  instrument.FillImage(97);
  // The instrument keeps its own global data, which a bank never holds, and
  // its songs' events, which a song's timbres never bring.
  const auto holdsTheSong = [&] {
    const std::vector<Bytes> memory = Memory(instrument);
    for (size_t i = 0; i < memory.size(); ++i) {
      if (memory[i] != song[i] && i != RegionIndex("global data") && i != RegionIndex("songs")) return false;
    }
    return true;
  };
  for (const char* round : {"opened", "reopened"}) {
    SCOPED_TRACE(round);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_EQ(SetChunk(effect, bank, false), 1);
    Resume(effect);
    EXPECT_TRUE(PlayUntil(effect, holdsTheSong, 60)) << "the song at the instrument";
    effect.Close();
    // Meanwhile a program and the current program change on the instrument.
    for (const uint32_t offset : {kProgramBankOffset + 3 * kProgramSize, kCurrentProgramOffset}) {
      instrument.WriteImage(offset, instrument.ReadImage(kProgramBankOffset + 9 * kProgramSize, kProgramSize));
    }
  }
}

}  // namespace

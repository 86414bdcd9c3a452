// What a host hands back through the plug-in's shared object, against the
// simulated instrument filled with varied memory. Hosts read a plug-in's
// state when they insert it and give it back on an undo, a track's copy or a
// rebuild of their graph: what they read of a fresh instance, given back
// before the instrument is there, changes nothing, so the connection
// receives the instrument's data and sends nothing over it. A chunk that
// changes something is sent as the song it is.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"
#include "tests/plugin/CapturedStandardError.h"

namespace {

using namespace platform::vst2;
using namespace Z52407::layout;
using testsupport::CPluginInstance;
using Bytes = CSimulatedInstrument::Bytes;

struct SRegion {
  const char* name;
  uint32_t offset;
  uint32_t size;
};

// Every region of the instrument's memory.
const SRegion kRegions[] = {
    {"global data", kGlobalOffset, kGlobalSize},
    {"drum kits", kDrumKitOffset, kDrumKitBytes},
    {"arpeggio patterns", kArpPatternOffset, kArpPatternBytes},
    {"program bank A", kProgramBankOffset, kProgramBankSize},
    {"program bank B", kProgramBankOffset + kProgramBankSize, kProgramBankSize},
    {"program bank C", kProgramBankOffset + 2 * kProgramBankSize, kProgramBankSize},
    {"program bank D", kProgramBankOffset + 3 * kProgramBankSize, kProgramBankSize},
    {"combination bank A", kCombiBankOffset, kCombiBankSize},
    {"combination bank B", kCombiBankOffset + kCombiBankSize, kCombiBankSize},
    {"combination bank C", kCombiBankOffset + 2 * kCombiBankSize, kCombiBankSize},
    {"songs", kSongBankOffset, kSongBankBytes},
    {"current program", kCurrentProgramOffset, kProgramSize},
    {"current combination", kCurrentCombiOffset, kCombiSize},
};

std::vector<Bytes> Memory(const CSimulatedInstrument& instrument) {
  std::vector<Bytes> memory;
  for (const SRegion& region : kRegions) memory.push_back(instrument.ReadImage(region.offset, region.size));
  return memory;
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
  static void HandBack(CPluginInstance& effect, bool preset) {
    const std::string read = GetChunk(effect, preset);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(SetChunk(effect, read, preset), 1);
  }
  // What a connected instance reads of an instrument filled with the seed's
  // pattern: its bank and program chunks.
  void ChunksOfAnInstrument(uint32_t seed, std::string* bank, std::string* preset) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    *bank = GetChunk(effect, false);
    *preset = GetChunk(effect, true);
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

}  // namespace

// The host's song through the plug-in's shared object, against the
// simulated instrument: a bank chunk taken from one instance and set into a
// fresh one before it connects is transmitted on connecting, so the
// instrument ends up with the song's data; a chunk that does not load is
// refused and leaves the instrument's own data to be received.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "tests/support/SetupSwitches.h"

namespace {

using namespace platform::vst2;
using namespace Z52407::layout;
using testsupport::CPluginInstance;
using Bytes = CSimulatedInstrument::Bytes;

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
  void SetUp() override {
    PluginHostTest::SetUp();
    ASSERT_TRUE(testsupport::StoreShortSong(true));
  }
};

TEST_F(PluginChunks, ABankChunkSetBeforeConnectingIsTransmittedOnConnecting) {
  std::string song;
  std::vector<Bytes> songData;
  {
    CSimulatedInstrument first;
    first.FillImage(41);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, first));
    song = GetChunk(effect, false);
    songData = SongData(first);
  }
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
  // Nothing was left to recall: connecting receives the instrument's data.
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_TRUE(SongData(instrument) == before);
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
  {
    CSimulatedInstrument first;
    first.FillImage(44);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, first));
    preset = GetChunk(effect, true);
    program = first.ReadImage(kCurrentProgramOffset, kProgramSize);
  }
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

}  // namespace

// Everything received from the instrument and sent back whole: an instrument
// whose memory holds what an instrument can hold gets every region back as
// it was, even when its memory changed in between. The one byte the editor
// does not send as received is the global block's memory-protect byte: it
// carries the switches the instrument reports at the send, so that a send
// never turns the instrument's protection on or off.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/MemoryRegions.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;
using testsupport::kMemoryRegions;
using testsupport::Memory;

namespace {

using Bytes = CSimulatedInstrument::Bytes;

// Songs that change between the reception and the send.
constexpr int32_t kMadeSong = 2;
constexpr int32_t kDeletedSong = 4;

struct SRoundTrip {
  const char* name;
  // Between the reception and the send: the instrument's memory filled again
  // with this seed (other data everywhere), and a song made in an empty place
  // and one deleted.
  std::optional<uint32_t> refill;
  // And the memory-protect switches turned on its panel.
  std::optional<uint8_t> protect;
  // The mode the instrument is in.
  uint8_t mode = eModeProgPlay;
};

class RemoteSynthRoundTrip : public ::testing::TestWithParam<SRoundTrip> {
protected:
  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
};

TEST_P(RemoteSynthRoundTrip, EveryRegionComesBackAsTheInstrumentHeldIt) {
  const SRoundTrip& c = GetParam();
  CSimulatedInstrument::Config config;
  config.mode = c.mode;
  f.instrument = std::make_unique<CSimulatedInstrument>(config);
  CSimulatedInstrument& instrument = *f.instrument;
  instrument.FillImage(41);
  const std::vector<Bytes> held = Memory(instrument);
  std::vector<bool> used(kSongCount);
  for (uint32_t s = 0; s < kSongCount; ++s) used[s] = !instrument.SongEmpty(static_cast<int32_t>(s));
  ASSERT_TRUE(synth.Connect(false, true));
  ExpectImageMirrors(instrument, synth, true);

  if (c.refill) {
    instrument.FillImage(*c.refill);
    ASSERT_FALSE(used[kMadeSong]);
    instrument.SetSong(kMadeSong, {0x00, 0x07, 0x00, 0x00, 0x30, 0x75}, {0x01});
    ASSERT_TRUE(used[kDeletedSong]);
    const uint8_t deletion = 0x00;
    ASSERT_EQ(0, synth.GetRemoteMidi()->SendSongDeleteDump(kDeletedSong, &deletion));
    ASSERT_TRUE(instrument.SongEmpty(kDeletedSong));
    const std::vector<Bytes> changed = Memory(instrument);
    for (size_t i = 0; i < std::size(kMemoryRegions); ++i) {
      ASSERT_NE(changed[i], held[i]) << kMemoryRegions[i].name << " is the same after the second fill";
    }
  }
  if (c.protect) instrument.WriteImage(kGlobalOffset + kGlobalStateByte, {*c.protect});
  const uint8_t switches = instrument.ReadImage(kGlobalOffset + kGlobalStateByte, 1)[0];

  ASSERT_EQ(0, synth.HandleSendAll(synth.Image(), "Transmitting...", false));
  const std::vector<Bytes> after = Memory(instrument);
  for (size_t i = 0; i < std::size(kMemoryRegions); ++i) {
    Bytes expected = held[i];
    // The switches the instrument reported at the send, whatever was received.
    if (kMemoryRegions[i].offset == kGlobalOffset) expected[kGlobalStateByte] = switches;
    if (after[i] == expected) continue;
    size_t first = 0;
    while (first < after[i].size() && after[i][first] == expected[first]) ++first;
    ADD_FAILURE() << kMemoryRegions[i].name << " differs from byte " << first << " on";
  }
  for (uint32_t s = 0; s < kSongCount; ++s) {
    EXPECT_EQ(used[s], !instrument.SongEmpty(static_cast<int32_t>(s))) << "song " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sends, RemoteSynthRoundTrip,
    ::testing::Values(SRoundTrip{"ToTheSameMemory", std::nullopt, std::nullopt},
                      SRoundTrip{"OverASecondFill", 58, std::nullopt},
                      SRoundTrip{"OverASecondFillWithTheProtectionChanged", 58, uint8_t{0x04}},
                      SRoundTrip{"OverASecondFillInSongMode", 58, std::nullopt, eModeMulti}),
    [](const ::testing::TestParamInfo<SRoundTrip>& info) { return std::string(info.param.name); });

}  // namespace

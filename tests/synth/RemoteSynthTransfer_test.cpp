// Transmit all and receive all against the simulated instrument: the exact
// order of the messages, the filtered and dirty-flag variants, a failure at
// each block of a reception and the resume, cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/synth/InstrumentTrace.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using Trace = std::vector<std::string>;

// With the selections of FillOwnImage: program 9, combination C11, song 6.
const Trace kTransmitAll = {"State?",    "Dump 3",    "Mode 2",    "Dump 15 0", "Dump 15 1", "Dump 15 2",
                            "Dump 15 3", "Mode 0",    "Dump 17 0", "Dump 17 1", "Dump 17 2", "Mode 4",
                            "Songs",     "SS 6",      "Store 2",   "Mode 2",    "Mode 2",    "PC 9",
                            "Cur 0",     "Mode 0",    "PC 11",     "Cur 1",     "Dump 18 0", "Dump 18 64",
                            "Dump 23",   "Mode 2"};

// The order also fixes the resume numbers. The global request at index 0 has none of its own, so
// block n stands at index n + 1: "Req 15 3" is block 3 at index 4, and "Req 23" is block 13 at
// index 14. A block added or moved here shifts the numbers used in the tests below.
const Trace kReceiveAll = {"Req 3",    "Req 15 0", "Req 15 1", "Req 15 2", "Req 15 3", "ReqCur 0", "Req 17 0",
                           "Req 17 1", "Req 17 2", "ReqCur 1", "Songs?",   "ReqCur 2", "Req 18 0", "Req 18 64",
                           "Req 23"};


class RemoteSynthTransfer : public ::testing::Test {
protected:
  // Replaces the fixture's instrument before the link is connected. The state byte 0x5A is a value
  // the transmit test can look for in the global block, on both sides.
  void SetUp() override {
    CSimulatedInstrument::Config config;
    config.state.state2 = 0x5A;
    f.instrument = std::make_unique<CSimulatedInstrument>(config);
    ASSERT_TRUE(synth.GetRemoteMidi()->Connect(&synth, false));
    FillInstrument(7);
  }
  // Its memory filled from seed, song 3 one with its own track and tempo.
  void FillInstrument(uint32_t seed) {
    // The fill comes first because it writes the whole memory and would overwrite the song.
    f.instrument->FillImage(seed);
    f.instrument->SetSong(3, {0, 0x05, 0, 0, 0x10, 0x27}, {1, 2, 3});
  }

  // What the instrument received from here on.
  Trace Since(size_t first) const { return f.TraceSince(first); }
  void SetSetup(int32_t id, int32_t value) {
    synth.GetSetup()->PutParamIEx(id, value, kPutOverride, eChgSourceEditor);
  }
  // Switches off the overall switch, the five groups and their four program and three combination
  // banks, then switches on just what is listed. Bank switches lie kBankStep apart, so kCombiASw +
  // 2 * kBankStep is combination bank C. A test names the group's switch along with the bank's.
  void FilterOnly(std::initializer_list<int32_t> on) {
    for (int32_t id : {setup::kAllSw, setup::kProgSw, setup::kCombiSw, setup::kMultiSw, setup::kDrumkitSw,
                       setup::kArpPatSw})
      SetSetup(id, 0);
    for (int32_t b = 0; b < 4; ++b) SetSetup(setup::kProgASw + b * setup::kBankStep, 0);
    for (int32_t b = 0; b < 3; ++b) SetSetup(setup::kCombiASw + b * setup::kBankStep, 0);
    for (int32_t id : on) SetSetup(id, 1);
  }
  void ExpectImageEqualsInstrument(bool songs = true) { ExpectImageMirrors(*f.instrument, synth, songs); }
  // Distinct bytes in every block the image mirrors.
  void FillOwnImage() {
    // The division makes the pattern repeat after 1280 bytes rather than 256: i from 0 to 5 gives
    // 0, 1, 2, 4, 5, 7. Data that lands a few bytes off therefore does not match.
    for (uint32_t i = 0; i < kCurrentProgramOffset; ++i) synth.Image().bytes[i] = static_cast<uint8_t>(i * 7 / 5);
    // Songs 0, 3, 6 and so on get the flag 0 and the others 1, so both values occur; song 6,
    // selected below, is among those with 0.
    for (uint32_t s = 0; s < 128; ++s) synth.Image().Song(s)[kSongEmptyFlag] = s % 3 == 0 ? 0 : 1;
    // The loop above stops where the current program begins, so the current program and
    // combination get fill values of their own, which also tell the two apart.
    std::memset(synth.Image().At(kCurrentProgramOffset), 0x12, kProgramSize);
    std::memset(synth.Image().At(kCurrentCombiOffset), 0x13, kCombiSize);
    // Byte 1 of a selection is the number and byte 0 the bank: bank 2 with number 11 is
    // combination C11. These numbers come back in the expected trace as "PC 9", "PC 11" and "SS
    // 6".
    synth.Image().At(kProgramSelectionOffset)[1] = 9;
    synth.Image().At(kCombiSelectionOffset)[0] = 2;
    synth.Image().At(kCombiSelectionOffset)[1] = 11;
    synth.Image().At(kSongSelectionOffset)[1] = 6;
  }

  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
};

TEST_F(RemoteSynthTransfer, TransmitAllSendsEveryBlockInOrderAndEndsInTheImagesMode) {
  FillOwnImage();
  // Counts what has been received so far, so that messages from connecting stay out of the trace.
  const size_t first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleSendAll(synth.Image(), "Transmitting...", false));
  EXPECT_EQ(kTransmitAll, Since(first));
  ExpectImageEqualsInstrument(false);
  // The global block carries the instrument's own state byte.
  EXPECT_EQ(0x5A, synth.Image().At(kGlobalOffset)[kGlobalStateByte]);
  EXPECT_EQ(0x5A, f.instrument->ReadImage(kGlobalStateByte, 1)[0]);
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
}

TEST_F(RemoteSynthTransfer, TheFilteredTransmissionSendsWhatTheSetupSelects) {
  FillOwnImage();
  FilterOnly({setup::kProgSw, setup::kProgASw + setup::kBankStep});
  size_t first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleSendAll_withSoftwareSetup(synth.Image(), "Transmitting...", false));
  // The state request and the global dump are sent although FilterOnly switched on nothing for
  // them. The current program follows its group, and with combinations off neither their dumps nor
  // their current one appears.
  EXPECT_EQ((Trace{"State?", "Dump 3", "Mode 2", "Dump 15 1", "Mode 2", "PC 9", "Cur 0", "Mode 2"}), Since(first));

  // The single switches still stand as FilterOnly left them; the overall switch outweighs them.
  SetSetup(setup::kAllSw, 1);  // everything: exactly the full transmission
  first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleSendAll_withSoftwareSetup(synth.Image(), "Transmitting...", false));
  EXPECT_EQ(kTransmitAll, Since(first));
}

TEST_F(RemoteSynthTransfer, TheDirtyFlagTransmissionSendsWhatALoadChanged) {
  CDirtyFlagSet dirty;
  dirty.mGlobal = true;
  size_t first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleSendAll_withDirtyFlag(synth.Image(), "Transmitting...", false, dirty));
  // The mode changes are sent even though no program or combination is flagged.
  EXPECT_EQ((Trace{"State?", "Dump 3", "Mode 2", "Mode 0", "Mode 2"}), Since(first));

  CDirtyFlagSet some;
  some.mCombiBanks[2] = true;
  some.mArpPatterns = true;
  first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleSendAll_withDirtyFlag(synth.Image(), "Transmitting...", true, some));
  const Trace trace = Since(first);
  // The third argument is true this time, and each dump is followed by a store. Without mGlobal
  // the state is still asked for, but "Dump 3" is gone.
  EXPECT_EQ((Trace{"State?", "Mode 2", "Mode 0", "Dump 17 2", "Store 1", "Dump 23", "Store 23", "Mode 2"}), trace);
}

TEST_F(RemoteSynthTransfer, AFailedStepEndsTheTransmissionButTheModeIsPutBack) {
  // State, global, mode, four program banks, mode and combination bank A pass.
  f.instrument->FailRequestAfter(9, 0x01);
  const size_t first = f.instrument->Received().size();
  EXPECT_GT(0, synth.HandleSendAll(synth.Image(), "Transmitting...", false));
  const Trace trace = Since(first);
  ASSERT_FALSE(trace.empty());
  // Nine requests pass and the tenth, combination bank B, is refused. It stands directly before
  // the closing mode change, so no later block was tried.
  EXPECT_EQ("Dump 17 1", trace[trace.size() - 2]);
  EXPECT_EQ("Mode 2", trace.back());
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
}

TEST_F(RemoteSynthTransfer, CancelEndsTheReceptionWhereItWas) {
  f.progress.OnChange = [](platform::CHeadlessProgressWindow& w) {
    if (w.Text().find("COMBI B ") != std::string::npos) w.PressCancel();
  };
  int32_t resume = 0;
  // The code does not fit a positive int32_t, hence the cast; as a negative number it agrees with
  // the other failures, which are below zero.
  EXPECT_EQ(static_cast<int32_t>(0x80000002u), synth.HandleReceiveAll("Receiving...", &resume, false));
  // Block 6 is combination bank B, the one shown when cancel was pressed, so a resume would ask
  // for it again.
  EXPECT_EQ(6, resume);
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
}

TEST_F(RemoteSynthTransfer, AReceptionResumedAtThePatternsAsksOnlyForGlobalAndPatterns) {
  int32_t resume = 13;
  const size_t first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, false));
  EXPECT_EQ((Trace{"Req 3", "Req 23"}), Since(first));
}

TEST_F(RemoteSynthTransfer, TheFilteredReceptionSkipsSwitchedOffBlocks) {
  FilterOnly({setup::kCombiSw, setup::kCombiASw + 2 * setup::kBankStep, setup::kDrumkitSw});
  int32_t resume = 0;
  const size_t first = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, true));
  // "Req 17 2" is the one bank left on, and "Req 18 0" and "Req 18 64" together are the drum kits.
  // With the multi switch off, neither the songs nor the current song are asked for.
  EXPECT_EQ((Trace{"Req 3", "Req 17 2", "ReqCur 1", "Req 18 0", "Req 18 64"}), Since(first));
  resume = 0;
  const size_t second = f.instrument->Received().size();
  EXPECT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, false));  // the filter not asked for
  EXPECT_EQ(kReceiveAll, Since(second));
}

TEST_F(RemoteSynthTransfer, ReceiveAllRequestsEveryBlockAndMirrorsTheInstrument) {
  const size_t first = f.instrument->Received().size();
  // resume goes both ways: it names the block to start from, and afterwards the block to resume
  // at, or 0 when everything arrived.
  int32_t resume = 0;
  EXPECT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, false));
  EXPECT_EQ(0, resume);
  ExpectImageEqualsInstrument();
  const Trace trace = Since(first);
  EXPECT_EQ(kReceiveAll, trace);
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
}

TEST_F(RemoteSynthTransfer, AFailedBlockIsResumedAfterTheGlobalRequest) {
  // Where each block's first request stands among the requests of a
  // reception, counted on a clean one.
  size_t first = f.instrument->Received().size();
  int32_t resume = 0;
  ASSERT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, false));
  std::vector<std::string> requests;
  const auto received = f.instrument->Received();
  for (size_t i = first; i < received.size(); ++i) {
    // Messages are traced one at a time, and those that give no entry are left out, so an index in
    // requests counts requests alone.
    const Trace step = InstrumentTrace({received[i]});
    if (!step.empty()) requests.push_back(step[0]);
  }
  const struct {
    const char* step;
    int32_t resume;
  } cases[] = {{"Req 3", 0},    {"Req 15 0", 0}, {"Req 15 1", 1},  {"Req 15 2", 2},   {"Req 15 3", 3},
               {"ReqCur 0", 4}, {"Req 17 0", 5}, {"Req 17 1", 6},  {"Req 17 2", 7},   {"ReqCur 1", 8},
               {"Songs?", 9},   {"ReqCur 2", 10}, {"Req 18 0", 11}, {"Req 18 64", 12}, {"Req 23", 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const auto at = std::find(requests.begin(), requests.end(), c.step);
    ASSERT_NE(requests.end(), at);
    // The seed follows the block number, from 100 to 113, and differs from the one in SetUp, so
    // blocks left over from a reception of other data show up in the comparison at the end.
    FillInstrument(static_cast<uint32_t>(c.resume) + 100);
    // The index of the block's first request is the number of requests to let through, so exactly
    // that request fails.
    f.instrument->FailRequestAfter(static_cast<uint32_t>(at - requests.begin()), 0x01);
    resume = 0;
    EXPECT_GT(0, synth.HandleReceiveAll("Receiving...", &resume, false));
    EXPECT_EQ(c.resume, resume);
    EXPECT_EQ(nullptr, f.progress.ShownWindow());
    first = f.instrument->Received().size();
    EXPECT_EQ(0, synth.HandleReceiveAll("Receiving...", &resume, false));
    EXPECT_EQ(0, resume);
    // The global block again, then the failed block and all after it.
    Trace expected = {"Req 3"};
    // The + 1 steps over the global request, already in the list. For resume 5 the copy starts at
    // index 6, "Req 17 0"; for resume 0 the result is the full reception.
    expected.insert(expected.end(), kReceiveAll.begin() + c.resume + 1, kReceiveAll.end());
    EXPECT_EQ(expected, Since(first));
    // The blocks before the failure came with the first attempt and the rest with the second;
    // together they must make up the whole memory.
    ExpectImageEqualsInstrument();
  }
}

}  // namespace

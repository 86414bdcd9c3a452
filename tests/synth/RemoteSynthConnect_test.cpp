// Connecting against the simulated instrument: remembered ports, the search,
// the start-up sequence in order, Local Control, the synchronisation with its
// retry, a recall transmitted instead, and disconnecting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "platform/VirtualMidi.h"
#include "synth/RemoteSynthImage.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using Trace = std::vector<std::string>;

const Trace kStartUp = {"Req 3", "Mode 4", "SS 0", "Mode 2", "PC 0", "Mode 0", "PC 0", "Mode 2"};
const std::vector<uint32_t> kStartUpPauses = {100, 4000, 100, 200, 500, 200, 100, 200};
const char* const kSyncText =
    "- If you're using a USB hub, try connecting the pocketVERSAL directly to a USB port on the computer.\n\n"
    "- Don't touch the keyboard or the mouse while data dump.\n\nWhen you lose synchronization, perform "
    "\"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";

class RemoteSynthConnect : public ::testing::Test {
protected:
  void SetUp() override {
    f.instrument->FillImage(3);
    f.instrument->SetSong(5, {0, 0x02, 0, 0, 0x20, 0x4E}, {9});
    LocalControl(true);
    Set(setup::kAutoLocalCtrl, 0);
  }
  void Set(int32_t id, int32_t value) { synth.GetSetup()->PutParamIEx(id, value, kPutOverride, eChgSourceEditor); }
  void SetText(int32_t id, const std::string& text) { synth.GetSetup()->PutParamS(id, text.c_str()); }
  std::string Text(int32_t id) { return synth.GetSetup()->GetParamS(id).c_str(); }
  void LocalControl(bool on) {
    auto global = f.instrument->ReadImage(kLocalControlByte, 1);
    global[0] = static_cast<uint8_t>((global[0] & ~1) | (on ? 1 : 0));
    f.instrument->WriteImage(kLocalControlByte, global);
  }
  Trace Since(size_t first) const { return f.TraceSince(first); }
  // Takes the host's song and sends it: the dumps and current-sound sends
  // that reached the instrument.
  Trace DumpsOfTheRecall(std::stringstream& song) {
    const size_t first = f.instrument->Received().size();
    EXPECT_TRUE(synth.RecallStreamFromHost(song, false, false, nullptr));
    EXPECT_TRUE(synth.TransmitRecall());
    Trace dumps;
    for (const std::string& step : Since(first))
      if (step.rfind("Dump", 0) == 0 || step.rfind("Cur", 0) == 0) dumps.push_back(step);
    return dumps;
  }
  std::vector<std::pair<bool, bool>> Connections() const {
    std::vector<std::pair<bool, bool>> out;
    for (const auto& n : f.recorder.Of("connection")) out.emplace_back(n.a != 0, n.b != 0);
    return out;
  }

  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
};

TEST_F(RemoteSynthConnect, SearchesRunsTheStartUpSequenceAndReceivesEverything) {
  EXPECT_TRUE(synth.Connect(false, true));
  EXPECT_TRUE(synth.GetConnected());
  EXPECT_TRUE(f.alerts.Requests().empty());  // no remembered ports: no question
  const Trace trace = Since(0);
  const Trace start = From(trace, "Req 3");
  ASSERT_GE(start.size(), kStartUp.size());
  EXPECT_EQ(kStartUp, Trace(start.begin(), start.begin() + static_cast<long>(kStartUp.size())));
  EXPECT_EQ("Req 3", start[kStartUp.size()]);  // the reception begins
  EXPECT_EQ(kStartUpPauses, std::vector<uint32_t>(synth.pauses.begin(), synth.pauses.begin() + 8));
  ExpectImageMirrors(*f.instrument, synth, true);

  // The ports found are remembered.
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0), input(kDevTypeOther, nullptr, nullptr, 0);
  bool settled = false;
  EXPECT_TRUE(synth.GetMIDIConnectionState(&output, &input, nullptr, nullptr, &settled));
  EXPECT_TRUE(settled);
  EXPECT_EQ(input.name, Text(setup::kMIDIInName));
  EXPECT_EQ(output.name, Text(setup::kMIDIOutName));
  EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, true}}), Connections());
  EXPECT_EQ(std::this_thread::get_id(), f.recorder.Of("connection")[0].thread);
  EXPECT_EQ(nullptr, f.progress.ShownWindow());

  // Connected already: nothing is sent, the notice comes again.
  const size_t sent = f.instrument->Received().size();
  EXPECT_TRUE(synth.Connect(false, true));
  EXPECT_EQ(sent, f.instrument->Received().size());
  EXPECT_EQ(2u, Connections().size());
}

TEST_F(RemoteSynthConnect, RememberedPortsAreTriedFirstAndSilentOnesOfferARescan) {
  SetText(setup::kMIDIInName, f.instrument->InputKey().name);
  SetText(setup::kMIDIOutName, f.instrument->OutputKey().name);
  EXPECT_TRUE(synth.Connect(false, false));
  EXPECT_TRUE(f.alerts.Requests().empty());
  synth.Disconnect();

  SetText(setup::kMIDIInName, "gone:in");
  SetText(setup::kMIDIOutName, "gone:out");
  f.alerts.QueueAnswer(2);  // Cancel: not connected
  EXPECT_FALSE(synth.Connect(false, false));
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("pocketVERSAL Hardware not found.\nRescan all the MIDI devices?", f.alerts.Requests()[0].message);
  EXPECT_EQ("pocketVERSAL Plug-In Editor", f.alerts.Requests()[0].title);
  EXPECT_FALSE(synth.GetConnected());
  EXPECT_EQ((std::pair<bool, bool>{false, true}), Connections().back());
  EXPECT_EQ(nullptr, f.progress.ShownWindow());

  f.alerts.QueueAnswer(1);  // OK: the search finds it, and its ports are remembered
  EXPECT_TRUE(synth.Connect(true, false));
  EXPECT_EQ(2u, f.alerts.Requests().size());
  EXPECT_EQ("pocketVERSAL Editor", f.alerts.Requests()[1].title);
  EXPECT_EQ(f.instrument->InputKey().name, Text(setup::kMIDIInName));
  EXPECT_EQ(f.instrument->OutputKey().name, Text(setup::kMIDIOutName));
}

TEST_F(RemoteSynthConnect, LocalControlIsSetForTheHostAndPutBackOnDisconnect) {
  const struct {
    bool standalone, localOn, autoLocal;
    Trace connect, disconnect;
  } cases[] = {
      {true, false, false, {"CC122 127"}, {"CC122 0"}},
      {true, true, true, {}, {}},
      {false, true, true, {"CC122 0"}, {"CC122 127"}},
      {false, true, false, {}, {}},
      {false, false, true, {}, {}},
  };
  auto localSince = [&](size_t first) {
    Trace local;
    for (const auto& step : Since(first))
      if (step.rfind("CC122", 0) == 0) local.push_back(step);
    return local;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.standalone << c.localOn << c.autoLocal);
    LocalControl(c.localOn);
    Set(setup::kAutoLocalCtrl, c.autoLocal);
    size_t first = f.instrument->Received().size();
    ASSERT_TRUE(synth.Connect(c.standalone, false));
    f.FlushShortMessages();
    EXPECT_EQ(c.connect, localSince(first));
    first = f.instrument->Received().size();
    // Whatever the disconnect sent has left the link when it returns; the
    // virtual ports may still be delivering it.
    synth.Disconnect();
    ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
    EXPECT_EQ(c.disconnect, localSince(first));
  }
}

// A recall waits for a synchronisation, which first receives what the
// instrument holds and then sends what the recall's song holds that the
// instrument lacks: here one program, of the bank the setup selects. The
// song's other programs are the fresh ones, nobody's data, and stay the
// instrument's.
TEST_F(RemoteSynthConnect, ARecallReceivesFirstThenSendsWhatTheInstrumentLacks) {
  for (int32_t id : {setup::kAllSw, setup::kCombiSw, setup::kMultiSw, setup::kDrumkitSw, setup::kArpPatSw})
    Set(id, 0);
  Set(setup::kProgSw, 1);
  for (int32_t b = 0; b < 4; ++b) Set(setup::kProgASw + b * setup::kBankStep, b == 0);
  f.instrument->FillImage(41);
  const auto before = f.instrument->ReadImage(kProgramBankOffset, kProgramBankBytes);
  PutName(synth.GetProgramFromStorage(eBankA, 1)->bytes, "RESTORED BY THE HOST");
  synth.SetRecallPending(true);

  // Without synchronising the recall waits.
  EXPECT_TRUE(synth.Connect(false, false));
  EXPECT_TRUE(synth.GetRecallPending());
  synth.Disconnect();

  const size_t first = f.instrument->Received().size();
  EXPECT_TRUE(synth.Connect(false, true));
  EXPECT_FALSE(synth.GetRecallPending());
  const Trace trace = Since(first);
  Trace dumps;
  for (const std::string& step : trace)
    if (step.rfind("Dump", 0) == 0 || step.rfind("Cur", 0) == 0) dumps.push_back(step);
  EXPECT_EQ(Trace{"Dump 0 0"}, dumps);
  EXPECT_LT(std::find(trace.begin(), trace.end(), "Req 15 0"), std::find(trace.begin(), trace.end(), "Dump 0 0"))
      << "received before it sends";
  auto after = f.instrument->ReadImage(kProgramBankOffset, kProgramBankBytes);
  EXPECT_EQ("RESTORED BY THE HOST    ", std::string(after.begin() + kProgramSize, after.begin() + kProgramSize + kNameLength));
  std::copy(before.begin() + kProgramSize, before.begin() + 2 * kProgramSize, after.begin() + kProgramSize);
  EXPECT_TRUE(after == before) << "a program other than the song's own was overwritten";
}

// A bank of which more than half the programs differ goes as one dump,
// unless it would overwrite a program the instrument keeps (one the song
// holds as the fresh one); else each program that differs goes alone.
TEST_F(RemoteSynthConnect, ABankGoesAsOneDumpOnlyWhenMostOfItDiffersAndItOverwritesNothingKept) {
  const struct {
    const char* name;
    uint32_t changed;
    bool oneFresh;
    bool whole;
  } cases[] = {
      {"half the bank", kProgramsPerBank / 2, false, false},
      {"one more than half", kProgramsPerBank / 2 + 1, false, true},
      {"one more than half, and one fresh program", kProgramsPerBank / 2 + 1, true, false},
  };
  ASSERT_TRUE(synth.Connect(false, true));
  char round = 'A';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++round;
    // The song: the instrument's bank A with the first programs renamed and,
    // last, perhaps the fresh program.
    std::vector<uint8_t> bankA = f.instrument->ReadImage(kProgramBankOffset, kProgramBankSize);
    for (uint32_t i = 0; i < c.changed; ++i) {
      std::string name = "SONG " + std::string(1, round) + " " + std::to_string(i);
      name.resize(kNameLength, ' ');
      std::memcpy(bankA.data() + i * kProgramSize, name.data(), kNameLength);
    }
    if (c.oneFresh) {
      std::memcpy(bankA.data() + (kProgramsPerBank - 1) * kProgramSize,
                  FreshImage().At(kProgramBankOffset + (kProgramsPerBank - 1) * kProgramSize), kProgramSize);
    }
    std::memcpy(synth.Image().At(kProgramBankOffset), bankA.data(), kProgramBankSize);
    std::stringstream song;
    ASSERT_TRUE(synth.SaveStream(song, FTYPE_FILTERED, 0));
    synth.Disconnect();
    ASSERT_TRUE(synth.Connect(false, true));

    EXPECT_EQ(c.whole ? Trace{"Dump 15 0"} : Trace(c.changed, "Dump 0 0"), DumpsOfTheRecall(song));
    // The fresh program stays the instrument's.
    if (c.oneFresh) bankA.resize((kProgramsPerBank - 1) * kProgramSize);
    EXPECT_TRUE(f.instrument->ReadImage(kProgramBankOffset, static_cast<uint32_t>(bankA.size())) == bankA);
  }
}

// The global block's state byte is the instrument's own: a song whose
// global block differs from the instrument's only there sends nothing, and
// one that differs elsewhere too sends its block with the instrument's
// state.
TEST_F(RemoteSynthConnect, TheGlobalBlocksStateIsTheInstrumentsNotTheSongs) {
  ASSERT_TRUE(synth.Connect(false, true));
  const std::vector<uint8_t> theirs = f.instrument->ReadImage(kGlobalOffset, kGlobalSize);
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "and elsewhere" : "only in the state");
    uint8_t* global = synth.Image().At(kGlobalOffset);
    global[kGlobalStateByte] ^= 0x01;
    if (elsewhere) global[kGlobalStateByte - 1] ^= 0x01;
    std::stringstream song;
    ASSERT_TRUE(synth.SaveStream(song, FTYPE_ALLDATA, 0));
    std::memcpy(synth.Image().At(kGlobalOffset), theirs.data(), kGlobalSize);

    EXPECT_EQ(elsewhere ? Trace{"Dump 3"} : Trace{}, DumpsOfTheRecall(song));
    EXPECT_EQ(theirs[kGlobalStateByte], f.instrument->ReadImage(kGlobalOffset + kGlobalStateByte, 1)[0]);
  }
}

TEST_F(RemoteSynthConnect, AFailedSynchronisationIsRetriedFromTheFailedBlock) {
  // The mode and state, the global request, four mode changes, then the
  // reception's global, four program banks, the current program and
  // combination bank A pass; bank B fails.
  f.instrument->FailRequestAfter(13, 0x01);
  f.alerts.QueueAnswer(1);
  EXPECT_TRUE(synth.Connect(false, true));
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ(kSyncText, f.alerts.Requests()[0].message);
  EXPECT_EQ(platform::EAlertKind::kCaution, f.alerts.Requests()[0].kind);
  const Trace trace = From(Since(0), "Req 17 1");
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ((Trace{"Req 17 1", "Req 3", "Req 17 1", "Req 17 2"}), Trace(trace.begin(), trace.begin() + 4));
  EXPECT_TRUE(synth.GetConnected());
  ExpectImageMirrors(*f.instrument, synth, true);
}

TEST_F(RemoteSynthConnect, AnAbandonedSynchronisationKeepsWhatWasHeldAndDisconnects) {
  const std::vector<uint8_t> before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  f.instrument->FailRequestAfter(13, 0x01);
  f.alerts.QueueAnswer(2);
  EXPECT_FALSE(synth.Connect(false, true));
  EXPECT_FALSE(synth.GetConnected());
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
  EXPECT_EQ((std::pair<bool, bool>{false, false}), Connections().back());
  EXPECT_EQ(nullptr, f.progress.ShownWindow());

  // Cancelled in the progress window: no question, the same outcome.
  f.progress.OnChange = [](platform::CHeadlessProgressWindow& w) {
    if (w.Text().find("COMBI B ") != std::string::npos) w.PressCancel();
  };
  EXPECT_FALSE(synth.Connect(false, true));
  EXPECT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
}

TEST_F(RemoteSynthConnect, DisconnectSettlesWithTheNextTimerTick) {
  ASSERT_TRUE(synth.Connect(false, false));
  synth.Disconnect();
  EXPECT_EQ((std::pair<bool, bool>{false, false}), Connections().back());
  f.testTime->Clock().Advance(2'000'000);  // the connection timer's period
  EXPECT_TRUE(RemoteSynthFixture::Pump([&] { return Connections().back() == std::make_pair(false, true); }));
  EXPECT_FALSE(synth.GetConnected());
}

}  // namespace

namespace {

// Every way a connection or a transfer can fail leaves no progress window
// open behind it.
TEST(RemoteSynthConnectFailures, NoInstrumentLeavesNothingOpenAndOffersEveryOption) {
  RemoteSynthFixture f(false);
  EXPECT_FALSE(f.synth->Connect(false, true));
  EXPECT_FALSE(f.synth->GetConnected());
  EXPECT_TRUE(f.alerts.Requests().empty());  // nothing remembered: the search without a question
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
  ASSERT_FALSE(f.recorder.Of("connection").empty());
  EXPECT_EQ(0, f.recorder.Of("connection").back().a);
  EXPECT_EQ(1, f.recorder.Of("connection").back().b);
}

TEST_F(RemoteSynthConnect, AFailedRecallIsNotRetriedAndLeavesNothingOpen) {
  PutName(synth.GetProgramFromStorage(eBankA, 1)->bytes, "RESTORED BY THE HOST");
  synth.SetRecallPending(true);
  // The recall's first transfer fails, after the synchronisation received
  // everything: the recall is taken from the pending ones before it sends.
  f.FailTheConnectionsFirstSend(0x01);
  EXPECT_TRUE(synth.Connect(false, true));
  EXPECT_TRUE(synth.GetConnected());  // the image is the instrument's, received whole
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_TRUE(synth.TakeRecallFailure());
  EXPECT_TRUE(f.alerts.Requests().empty());
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
  // Nothing of the recall follows its failed program.
  const Trace all = Since(0);
  const auto failed = std::find(all.begin(), all.end(), "Dump 0 0");
  ASSERT_NE(all.end(), failed);
  for (auto step = failed + 1; step != all.end(); ++step) EXPECT_EQ(0u, step->rfind("Mode", 0)) << *step;
}

TEST_F(RemoteSynthConnect, ACancelledTransmissionStopsAtOnceAndLeavesNothingOpen) {
  ASSERT_TRUE(synth.Connect(false, false));
  f.progress.OnChange = [](platform::CHeadlessProgressWindow& w) {
    if (w.Text().find("COMBI B ") != std::string::npos) w.PressCancel();
  };
  const size_t first = f.instrument->Received().size();
  EXPECT_EQ(static_cast<int32_t>(0x80000002u), synth.HandleSendAll(synth.Image(), "Transmitting...", false));
  EXPECT_EQ(nullptr, f.progress.ShownWindow());
  const Trace trace = Since(first);
  // Cancelled while bank B goes out: nothing of the later blocks follows.
  for (const char* later : {"Dump 17 2", "Songs", "Dump 18 0", "Dump 23"})
    EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), later)) << later;
}

}  // namespace

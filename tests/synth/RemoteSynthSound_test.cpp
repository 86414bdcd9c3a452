// The current sound, the audition and channel messages, against the
// simulated instrument: program changes on its panel move the current sound,
// the editor's choices reach it, an audition previews and then keeps or
// reverts, and notices arrive on the main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using Trace = std::vector<std::string>;

using synthtest::Name;

// Keeps what reaches a real-time sink, for a test that looks from another thread. The fields
// written by the call are atomic because the receive thread writes them while the test reads.
// calls goes up last, so a test that has seen it rise also finds last and offMain up to date.
class CRecordingRTSink : public IRTMIDISink {
public:
  void OnRTMIDIIn(int64_t, const void* bytes, uint32_t) override {
    // offMain latches: one call from another thread sets it, and no later call clears it.
    if (std::this_thread::get_id() != main) offMain = true;
    last = static_cast<const uint8_t*>(bytes)[0];
    ++calls;
  }
  void SetMIDIOUTtoDAW(bool) override {}
  void SetAudioOutCh(int32_t) override {}
  // Taken at construction, so the sink has to be made on the test's own thread for the comparison
  // to mean anything.
  std::thread::id main = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  std::atomic<uint8_t> last{0};
  std::atomic<int32_t> calls{0};
};

class RemoteSynthSound : public ::testing::Test {
protected:
  // Gives each of the 4 x 128 stored programs a name of its own, such as "P1-7" for bank 1,
  // program 7, so that comparing names tells which program was loaded.
  void SetUp() override {
    ASSERT_TRUE(synth.Connect(false, false));
    for (int32_t bank = 0; bank < 4; ++bank)
      for (int32_t p = 0; p < 128; ++p)
        PutName(synth.GetProgramFromStorage(static_cast<eBankID>(bank), p)->bytes,
                ("P" + std::to_string(bank) + "-" + std::to_string(p)).c_str());
    // Drops the notices recorded so far, so that index 0 in a test is the first notice the test
    // itself caused.
    f.recorder.notices.clear();
  }
  // Reads the current program's place in the image, not the bank it came from, so it changes when
  // a program is loaded and not merely when one is selected.
  std::string Current() { return Name(synth.Image().At(kCurrentProgramOffset)); }
  std::string Stored(int32_t bank, int32_t p) {
    return Name(synth.GetProgramFromStorage(static_cast<eBankID>(bank), p));
  }
  // What arrived from `first` on, once everything sent before has arrived.
  Trace Since(size_t first) {
    f.FlushShortMessages();
    return f.TraceSince(first);
  }

  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
};

TEST_F(RemoteSynthSound, AProgramChangeOnThePanelMovesTheCurrentSound) {
  // 0xC0 is a program change on the first channel and 5 its program. The notice comes on this
  // thread, so the test has to pump until it is there.
  f.instrument->PanelSend({0xC0, 5});
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return !f.recorder.Of("sound").empty(); }));
  EXPECT_EQ(Stored(0, 5), Current());
  const auto sound = f.recorder.Of("sound")[0];
  EXPECT_EQ(0, sound.a);
  EXPECT_EQ(5, sound.b);
  EXPECT_EQ(std::this_thread::get_id(), sound.thread);
  EXPECT_EQ(5, synth.GetCurSound(true).program);
}

TEST_F(RemoteSynthSound, TheEditorsChoiceIsSentAndLoaded) {
  const size_t first = f.Mark();
  // The braces hold bank and program. The result is the selection in force after the call, not an
  // echo of the request, which matters for the refused choice below.
  const SSoundIndex now = synth.PutCurSound({1, 7});
  EXPECT_EQ(1, now.bank);
  EXPECT_EQ(7, now.program);
  EXPECT_EQ(Stored(1, 7), Current());
  EXPECT_EQ((Trace{"PC 7"}), Since(first));
  // Positions from 4 on are the GM banks; past them there is nothing to choose.
  synth.PutCurSound({4, 2});
  EXPECT_EQ(Stored(eBankGM, 2), Current());
  // Bank 15 is refused: the call gives back position 4 from the choice before, and the current
  // sound stays as it was.
  const SSoundIndex kept = synth.PutCurSound({15, 0});
  EXPECT_EQ(4, kept.bank);
  EXPECT_EQ(Stored(eBankGM, 2), Current());
}

// A host's call holds the loop's lock on a thread of the host's own: the
// model is its own for the time, and what it chose holds when it returns.
TEST_F(RemoteSynthSound, AChoiceFromAThreadThatHoldsTheLoopsLockHoldsAtOnce) {
  int32_t held = -1, unheld = -1;
  std::thread([&] {
    platform::CLoopLock lock;
    held = synth.PutCurSound({1, 9}).program;
  }).join();
  // Nothing is pumped between the join and these checks, so the program must have been loaded
  // during the call itself. The join also makes the plain int safe to read here.
  EXPECT_EQ(9, held);
  EXPECT_EQ(Stored(1, 9), Current());
  // Without the lock the choice waits for the main thread.
  std::thread([&] { unheld = synth.PutCurSound({1, 11}).program; }).join();
  // The call returned the selection still in force, program 9; 11 takes effect only once the main
  // thread is pumped.
  EXPECT_EQ(9, unheld);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return synth.GetCurSound(true).program == 11; }));
  EXPECT_EQ(Stored(1, 11), Current());
}

TEST_F(RemoteSynthSound, APreviewRevertsOrKeepsTheSound) {
  synth.PutCurSound({0, 1});
  const std::string original = Current();
  ASSERT_TRUE(synth.BeginAudition(eAudPreview));
  size_t first = f.Mark();
  synth.PutCurSound({2, 3});  // previewed: sent, not loaded
  EXPECT_EQ(original, Current());
  EXPECT_EQ((Trace{"PC 3"}), Since(first));
  // In a preview the selection and the current sound part ways: the selection already says 3 while
  // the image still holds the original.
  EXPECT_EQ(3, synth.GetCurSound(true).program);

  first = f.Mark();
  EXPECT_TRUE(synth.EndAudition(false));
  EXPECT_EQ(original, Current());
  EXPECT_EQ(1, synth.GetCurSound(true).program);
  // Reverting selects program 1 again and then sends the current program from the image, so the
  // instrument ends with the image's data, as the next check confirms.
  EXPECT_EQ((Trace{"PC 1", "Cur 0"}), Since(first));
  EXPECT_EQ(original, Name(f.instrument->ReadImage(kCurrentProgramOffset, kNameLength).data()));

  ASSERT_TRUE(synth.BeginAudition(eAudPreview));
  synth.PutCurSound({2, 3});
  EXPECT_TRUE(synth.EndAudition(true));
  EXPECT_EQ(Stored(2, 3), Current());
  const auto auditions = f.recorder.Of("audition");
  ASSERT_EQ(4u, auditions.size());
  // Each audition gives two notices, 1 at its start and 0 at its end, whether it was reverted or
  // kept.
  EXPECT_EQ((std::vector<int64_t>{1, 0, 1, 0}),
            (std::vector<int64_t>{auditions[0].a, auditions[1].a, auditions[2].a, auditions[3].a}));
}

TEST_F(RemoteSynthSound, AProgramChangeOnThePanelEndsAPreviewAndIsTaken) {
  ASSERT_TRUE(synth.BeginAudition(eAudPreview));
  synth.PutCurSound({3, 3});
  f.instrument->PanelSend({0xC0, 9});
  // Waits for both effects, the preview's end and the sound notice, before looking at the
  // selection.
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return !synth.GetAuditionState() && !f.recorder.Of("sound").empty(); }));
  EXPECT_EQ(9, synth.GetCurSound(true).program);
  // A program change names no bank, so the bank is taken from the synth instead of being fixed
  // here.
  EXPECT_EQ(Stored(synth.GetCurSound(true).bank, 9), Current());
}

TEST_F(RemoteSynthSound, ChannelMessagesReachTheSinks) {
  CRecordingRTSink rt;
  synth.SetRTMIDISink(&rt);
  f.instrument->PanelSend({0x90, 60, 100});
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return !f.recorder.Of("midi").empty(); }));
  const auto midi = f.recorder.Of("midi")[0];
  // The bytes are packed with the first one lowest: 0x90, then 60 = 0x3C, then 100 = 0x64 give
  // 0x643C90. The notice's b is the length.
  EXPECT_EQ(0x643C90, midi.a);
  EXPECT_EQ(3, midi.b);
  EXPECT_EQ(std::this_thread::get_id(), midi.thread);
  EXPECT_TRUE(rt.offMain);  // the plug-in hears it on the receive thread, at once
  const int32_t before = rt.calls;
  f.instrument->PanelSend({0xF6});  // one byte: the plug-in only
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return rt.calls > before; }));
  // Lets a notice that might be queued arrive before the count is checked; otherwise the count
  // could stay at 1 just because nothing had been delivered yet.
  platform::RunPending();
  EXPECT_EQ(1u, f.recorder.Of("midi").size());
  EXPECT_EQ(0xF6, rt.last);
  // The synth belongs to the fixture and outlives rt, so the pointer is taken back before rt goes
  // out of scope.
  synth.SetRTMIDISink(nullptr);
}

TEST_F(RemoteSynthSound, ChannelMessagesWaitWhileATransferRuns) {
  const uint8_t note[3] = {0x90, 64, 1};
  bool duringTransfer = true;
  f.progress.OnChange = [&](platform::CHeadlessProgressWindow& w) {
    // Turns false as soon as MIDIOut accepts the note during the transfer, and stays false from
    // then on.
    if (w.Text().find("USER ARPEGGIO") != std::string::npos) duringTransfer = duringTransfer && !synth.MIDIOut(note, 3);
  };
  // Starting at block 13 limits the reception to the global block and the arpeggio patterns, which
  // is enough to reach the text awaited above.
  int32_t resume = 13;
  synth.HandleReceiveAll("Receiving...", &resume, false);
  EXPECT_TRUE(duringTransfer);
  // The callback refers to a local variable and would go on trying to send, so it is removed
  // before the note is sent for real.
  f.progress.OnChange = nullptr;
  const size_t first = f.Mark();
  EXPECT_TRUE(synth.MIDIOut(note, 3));
  f.FlushShortMessages();
  const auto received = f.instrument->Received();
  // The search begins at the mark, so a note that got through during the transfer would not count
  // as this one.
  EXPECT_NE(received.end(), std::find(received.begin() + static_cast<long>(first), received.end(),
                                      std::vector<uint8_t>(note, note + 3)));
}

TEST_F(RemoteSynthSound, ModeAndVolumeAreSentAndApplied) {
  EXPECT_EQ(eModeMulti, synth.PutMode(eModeMulti));
  EXPECT_EQ(eModeMulti, synth.GetSoundMode());
  EXPECT_EQ(eModeCombiPlay, synth.PutMode(eModeCombiPlay));
  EXPECT_EQ(eModeCombiPlay, f.instrument->Mode());
  const auto modes = f.recorder.Of("mode");
  ASSERT_EQ(2u, modes.size());
  EXPECT_EQ(eModeMulti, modes[0].a);
  EXPECT_EQ(eModeCombiPlay, modes[1].a);

  // 0x5000 is above the 14-bit maximum and comes back as 0x3FFF, while 0x1234 fits and is kept.
  // Both calls give a notice.
  EXPECT_EQ(0x3FFFu, synth.PutMasterVolume(0x5000));
  EXPECT_EQ(0x1234u, synth.PutMasterVolume(0x1234));
  EXPECT_EQ(2u, f.recorder.Of("volume").size());
}

TEST_F(RemoteSynthSound, TheMultiModeIsTakenEvenWhenTheInstrumentIsSilent) {
  f.instrument->SetSilent(true);
  testsupport::CPassingTimeouts timeouts(f.testTime->Clock());
  // With no answer to be had from the instrument, the mode must be taken without one, and the
  // notice must still follow.
  EXPECT_EQ(eModeMulti, synth.PutMode(eModeMulti));
  EXPECT_EQ(eModeMulti, f.recorder.Of("mode").back().a);
}

}  // namespace

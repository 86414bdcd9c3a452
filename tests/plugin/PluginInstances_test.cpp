// Instances of the user's side by side, as hosts make them: a removed
// instance that the host keeps suspended for an undo, a new one inserted
// after it, a second track. The instance the host wants live and can take
// the instrument talks to it, one at a time; the other stands back, says why,
// and keeps the host's data it was given.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "model/RemoteSynthLayout.h"
#include "platform/VstMusicUnit.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

using namespace platform::vst2;
using testsupport::CCapturedStandardError;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using testsupport::PluginHostTest;

class PluginInstances : public PluginHostTest {
protected:
  // This test program as a holder names itself.
  static std::string ThisProgram() {
    return std::string(program_invocation_short_name) + " (process " + std::to_string(getpid()) + ")";
  }
  std::string InertLine() const {
    return "pocketVERSAL Plug-In Editor: this instance stays inert, without MIDI ports or instrument: another "
           "instance of this user is live in " + ThisProgram() + " (it holds " + lock.Path() + ")\n";
  }
  static void Suspend(CPluginInstance& effect) { effect.Send(kEffMainsChanged, 0, 0); }
  // How often the text holds the line (a loaded machine may add lines of its
  // own to what is captured).
  static size_t Occurrences(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
  }
  // The key's note reached the instrument.
  static bool Heard(const CSimulatedInstrument& instrument, uint8_t key) {
    return ReceivedInOrder(instrument, {{0x9F, key, 1}, {0x8F, key, 0}});
  }
  // Plays the key's note for a while: whether any of it reached the
  // instrument. Meant for an instance that must not talk to it, after
  // another instance's note has shown the link open.
  static bool AnyHeard(CPluginInstance& effect, const CSimulatedInstrument& instrument, uint8_t key,
                       CPluginInstance& live, uint8_t liveKey) {
    Play(effect, {{0x9F, key, 1}, {0x8F, key, 0}});
    // A note of the live instance's played after it and heard: the link has
    // carried what came before.
    if (!PlayUntilHeard(live, instrument, liveKey)) return true;
    return Heard(instrument, key);
  }
  // What the instance's vendor-specific claim answers, and the text it gives.
  static intptr_t Claim(CPluginInstance& effect, std::string* text) {
    char buffer[256] = {};
    const intptr_t answer = effect.Send(kEffVendorSpecific, platform::kUnitTakeInstrument, sizeof buffer, buffer);
    *text = buffer;
    return answer;
  }
};

// A host removes an instance, keeps it suspended for an undo and inserts a
// new one: the new one works. An undo of the removal brings the old one back
// live once the new one is gone, and inert beside a new one that is live.
TEST_F(PluginInstances, ANewInstanceWorksBesideARemovedOneTheHostKeepsSuspended) {
  CSimulatedInstrument instrument;
  CPluginInstance old(Open());
  ASSERT_NE(old.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(old, instrument));
  Suspend(old);  // removed, kept for an undo

  auto error = std::make_unique<CCapturedStandardError>();
  CPluginInstance inserted(Open());
  ASSERT_NE(inserted.effect, nullptr);
  Resume(inserted);
  ASSERT_TRUE(PlayUntilHeard(inserted, instrument, 2));
  EXPECT_EQ(error->Text().find("stays inert"), std::string::npos);

  // Undo while the new one is live: the old one stands back and says why.
  error = std::make_unique<CCapturedStandardError>();
  Resume(old);
  EXPECT_FALSE(AnyHeard(old, instrument, 3, inserted, 4));
  std::string holder;
  EXPECT_EQ(Claim(old, &holder), platform::kUnitInstrumentHeld);
  EXPECT_EQ(holder, ThisProgram());

  // The new one goes (removed in turn): the old one takes the instrument by
  // itself, without a resume of its own.
  Suspend(inserted);
  ASSERT_TRUE(PlayUntilHeard(old, instrument, 5));
  EXPECT_EQ(Claim(old, &holder), platform::kUnitHoldsInstrument);
  // Said once.
  EXPECT_EQ(Occurrences(error->Text(), InertLine()), 1u);
}

// Some hosts keep a removed instance for an undo without suspending it: they
// only stop processing it. The new instance the host processes takes the
// instrument over by itself; an undo that processes the old one again, and
// no longer the new one, gives it back.
TEST_F(PluginInstances, ANewInstanceTakesOverFromARemovedOneTheHostNoLongerProcesses) {
  CSimulatedInstrument instrument;
  CPluginInstance old(Open());
  ASSERT_NE(old.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(old, instrument));  // its blocks processed; then removed

  CPluginInstance inserted(Open());
  ASSERT_NE(inserted.effect, nullptr);
  Resume(inserted);
  ASSERT_TRUE(PlayUntilHeard(inserted, instrument, 2));
  std::string holder;
  EXPECT_EQ(Claim(inserted, &holder), platform::kUnitHoldsInstrument);

  // Undone: the old one is processed again, the new one no longer.
  ASSERT_TRUE(PlayUntilHeard(old, instrument, 3));
  EXPECT_EQ(Claim(old, &holder), platform::kUnitHoldsInstrument);
}

// Nothing plays to the new instance yet, but its editor is open: the host's
// idle calls of the editor find the old instance left behind.
TEST_F(PluginInstances, AnInertEditorTakesOverFromARemovedOneTheHostNoLongerProcesses) {
  CSimulatedInstrument instrument;
  CPluginInstance old(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(old, instrument));
  const size_t connections = ModeChangesTo(instrument, eModeMulti);
  CPluginInstance inserted(Open());
  Resume(inserted);
  EXPECT_TRUE(Eventually([&] {
    Play(inserted, {});
    inserted.Send(kEffEditIdle, 0, 0);
    return ModeChangesTo(instrument, eModeMulti) > connections;
  }));
}

// Two instances the host processes side by side, as two tracks: the first
// keeps the instrument however long both play, and each of its notes reaches
// it; the second's never do.
TEST_F(PluginInstances, AnInstanceTheHostStillProcessesKeepsTheInstrument) {
  CSimulatedInstrument instrument;
  CPluginInstance first(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(first, instrument));
  CPluginInstance second(Open());
  Resume(second);
  // Well past the second a host may leave an instance behind for.
  size_t played = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    Play(first, {{0x9F, 3, 1}, {0x8F, 3, 0}});
    ++played;
    Play(second, {{0x9F, 2, 1}, {0x8F, 2, 0}});
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(PlayUntilHeard(first, instrument, 4));
  const auto received = instrument.Received();
  EXPECT_EQ(static_cast<size_t>(std::count(received.begin(), received.end(), CSimulatedInstrument::Bytes{0x9F, 3, 1})),
            played);
  EXPECT_FALSE(Heard(instrument, 2));
  std::string holder;
  EXPECT_EQ(Claim(second, &holder), platform::kUnitInstrumentHeld);
}

// Closed rather than kept, the holder frees the instrument as well.
TEST_F(PluginInstances, AnInertInstanceBecomesLiveWhenTheHolderIsClosed) {
  CSimulatedInstrument instrument;
  auto first = std::make_unique<CPluginInstance>(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(*first, instrument));
  CCapturedStandardError error;
  CPluginInstance second(Open());
  Resume(second);
  EXPECT_EQ(Occurrences(error.Text(), InertLine()), 1u);
  EXPECT_FALSE(AnyHeard(second, instrument, 2, *first, 3));
  first.reset();
  ASSERT_TRUE(PlayUntilHeard(second, instrument, 4));
}

// A host's own instances that are never started (a scan, a list of presets)
// take nothing and say nothing; the next resume takes the instrument.
TEST_F(PluginInstances, AnInstanceNeverStartedTakesNothing) {
  CSimulatedInstrument instrument;
  CCapturedStandardError error;
  CPluginInstance scanned(Open());
  ASSERT_NE(scanned.effect, nullptr);
  CPluginInstance track(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(track, instrument));
  EXPECT_EQ(error.Text().find("stays inert"), std::string::npos);
}

// The host's data an instance was given while inert waits in it, and reaches
// the instrument when it becomes live: a bank given to a second track is sent
// where it differs from what the instrument holds, rather than replaced by it.
TEST_F(PluginInstances, TheSongDataAnInertInstanceWasGivenReachesTheInstrumentAtTheHandover) {
  constexpr uint32_t kSongsSeed = 140;
  std::string bank;
  {
    // A song made with another instrument's data.
    CSimulatedInstrument other;
    other.FillImage(kSongsSeed);
    CPluginInstance made(Open());
    ASSERT_TRUE(ResumeAndWaitForConnection(made, other));
    bank = GetChunk(made, false);
  }
  ASSERT_FALSE(bank.empty());
  CSimulatedInstrument instrument;
  instrument.FillImage(kSongsSeed + 1);
  CPluginInstance first(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(first, instrument));
  CPluginInstance second(Open());
  Resume(second);
  ASSERT_EQ(SetChunk(second, bank, false), 1);
  EXPECT_EQ(GetChunk(second, false), bank);
  const auto programs = instrument.ReadImage(Z52407::layout::kProgramBankOffset, Z52407::layout::kProgramBankSize);
  Suspend(first);
  ASSERT_TRUE(PlayUntilHeard(second, instrument, 2));
  // Sent, not asked for: the instrument holds the song's programs.
  CSimulatedInstrument source;
  source.FillImage(kSongsSeed);
  const auto songs = source.ReadImage(Z52407::layout::kProgramBankOffset, Z52407::layout::kProgramBankSize);
  ASSERT_NE(programs, songs);
  EXPECT_TRUE(instrument.ReadImage(Z52407::layout::kProgramBankOffset, Z52407::layout::kProgramBankSize) == songs);
  EXPECT_EQ(GetChunk(second, false), bank);
}

// A suspend followed at once by a resume (a host that restarts its engine)
// keeps the instrument: nobody else took it meanwhile.
TEST_F(PluginInstances, ASuspendAndResumeKeepsTheInstrument) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  for (uint8_t key = 2; key < 5; ++key) {
    Suspend(effect);
    Resume(effect);
    ASSERT_TRUE(PlayUntilHeard(effect, instrument, key));
  }
  std::string text;
  EXPECT_EQ(Claim(effect, &text), platform::kUnitHoldsInstrument);
}

}  // namespace

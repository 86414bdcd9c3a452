/*
 * Drives CRemoteMIDIImpl end to end against simulated instruments on virtual MIDI ports and
 * compares what both sides see: the bytes the instrument received or holds, and the result codes
 * and callback reports of the link. The usual path is Connected(), one call on the link, then a
 * check against Received(), ReadImage() or callback.Reports(). Several tests reach a timeout by
 * moving or speeding up TestClock instead of sleeping. Traffic that no returned call vouches for
 * is awaited first, through WaitIdle, WaitForReceived, WaitFor or RunLoopUntil. Hooks set in
 * presenter.OnChange capture a test's locals, so they are taken out again once the transfer they
 * watch is over.
 */
#include "midilink/RemoteMIDIImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "foundation/AsyncDispatch.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/RecordingMIDICallback.h"
#include "tests/support/TestBytes.h"
#include "tests/support/SimulatedInstrument.h"
#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"
#include "platform/Clock.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "tests/midilink/ModalWatchdog.h"

using namespace Z52407;
using Bytes = std::vector<uint8_t>;

namespace {

// Result code for a status byte sent by the instrument: the byte fills the low eight bits, so
// kStatus(3) is 0xC0000003. The top bit is set, which makes every such code negative as an int32_t
// and keeps it apart from 0, the success result.
constexpr int32_t kStatus(uint8_t s) { return static_cast<int32_t>(0xC0000000u | s); }

using testsupport::PatternBytes;

// Test clocks that never run backwards: real time times a factor, plus the
// jumps a test makes. Installed for the rest of a test, so that nothing
// scheduled on them ever waits for a clock that fell behind.
class TestClock : public platform::IClock {
public:
  // mStart anchors the clock at the real time of construction, so only the time elapsed since then
  // is multiplied. With factor 10, 200 ms of real time read as 2 s.
  explicit TestClock(uint64_t factor) : mFactor(factor), mStart(Real()) {}
  // Jumps are added after the scaling: Jump(500) moves the clock by 500 ms whatever the factor is.
  // None of the terms ever shrinks, which is what keeps the clock from running backwards.
  uint64_t NowMicros() const override { return mStart + (Real() - mStart) * mFactor + mJumped; }
  void Jump(uint64_t ms) { mJumped += ms * 1000; }

private:
  static uint64_t Real() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
  const uint64_t mFactor;
  const uint64_t mStart;
  // Atomic because a test jumps the clock on one thread while a call under test reads it on
  // another.
  std::atomic<uint64_t> mJumped{0};
};

// Owns everything a test needs and fixes the order in which it goes away. The link is given a raw
// pointer to callback and the platform raw pointers to presenter and clock, so each of these must
// outlive its use there.
class RemoteMIDITest : public ::testing::Test {
protected:
  // Runs on the thread that also runs the test body, which makes that thread the main one for the
  // modal waits and for RunLoopUntil.
  void SetUp() override {
    platform::SetMainThread();
    platform::SetProgressWindowPresenter(&presenter);
  }
  // The link goes first, while its instruments and the callback still exist. Pending main loop
  // work then runs with the clock and the presenter still installed, and only after that are these
  // two taken away.
  void TearDown() override {
    link.reset();
    instruments.clear();
    platform::RunPending();
    // The platform holds only the raw pointer from InstallClock, so it must let go of the clock
    // before the object is destroyed.
    platform::SetClockForTesting(nullptr);
    clock.reset();
    platform::SetProgressWindowPresenter(nullptr);
  }
  // The reference stays good when more instruments are added, because the vector holds pointers
  // and moves only those. It ends with instruments.clear(), which some tests call between rounds.
  CSimulatedInstrument& AddInstrument(const CSimulatedInstrument::Config& config = {}) {
    instruments.push_back(std::make_unique<CSimulatedInstrument>(config));
    return *instruments.back();
  }
  // The instrument alone, connected by the search.
  CSimulatedInstrument& Connected() {
    // Uses EXPECT_TRUE because an ASSERT cannot stand in a function that returns a value. A failed
    // connect is therefore recorded, but the test goes on with an unconnected link. Calling this
    // again replaces the link with a new one.
    CSimulatedInstrument& sim = AddInstrument();
    link = std::make_unique<CRemoteMIDIImpl>();
    EXPECT_TRUE(link->Connect(&callback, false));
    return sim;
  }
  // The last message the instrument received.
  static Bytes LastReceived(const CSimulatedInstrument& sim) {
    // An instrument that received nothing yields an empty message, which fails a comparison
    // instead of reading back() of an empty vector. The result is a copy and stays valid while
    // more messages arrive.
    const auto all = sim.Received();
    return all.empty() ? Bytes() : all.back();
  }
  // The clock must be in place before the call whose timeout it is to drive: a deadline taken from
  // another clock would not follow this one.
  TestClock& InstallClock(uint64_t factor) {
    clock = std::make_unique<TestClock>(factor);
    platform::SetClockForTesting(clock.get());
    return *clock;
  }
  // Runs a call on another thread while this one moves the clock on by ms once
  // the instrument has received `after` messages in all.
  int32_t WithClockMovedAfter(CSimulatedInstrument& sim, size_t after, uint64_t ms,
                              const std::function<int32_t()>& call) {
    // A clock that is already installed is used again, so several calls in one test share it and
    // their jumps add up. Without one, a clock at real speed is made. `after` counts from the
    // start of the test: callers read Received().size() first and pass that plus one.
    TestClock& time = clock ? *clock : InstallClock(1);
    auto result = std::async(std::launch::async, call);
    // The jump has to wait for the request to arrive. Made earlier, it could fall before the call
    // has begun its wait, and the deadline would simply be set on the moved clock.
    EXPECT_TRUE(sim.WaitForReceived(after));
    // Lets traffic already on its way settle, so that the jump does not overtake it.
    platform::VirtualMidi::Instance().WaitIdle();
    time.Jump(ms);
    return result.get();
  }

  // Members are destroyed from the last to the first, so callback and presenter, declared before
  // the link, also outlive it if TearDown has not emptied the pointers.
  platform::CHeadlessProgressPresenter presenter;
  RecordingMIDICallback callback;
  std::vector<std::unique_ptr<CSimulatedInstrument>> instruments;
  std::unique_ptr<CRemoteMIDIImpl> link;
  std::unique_ptr<TestClock> clock;
};

// --- Connection ------------------------------------------------------------------

TEST_F(RemoteMIDITest, SearchFindsTheInstrumentByItsIdentityAmongOtherPorts) {
  CSimulatedInstrument::Config silent;
  silent.deviceName = "Silent";
  silent.answersIdentity = false;
  AddInstrument(silent);
  CSimulatedInstrument::Config otherModel;
  otherModel.deviceName = "Cousin";
  // One byte away from the 0x0D that the search accepts, so this instrument answers the identity
  // request and must still be refused.
  otherModel.identity.familyLow = 0x0E;
  CSimulatedInstrument& cousin = AddInstrument(otherModel);
  CSimulatedInstrument::Config config;
  config.globalChannel = 5;
  CSimulatedInstrument& sim = AddInstrument(config);
  platform::VirtualMidiDeviceSpec foreign;
  foreign.name = "Synth";
  foreign.manufacturer = "Elsewhere";
  foreign.model = "pocketVERSAL";
  auto stranger = platform::VirtualMidi::Instance().AddDevice(foreign);

  // Three instruments are candidates: one that stays mute, one of another model, and the right
  // one, added last so that it cannot be found just by being first.
  link = std::make_unique<CRemoteMIDIImpl>();
  InstallClock(10);  // the ports that never answer time out ten times faster
  ASSERT_TRUE(link->Connect(&callback, false));
  EXPECT_EQ(3u, link->GetMIDIOutKeyDevArray()->size());  // the foreign device is not listed
  // The keys start with another type and no names, so the names compared below can only come from
  // GetConnectionState.
  MIDIDevKey out(kDevTypeOther, nullptr, nullptr, 0), in(kDevTypeOther, nullptr, nullptr, 0);
  DEVICEINQUIRYDATA identity{};
  EXPECT_TRUE(link->GetConnectionState(&out, &in, &identity, nullptr));
  EXPECT_EQ(sim.OutputKey().name, out.name);
  EXPECT_EQ(sim.InputKey().name, in.name);
  EXPECT_EQ(0x0D, identity.familyLow);
  // The channel set in the config, not the default 0, so the link must have taken it from the
  // instrument.
  EXPECT_EQ(5, link->GetGlobalChannel());
  EXPECT_EQ(0x010203, link->GetSystemVersion());
  EXPECT_FALSE(cousin.Sent().empty()) << "the other model answered and was passed over";
  EXPECT_EQ(nullptr, presenter.ShownWindow());
  // Only the first 12 characters are compared, exactly the length of "Searching...". The rest of
  // the text names the pair being tried, as the next test relies on.
  EXPECT_EQ("Searching...", presenter.Texts().front().substr(0, 12));
}

// The search moves on from pair to pair: a reply that comes late, from the
// input tried before, must not end the identity request of the next pair,
// which would join an output to another device's input.
TEST_F(RemoteMIDITest, LateIdentityReplyFromTheInputTriedBeforeEndsNothing) {
  CSimulatedInstrument& late = AddInstrument();
  CSimulatedInstrument::Config muteConfig;
  muteConfig.deviceName = "Mute";
  muteConfig.answersIdentity = false;
  CSimulatedInstrument& mute = AddInstrument(muteConfig);
  // Answered after the first pair's request has timed out, while the second one waits.
  late.SetAnswerDelay(1700);
  // Factor 1: the timeouts run in real time here, since the 1700 ms delay has to fall between the
  // end of the first request and the end of the second.
  InstallClock(1);
  // Rebuilds the tail of the window's text for one pair, in the form "output" -> "input". The
  // order of the two names matters, since the pairs below differ only in that.
  auto pair = [](const CSimulatedInstrument& out, const CSimulatedInstrument& in) {
    return "\"" + out.OutputKey().name + "\" -> \"" + in.InputKey().name + "\"";
  };
  // The expected order: each output is tried with one input after the other. The list stops at the
  // third pair because the hook cancels there.
  const std::vector<std::string> pairs = {pair(late, late), pair(late, mute), pair(mute, late)};
  std::vector<std::string> tried;
  // The window may change several times during one pair, so a pair is noted only when it differs
  // from the last one noted. The hook also steers the test: what it does depends on the pair just
  // reached.
  presenter.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    for (const std::string& p : pairs) {
      if (!window.Text().ends_with(p) || (!tried.empty() && tried.back() == p)) continue;
      tried.push_back(p);
      // The second request goes to the same output, so this instrument would answer it as well.
      // With that answer dropped, the only reply arriving during the second pair is the delayed
      // one to the first request.
      if (p == pairs[1]) late.DropNextAnswers(1);  // only the late answer to the first request comes
      // Reaching the third pair proves the point: the second one was not ended by the late reply.
      // Cancelling now ends the search, which is why Connect returns false.
      if (p == pairs[2]) window.PressCancel();
    }
  };
  link = std::make_unique<CRemoteMIDIImpl>();
  EXPECT_FALSE(link->Connect(&callback, false));
  presenter.OnChange = nullptr;
  EXPECT_EQ(pairs, tried) << "the second pair ended before its time";
  // Exactly one message was sent, the delayed reply. Zero would mean that it never came and the
  // test proved nothing.
  EXPECT_EQ(1u, late.Sent().size());
}

TEST_F(RemoteMIDITest, ConnectSetsTheSysExFilterAndDisconnectRestoresIt) {
  // Both starting values are needed. From 0 the filter must be switched on and off again; from 1 a
  // disconnect that always wrote 0 would be caught.
  for (uint8_t initial : {uint8_t{0}, uint8_t{1}}) {
    CSimulatedInstrument::Config config;
    config.sysExFilter = initial;
    CSimulatedInstrument& sim = AddInstrument(config);
    link = std::make_unique<CRemoteMIDIImpl>();
    ASSERT_TRUE(link->Connect(&callback, false));
    EXPECT_EQ(1, sim.SysExFilter());
    EXPECT_EQ(2, link->GetMode());  // from the mode-and-state reply
    link->Disconnect();
    // The restoring message may still be under way when Disconnect returns, so it must arrive
    // before the filter is read.
    platform::VirtualMidi::Instance().WaitIdle();
    EXPECT_EQ(initial, sim.SysExFilter());
    // Filled with ones so that the 0 in marker shows the record was overwritten, even though the
    // call reports no connection.
    MODEANDSTATE state{1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(link->GetConnectionState(nullptr, nullptr, nullptr, &state));
    EXPECT_EQ(0, state.marker);
    EXPECT_EQ(0, link->HasEXBVortane());
    // Raises the option answers without any instrument: HasEXBVortane goes from 0 after the
    // disconnect to 2, and both other options read as present.
    link->Fake_FullOption();
    EXPECT_EQ(2, link->HasEXBVortane());
    EXPECT_TRUE(link->HasEXBQ512() && link->HasEXBFireWire());
    // The next round adds an instrument with the other filter value. This one has to go first, or
    // the search could find it again.
    instruments.clear();
  }
}

// The mode and state is written on the receive thread while callers read the
// connection's records: a thread asks for it over and over while this one
// reads them, each whole.
TEST_F(RemoteMIDITest, ConnectionRecordsAreReadWholeWhileRepliesArrive) {
  CSimulatedInstrument::Config config;
  // Four distinct bytes lie between the first and the last, so a mixed-up or half-written record
  // would show. Those four are read back unchanged, while the outer two, 0 here, come back as mode
  // 2 and kModeAndStateMarker.
  config.state = MODEANDSTATE{0, 0x05, 0x11, 0x22, 0x01, 0};
  AddInstrument(config);
  link = std::make_unique<CRemoteMIDIImpl>();
  ASSERT_TRUE(link->Connect(&callback, false));
  constexpr int32_t kRequests = 200;
  // Counted on the asking thread and compared after the join, so a single failed request among the
  // 200 shows up at the end.
  std::atomic<int32_t> answered{0};
  std::atomic<bool> done{false};
  std::thread asker([&] {
    for (int32_t i = 0; i < kRequests; ++i) {
      if (link->SendModeAndStateReq() == 0) ++answered;
    }
    done = true;
  });
  // An ASSERT in this lambda leaves only the lambda, not the test. The loop below therefore has to
  // look at HasFatalFailure itself.
  auto readAll = [&] {
    // Fresh, zeroed records for each round, so that a read which left them untouched could not
    // pass on the values of the round before.
    MODEANDSTATE state{};
    DEVICEINQUIRYDATA identity{};
    MIDIDevKey out(kDevTypeOther, nullptr, nullptr, 0);
    ASSERT_TRUE(link->GetConnectionState(&out, nullptr, &identity, &state));
    ASSERT_EQ((std::vector<uint8_t>{2, 0x05, 0x11, 0x22, 0x01, kModeAndStateMarker}),
              (std::vector<uint8_t>{state.mode, state.options, state.state1, state.state2, state.variant,
                                    state.marker}));
    ASSERT_EQ(0x0D, identity.familyLow);
    ASSERT_EQ(0x22, link->GetModeAndState()->state2);
    ASSERT_EQ(2, link->HasEXBVortane());
    ASSERT_TRUE(link->HasEXBQ512() && !link->HasEXBFireWire());
    ASSERT_EQ(0x010203, link->GetSystemVersion());
  };
  // `reads == 0` forces at least one reading even if the asking thread finishes first. After a
  // failed check the loop ends, but the join is still reached; without it the destructor of a
  // running std::thread would end the whole program.
  for (int32_t reads = 0; (!done || reads == 0) && !HasFatalFailure(); ++reads) readAll();
  asker.join();
  EXPECT_EQ(kRequests, answered.load());
}

TEST_F(RemoteMIDITest, SearchWithoutAnInstrumentFailsAndClosesItsWindow) {
  link = std::make_unique<CRemoteMIDIImpl>();
  EXPECT_FALSE(link->Connect(&callback, false));
  // One window for the whole search, even though it found nothing, and it is gone again when
  // Connect returns.
  EXPECT_EQ(1, presenter.ShowCount());
  EXPECT_EQ(nullptr, presenter.ShownWindow());
  EXPECT_EQ(kResultFailed, link->SendModeAndStateReq());
  EXPECT_EQ(kResultFailed, link->SendParamChange(2, 1, 1));
}

// Without the worker nothing goes out: a transfer fails instead of pretending.
TEST_F(RemoteMIDITest, TransferOnALinkThatNeverConnectedFails) {
  // Connect is not called at all here, unlike in the test before, where it was tried and failed.
  // Both setting and asking must fail.
  link = std::make_unique<CRemoteMIDIImpl>();
  EXPECT_EQ(kResultFailed, link->SendSysEXFilter(eSysExStatSet, true));
  EXPECT_EQ(kResultFailed, link->SendSysEXFilter(eSysExStatQuery, false));
}

TEST_F(RemoteMIDITest, ConnectByNames) {
  CSimulatedInstrument& sim = AddInstrument();
  link = std::make_unique<CRemoteMIDIImpl>();
  // With one name given, the link finds both directions by it. The longer form takes the input's
  // name first and the output's second.
  EXPECT_TRUE(link->Connect(&callback, false, "USB-MIDI"));
  EXPECT_TRUE(link->Connect(&callback, false, sim.InputKey().name, sim.OutputKey().name));
  // The input exists but the output does not. A failed connect also ends the connection made the
  // line before, so the link reports none afterwards.
  EXPECT_FALSE(link->Connect(&callback, false, sim.InputKey().name, "nothing"));
  EXPECT_FALSE(link->GetConnectionState(nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(link->Connect(&callback, false, "USB-MIDI #2"));
}

TEST_F(RemoteMIDITest, GlobalChannelStaysAChannel) {
  CSimulatedInstrument& sim = Connected();
  // Only the low four bits are kept: -1 becomes 15 and 0x42 becomes 2.
  link->SetGlobalChannel(-1);
  EXPECT_EQ(15, link->GetGlobalChannel());
  link->SetGlobalChannel(0x42);
  EXPECT_EQ(2, link->GetGlobalChannel());
  // The window's All Sound Off goes out on that channel, not as another status.
  const size_t before = sim.Received().size();
  ASSERT_TRUE(link->UIActivate());
  ASSERT_TRUE(sim.WaitForReceived(before + 1));
  // 0xB2 is a control change on channel 2, and controller 120 with value 0 is All Sound Off. With
  // the unmasked 0x42 the status would have been 0xB0 | 0x42 = 0xF2, which is a different kind of
  // message.
  EXPECT_EQ((Bytes{0xB2, 120, 0}), LastReceived(sim));
  link->UIDeactivate();
}

// --- Requests and dumps ------------------------------------------------------------

struct RequestCase {
  const char* name;
  std::function<int32_t(IRemoteMIDI&)> call;
  // Name under which the recording callback files the report that this request must bring.
  const char* report;
  // The numbers expected in the report, which need not be those of the request: drum kit 40 of
  // bank 0 is reported as {1, 8}.
  std::vector<int64_t> args;
  // Where the expected bytes lie in the instrument's image. The offset comes before the length
  // here, while DumpCase has them the other way round.
  uint32_t offset;
  uint32_t length;
};

TEST_F(RemoteMIDITest, EveryDumpRequestBringsTheInstrumentsBytes) {
  namespace L = layout;
  using S = CSimulatedInstrument;
  const uint32_t prog = L::kProgramBankOffset;
  // A number of -1 asks for the whole bank. Program 5 of bank 1 lies one bank and five programs
  // behind the start of the programs. Drum kit bank 0 holds 32 kits, so kit 40 is kit 40 - 32 = 8
  // of bank 1, and that bank's 16 kits begin at kit 32.
  const RequestCase cases[] = {
      {"program", [](IRemoteMIDI& l) { return l.SendProgDumpReq(eBankID(1), 5); }, "ProgDump", {1, 5},
       prog + L::kProgramBankSize + 5 * L::kProgramSize, L::kProgramSize},
      {"program bank", [](IRemoteMIDI& l) { return l.SendProgDumpReq(eBankID(3), -1); }, "ProgDump",
       {3, -1}, prog + 3 * L::kProgramBankSize, L::kProgramBankSize},
      {"combination", [](IRemoteMIDI& l) { return l.SendCombiDumpReq(eBankID(2), 127); }, "CombiDump",
       {2, 127}, S::kCombiBankOffset + 2 * S::kCombiBankSize + 127 * L::kCombiSize, L::kCombiSize},
      {"combination bank", [](IRemoteMIDI& l) { return l.SendCombiDumpReq(eBankID(0), -1); },
       "CombiDump", {0, -1}, S::kCombiBankOffset, S::kCombiBankSize},
      {"song timbres", [](IRemoteMIDI& l) { return l.SendSongTimbreDumpReq(7); }, "SongTimbreDump", {7},
       S::kSongOffset + 7 * S::kSongRecordSize, L::kCombiSize},
      {"global", [](IRemoteMIDI& l) { return l.SendGlobalDumpReq(); }, "GlobalDump", {}, L::kGlobalOffset,
       L::kGlobalSize},
      {"drum kit", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(0), 9); }, "DrumkitDump",
       {0, 9}, L::kDrumKitOffset + 9 * L::kDrumKitSize, L::kDrumKitSize},
      {"drum kit 40", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(0), 40); }, "DrumkitDump",
       {1, 8}, L::kDrumKitOffset + 40 * L::kDrumKitSize, L::kDrumKitSize},
      {"drum kit bank", [](IRemoteMIDI& l) { return l.SendDrumkitDumpReq(eBankID(1), -1); },
       "DrumkitDump", {1, -1}, L::kDrumKitOffset + 32 * L::kDrumKitSize, 16 * L::kDrumKitSize},
      {"arpeggio pattern", [](IRemoteMIDI& l) { return l.SendArpPatternDumpReq(300); },
       "ArpPatternDump", {300}, L::kArpPatternOffset + 300 * L::kArpPatternSize, L::kArpPatternSize},
      {"all arpeggio patterns", [](IRemoteMIDI& l) { return l.SendArpPatternDumpReq(-1); },
       "ArpPatternDump", {-1}, L::kArpPatternOffset, L::kUserArpPatternCount * L::kArpPatternSize},
      {"current program", [](IRemoteMIDI& l) { return l.SendCurProgDumpReq(); }, "CurProgDump", {},
       L::kCurrentProgramOffset, L::kProgramSize},
      {"current combination", [](IRemoteMIDI& l) { return l.SendCurCombiDumpReq(); }, "CurCombiDump",
       {}, L::kCurrentCombiOffset, L::kCombiSize},
      {"current song timbres", [](IRemoteMIDI& l) { return l.SendCurSongTimbreDumpReq(); },
       "CurSongTimbreDump", {}, L::kCurrentSongTimbresOffset, L::kCombiSize},
  };
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(11);
  // Song 7 must hold something, because an empty song is refused and the song timbres case would
  // bring no report.
  sim.SetSong(7, Bytes(8, 1), Bytes(4, 2));
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases share a report name, so the earlier reports have to go or the count of one
    // below would not hold.
    callback.Clear();
    // The dump has been reported by the time the request returns, so the reports can be read
    // without waiting.
    ASSERT_EQ(0, c.call(*link));
    const auto reports = callback.Reports(c.report);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(c.args, reports[0].args);
    EXPECT_EQ(sim.ReadImage(c.offset, c.length), reports[0].bytes);
  }
}

TEST_F(RemoteMIDITest, AllBankRequestsLoopOverTheBanks) {
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(3);
  // With -1 for the bank as well as the number, one call makes four transfers. Each brings its own
  // report with the real bank number, in the order 0 to 3.
  ASSERT_EQ(0, link->SendProgDumpReq(eBankID(-1), -1));
  const auto reports = callback.Reports("ProgDump");
  ASSERT_EQ(4u, reports.size());
  for (int32_t b = 0; b < 4; ++b) {
    EXPECT_EQ((std::vector<int64_t>{b, -1}), reports[b].args);
    EXPECT_EQ(sim.ReadImage(layout::kProgramBankOffset + b * layout::kProgramBankSize,
                            layout::kProgramBankSize),
              reports[b].bytes);
  }
}

TEST_F(RemoteMIDITest, EverySongsTimbresAndControlSkipOnlyEmptySongs) {
  CSimulatedInstrument& sim = Connected();
  // Songs 7 and 9 are the only ones with content. The loop has to get past the refusals before,
  // between and after them.
  sim.SetSong(7, Bytes(8, 1), Bytes(4, 2));
  sim.SetSong(9, Bytes(8, 3), Bytes(4, 4));
  ASSERT_EQ(0, link->SendSongTimbreCtrlDumpReq(-1));
  const auto timbres = callback.Reports("SongTimbreDump");
  const auto control = callback.Reports("SongCtrlDump");
  ASSERT_EQ(2u, timbres.size());
  ASSERT_EQ(2u, control.size());
  // Song 9 comes second, so the refusal for song 8 did not end the loop.
  EXPECT_EQ((std::vector<int64_t>{9}), timbres[1].args);
  EXPECT_EQ(Bytes(8, 3), control[1].bytes);
  // One empty song alone is received as empty, as in the loop: no error, no
  // report, and no question about its control after the refusal.
  callback.Clear();
  const size_t beforeEmpty = sim.Received().size();
  EXPECT_EQ(0, link->SendSongTimbreCtrlDumpReq(8));
  // A second request would still be on its way when the call returns; once the ports are idle it
  // would be in the count.
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(beforeEmpty + 1, sim.Received().size());
  EXPECT_TRUE(callback.Reports("SongTimbreDump").empty());
  EXPECT_TRUE(callback.Reports("SongCtrlDump").empty());
  // A silent instrument ends the loop at its first song, after one timeout.
  sim.SetSilent(true);
  // A thousandfold clock makes the timeout pass almost at once. It is installed only now, so that
  // the transfers above, which must succeed, had their full time.
  InstallClock(1000);
  const size_t before = sim.Received().size();
  EXPECT_EQ(kResultTimeout, link->SendSongTimbreCtrlDumpReq(-1));
  platform::VirtualMidi::Instance().WaitIdle();
  // One message more, not one for each song: a timeout ends the loop, unlike a refusal.
  EXPECT_EQ(before + 1, sim.Received().size());
}

// A dump to send and the place where it must end up in the instrument's image. Both numbers have
// the same type and would compile when swapped: the length comes first, then the offset.
struct DumpCase {
  const char* name;
  std::function<int32_t(IRemoteMIDI&, const Bytes&)> call;
  uint32_t length;
  uint32_t offset;
};

TEST_F(RemoteMIDITest, EveryDumpArrivesWholeAtTheInstrument) {
  namespace L = layout;
  using S = CSimulatedInstrument;
  // The calls pass on the buffer the loop makes with the length of the case. Combination 3 of bank
  // 1, for example, must land one bank and three combinations behind the start of the
  // combinations.
  const DumpCase cases[] = {
      {"program", [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(2), 9, d.data(), 1496, false); },
       L::kProgramSize, L::kProgramBankOffset + 2 * L::kProgramBankSize + 9 * L::kProgramSize},
      {"program bank", [](IRemoteMIDI& l, const Bytes& d) { return l.SendProgDump(eBankID(1), -1, d.data(), L::kProgramBankSize, false); },
       L::kProgramBankSize, L::kProgramBankOffset + L::kProgramBankSize},
      {"combination", [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(1), 3, d.data(), L::kCombiSize, false); },
       L::kCombiSize, S::kCombiBankOffset + S::kCombiBankSize + 3 * L::kCombiSize},
      {"combination bank", [](IRemoteMIDI& l, const Bytes& d) { return l.SendCombiDump(eBankID(2), -1, d.data(), S::kCombiBankSize, false); },
       S::kCombiBankSize, S::kCombiBankOffset + 2 * S::kCombiBankSize},
      {"global", [](IRemoteMIDI& l, const Bytes& d) { return l.SendGlobalDump(d.data(), L::kGlobalSize); },
       L::kGlobalSize, L::kGlobalOffset},
      {"drum kit", [](IRemoteMIDI& l, const Bytes& d) { return l.SendDrumkitDump(eBankID(0), 4, d.data(), L::kDrumKitSize, false); },
       L::kDrumKitSize, L::kDrumKitOffset + 4 * L::kDrumKitSize},
      {"arpeggio pattern", [](IRemoteMIDI& l, const Bytes& d) { return l.SendArpPatternDump(639, d.data(), L::kArpPatternSize, false); },
       L::kArpPatternSize, L::kArpPatternOffset + 639 * L::kArpPatternSize},
      {"song timbres", [](IRemoteMIDI& l, const Bytes& d) { return l.SendSongTimbreDump(127, d.data(), L::kCombiSize); },
       L::kCombiSize, S::kSongOffset + 127 * S::kSongRecordSize},
      {"current program", [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurProgDump(d.data(), L::kProgramSize); },
       L::kProgramSize, L::kCurrentProgramOffset},
      {"current combination", [](IRemoteMIDI& l, const Bytes& d) { return l.SendCurCombiDump(d.data(), L::kCombiSize); },
       L::kCombiSize, L::kCurrentCombiOffset},
  };
  CSimulatedInstrument& sim = Connected();
  uint32_t seed = 1;
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new seed for each case, so that bytes left in the image by an earlier dump cannot pass for
    // those of this one.
    const Bytes data = PatternBytes(c.length, seed++);
    ASSERT_EQ(0, c.call(*link, data));
    // No wait is needed: the call returns 0 only after the instrument has answered, and by then
    // the data is in its image.
    EXPECT_EQ(data, sim.ReadImage(c.offset, c.length));
  }
}

TEST_F(RemoteMIDITest, DumpWithWriteAndStoreFollowsWithTheRequest) {
  CSimulatedInstrument& sim = Connected();
  const Bytes program = PatternBytes(layout::kProgramSize, 4);
  // The last argument asks for the dump to be written for good, which takes a second message after
  // the dump itself.
  ASSERT_EQ(0, link->SendProgDump(eBankID(0), 1, program.data(), layout::kProgramSize, true));
  // This is that second message, not the dump: it carries no data, only the place, and its last
  // byte before F7 is the program number 1.
  EXPECT_EQ((Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x77, 0x00, 0x00, 0x00, 0x01, 0xF7}), LastReceived(sim));
  const Bytes kits = PatternBytes(layout::kDrumKitSize, 5);
  ASSERT_EQ(0, link->SendDrumkitDump(eBankID(0), 2, kits.data(), layout::kDrumKitSize, true));
  // The count is 1 after both calls, so only the drum kit was followed by a store; the program
  // took the write request checked above.
  EXPECT_EQ(1u, sim.StoreCount());
  // Bank 6 cannot take a program dump. That gives a cancelled result, while a buffer that is too
  // short gives a failure.
  EXPECT_EQ(kResultCancelled, link->SendProgDump(eBankID(6), 0, program.data(), layout::kProgramSize, false));
  // A buffer shorter than what the form sends is refused, not read past.
  EXPECT_EQ(kResultFailed, link->SendProgDump(eBankID(0), 1, program.data(), 100, false));
  // Bank -1 with number -1 stands for all banks, so the size of a single program is far too short.
  EXPECT_EQ(kResultFailed, link->SendProgDump(eBankID(-1), -1, program.data(), layout::kProgramSize, false));
}

TEST_F(RemoteMIDITest, SongDataWithoutBytesStillEndsItsMessage) {
  CSimulatedInstrument& sim = Connected();
  sim.SetSong(3, Bytes(8, 1), Bytes(4, 2));
  const Bytes events = PatternBytes(4, 1);
  // The pointer is valid but the length is 0. The song control call below goes further and passes
  // no pointer at all.
  ASSERT_EQ(0, link->SendSongEventDump(3, events.data(), 0));
  // What has to arrive is a header followed directly by F7. Left open, the message would swallow
  // whatever is sent after it.
  Bytes closed = BuildDumpHeader(0, kDumpSongEvent, 0, 3);
  closed.push_back(0xF7);
  EXPECT_EQ(closed, LastReceived(sim));
  ASSERT_EQ(0, link->SendSongControlDump(3, nullptr, 0));
  closed = BuildDumpHeader(0, kDumpSongControl, 0, 3);
  closed.push_back(0xF7);
  EXPECT_EQ(closed, LastReceived(sim));
  // Song 3 had both control and event data. The two empty dumps replaced both, and the instrument
  // now takes the song for empty.
  EXPECT_TRUE(sim.SongEmpty(3));
}

// A record of fixed size leaves whole or not at all.
TEST_F(RemoteMIDITest, DumpOfAFixedSizeRecordRefusesAShortBuffer) {
  namespace L = layout;
  // The bytes themselves do not matter: what is refused is the length passed with the pointer. The
  // cases keep only the raw pointer, so this buffer must live as long as they are called.
  const Bytes big = PatternBytes(L::kUserProgramBankCount * L::kProgramBankSize, 3);
  const void* d = big.data();
  // Most lengths are one byte short, zero, or right for one record where a bank is asked for. Drum
  // kit bank 0 gets 16 kits but needs 32, and one arpeggio pattern comes with the full length but
  // a null pointer.
  const std::pair<const char*, std::function<int32_t(IRemoteMIDI&)>> cases[] = {
      {"global, none", [](IRemoteMIDI& l) { return l.SendGlobalDump(nullptr, 0); }},
      {"global", [d](IRemoteMIDI& l) { return l.SendGlobalDump(d, L::kGlobalSize - 1); }},
      {"program bank", [d](IRemoteMIDI& l) { return l.SendProgDump(eBankID(1), -1, d, L::kProgramBankSize - 1, false); }},
      {"combination", [d](IRemoteMIDI& l) { return l.SendCombiDump(eBankID(0), 2, d, 0, false); }},
      {"combination bank", [d](IRemoteMIDI& l) { return l.SendCombiDump(eBankID(2), -1, d, L::kCombiSize, false); }},
      {"song timbres", [d](IRemoteMIDI& l) { return l.SendSongTimbreDump(5, d, L::kCombiSize - 1); }},
      {"drum kit", [d](IRemoteMIDI& l) { return l.SendDrumkitDump(eBankID(0), 40, d, 0, false); }},
      {"drum kit bank 0", [d](IRemoteMIDI& l) { return l.SendDrumkitDump(eBankID(0), -1, d, 16 * L::kDrumKitSize, false); }},
      {"arpeggio pattern", [](IRemoteMIDI& l) { return l.SendArpPatternDump(7, nullptr, L::kArpPatternSize, false); }},
      {"all arpeggio patterns", [d](IRemoteMIDI& l) { return l.SendArpPatternDump(-1, d, L::kArpPatternSize, false); }},
      {"current program", [d](IRemoteMIDI& l) { return l.SendCurProgDump(d, L::kProgramSize - 1); }},
      {"current combination", [d](IRemoteMIDI& l) { return l.SendCurCombiDump(d, 0); }},
      {"current song timbres", [d](IRemoteMIDI& l) { return l.SendCurSongTimbreDump(d, L::kCombiSize - 1); }},
  };
  CSimulatedInstrument& sim = Connected();
  const size_t before = sim.Received().size();
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kResultFailed, call(*link));
  }
  // A message sent in spite of the refusal would need time to arrive, so the count is compared
  // only when the ports are idle.
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(before, sim.Received().size());
}

// The message leaves in packets of 1024 bytes, the last one shorter.
TEST_F(RemoteMIDITest, BankDumpLeavesIn1024BytePackets) {
  CSimulatedInstrument& sim = Connected();
  // The recorder outlives the test body: the port keeps it until the end.
  struct Recorder {
    std::mutex mutex;
    std::vector<Bytes> packets;
  };
  // Shared with the receiver, which keeps its own reference. A local object would be gone while
  // the port could still call the receiver.
  auto recorder = std::make_shared<Recorder>();
  sim.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
  // Takes the place of the simulator's own receiver, so that the packets are seen as they come,
  // before they are joined into messages. It must therefore also do the answering.
  sim.Device().SetReceiver([recorder, device = &sim.Device()](const uint8_t* bytes, size_t length) {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    recorder->packets.emplace_back(bytes, bytes + length);
    // Data bytes in a SysEx message are below 0x80, so F7 as the last byte of a packet can only
    // mean the end of the message. Without the success result sent here, SendProgDump would wait
    // until it timed out.
    if (bytes[length - 1] == 0xF7) {
      const Bytes ok = BuildResult(0, 0);
      device->Send(ok.data(), ok.size());
    }
  });
  const Bytes bank = PatternBytes(layout::kProgramBankSize, 9);
  ASSERT_EQ(0, link->SendProgDump(eBankID(0), -1, bank.data(), layout::kProgramBankSize, false));
  std::lock_guard<std::mutex> lock(recorder->mutex);
  const std::vector<Bytes>& packets = recorder->packets;
  // 213 full packets and one of 745 bytes: 213 * 1024 + 745 = 218857 bytes, the length of a whole
  // program bank message.
  ASSERT_EQ(214u, packets.size());
  Bytes whole;
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_EQ(i + 1 < packets.size() ? 1024u : 745u, packets[i].size());
    whole.insert(whole.end(), packets[i].begin(), packets[i].end());
  }
  // Sizes alone would not notice packets that are swapped or repeated, so the joined bytes are
  // compared with the complete message.
  EXPECT_EQ(BuildWithData(BuildDumpHeader(0, kDumpProgramBank, 0, -1), bank.data(), layout::kProgramBankSize),
            whole);
}

TEST_F(RemoteMIDITest, ParameterChangeByteForByte) {
  CSimulatedInstrument& sim = Connected();
  ASSERT_EQ(0, link->SendParamChange(2, 0x1234, -1));
  platform::VirtualMidi::Instance().WaitIdle();
  // The id 0x1234 travels as 00 12 00 34. The value -1 is 32 one bits, which are sent as the top
  // four (0F) and four groups of seven (7F each), since a data byte may not use its top bit.
  EXPECT_EQ((Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x02, 0x00, 0x12, 0x00, 0x34, 0x0F, 0x7F, 0x7F,
                   0x7F, 0x7F, 0xF7}),
            LastReceived(sim));
  // The way back: the instrument has to put the five bytes together to -1 again, sign included.
  EXPECT_EQ(-1, sim.ParamValue(2, 0x1234));
  // Outside their modes the kit and pattern changes send nothing.
  EXPECT_EQ(0, link->SendDrumkitParamChange(33, 60, 3, 7));
  ASSERT_EQ(0, link->SendModeChange(eModeGlobal));
  ASSERT_EQ(0, link->SendDrumkitParamChange(33, 60, 3, 7));
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(7, sim.DrumkitParamValue(33, 60, 3));
}

TEST_F(RemoteMIDITest, ChangesFromThePanelAreReported) {
  CSimulatedInstrument& sim = Connected();
  sim.PanelParamChange(3, 0x0102, -5);
  sim.PanelModeChange(4);
  // Sent last on purpose: the messages arrive in order, so once this one is reported the two
  // before it have been too.
  sim.PanelSend(BuildMasterVolume(0, 0x40));
  ASSERT_TRUE(callback.WaitFor("MasterVolume", 1));
  EXPECT_EQ((std::vector<int64_t>{3, 0x0102, -5}), callback.Reports("ParamChange").at(0).args);
  EXPECT_EQ((std::vector<int64_t>{4}), callback.Reports("ModeChange").at(0).args);
  // The byte 0x40 fills both 7-bit halves of the value: 64 * 128 + 64 = 8256.
  EXPECT_EQ((std::vector<int64_t>{8256}), callback.Reports("MasterVolume").at(0).args);
  // A mode change from the panel is not only reported but also changes the mode the link itself
  // holds.
  EXPECT_EQ(eModeMulti, link->GetMode());
}

TEST_F(RemoteMIDITest, MessageCutShortAfterItsFirstPartDoesNotSwallowTheNext) {
  CSimulatedInstrument& sim = Connected();
  // More than one part's worth of a current program dump, then no F7: the input
  // has already handed on the first part when the next message begins.
  Bytes cut = BuildCurDumpHeader(0, 0);
  // 0x11 is a valid data byte, so nothing in the filling ends the message early; it simply stops
  // without F7.
  cut.resize(cut.size() + 5000, 0x11);
  sim.PanelSend(cut);
  sim.PanelSend(BuildParamChange(0, 3, 0x0102, -5));
  ASSERT_TRUE(callback.WaitFor("ParamChange", 1));
  // The values must be exact: had the new message been joined to the open one, they would be lost
  // or wrong.
  EXPECT_EQ((std::vector<int64_t>{3, 0x0102, -5}), callback.Reports("ParamChange").at(0).args);
  // The piece that did arrive must not be reported as a dump.
  EXPECT_EQ(0u, callback.Reports("CurProgDump").size());
}

// The same cut short by channel messages: they reach the link at once instead
// of being collected into the message that never ends.
TEST_F(RemoteMIDITest, ChannelMessagesAfterAMessageCutShortAreTracked) {
  CSimulatedInstrument& sim = Connected();
  ASSERT_EQ(eModeProgPlay, link->GetMode());
  Bytes cut = BuildCurDumpHeader(0, 0);
  cut.resize(cut.size() + 5000, 0x11);
  sim.PanelSend(cut);
  // Bank select 0 and 1 followed by program 7: the report {1, 7} is possible only if all three
  // messages were understood one by one.
  sim.PanelSend({0xB0, 0x00, 0x00});
  sim.PanelSend({0xB0, 0x20, 0x01});
  sim.PanelSend({0xC0, 0x07});
  ASSERT_TRUE(callback.WaitFor("ProgramChange", 1));
  EXPECT_EQ((std::vector<int64_t>{1, 7}), callback.Reports("ProgramChange").at(0).args);
  // A complete SysEx message afterwards shows that the input has left the broken one behind and
  // collects again from the start.
  sim.PanelSend(BuildParamChange(0, 3, 0x0102, -5));
  ASSERT_TRUE(callback.WaitFor("ParamChange", 1));
  EXPECT_EQ(0u, callback.Reports("CurProgDump").size());
}

// A combination dump of a bank the image may not hold is reported all the
// same; headers without their spare byte are no dumps.
TEST_F(RemoteMIDITest, DumpsAreReportedByTheirHeaderWhole) {
  CSimulatedInstrument& sim = Connected();
  const Bytes combi = PatternBytes(layout::kCombiSize, 3);
  // This program dump header, and the one for the current program in the next line, end one byte
  // too early. Each is closed with F7 and so forms a complete message, but not a dump.
  sim.PanelSend({0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x73, 0x00, 0x02, 0x00, 0x05, 0xF7});
  sim.PanelSend({0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x75, 0x00, 0xF7});
  // The header's bank byte 0x40 is reported as bank 7. Being sent last, this dump also tells when
  // the two short headers have been dealt with.
  sim.PanelSend(BuildWithData(BuildDumpHeader(0, kDumpCombi, 0x40, 5), combi.data(), layout::kCombiSize));
  ASSERT_TRUE(callback.WaitFor("CombiDump", 1));
  EXPECT_EQ((std::vector<int64_t>{7, 5}), callback.Reports("CombiDump")[0].args);
  EXPECT_EQ(combi, callback.Reports("CombiDump")[0].bytes);
  EXPECT_TRUE(callback.Reports("ProgDump").empty());
  EXPECT_TRUE(callback.Reports("CurProgDump").empty());
}

// --- Results, timeouts, cancel, busy ------------------------------------------------

TEST_F(RemoteMIDITest, InstrumentStatusesBecomeResultCodes) {
  CSimulatedInstrument& sim = Connected();
  const Bytes program = PatternBytes(layout::kProgramSize, 1);
  // Each of these faults applies to one request only, so each call below meets just the status set
  // right before it.
  sim.FailNextRequest(3);
  EXPECT_EQ(kStatus(3), link->SendProgDump(eBankID(0), 0, program.data(), layout::kProgramSize, false));
  sim.FailNextRequest(0x41);
  // The status 0x41 does not keep its number; it comes back as the general 0xFF.
  EXPECT_EQ(kStatus(0xFF), link->SendModeChange(2));
  sim.FailNextRequest(1);
  EXPECT_EQ(kStatus(1), link->SendGlobalDumpReq());
  sim.FailNextRequest(0);  // a success status where a dump was expected is a failure
  EXPECT_EQ(kResultFailed, link->SendGlobalDumpReq());
  // Nothing is left over from the failures: the same dump that failed with status 3 now succeeds.
  EXPECT_EQ(0, link->SendProgDump(eBankID(0), 0, program.data(), layout::kProgramSize, false));
}

TEST_F(RemoteMIDITest, RequestTimesOutOnlyWhenItsTimeHasPassed) {
  CSimulatedInstrument& sim = Connected();
  // A silent instrument still records what it receives, which is how the test knows that the
  // request is out.
  sim.SetSilent(true);
  const size_t before = sim.Received().size();
  EXPECT_EQ(kResultTimeout, WithClockMovedAfter(sim, before + 1, 1000, [&] { return link->SendModeAndStateReq(); }));
  // Short of its time the wait still takes the answer.
  auto result = std::async(std::launch::async, [&] { return link->SendModeAndStateReq(); });
  ASSERT_TRUE(sim.WaitForReceived(before + 2));
  // 900 ms is short of the 1000 ms that ended the request above. The jump comes only after the
  // request has arrived, so that it counts against this request's time.
  clock->Jump(900);
  // The instrument is still silent, so the reply is sent by hand. The waiting request accepts it
  // as its answer.
  sim.PanelSend(BuildModeAndStateReply(0, MODEANDSTATE{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(0, result.get());
  sim.SetSilent(false);
  EXPECT_EQ(0, link->SendModeAndStateReq());
}

TEST_F(RemoteMIDITest, CancelEndsABankTransmissionWithF7AndBlocksUntilTheWindowCloses) {
  CSimulatedInstrument& sim = Connected();
  // Slow enough for the window to show progress while the bank is still leaving, so that there is
  // something left to cancel.
  sim.Device().SetPacing(platform::VirtualMidiPacing{200'000, 1024});
  const size_t beforeWindow = sim.Received().size();
  ASSERT_TRUE(link->UIActivate());
  // The window's All Sound Off leaves through the timed queue; let it arrive so
  // that it is not taken for the cut dump below.
  ASSERT_TRUE(sim.WaitForReceived(beforeWindow + 1));
  ASSERT_TRUE(link->UIConfigure("PROGRAM A", 1024, 1024, 0));
  // Also serves as the mark that the hook has done its work: the busy result is not 0, so later
  // changes of the window skip the block.
  int32_t nested = 0;
  std::future<int32_t> other;
  presenter.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    // At 5 percent the transfer is surely under way. Both attempts must be refused before Cancel
    // is pressed, since afterwards they would be answered with cancelled instead of busy.
    if (window.Percentage() >= 5 && nested == 0) {
      nested = link->SendParamChange(2, 1, 1);  // on the waiting thread
      other = std::async(std::launch::async, [&] { return link->SendParamChange(2, 1, 1); });
      // Waits until the other thread has its answer, which it must get while this transfer still
      // runs. If a busy link made callers queue up instead, the test would stand still here.
      other.wait();
      window.PressCancel();
    }
  };
  const Bytes bank = PatternBytes(layout::kProgramBankSize, 2);
  const size_t before = sim.Received().size();
  EXPECT_EQ(kResultCancelled, link->SendProgDump(eBankID(0), -1, bank.data(), layout::kProgramBankSize, false));
  presenter.OnChange = nullptr;
  EXPECT_EQ(kResultBusy, nested);
  EXPECT_EQ(kResultBusy, other.get());
  ASSERT_TRUE(sim.WaitForReceived(before + 1));
  const Bytes cut = LastReceived(sim);
  EXPECT_EQ(0xF7, cut.back());
  // A whole bank message has 218857 bytes, so a shorter one was cut off. The F7 checked before
  // shows that it was still closed properly.
  EXPECT_LT(cut.size(), 218857u);
  EXPECT_TRUE(link->UIIsAborted());
  // The cancel stays in force as long as the window is active: further calls are turned away
  // without a new press. UIDeactivate clears it, and the same call then succeeds.
  EXPECT_EQ(kResultCancelled, link->SendParamChange(2, 1, 1));
  link->UIDeactivate();
  EXPECT_FALSE(link->UIIsAborted());
  EXPECT_EQ(0, link->SendParamChange(2, 1, 1));
}

TEST_F(RemoteMIDITest, CancelDuringADumpDiscardsTheRestOfIt) {
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(8);
  sim.Device().SetPacing(platform::VirtualMidiPacing{200'000, 1024});
  // The window may change again after the press, and Cancel is to be pressed only once.
  bool pressed = false;
  presenter.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    if (window.Percentage() >= 5 && !pressed) {
      pressed = true;
      window.PressCancel();
    }
  };
  EXPECT_EQ(kResultCancelled, link->SendProgDumpReq(eBankID(0), -1));
  presenter.OnChange = nullptr;
  // The bank goes on arriving; once all of it is in, nothing of it has been reported.
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  EXPECT_TRUE(callback.Reports("ProgDump").empty());
  // The next dump arrives whole.
  ASSERT_EQ(0, link->SendProgDumpReq(eBankID(0), 3));
  const auto reports = callback.Reports("ProgDump");
  // Exactly one report, and its bytes are those of program 3: nothing of the cancelled bank has
  // been mixed into it.
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(sim.ReadImage(layout::kProgramBankOffset + 3 * layout::kProgramSize, layout::kProgramSize),
            reports[0].bytes);
}

TEST_F(RemoteMIDITest, FullOutputQueueIsReported) {
  Connected();
  const uint8_t note[3] = {0x90, 60, 100};
  // Far enough ahead that no message falls due while the loop runs. Otherwise places would become
  // free and the queue would not fill up.
  const int64_t later = LinkTimeStampNow() + 60'000'000;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(0, link->SendShortMsg(later, note, 3));
  // The queue takes 1024 messages; the next one is refused with a code of its own and does not
  // push out an older one.
  EXPECT_EQ(kResultQueueFull, link->SendShortMsg(later, note, 3));
}

// Other receivers keep the main loop busy while a bank dump is requested with
// its window: dispatchers made before it (so many that their ids run through
// the numbers the window's events carry) and one made during its modal run.
// The request returns when its dump has arrived, and every event reaches the
// dispatcher it was posted to.
TEST_F(RemoteMIDITest, DumpRequestUnderDispatcherTrafficReturnsWithItsDump) {
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(12);
  sim.Device().SetPacing(platform::VirtualMidiPacing{1'000'000, 1024});
  // Declared before the dispatchers that post to it, so it is destroyed after them. The count is
  // atomic because the traffic thread reads it while the main loop raises it.
  struct Counter : IAsyncDispatchHandler {
    void OnAsyncTimer(int32_t) override {}
    void OnAsyncEvent(int32_t, int32_t) override { ++events; }
    std::atomic<int64_t> events{0};
  } counter;
  std::vector<std::unique_ptr<IAsyncDispatch>> before;
  for (int32_t i = 0; i < 128; ++i) before.emplace_back(AsyncDispatchCreate());
  std::atomic<bool> stop{false};
  std::atomic<int64_t> posted{0};
  std::thread traffic([&] {
    // Goes round all 128 dispatchers, so that the events of every one of them keep coming during
    // the whole transfer.
    for (size_t i = 0; !stop; i = (i + 1) % before.size()) {
      before[i]->NotifyEvent(&counter, 1, 0, false);
      // A steady flow that keeps a few hundred events ahead of the main loop.
      ++posted;
      while (posted - counter.events > 256 && !stop) std::this_thread::yield();
    }
  });
  std::unique_ptr<IAsyncDispatch> during;
  presenter.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    // Makes the second kind of dispatcher once, from inside the modal run. The 5 percent make sure
    // that the transfer has really begun.
    if (during || window.Percentage() < 5) return;
    during.reset(AsyncDispatchCreate());
    during->NotifyEvent(&counter, 2, 0, true);
    ++posted;
  };
  TestClock& time = InstallClock(1);
  // Starts as pending, so that a result which was not set could not be taken for success.
  int32_t result = ProgressWithUI::kPending;
  size_t dumpsAtReturn = 0;
  {
    // Lives only as long as the request. It is handed two ways to act on a stuck wait: moving the
    // clock on and closing the window. Jump takes milliseconds, hence the division.
    ModalWatchdog watchdog([&time](uint64_t micros) { time.Jump(micros / 1000); },
                           [this] { link->UIDeactivate(); });
    result = link->SendProgDumpReq(eBankID(2), -1);
    // Counted at once, before the main loop runs again. A dump that arrived only after the return
    // would otherwise look as if it had been in time.
    dumpsAtReturn = callback.Reports("ProgDump").size();
  }
  // The thread has to be finished before the final comparison, or posted would still be growing.
  stop = true;
  traffic.join();
  presenter.OnChange = nullptr;
  EXPECT_EQ(0, result);
  EXPECT_TRUE(during != nullptr) << "the window showed no progress";
  ASSERT_EQ(1u, dumpsAtReturn);
  EXPECT_EQ(sim.ReadImage(layout::kProgramBankOffset + 2 * layout::kProgramBankSize, layout::kProgramBankSize),
            callback.Reports("ProgDump")[0].bytes);
  // Up to a few hundred events may still be queued, and only a running main loop hands them out.
  // An event that went to the wrong dispatcher would leave the two counts apart.
  EXPECT_TRUE(testsupport::RunLoopUntil([&] { return counter.events == posted; }, "every posted event to be handled"));
  EXPECT_EQ(posted.load(), counter.events.load());
}

// --- Unasked dumps ---------------------------------------------------------------------

TEST_F(RemoteMIDITest, LargeUnaskedDumpOpensAReceiveTransfer) {
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(21);
  // The search in Connected() has already shown a window, so the test counts from here instead of
  // from zero.
  const int32_t shows = presenter.ShowCount();
  // A small dump (global data) arrives without a window.
  sim.PanelSend(BuildWithData(BuildDumpHeader(0, kDumpGlobal, 0, -1),
                              sim.ReadImage(0, layout::kGlobalSize).data(), layout::kGlobalSize));
  // Waits by running the main loop, not by blocking on the callback: a window for this dump would
  // be opened by that loop and has to get its chance to show up in the count.
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !callback.Reports("GlobalDump").empty(); }, "the global dump"));
  EXPECT_EQ(shows, presenter.ShowCount());
  // A program bank arrives slowly enough for the main loop to see it begin.
  sim.Device().SetPacing(platform::VirtualMidiPacing{400'000, 48});
  const Bytes bank = sim.ReadImage(layout::kProgramBankOffset, layout::kProgramBankSize);
  sim.PanelSend(BuildWithData(BuildDumpHeader(0, kDumpProgramBank, 0, -1), bank.data(), layout::kProgramBankSize));
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !callback.Reports("ProgDump").empty(); }, "the program dump"));
  // One window for the whole bank, not one for each part that arrives.
  EXPECT_EQ(shows + 1, presenter.ShowCount());
  EXPECT_EQ("Receiving...", presenter.Texts().back().substr(0, 12));
  EXPECT_EQ(bank, callback.Reports("ProgDump").at(0).bytes);
  // The dump is reported before the window is necessarily gone; the work left on the main loop has
  // to run before the check.
  platform::RunPending();
  EXPECT_EQ(nullptr, presenter.ShownWindow());
}

// The dump's last part lands while its receive transfer begins, before the
// transfer waits: the transfer must not wait for an end that has already come.
TEST_F(RemoteMIDITest, UnaskedDumpEndingWhileItsTransferBeginsEndsTheTransfer) {
  CSimulatedInstrument& sim = Connected();
  sim.FillImage(5);
  const Bytes bank = sim.ReadImage(layout::kProgramBankOffset, layout::kProgramBankSize);
  const Bytes dump = BuildWithData(BuildDumpHeader(0, kDumpProgramBank, 0, -1), bank.data(), layout::kProgramBankSize);
  // All but the last 100 bytes are sent first. That is enough to start the receive transfer, while
  // the end is held back until its window opens.
  const size_t cut = dump.size() - 100;
  // Queued on the main loop behind the transfer: it runs inside the
  // transfer's wait when there is one, and then ends it.
  struct Probe : IAsyncDispatchHandler {
    std::function<void()> run;
    // Tells the main loop run below when to stop, whether or not the transfer was still waiting.
    bool ran = false;
    void OnAsyncTimer(int32_t) override {}
    void OnAsyncEvent(int32_t, int32_t) override {
      ran = true;
      run();
    }
  } probe;
  // The actual verdict: set if the window is still open when the probe runs, which means that the
  // transfer was waiting for an end already received.
  bool waited = false;
  probe.run = [&] {
    if (platform::CHeadlessProgressWindow* window = presenter.ShownWindow()) {
      waited = true;
      // Ends such a wait, so that a broken transfer shows up as a failed check and not as a test
      // that hangs.
      window->PressCancel();
    }
  };
  const std::unique_ptr<IAsyncDispatch> dispatch(AsyncDispatchCreate());
  bool began = false;
  presenter.OnChange = [&](platform::CHeadlessProgressWindow&) {
    if (began) return;
    // Set before anything is sent, because the hook can be called again for the same window.
    began = true;  // the transfer's window opens
    sim.PanelSend(Bytes(dump.begin() + cut, dump.end()));
    // This blocks the main thread, so the report must come from the receiving side. Only when the
    // dump is known to be complete may the probe be queued; earlier it could find a wait that was
    // still justified.
    EXPECT_TRUE(callback.WaitFor("ProgDump", 1));
    dispatch->NotifyEvent(&probe, 0, 0, true);
  };
  sim.PanelSend(Bytes(dump.begin(), dump.begin() + cut));
  // The first part has to be in before the main loop runs, so that the transfer starts from data
  // already received and not in the middle of its arrival.
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return probe.ran; }, "the probe to run"));
  presenter.OnChange = nullptr;
  EXPECT_TRUE(began);
  EXPECT_FALSE(waited);
  EXPECT_EQ(nullptr, presenter.ShownWindow());
  EXPECT_EQ(bank, callback.Reports("ProgDump").at(0).bytes);
}

// --- Faults ---------------------------------------------------------------------------

TEST_F(RemoteMIDITest, FaultsEndWithTheirCodeAndLeaveTheLinkUsable) {
  // Each case breaks one thing, checks the result code, and then asks for a program to show that
  // the fault has left nothing behind.
  CSimulatedInstrument& sim = Connected();
  struct Fault {
    const char* name;
    std::function<void()> inject;
    // For cases with clockMs this runs on another thread, while the test thread moves the clock.
    std::function<int32_t()> call;
    int32_t expected;
    uint64_t clockMs;  // moved once the request is out; 0: not needed
  };
  // An answer delayed by 500 ms is still in time; one delayed by 1500 ms is overtaken by the 1000
  // ms jump. A dump cut at 500 bytes fails at once if it is closed, but times out if it stays
  // open. A changed byte 2 names another channel, so the reply is ignored and time runs out, while
  // an F7 at byte 100 ends the dump early and fails it.
  const Fault faults[] = {
      {"delay within the timeout", [&] { sim.SetAnswerDelay(500); }, [&] { return link->SendModeAndStateReq(); }, 0, 500},
      {"delay beyond the timeout", [&] { sim.SetAnswerDelay(1500); }, [&] { return link->SendModeAndStateReq(); },
       kResultTimeout, 1000},
      {"dropped answer", [&] { sim.DropNextAnswers(); }, [&] { return link->SendModeAndStateReq(); }, kResultTimeout, 1000},
      {"truncated dump", [&] { sim.TruncateNextAnswer(500, true); }, [&] { return link->SendProgDumpReq(eBankID(0), 3); },
       kResultFailed, 0},
      {"unterminated dump", [&] { sim.TruncateNextAnswer(500, false); }, [&] { return link->SendProgDumpReq(eBankID(0), 3); },
       kResultTimeout, 1000},
      {"corrupted channel", [&] { sim.CorruptNextAnswer(2, 0x35); }, [&] { return link->SendModeAndStateReq(); },
       kResultTimeout, 1000},
      {"corrupted data byte", [&] { sim.CorruptNextAnswer(100, 0xF7); }, [&] { return link->SendProgDumpReq(eBankID(0), 3); },
       kResultFailed, 0},
      {"error status", [&] { sim.FailNextRequest(5); }, [&] { return link->SendProgDumpReq(eBankID(0), 3); }, kStatus(5), 0},
      {"silence", [&] { sim.SetSilent(true); }, [&] { return link->SendCurProgDumpReq(); }, kResultTimeout, 1000},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    f.inject();
    const size_t before = sim.Received().size();
    const int32_t r = f.clockMs == 0 ? f.call() : WithClockMovedAfter(sim, before + 1, f.clockMs, f.call);
    EXPECT_EQ(f.expected, r);
    // Silence and delay last until they are taken back, unlike the faults that hit one answer
    // only. Both are reset after every case, whichever was set.
    sim.SetSilent(false);
    sim.SetAnswerDelay(0);
    // What is left of the faulty answer should arrive before the reports are cleared, or it could
    // be counted for the request that follows.
    platform::VirtualMidi::Instance().WaitIdle();
    callback.Clear();
    ASSERT_EQ(0, link->SendProgDumpReq(eBankID(0), 3));
    EXPECT_EQ(sim.ReadImage(layout::kProgramBankOffset + 3 * layout::kProgramSize, layout::kProgramSize),
              callback.Reports("ProgDump").at(0).bytes);
  }
}

// A timer of the main loop disconnects the link while a request waits in its
// window for an answer that will not come: the request ends at once with a
// failure, and the link connects again afterwards.
TEST_F(RemoteMIDITest, DisconnectFromAHandlerInsideTheTransfersOwnWaitEndsIt) {
  CSimulatedInstrument& sim = Connected();
  TestClock& time = InstallClock(1);
  // Three rounds, so that connecting again after such an end is itself followed by another
  // disconnect of the same kind.
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      ASSERT_TRUE(link->Connect(&callback, false));
    }
    sim.SetSilent(true);
    bool ran = false;
    // Due well inside the request's wait of ten seconds.
    const uint64_t timer = platform::AddTimer(50'000, 0, [&](uint64_t) {
      link->Disconnect();
      ran = true;
    });
    int32_t result = ProgressWithUI::kPending;
    {
      ModalWatchdog watchdog([&time](uint64_t micros) { time.Jump(micros / 1000); },
                             [this] { link->UIDeactivate(); });
      result = link->SendGlobalDumpReq();
    }
    // The handler captures `ran` by reference, and that variable ends with the round, so the timer
    // must not outlive it.
    platform::RemoveTimer(timer);
    EXPECT_TRUE(ran);
    // A failure and not a timeout: the request was ended by the disconnect and did not just run
    // out of time.
    EXPECT_EQ(kResultFailed, result);
    EXPECT_FALSE(link->GetConnectionState(nullptr, nullptr, nullptr, nullptr));
    // The next Connect needs an instrument that answers the search.
    sim.SetSilent(false);
  }
  ASSERT_TRUE(link->Connect(&callback, false));
  EXPECT_EQ(0, link->SendGlobalDumpReq());
}

TEST_F(RemoteMIDITest, VanishingInstrumentEndsEveryWaitAndDisconnectReturns) {
  {
    CSimulatedInstrument& sim = Connected();
    // The bank message is 218857 bytes long, so the instrument disappears near its beginning while
    // most of it has still to be sent.
    sim.VanishAfterReceiving(5000);
    const Bytes bank = PatternBytes(layout::kProgramBankSize, 6);
    EXPECT_EQ(kResultFailed, link->SendProgDump(eBankID(0), -1, bank.data(), layout::kProgramBankSize, false));
    EXPECT_EQ(kResultFailed, link->SendParamChange(2, 1, 1));
    // The disconnect has no instrument left to talk to, and must still return.
    link->Disconnect();
    instruments.clear();
  }
  {
    CSimulatedInstrument& sim = Connected();
    sim.VanishWhileAnswering(3000);
    const size_t before = sim.Received().size();
    // The global dump request waits for ten seconds, so 11 seconds are needed here, not the one
    // second that is enough elsewhere. Here the loss shows as a timeout, while the interrupted
    // transmission above failed.
    EXPECT_EQ(kResultTimeout, WithClockMovedAfter(sim, before + 1, 11'000, [&] {
                return link->SendGlobalDumpReq();
              }));
    link->Disconnect();
    instruments.clear();
  }
  CSimulatedInstrument& sim = AddInstrument();
  // The link object that lost its instrument is used again with a new one; no new link is made.
  EXPECT_TRUE(link->Connect(&callback, false));
  EXPECT_EQ(0, link->SendGlobalDumpReq());
  (void)sim;
}

// --- Program changes --------------------------------------------------------------------

TEST_F(RemoteMIDITest, ProgramChangesLeaveWithTheirBankSelects) {
  CSimulatedInstrument& sim = Connected();
  ASSERT_EQ(eModeProgPlay, link->GetMode());
  const size_t before = sim.Received().size();
  // Each program change leaves as three messages: CC0, CC32 and the change itself. That makes nine
  // for the three calls awaited below.
  ASSERT_EQ(0, link->SendProgramChange(eBankID(6), 10));
  ASSERT_EQ(0, link->SendProgramChange(eBankID(16), 0));
  // The map applies to the calls after it: bank 1 now goes out as CC0 63 and CC32 1, while banks 6
  // and 16 before it used 121 and 120 with CC32 0.
  link->SetBankMap(kBankMapCC0_63);
  ASSERT_EQ(0, link->SendProgramChange(eBankID(1), 0));
  ASSERT_TRUE(sim.WaitForReceived(before + 9));
  const auto all = sim.Received();
  const std::vector<Bytes> sent(all.begin() + before, all.end());
  EXPECT_EQ((std::vector<Bytes>{{0xB0, 0, 121}, {0xB0, 32, 0}, {0xC0, 10},
                                 {0xB0, 0, 120}, {0xB0, 32, 0}, {0xC0, 0},
                                 {0xB0, 0, 63}, {0xB0, 32, 1}, {0xC0, 0}}),
            sent);
  // The program is in the high byte and the bank in the low one: program 0 of bank 1, the last
  // pair sent.
  EXPECT_EQ(0x0001, link->GetBnkPgmPair());
  link->SendModeChange(eModeCombiPlay);
  // In combination mode bank 3 is refused, so the answer for the same bank number can depend on
  // the mode.
  EXPECT_EQ(kResultFailed, link->SendProgramChange(eBankID(3), 5));
}

TEST_F(RemoteMIDITest, ReceivedProgramChangesAreTrackedByMode) {
  CSimulatedInstrument& sim = Connected();
  // CC0 0x79 is 121. Together with CC32 2 it gives bank 8, in line with bank 6 being sent as 121
  // and 0.
  sim.PanelSend({0xB0, 0x00, 0x79});
  sim.PanelSend({0xB0, 0x20, 0x02});
  sim.PanelSend({0xC0, 0x07});
  ASSERT_TRUE(callback.WaitFor("ProgramChange", 1));
  EXPECT_EQ((std::vector<int64_t>{8, 7}), callback.Reports("ProgramChange").at(0).args);
  // Program 7 in the high byte, bank 8 in the low byte.
  EXPECT_EQ(0x0708, link->GetBnkPgmPair());
  // The three messages are also passed on one by one, the two bank selects as well as the program
  // change.
  EXPECT_TRUE(callback.WaitFor("ShortMsg", 3));

  ASSERT_EQ(0, link->SendModeChange(eModeCombiPlay));
  // In combination mode a CC32 value above 7 counts one less, so 9 gives bank 8.
  sim.PanelSend({0xB0, 0x20, 0x09});
  sim.PanelSend({0xC0, 0x03});
  ASSERT_TRUE(callback.WaitFor("ProgramChange", 2));
  EXPECT_EQ((std::vector<int64_t>{8, 3}), callback.Reports("ProgramChange").at(1).args);

  // In multi mode with the song stopped a track's program change is only forwarded.
  ASSERT_EQ(0, link->SendModeChange(eModeMulti));
  sim.PanelSend({0xC3, 0x05});
  // 0xFA is the MIDI Start message. From here on the song counts as running, and program changes
  // of its tracks are reported as TimbreSound.
  sim.PanelSend({0xFA});
  sim.PanelSend({0xB3, 0x00, 0x79});
  sim.PanelSend({0xC3, 0x06});  // no CC32 yet: the bank is unknown
  sim.PanelSend({0xB3, 0x20, 0x01});
  sim.PanelSend({0xC3, 0x07});
  ASSERT_TRUE(callback.WaitFor("TimbreSound", 2));
  // The first report carries program 6, not 5, so the change sent before the start was not
  // reported. The 3 is the channel of 0xC3, and -1 stands for the unknown bank.
  EXPECT_EQ((std::vector<int64_t>{4, 3, -1, 6}), callback.Reports("TimbreSound").at(0).args);
  // With CC32 1 now known beside CC0 121, the bank is 7.
  EXPECT_EQ((std::vector<int64_t>{4, 3, 7, 7}), callback.Reports("TimbreSound").at(1).args);
  EXPECT_TRUE(link->GetSongRunning());
  EXPECT_EQ((std::vector<int64_t>{0xFA, 1, 0}), callback.Reports("PlayStopContinue").at(0).args);
}

// Program changes and bank selects count on the global channel only; every
// message is passed on all the same. One that holds a status byte where its
// data belongs is no message: it is neither tracked nor passed on.
TEST_F(RemoteMIDITest, ProgramChangesCountOnTheGlobalChannelOnly) {
  CSimulatedInstrument::Config config;
  config.globalChannel = 5;
  CSimulatedInstrument& sim = AddInstrument(config);
  link = std::make_unique<CRemoteMIDIImpl>();
  ASSERT_TRUE(link->Connect(&callback, false));
  ASSERT_EQ(eModeProgPlay, link->GetMode());
  // Channel 5 is the global one; 4 and 6 are its neighbours. The fifth and sixth messages are on
  // the right channel, but 0x85 and 0x81 have their top bit set and cannot be data. Only the last
  // message may count as a program change.
  const std::vector<Bytes> sent = {{0xB4, 0x00, 0x79}, {0xB6, 0x20, 0x02}, {0xC4, 0x07}, {0xC6, 0x07},
                                   {0xC5, 0x85}, {0xB5, 0x20, 0x81}, {0xC5, 0x07}};
  for (const Bytes& m : sent) sim.PanelSend(m);
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  // The bank selects of other channels left the global one unknown: bank 0 in program mode.
  const auto programs = callback.Reports("ProgramChange");
  ASSERT_EQ(1u, programs.size());
  // Taking the bank selects of channels 4 and 6 together would have given 121 and 2, which is bank
  // 8. The reported 0 shows that neither was used.
  EXPECT_EQ((std::vector<int64_t>{0, 7}), programs[0].args);
  std::vector<Bytes> forwarded;
  for (const auto& r : callback.Reports("ShortMsg")) forwarded.push_back(r.bytes);
  // All messages except the two broken ones, in the order in which they were sent.
  EXPECT_EQ((std::vector<Bytes>{sent[0], sent[1], sent[2], sent[3], sent[6]}), forwarded);
}

// In combination mode the bank is the CC32 value (above 7 one less); before
// any bank select since the connect it is unknown.
TEST_F(RemoteMIDITest, CombinationBankOfAProgramChange) {
  CSimulatedInstrument& sim = Connected();
  ASSERT_EQ(0, link->SendModeChange(eModeCombiPlay));
  sim.PanelSend({0xC0, 0x03});
  ASSERT_TRUE(callback.WaitFor("ProgramChange", 1));
  EXPECT_EQ((std::vector<int64_t>{-1, 3}), callback.Reports("ProgramChange").at(0).args);
  // The unknown bank -1 is kept in one byte as 0xFF, below program 3 in the high byte.
  EXPECT_EQ(0x03FF, link->GetBnkPgmPair());
  // The values on both sides of the step: 7 stays 7, and 8 becomes 7 as well, so both changes are
  // reported with the same bank.
  for (uint8_t cc32 : {uint8_t{7}, uint8_t{8}}) {
    sim.PanelSend({0xB0, 0x20, cc32});
    sim.PanelSend({0xC0, 0x04});
  }
  ASSERT_TRUE(callback.WaitFor("ProgramChange", 3));
  EXPECT_EQ((std::vector<int64_t>{7, 4}), callback.Reports("ProgramChange").at(1).args);
  EXPECT_EQ((std::vector<int64_t>{7, 4}), callback.Reports("ProgramChange").at(2).args);
  // Program 4 of bank 7: a later bank select has replaced the unknown bank.
  EXPECT_EQ(0x0407, link->GetBnkPgmPair());
}

}  // namespace

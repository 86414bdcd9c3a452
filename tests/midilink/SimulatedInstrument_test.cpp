/*
 * Exercises a simulated instrument over real MIDI ports and checks its answers, its memory image
 * and the faults it can be told to produce. HostPorts sends messages through the output port,
 * while the input port's callbacks queue arrivals from the receive thread for the test to read in
 * order. Tests compare those replies byte for byte, or look into the instrument directly to see
 * what a message changed. Requests that bring no answer need a wait on the instrument or a later
 * answered request before their effect is checked.
 */
#include "tests/support/SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "foundation/XEvent.h"
#include "midilink/CoreMIDIEndpoints.h"
#include "midilink/CoreMIDIIn.h"
#include "midilink/CoreMIDIOut.h"
#include "platform/Clock.h"

namespace {

using namespace Z52407;
using Bytes = std::vector<uint8_t>;
namespace layout = Z52407::layout;

// Starts with the six header bytes shared by the instrument's own messages. The caller supplies
// the remainder, including the closing 0xF7 when a whole message is compared; without it the
// result serves as an expected prefix.
Bytes H(std::initializer_list<uint8_t> rest) {
  Bytes b = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D};
  for (uint8_t byte : rest) b.push_back(byte);  // insert() of a list trips a false g++ 12 bounds warning
  return b;
}

// The host's side: the product's own ports, open on the instrument.
class HostPorts : public IMIDIInCallback {
public:
  // Open takes the keys by address, so they are held in locals first. A constructor cannot use the
  // ASSERT macros, which return from the function, so a failed open is recorded and the test
  // carries on.
  explicit HostPorts(const CSimulatedInstrument& synth) {
    const MIDIDevKey out = synth.OutputKey(), in = synth.InputKey();
    EXPECT_TRUE(mOut.Open(&out, 0, 0));
    EXPECT_TRUE(mIn.Open(&in, this, 0, 0));
  }
  // The first byte picks the route, so m must not be empty: 0xF0 goes out as a long message with
  // no time limit, and other messages, such as Song Select {0xF3, 5}, go out as short ones.
  bool Send(const Bytes& m) {
    return m[0] == 0xF0 ? mOut.SendLong(m.data(), static_cast<uint32_t>(m.size()), XEvent::kInfinite)
                        : mOut.SendShort(m.data(), static_cast<uint32_t>(m.size()));
  }
  // The next message from the instrument.
  Bytes Next() {
    // The predicate looks at the queue before waiting, so a message that came earlier is returned
    // at once. After ten seconds with nothing unread the result is empty, which then fails the
    // caller's comparison instead of hanging the test.
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mCv.wait_for(lock, std::chrono::seconds(10), [&] { return mRead < mGot.size(); })) return {};
    return mGot[mRead++];
  }
  // Takes the next unread message as the answer without matching it to the request. Anything left
  // unread from before would be returned instead, so earlier messages must be consumed first.
  Bytes Ask(const Bytes& m) {
    EXPECT_TRUE(Send(m));
    return Next();
  }
  size_t Unread() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mGot.size() - mRead;
  }

private:
  void OnMIDIShort(IMIDIIn*, int64_t, const void* b, uint32_t n) override { Add(b, n); }
  void OnMIDILong(IMIDIIn*, int64_t, const void* b, uint32_t n) override { Add(b, n); }
  // Short and long messages go into one queue, which keeps their order of arrival. The bytes are
  // copied under the lock because the test thread reads the queue while the receive thread fills
  // it.
  void Add(const void* b, uint32_t n) {
    std::lock_guard<std::mutex> lock(mMutex);
    mGot.emplace_back(static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n);
    mCv.notify_all();
  }
  // The received messages outlive the ports: the input port closes first,
  // which waits for a delivery in progress on the receive thread.
  std::mutex mMutex;
  std::condition_variable mCv;
  std::vector<Bytes> mGot;
  // Index of the next unread message. Entries stay in mGot after reading, so the unread count is
  // the difference between its size and this.
  size_t mRead = 0;
  CoreMIDIOut mOut;
  CCoreMIDIIn mIn;
};

class SimulatedInstrumentTest : public ::testing::Test {
protected:
  SimulatedInstrumentTest() { synth.FillImage(7); }
  CSimulatedInstrument synth;
  // Declared after synth because it opens ports on the instrument's keys; it is also destroyed
  // first, closing the ports while the instrument still exists.
  HostPorts host{synth};
};

TEST_F(SimulatedInstrumentTest, IsFoundAsTheInstrument) {
  std::vector<MIDIDevKey> ins, outs;
  std::unique_ptr<IMIDIIn>(MIDIInCreate())->AppendEnumDevices(&ins);
  std::unique_ptr<IMIDIOut>(MIDIOutCreate())->AppendEnumDevices(&outs);
  ASSERT_EQ(1u, ins.size());
  ASSERT_EQ(1u, outs.size());
  EXPECT_EQ(synth.InputKey(), ins[0]);
  EXPECT_EQ(synth.OutputKey(), outs[0]);
  EXPECT_EQ("pocketVERSAL:MIDI OUT", ins[0].name);
}

TEST_F(SimulatedInstrumentTest, AnswersIdentityAndModeAndState) {
  EXPECT_EQ((Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x0D, 0x01, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00, 0xF7}),
            host.Ask(BuildIdentityRequest()));
  EXPECT_EQ(H({0x42, 0x02, 0x00, 0x00, 0x00, 0x00, 0xF7}), host.Ask(BuildModeAndStateRequest(0)));
}

TEST_F(SimulatedInstrumentTest, AnswersADumpRequestWithItsMemory) {
  const Bytes reply = host.Ask(BuildDumpRequest(0, kDumpProgram, 1, 5));
  // Twelve header bytes come before the packed data and one 0xF7 after it. That is why the data
  // below starts at 12 and its length is the reply's size less 13.
  ASSERT_EQ(12u + PackedSize(layout::kProgramSize) + 1u, reply.size());
  EXPECT_EQ(H({0x73, 0x00, 0x01, 0x00, 0x05, 0x24}), Bytes(reply.begin(), reply.begin() + 12));
  EXPECT_EQ(0xF7, reply.back());
  // Bank 1, program 5: one whole bank plus five records past the start of the program banks.
  const uint32_t offset = layout::kProgramBankOffset + layout::kProgramBankSize + 5 * layout::kProgramSize;
  EXPECT_EQ(synth.ReadImage(offset, layout::kProgramSize),
            UnpackSysExData(reply.data() + 12, static_cast<uint32_t>(reply.size() - 13)));

  // A current-program dump names no bank or index, so its header is 9 bytes and the packed data is
  // the reply's size less 10.
  const Bytes cur = host.Ask(BuildCurDumpRequest(0, kCurProgram));
  EXPECT_EQ(H({0x75, 0x00, 0x00}), Bytes(cur.begin(), cur.begin() + 9));
  EXPECT_EQ(synth.ReadImage(layout::kCurrentProgramOffset, layout::kProgramSize),
            UnpackSysExData(cur.data() + 9, static_cast<uint32_t>(cur.size() - 10)));

  // Kit 40 lives in bank byte 0x40 as index 8.
  const Bytes kit = host.Ask(BuildDumpRequest(0, kDumpDrumkit, 0x40, 8));
  EXPECT_EQ(H({0x73, 0x04, 0x40, 0x00, 0x08, 0x24}), Bytes(kit.begin(), kit.begin() + 12));
  // The image numbers the kits in one run, so bank byte 0x40 with index 8 is read back at record
  // 40.
  EXPECT_EQ(synth.ReadImage(layout::kDrumKitOffset + 40 * layout::kDrumKitSize, layout::kDrumKitSize),
            UnpackSysExData(kit.data() + 12, static_cast<uint32_t>(kit.size() - 13)));

  // An empty song has no timbres to give; a malformed request is refused.
  EXPECT_EQ(H({0x24, 0x03, 0xF7}), host.Ask(BuildDumpRequest(0, kDumpSongTimbre, 0, 3)));
  EXPECT_EQ(H({0x24, 0x01, 0xF7}), host.Ask(BuildDumpRequest(0, kDumpProgram, 9, 0)));
}

TEST_F(SimulatedInstrumentTest, TakesDumpsAndRefusesShortOnes) {
  Bytes program(layout::kProgramSize, 0xA5);
  EXPECT_EQ(H({0x24, 0x00, 0xF7}),
            host.Ask(BuildWithData(BuildDumpHeader(0, kDumpProgram, 3, 127), program.data(), layout::kProgramSize)));
  const uint32_t offset = layout::kProgramBankOffset + 3 * layout::kProgramBankSize + 127 * layout::kProgramSize;
  EXPECT_EQ(program, synth.ReadImage(offset, layout::kProgramSize));

  // The image is saved first because a refusal alone would not show that the 100 bytes were left
  // out of the global record.
  const Bytes before = synth.ReadImage(layout::kGlobalOffset, layout::kGlobalSize);
  Bytes global(100, 0x11);
  EXPECT_EQ(H({0x24, 0x01, 0xF7}), host.Ask(BuildWithData(BuildDumpHeader(0, kDumpGlobal, 0, -1), global.data(), 100)));
  EXPECT_EQ(before, synth.ReadImage(layout::kGlobalOffset, layout::kGlobalSize));

  // Writing the current program into a place of a bank.
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildWriteRequest(0, 0, 0, 9)));
  EXPECT_EQ(synth.ReadImage(layout::kCurrentProgramOffset, layout::kProgramSize),
            synth.ReadImage(layout::kProgramBankOffset + 9 * layout::kProgramSize, layout::kProgramSize));
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildStoreRequest(0, kStoreProgramBank, 3)));
  // Only the store request counts as a store; the dump and the write request before it leave the
  // count alone.
  EXPECT_EQ(1u, synth.StoreCount());
}

TEST_F(SimulatedInstrumentTest, TakesChangesAndModes) {
  // These three changes bring no answer, so the mode change's reply must be the next message to
  // arrive. The value -1 checks that a negative number keeps its sign on the way.
  ASSERT_TRUE(host.Send(BuildParamChange(0, 2, 0x1234, -1)));
  ASSERT_TRUE(host.Send(BuildDrumkitParamChange(0, 33, 60, 7, 5)));
  ASSERT_TRUE(host.Send(BuildArpPatternParamChange(0, 300, 5, 9, 100, 0)));
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildModeChange(0, 4)));
  EXPECT_EQ(4, synth.Mode());
  EXPECT_EQ(-1, synth.ParamValue(2, 0x1234));
  EXPECT_EQ(5, synth.DrumkitParamValue(33, 60, 7));
  EXPECT_EQ(100, synth.ArpPatternParamValue(300, 5, 9));

  EXPECT_EQ(H({0x55, 0x01, 0x00, 0xF7}), host.Ask(BuildSysExFilter(0, kFilterQuery, 0)));
  // Setting the filter is not answered. If it were, the query after it would pick up that message
  // instead of the filter's new state.
  ASSERT_TRUE(host.Send(BuildSysExFilter(0, kFilterSet, 1)));
  EXPECT_EQ(H({0x55, 0x01, 0x01, 0xF7}), host.Ask(BuildSysExFilter(0, kFilterQuery, 0)));
  EXPECT_EQ(1, synth.SysExFilter());
  EXPECT_EQ(BuildParamChange(0, 2, 0x1234, -1), synth.Received()[0]);
}

// Every parameter change it takes lands in the record the instrument keeps
// it in, whether the host sends it or the panel makes it, so that a dump or a
// write afterwards carries it; the other records stay as they were.
TEST_F(SimulatedInstrumentTest, EveryKindOfParameterChangeLandsInItsRecord) {
  const struct {
    const char* what;
    Bytes message;        // from the host; empty: the panel's change below
    uint32_t offset, size;  // the record that takes it
  } cases[] = {
      {"program edit: amp 1 level 107", BuildParamChange(0, 3, 0x0C00, 107), layout::kCurrentProgramOffset,
       layout::kProgramSize},
      {"program play: arpeggio pattern", BuildParamChange(0, 2, 0x0300, 9), layout::kCurrentProgramOffset,
       layout::kProgramSize},
      {"combination: arpeggio pattern", BuildParamChange(0, 0, 0x0300, 9), layout::kCurrentCombiOffset,
       layout::kCombiSize},
      {"multi: track 5's arpeggiator", BuildParamChange(0, 4, 0x0809, 2), layout::kCurrentSongTimbresOffset,
       layout::kSongTimbreSetSize},
      {"drum kit 33, key 60", BuildDrumkitParamChange(0, 33, 60, 3, 1),
       layout::kDrumKitOffset + 33 * layout::kDrumKitSize, layout::kDrumKitSize},
      {"user pattern 300, step 9's gate", BuildArpPatternParamChange(0, 300, 7, 9, 33, 0),
       layout::kArpPatternOffset + 300 * layout::kArpPatternSize, layout::kArpPatternSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh snapshot for each case keeps the changes of earlier cases out of the comparison.
    const Bytes all = synth.ReadImage(0, layout::kImageSize);
    const size_t received = synth.Received().size();
    ASSERT_TRUE(host.Send(c.message));
    // A parameter change has no reply to wait for, so the received count shows when the instrument
    // has it; reading the image sooner could miss the change.
    ASSERT_TRUE(synth.WaitForReceived(received + 1));
    const Bytes now = synth.ReadImage(0, layout::kImageSize);
    // The record must differ, while the bytes before and after it must match. The filled image
    // must therefore not already hold the value being sent, or a change that landed correctly
    // would look like none.
    EXPECT_NE(Bytes(all.begin() + c.offset, all.begin() + c.offset + c.size),
              Bytes(now.begin() + c.offset, now.begin() + c.offset + c.size));
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + c.offset, now.begin()));
    EXPECT_TRUE(std::equal(all.begin() + c.offset + c.size, all.end(), now.begin() + c.offset + c.size));
  }
  // The program's category and sub-category: bits 0-4 and 5-7 of its byte 650.
  const uint32_t category = layout::kCurrentProgramOffset + 650;
  // Setting all bits first shows which ones each change keeps. Category 5 replaces the low five
  // bits, 0xE0 | 5 = 0xE5; sub-category 2 then replaces the top three, 2 << 5 | 5 = 0x45.
  synth.WriteImage(category, {0xFF});
  synth.PanelParamChange(2, 0x100, 5);
  EXPECT_EQ(0xE5, synth.ReadImage(category, 1)[0]);
  synth.PanelParamChange(2, 0x101, 2);
  EXPECT_EQ(0x45, synth.ReadImage(category, 1)[0]);
}

// The store of the current song into the song Song Select chose makes that
// song one: it answers its control record whole (the host reads a song
// without one as no song at all), a new song's until one of its own comes.
TEST_F(SimulatedInstrumentTest, TheSongTheCurrentSongIsStoredIntoAnswersItsControlRecord) {
  // A refusal is 9 bytes long and a timeout gives none, so both come back as an empty record. The
  // size check also keeps the subtraction of 13 from wrapping around.
  auto control = [&] {
    const Bytes answer = host.Ask(BuildDumpRequest(0, kDumpSongControl, 0, 5));
    return answer.size() > 13 ? UnpackSysExData(answer.data() + 12, static_cast<uint32_t>(answer.size() - 13))
                              : Bytes();
  };
  ASSERT_TRUE(synth.SongEmpty(5));
  ASSERT_TRUE(host.Send({0xF3, 5}));
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildStoreRequest(0, kStoreSongTimbre, 0)));
  EXPECT_FALSE(synth.SongEmpty(5));
  const Bytes record = control();
  ASSERT_EQ(6u, record.size());
  // The tempo is stored low byte first: 0x10 and 0x27 make 0x2710, or 10000. The record sent below
  // holds 0x40 and 0x1F, or 8000, so the two can be told apart.
  EXPECT_EQ(10000, record[4] | record[5] << 8) << "a new song's tempo";

  const Bytes own = {0x00, 0x03, 0x00, 0x00, 0x40, 0x1F};
  EXPECT_EQ(H({0x24, 0x00, 0xF7}),
            host.Ask(BuildWithData(BuildDumpHeader(0, kDumpSongControl, 0, 5), own.data(), 6)));
  // Song 5 is still selected, so this stores into it again and must not put the new song's record
  // back over the one just sent.
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildStoreRequest(0, kStoreSongTimbre, 0)));
  EXPECT_EQ(own, control()) << "its own control record stays";
}

TEST_F(SimulatedInstrumentTest, PanelChangesReachTheHost) {
  // Panel changes arrive unasked, so they are read with Next. They carry the same bytes as a
  // host's change with the same arguments.
  synth.PanelParamChange(3, 0x0105, 64);
  EXPECT_EQ(BuildParamChange(0, 3, 0x0105, 64), host.Next());
  synth.PanelModeChange(0);
  EXPECT_EQ(H({0x4E, 0x00, 0xF7}), host.Next());
  synth.PanelSend({0xC0, 0x07});
  EXPECT_EQ((Bytes{0xC0, 0x07}), host.Next());
}

TEST_F(SimulatedInstrumentTest, InjectedFaults) {
  synth.FailNextRequest(3);
  EXPECT_EQ(H({0x24, 0x03, 0xF7}), host.Ask(BuildModeChange(0, 0)));
  EXPECT_EQ(2, synth.Mode());  // the failed request changed nothing

  // The dropped request is sent without waiting, since Ask would sit out its ten seconds. Both
  // answers would have the same bytes, so the unread count is what shows that just one came.
  synth.DropNextAnswers(1);
  ASSERT_TRUE(host.Send(BuildModeAndStateRequest(0)));
  EXPECT_EQ(H({0x42, 0x02, 0x00, 0x00, 0x00, 0x00, 0xF7}), host.Ask(BuildModeAndStateRequest(0)));
  EXPECT_EQ(0u, host.Unread());  // only the second was answered

  // Eight bytes are the six of the header plus 0x42 0x02, and the closing 0xF7 still follows. The
  // corruption below counts from zero, so position 7 is the 0x02 that turns into 0x05.
  synth.TruncateNextAnswer(8, true);
  EXPECT_EQ(H({0x42, 0x02, 0xF7}), host.Ask(BuildModeAndStateRequest(0)));
  synth.CorruptNextAnswer(7, 0x05);
  EXPECT_EQ(H({0x42, 0x05, 0x00, 0x00, 0x00, 0x00, 0xF7}), host.Ask(BuildModeAndStateRequest(0)));

  synth.SetSilent(true);
  ASSERT_TRUE(host.Send(BuildIdentityRequest()));
  synth.SetSilent(false);
  EXPECT_EQ(H({0x24, 0x00, 0xF7}), host.Ask(BuildModeChange(0, 2)));  // nothing came before it
}

TEST_F(SimulatedInstrumentTest, DelayedAnswerWaitsForTheClock) {
  // Starting from the present monotonic time keeps the clock from jumping when it is swapped in.
  // It counts microseconds, so the 500 millisecond delay falls due after an advance of 500000.
  platform::CManualClock clock(platform::MonotonicMicros());
  platform::SetClockForTesting(&clock);
  synth.SetAnswerDelay(500);
  ASSERT_TRUE(host.Send(BuildModeAndStateRequest(0)));
  // The answer counts as sent while it is still held back, which proves that the empty queue below
  // is due to the delay and not to an unhandled request.
  ASSERT_TRUE(synth.WaitForSent(1));
  EXPECT_EQ(0u, host.Unread());  // not due while the clock stands
  clock.Advance(500000);
  EXPECT_EQ(H({0x42, 0x02, 0x00, 0x00, 0x00, 0x00, 0xF7}), host.Next());
  // The manual clock is a local, so it must be taken out of use before it is destroyed.
  platform::SetClockForTesting(nullptr);
}

TEST_F(SimulatedInstrumentTest, VanishesInTheMiddleOfATransfer) {
  synth.VanishAfterReceiving(500);
  Bytes bank(layout::kProgramBankSize, 0x01);
  // The send has no time limit, so it reports failure because the instrument goes away partway
  // through the message.
  EXPECT_FALSE(host.Send(BuildWithData(BuildDumpHeader(0, kDumpProgramBank, 0, -1), bank.data(),
                                       layout::kProgramBankSize)));
  EXPECT_TRUE(synth.Device().IsRemoved());
}

TEST(SimulatedInstrument, VanishesWhileAnswering) {
  CSimulatedInstrument synth;
  HostPorts host(synth);
  synth.VanishWhileAnswering(1000);
  ASSERT_TRUE(host.Send(BuildDumpRequest(0, kDumpProgramBank, 0, -1)));
  // Waiting until the virtual MIDI system is idle makes the zero below mean that nothing was
  // delivered, not that it has yet to arrive.
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  EXPECT_TRUE(synth.Device().IsRemoved());
  EXPECT_EQ(0u, host.Unread());  // the cut dump never ends
}

TEST(SimulatedInstrument, OtherDevices) {
  CSimulatedInstrument::Config other;
  other.identity.familyHigh = 0x02;  // another model of the maker
  other.manufacturer = "TAVO";
  other.model = "pocketVERSAL-X";
  other.globalChannel = 5;
  CSimulatedInstrument synth(other);
  HostPorts host(synth);
  const Bytes reply = host.Ask(BuildIdentityRequest());
  DEVICEINQUIRYDATA id{};
  int32_t channel = 0;
  // Byte 2 of the reply carries the configured global channel, 5. The parser still rejects the
  // reply, because the family differs from the one it accepts.
  EXPECT_EQ(0x05, reply[2]);
  EXPECT_FALSE(ParseIdentityReply(reply.data(), static_cast<uint32_t>(reply.size()), &id, &channel));

  CSimulatedInstrument::Config mute;
  mute.answersIdentity = false;
  mute.manufacturer.reset();
  CSimulatedInstrument quiet(mute);
  std::vector<MIDIDevKey> keys;
  std::unique_ptr<IMIDIIn>(MIDIInCreate())->AppendEnumDevices(&keys);
  ASSERT_EQ(1u, keys.size());  // only the first reports the instrument's maker
  // The quiet instrument is missing from the enumeration but can still be opened by its own key.
  HostPorts host2(quiet);
  ASSERT_TRUE(host2.Send(BuildIdentityRequest()));
  // First the request must have arrived, then the system must be idle; only after both does an
  // empty queue show that the instrument chose not to answer.
  ASSERT_TRUE(quiet.WaitForReceived(1));
  ASSERT_TRUE(platform::VirtualMidi::Instance().WaitIdle());
  EXPECT_EQ(0u, host2.Unread());
}

}  // namespace

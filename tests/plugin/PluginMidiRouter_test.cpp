// The plug-in's MIDI routing against a recording model: host MIDI to the
// instrument with stamps from the frame offsets, bank selects and program
// changes choosing sounds on the message thread, the editor's MIDI through the
// worker, the instrument's MIDI to the host, the note counters, bypass, and
// every kind of bad host input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "model/XEUtils.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "sections/MultiSectionImpl.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/support/BoundedWait.h"

using namespace Z52407;
using Event = CHostEvents::Event;

namespace {

constexpr uint64_t kClockStart = 7'000'500;  // half a millisecond into one
constexpr int64_t kBlockTime = 7'000'500;

class PluginMidiRouter : public ::testing::Test {
protected:
  PluginMidiRouter() {
    platform::SetMainThread();
    platform::SetClockForTesting(&clock);
    dispatch.reset(AsyncDispatchCreate());
  }
  void SetUp() override { ASSERT_TRUE(router.Start(&model, dispatch.get())); }
  ~PluginMidiRouter() override {
    router.Stop();
    dispatch.reset();
    platform::RunPending();
    platform::SetClockForTesting(nullptr);
  }

  // One host block: the events, then the process call.
  void Block(const std::vector<Event>& events, int32_t frames = 64) {
    CHostEvents list(events);
    EXPECT_EQ(router.ProcessEvents(list.List()), 1);
    Process(frames);
  }
  // One process call; returns once the worker has sent what it may send
  // without the message thread.
  void Process(int32_t frames = 64) {
    std::vector<float> left(static_cast<size_t>(std::max(frames, 0)), 0.5f);
    std::vector<float> right(left);
    float* outputs[2] = {left.data(), right.data()};
    router.ProcessReplacing(outputs, frames);
    WaitForWorker();
  }
  // Returns at once when nothing is left or a selection waits for the message
  // thread; otherwise once the worker has looked since the call. A selection
  // the worker holds until the clock passes a stamp stays held however long
  // we wait: only the test moves the clock.
  void WaitForWorker() {
    const int before = port.passes.load();
    testsupport::SpinUntil(
        [&] { return router.Idle() || router.SelectionsPending() || port.passes.load() >= before + 2; },
        "the worker to send what the block handed on");
  }
  // The worker marks the start of each look: the second start after the call
  // ends a look that began after it.
  void WaitForLook() {
    const int before = port.passes.load();
    testsupport::SpinUntil([&] { return port.passes.load() >= before + 2; }, "the worker to look once more");
  }
  // Until the worker rests, and a wake-up it had in store (the instrument's
  // connection at the start) was spent on a look.
  void WaitForRest() {
    for (int round = 0; round < 2; ++round) {
      testsupport::SpinUntil([&] { return router.Resting(); }, "the worker to rest");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Blocks of 240 frames every 5 ms of real time, as an audio device's
  // clock gives them.
  void PlayInRealTime(int blocks) {
    std::vector<float> left(240), right(240);
    float* outputs[2] = {left.data(), right.data()};
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < blocks; ++i) {
      next += std::chrono::milliseconds(5);
      std::this_thread::sleep_until(next);
      router.ProcessReplacing(outputs, 240);
    }
  }
  // Runs the message thread's part until everything handed on is done.
  // expectIdle false: the router holds something back for the clock; two of
  // the worker's looks, with the message thread's part run around them, show
  // what it does without the clock.
  void Settle(bool expectIdle = true) {
    if (expectIdle) {
      testsupport::RunLoopUntil([&] { return router.Idle(); },
                                "the worker and the message thread to send and apply everything handed on");
      return;
    }
    for (int look = 0; look < 2; ++look) {
      platform::RunPending();
      WaitForLook();
    }
    platform::RunPending();
  }
  // The bytes of the messages sent to the instrument since the last take.
  std::vector<std::vector<uint8_t>> BytesSent() {
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& s : model.TakeSent()) bytes.push_back(s.bytes);
    return bytes;
  }
  // Messages sent to the instrument as {bytes..., time - block time}.
  std::vector<std::vector<int64_t>> SentSince(int64_t blockTime) {
    std::vector<std::vector<int64_t>> out;
    for (const auto& s : model.TakeSent()) {
      std::vector<int64_t> row(s.bytes.begin(), s.bytes.end());
      row.push_back(s.time - blockTime);
      out.push_back(row);
    }
    return out;
  }
  void Publish(eMode mode) {
    model.mode = mode;
    model.soundMode = mode == eModeMulti ? eModeMulti : static_cast<eMode>(mode & ~1);
    router.PublishState();
  }

  platform::CManualClock clock{kClockStart};
  CRecordingPort port;
  CRouterModel model;
  CPluginMidiRouter router{port};
  std::unique_ptr<IAsyncDispatch> dispatch;
};

// --- Time stamps ---

TEST_F(PluginMidiRouter, TenNotesInABlockAreStampedByTheirOffsets) {
  router.SetSampleRate(44100.0f);
  std::vector<Event> notes;
  for (int32_t k = 0; k < 10; ++k) notes.push_back({static_cast<uint8_t>(k % 2 ? 0x80 : 0x90), 60, 100, 441 * k});
  Block(notes, 4410);
  const auto sent = SentSince(kBlockTime);
  ASSERT_EQ(sent.size(), 10u);
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(sent[k], (std::vector<int64_t>{k % 2 ? 0x80 : 0x90, 60, 100, 10'000 * k})) << k;
  }
  EXPECT_EQ(router.GetBlockTime(), kBlockTime);
}

// A note is due at its block's start plus its offset, to the microsecond: a
// block kept on whole milliseconds sent the notes of a random offset up to a
// millisecond before their time.
TEST_F(PluginMidiRouter, EachBlockTakesTheClockToTheMicrosecond) {
  router.SetSampleRate(48000.0f);
  Block({{0x90, 60, 1, 48}});
  clock.Advance(1'333);
  Block({{0x90, 61, 1, 0}});
  clock.Advance(1);
  Block({{0x90, 62, 1, 1}});
  const auto sent = SentSince(kBlockTime);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].back(), 1'000);
  EXPECT_EQ(sent[1].back(), 1'333);
  EXPECT_EQ(sent[2].back(), 1'354);
}

TEST_F(PluginMidiRouter, ABlockThatStartsBeforeTheBlockBeforeIsDueSendsNothingBeforeIt) {
  router.SetSampleRate(48000.0f);
  // The first block's last offset is due 1,312 us after its start; a host
  // running ahead of its device sends the next 1,000 us later.
  Block({{0x90, 60, 100, 0}, {0x80, 60, 0, 63}});
  clock.Advance(1'000);
  Block({{0x90, 60, 100, 0}, {0x80, 60, 0, 1}, {0x90, 62, 100, 63}});
  const auto sent = SentSince(kBlockTime);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[1], (std::vector<int64_t>{0x80, 60, 0, 1'312}));
  // Held at the last stamp until the block's own offsets are later.
  EXPECT_EQ(sent[2], (std::vector<int64_t>{0x90, 60, 100, 1'312}));
  EXPECT_EQ(sent[3], (std::vector<int64_t>{0x80, 60, 0, 1'312}));
  EXPECT_EQ(sent[4], (std::vector<int64_t>{0x90, 62, 100, 2'312}));
}

TEST_F(PluginMidiRouter, HostMessagesGoOnWithTheirLengthAndSourceAndAreShown) {
  Block({{0x90, 60, 100, 0}, {0xC3, 5, 0, 0}, {0xD1, 7, 0, 0}, {0xE2, 1, 64, 0}, {0xF8, 0, 0, 0},
         {0xF3, 4, 0, 0}, {0xF0, 0, 0, 0}});
  std::vector<std::vector<uint8_t>> bytes;
  for (const auto& s : model.sent) {
    EXPECT_EQ(s.source, eChgSourceHostMIDI);
    bytes.push_back(s.bytes);
  }
  // A status without a short length (0xF0) is shown but not sent.
  EXPECT_EQ(bytes, (std::vector<std::vector<uint8_t>>{
                       {0x90, 60, 100}, {0xC3, 5}, {0xD1, 7}, {0xE2, 1, 64}, {0xF8}, {0xF3, 4}}));
  ASSERT_TRUE(port.WaitForShown(7));
  EXPECT_EQ(port.Shown().size(), 7u);
}

// The editor hears of a host's note once it is due, not as the worker sends
// it on: the drawing that wakes a resting editor would take the processor
// from the link's thread, which waits for the note's time.
TEST_F(PluginMidiRouter, TheEditorHearsOfANoteOnceItIsDue) {
  router.SetSampleRate(48000.0f);
  Block({{0x90, 60, 100, 24}, {0x80, 60, 0, 48}});  // due 500 us and 1,000 us on
  ASSERT_TRUE(model.WaitForSent(2));
  clock.Advance(499);
  WaitForLook();
  EXPECT_TRUE(port.Shown().empty()) << "shown before its due time";
  clock.Advance(1);
  ASSERT_TRUE(port.WaitForShown(1));
  clock.Advance(499);
  WaitForLook();
  EXPECT_EQ(port.Shown(), (std::vector<Msg>{{0x90, 60, 100}}));
  clock.Advance(1);
  ASSERT_TRUE(port.WaitForShown(2));
  EXPECT_EQ(port.Shown(), (std::vector<Msg>{{0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST_F(PluginMidiRouter, OutputIsSilenceAndOddOutputArraysAreSafe) {
  std::vector<float> left(64, 0.5f), right(64, 0.5f);
  float* outputs[2] = {left.data(), right.data()};
  router.ProcessReplacing(outputs, 64);
  EXPECT_EQ(left, std::vector<float>(64, 0.0f));
  EXPECT_EQ(right, std::vector<float>(64, 0.0f));
  float* missing[2] = {left.data(), nullptr};
  router.ProcessReplacing(missing, 64);
  router.ProcessReplacing(nullptr, 64);
  router.ProcessReplacing(outputs, 0);
  router.ProcessReplacing(outputs, -5);
  router.Process();
  EXPECT_EQ(router.GetBlockTime(), kBlockTime);
}

// --- Bad host input ---

struct BadInputCase {
  const char* name;
  std::vector<Event> events;
  int32_t frames;
  float rate;
  std::vector<std::vector<int64_t>> sent;  // bytes and time offset
};

class PluginMidiRouterBadInput : public PluginMidiRouter,
                                 public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(PluginMidiRouterBadInput, IsDroppedMaskedOrClamped) {
  const BadInputCase& c = GetParam();
  router.SetSampleRate(c.rate);
  Block(c.events, c.frames);
  EXPECT_EQ(SentSince(kBlockTime), c.sent);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, PluginMidiRouterBadInput,
    ::testing::Values(
        BadInputCase{"DataByteFirst", {{0x3C, 64, 0, 0}, {0x7F, 1, 2, 0}, {0x80, 60, 0, 1}}, 64, 1000.0f,
                     {{0x80, 60, 0, 1000}}},
        BadInputCase{"DataBytesAbove127", {{0x90, 200, 255, 0}}, 64, 1000.0f, {{0x90, 72, 127, 0}}},
        BadInputCase{"OffsetAtTheLastFrame", {{0x90, 1, 1, 63}}, 64, 1000.0f, {{0x90, 1, 1, 63'000}}},
        BadInputCase{"OffsetOnePastTheBlock", {{0x90, 1, 1, 64}}, 64, 1000.0f, {{0x90, 1, 1, 63'000}}},
        BadInputCase{"OffsetHoursAway", {{0x90, 1, 1, 2'000'000'000}}, 64, 1000.0f, {{0x90, 1, 1, 63'000}}},
        BadInputCase{"NegativeOffset", {{0x90, 1, 1, -7}}, 64, 1000.0f, {{0x90, 1, 1, 0}}},
        BadInputCase{"EmptyBlock", {{0x90, 1, 1, 10}}, 0, 1000.0f, {{0x90, 1, 1, 0}}},
        BadInputCase{"ZeroRate", {{0x90, 1, 1, 32}}, 64, 0.0f, {{0x90, 1, 1, 0}}},
        BadInputCase{"NaNRate", {{0x90, 1, 1, 32}}, 64, kNaN, {{0x90, 1, 1, 0}}},
        BadInputCase{"InfiniteRate", {{0x90, 1, 1, 32}}, 64, kInf, {{0x90, 1, 1, 0}}},
        BadInputCase{"NegativeRate", {{0x90, 1, 1, 32}}, 64, -48000.0f, {{0x90, 1, 1, 0}}},
        BadInputCase{"RateBelowOneHertz", {{0x90, 1, 1, 2}}, 64, 0.999f, {{0x90, 1, 1, 0}}},
        BadInputCase{"RateOfOneHertz", {{0x90, 1, 1, 2}}, 64, 1.0f, {{0x90, 1, 1, 2'000'000}}},
        BadInputCase{"SongPositionEndsThePassAlone",
                     {{0x90, 1, 1, 0}, {0xF2, 5, 6, 1}, {0x90, 2, 1, 2}, {0x80, 2, 0, 3}}, 64, 1000.0f,
                     {{0x90, 1, 1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginMidiRouter, SongPositionDoesNotEatTheTwoEventsAfterIt) {
  router.SetSampleRate(1000.0f);
  Block({{0xF2, 5, 6, 0}, {0x90, 2, 1, 2}, {0x80, 2, 0, 3}});
  EXPECT_TRUE(SentSince(kBlockTime).empty());
  clock.Advance(1'000);
  Process();
  EXPECT_EQ(SentSince(kBlockTime + 1'000), (std::vector<std::vector<int64_t>>{{0x90, 2, 1, 2'000}, {0x80, 2, 0, 3'000}}));
}

TEST_F(PluginMidiRouter, TransportMessageEndsThePassAndTheRestWaitsForTheNextBlock) {
  for (uint8_t transport : {0xFA, 0xFB, 0xFC}) {
    router.SetSampleRate(1000.0f);
    Block({{0x90, 60, 100, 0}, {transport, 0, 0, 1}, {0x80, 60, 0, 2}});
    EXPECT_EQ(SentSince(router.GetBlockTime()), (std::vector<std::vector<int64_t>>{{0x90, 60, 100, 0}}));
    clock.Advance(2'000);
    Process();
    EXPECT_EQ(SentSince(router.GetBlockTime()), (std::vector<std::vector<int64_t>>{{0x80, 60, 0, 2'000}}));
    clock.Advance(64'000);  // the next block comes once this one has played
  }
}

TEST_F(PluginMidiRouter, ListsWithoutMidiAreIgnored) {
  EXPECT_EQ(router.ProcessEvents(nullptr), 1);
  CHostEvents list({{0x90, 1, 1, 0}, {0x90, 2, 1, 0}});
  list.List()->numEvents = -3;
  EXPECT_EQ(router.ProcessEvents(list.List()), 1);
  list.List()->numEvents = 2;
  list.List()->events[0]->type = platform::vst2::kEventSysex;
  list.List()->events[1] = nullptr;
  EXPECT_EQ(router.ProcessEvents(list.List()), 1);
  Process();
  EXPECT_TRUE(model.sent.empty());
}

// --- Bank select and program change ---

struct SelectionCase {
  const char* name;
  eMode mode;
  int32_t bankMap;
  std::vector<Event> events;                    // channel 0, the global channel
  std::vector<CRouterModel::Selection> chosen;  // in the model's bank-list terms
  std::vector<std::vector<uint8_t>> sent;
};

class PluginMidiRouterSelection : public PluginMidiRouter,
                                  public ::testing::WithParamInterface<SelectionCase> {};

// The program modes hold the GM banks (6-16) as bank-list positions 4-14.
int32_t ProgramListBank(eBankID bank) { return XEUtils::BankProg2SoundIndex(bank, 0, eModeProgPlay, true).bank; }

TEST_P(PluginMidiRouterSelection, ChoosesTheSoundOnTheMessageThreadInOrder) {
  const SelectionCase& c = GetParam();
  model.bankMap = c.bankMap;
  Publish(c.mode);
  CHostEvents list(c.events);
  router.ProcessEvents(list.List());
  for (size_t block = 0; block < c.events.size(); ++block) Process();
  // Nothing was chosen on the audio thread's behalf before the message thread ran.
  EXPECT_TRUE(model.selections.empty());
  Settle();
  EXPECT_EQ(model.selections, c.chosen);
  for (const auto& thread : model.selectionThreads) EXPECT_EQ(thread, std::this_thread::get_id());
  std::vector<std::vector<uint8_t>> sent;
  for (const auto& s : model.sent) sent.push_back(s.bytes);
  EXPECT_EQ(sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PluginMidiRouterSelection,
    ::testing::Values(
        SelectionCase{"ProgramBankC", eModeProgPlay, 0, {{0xB0, 0, 0, 0}, {0xB0, 32, 2, 0}, {0xC0, 5, 0, 0}},
                      {{-1, 2, 5}}, {}},
        SelectionCase{"ProgramBankG3", eModeProgPlay, 0, {{0xB0, 0, 121, 0}, {0xB0, 32, 3, 0}, {0xC0, 5, 0, 0}},
                      {{-1, ProgramListBank(static_cast<eBankID>(9)), 5}}, {}},
        SelectionCase{"ProgramBankGM", eModeProgEdit, 0, {{0xB0, 0, 121, 0}, {0xB0, 32, 0, 0}, {0xC0, 9, 0, 0}},
                      {{-1, ProgramListBank(eBankGM), 9}}, {}},
        SelectionCase{"ProgramBankGd", eModeProgPlay, 0, {{0xB0, 0, 120, 0}, {0xB0, 32, 0, 0}, {0xC0, 5, 0, 0}},
                      {{-1, ProgramListBank(eBankGd), 5}}, {}},
        SelectionCase{"ProgramBankMapNeeds63", eModeProgPlay, 1,
                      {{0xB0, 0, 63, 0}, {0xB0, 32, 2, 0}, {0xC0, 5, 0, 0}}, {{-1, 2, 5}}, {}},
        SelectionCase{"ProgramBankMapIgnoresMsb0", eModeProgPlay, 1,
                      {{0xB0, 0, 0, 0}, {0xB0, 32, 2, 0}, {0xC0, 5, 0, 0}}, {{-1, 0, 5}}, {}},
        SelectionCase{"ProgramLsbAtTheLastBank", eModeProgPlay, 0,
                      {{0xB0, 0, 0, 0}, {0xB0, 32, 3, 0}, {0xC0, 5, 0, 0}}, {{-1, 3, 5}}, {}},
        SelectionCase{"ProgramLsbPastTheBanks", eModeProgPlay, 0,
                      {{0xB0, 0, 0, 0}, {0xB0, 32, 6, 0}, {0xC0, 5, 0, 0}}, {{-1, 0, 5}}, {}},
        // Banks 4 and 5 do not exist: nothing is chosen (and nothing sent).
        SelectionCase{"ProgramBankThatDoesNotExist", eModeProgPlay, 0,
                      {{0xB0, 0, 0, 0}, {0xB0, 32, 4, 0}, {0xC0, 5, 0, 0}}, {}, {}},
        SelectionCase{"ProgramG9IsTheLast", eModeProgPlay, 0,
                      {{0xB0, 0, 121, 0}, {0xB0, 32, 9, 0}, {0xC0, 5, 0, 0}},
                      {{-1, ProgramListBank(eBankG9), 5}}, {}},
        SelectionCase{"ProgramPastG9", eModeProgPlay, 0, {{0xB0, 0, 121, 0}, {0xB0, 32, 10, 0}, {0xC0, 5, 0, 0}},
                      {{-1, ProgramListBank(eBankGd), 5}}, {}},
        SelectionCase{"ProgramPastGd", eModeProgPlay, 0, {{0xB0, 0, 121, 0}, {0xB0, 32, 11, 0}, {0xC0, 5, 0, 0}},
                      {}, {}},
        SelectionCase{"ProgramOtherMsb", eModeProgPlay, 0, {{0xB0, 0, 5, 0}, {0xB0, 32, 2, 0}, {0xC0, 5, 0, 0}},
                      {{-1, 0, 5}}, {}},
        SelectionCase{"NoBankSelectKeepsTheCurrentBank", eModeProgPlay, 0, {{0xC0, 9, 0, 0}}, {{-1, 1, 9}}, {}},
        SelectionCase{"OnlyMsbKeepsTheCurrentBank", eModeProgPlay, 0, {{0xB0, 0, 0, 0}, {0xC0, 9, 0, 0}},
                      {{-1, 1, 9}}, {}},
        SelectionCase{"CombinationLsb9", eModeCombiPlay, 0, {{0xB0, 0, 5, 0}, {0xB0, 32, 9, 0}, {0xC0, 3, 0, 0}},
                      {{-1, 8, 3}}, {}},
        SelectionCase{"CombinationLsb8", eModeCombiEdit, 0, {{0xB0, 0, 5, 0}, {0xB0, 32, 8, 0}, {0xC0, 3, 0, 0}},
                      {{-1, 7, 3}}, {}},
        SelectionCase{"CombinationLsb7", eModeCombiPlay, 0, {{0xB0, 0, 5, 0}, {0xB0, 32, 7, 0}, {0xC0, 3, 0, 0}},
                      {{-1, 7, 3}}, {}},
        SelectionCase{"TwoChangesInOrder", eModeProgPlay, 0,
                      {{0xC0, 9, 0, 0}, {0xB0, 0, 0, 0}, {0xB0, 32, 2, 0}, {0xC0, 10, 0, 0}},
                      {{-1, 1, 9}, {-1, 2, 10}}, {}},
        SelectionCase{"OtherControllersAndChannelsGoOn", eModeProgPlay, 0,
                      {{0xB0, 7, 100, 0}, {0xB1, 0, 3, 0}, {0xC1, 4, 0, 0}},
                      {}, {{0xB0, 7, 100}, {0xB1, 0, 3}, {0xC1, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginMidiRouter, ProgramChangeOnOtherGlobalChannelFollowsThePublishedChannel) {
  model.globalChannel = 9;
  Publish(eModeProgPlay);
  Block({{0xC0, 3, 0, 0}});
  Block({{0xC9, 4, 0, 0}});
  // The selection waits for the whole millisecond after the message's stamp.
  clock.Advance(500);
  Settle();
  EXPECT_EQ(model.selections, (std::vector<CRouterModel::Selection>{{-1, 1, 4}}));
  ASSERT_EQ(model.sent.size(), 1u);
  EXPECT_EQ(model.sent[0].bytes, (std::vector<uint8_t>{0xC0, 3}));
}

TEST_F(PluginMidiRouter, MultiProgramChangeChoosesEveryTrackOnTheChannelAndGoesOn) {
  model.trackChannels[2] = 3;
  model.trackChannels[5] = 3;
  model.trackChannels[3] = 0;
  Publish(eModeMulti);
  Block({{0xC3, 17, 0, 0}});
  EXPECT_TRUE(model.selections.empty());
  Settle();
  EXPECT_EQ(model.selections, (std::vector<CRouterModel::Selection>{{2, -1, 17}, {5, -1, 17}}));
  ASSERT_EQ(model.sent.size(), 1u);
  EXPECT_EQ(model.sent[0].bytes, (std::vector<uint8_t>{0xC3, 17}));
}

struct TrackBankCase {
  const char* name;
  int32_t bankMap;
  uint8_t msb, lsb;
  int32_t bank;  // -1: the track keeps its bank
};

class PluginMidiRouterTrackBank : public PluginMidiRouter,
                                  public ::testing::WithParamInterface<TrackBankCase> {};

TEST_P(PluginMidiRouterTrackBank, SelectsTheTrackBankFromItsPair) {
  const TrackBankCase& c = GetParam();
  model.bankMap = c.bankMap;
  model.trackChannels[4] = 6;
  model.trackChannels[6] = 0;
  Publish(eModeMulti);
  Block({{0xB6, 0, c.msb, 0}, {0xB6, 32, c.lsb, 1}, {0xC6, 12, 0, 2}});
  EXPECT_EQ(router.GetBankSelect(4), c.msb << 8 | c.lsb);
  // The bank selects are stamped into the block's millisecond; the model's
  // change is made once its own whole millisecond is past them.
  clock.Advance(1'000);
  Settle();
  EXPECT_EQ(model.selections, (std::vector<CRouterModel::Selection>{{4, c.bank, 12}}));
  EXPECT_EQ(model.sent.size(), 3u);  // bank select and program change all go on
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginMidiRouterTrackBank,
                         ::testing::Values(TrackBankCase{"Gd", 0, 120, 0, 16},
                                           TrackBankCase{"GM", 0, 121, 0, 6},
                                           TrackBankCase{"LastBelow128", 0, 121, 121, 127},
                                           TrackBankCase{"At128", 0, 121, 122, -1},
                                           TrackBankCase{"Lsb5", 0, 0, 5, 5},
                                           TrackBankCase{"Lsb6", 0, 0, 6, -1},
                                           TrackBankCase{"BankMapMsb63", 1, 63, 2, 2},
                                           TrackBankCase{"BankMapMsb0", 1, 0, 2, -1},
                                           TrackBankCase{"OtherMsb", 0, 7, 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginMidiRouter, ModeChangeForgetsTheBankSelectOfThatMode) {
  Publish(eModeMulti);
  Block({{0xB0, 0, 121, 0}, {0xB0, 32, 1, 0}, {0xB5, 0, 120, 0}});
  EXPECT_EQ(router.GetBankSelect(0), 121 << 8 | 1);
  EXPECT_EQ(router.GetBankSelect(5), 120 << 8 | 0xFF);
  // The model is in its new mode when the notice arrives.
  model.mode = eModeProgPlay;
  router.OnModeChanged(eModeProgPlay);
  EXPECT_EQ(router.GetBankSelect(0), 0xFFFF);
  EXPECT_EQ(router.GetBankSelect(5), 120 << 8 | 0xFF);
  model.mode = eModeProgEdit;
  router.OnModeChanged(eModeProgEdit);
  Block({{0xB5, 0, 1, 0}});  // channel 5 is not the global channel: stored nowhere
  EXPECT_EQ(router.GetBankSelect(5), 120 << 8 | 0xFF);
  model.mode = eModeMulti;
  router.OnModeChanged(eModeMulti);
  for (int32_t t = 0; t < 16; ++t) EXPECT_EQ(router.GetBankSelect(t), 0xFFFF) << t;
  EXPECT_EQ(router.GetBankSelect(-1), 0xFFFF);
  EXPECT_EQ(router.GetBankSelect(16), 0xFFFF);
}

TEST_F(PluginMidiRouter, AProgramChangeWaitsUntilTheNotesBeforeItAreDue) {
  router.SetSampleRate(48000.0f);
  // The note leaves stamped 10,416 us into the block, which began half a
  // millisecond into one; the model stamps its program change with the whole
  // millisecond it is made in, so it is made once that millisecond is past
  // the note's stamp.
  CHostEvents list({{0x90, 60, 100, 500}, {0xC0, 9, 0, 1000}});
  router.ProcessEvents(list.List());
  float left[1024], right[1024];
  float* outputs[2] = {left, right};
  router.ProcessReplacing(outputs, 1024);
  ASSERT_TRUE(model.WaitForSent(1));
  Settle(false);
  EXPECT_TRUE(model.selections.empty());
  ASSERT_EQ(model.sent.size(), 1u);
  EXPECT_EQ(model.sent[0].time, kBlockTime + 10'416);
  clock.Advance(11'000 - 501);  // one microsecond short of the 11th whole millisecond
  Settle(false);
  EXPECT_TRUE(model.selections.empty());
  clock.Advance(1);
  Settle();
  EXPECT_EQ(model.selections, (std::vector<CRouterModel::Selection>{{-1, 1, 9}}));
}

TEST_F(PluginMidiRouter, WhatFollowsAProgramChangeWaitsUntilItIsAppliedAndIsStampedNoEarlier) {
  Block({{0xC0, 9, 0, 0}});
  Block({{0x90, 61, 100, 0}});
  EXPECT_TRUE(router.SelectionsPending());
  EXPECT_TRUE(model.sent.empty());
  // The model's program change goes out stamped with the whole millisecond
  // it is applied in, 3 ms on; the note, stamped at its block's start, would
  // overtake it in the link.
  clock.Advance(3'000);
  Settle();
  ASSERT_EQ(model.selections.size(), 1u);
  ASSERT_EQ(model.sent.size(), 1u);
  EXPECT_EQ(model.sent[0].bytes, (std::vector<uint8_t>{0x90, 61, 100}));
  EXPECT_EQ(model.sent[0].time, (kBlockTime + 3'000) / 1'000 * 1'000);
}

TEST_F(PluginMidiRouter, AFullHostRingKeepsRoomForNoteOffsAndCountsWhatItDrops) {
  // More notes than the ring holds in one list, then their note-offs.
  constexpr uint32_t kCapacity = CPluginMidiRouter::kRingCapacity;
  constexpr uint32_t kReserve = CPluginMidiRouter::kNoteOffReserve;
  std::vector<Event> ons;
  for (uint32_t i = 0; i < kCapacity; ++i) ons.push_back({0x90, static_cast<uint8_t>(i & 0x7F), 100, 0});
  CHostEvents onList(ons);
  router.ProcessEvents(onList.List());
  EXPECT_EQ(router.Dropped(), kReserve);  // one below the reserve is the last that fits
  std::vector<Event> offs;
  for (uint32_t i = 0; i < kReserve; ++i) offs.push_back({0x80, static_cast<uint8_t>(i & 0x7F), 0, 0});
  offs.push_back({0x90, 1, 0, 0});  // a note-on of velocity 0 is a note-off too
  CHostEvents offList(offs);
  router.ProcessEvents(offList.List());
  EXPECT_EQ(router.Dropped(), kReserve + 1);  // the ring is full: one past it is lost
  Process();
  const auto sent = model.TakeSent();
  ASSERT_EQ(sent.size(), kCapacity);
  EXPECT_EQ(sent[kCapacity - kReserve - 1].bytes[0], 0x90);
  EXPECT_EQ(sent[kCapacity - kReserve].bytes[0], 0x80);
  EXPECT_EQ(sent.back().bytes[0], 0x80);
}

// A burst of one controller's values past what the host ring takes for
// anything but note-offs: the values in excess wait in one place, each later
// one replacing the one before, so the last value always arrives.
struct SControllerBurst {
  const char* name;
  uint8_t status, data1;  // data1 0xFF: the burst's value goes there
  uint32_t extra;         // values past the last that fits in the ring
};

class PluginMidiRouterBurst : public PluginMidiRouter, public ::testing::WithParamInterface<SControllerBurst> {};

TEST_P(PluginMidiRouterBurst, EndsWithTheLastValueAndCountsWhatWasMerged) {
  const SControllerBurst c = GetParam();
  constexpr uint32_t kFits = CPluginMidiRouter::kRingCapacity - CPluginMidiRouter::kNoteOffReserve;
  const uint32_t total = kFits + c.extra;
  auto message = [&](uint32_t i) {
    const uint8_t value = i + 1 == total ? 99 : static_cast<uint8_t>(i % 90);
    return c.data1 == 0xFF ? Event{c.status, value, 0, 0} : Event{c.status, c.data1, value, 0};
  };
  std::vector<Event> burst;
  for (uint32_t i = 0; i < total; ++i) burst.push_back(message(i));
  CHostEvents list(burst);
  router.ProcessEvents(list.List());
  // Each held value but the last was merged away.
  EXPECT_EQ(router.Dropped(), c.extra > 1 ? c.extra - 1 : 0u);
  // The ring's values fill the outbound ring to its reserve; the held value
  // follows in the next block.
  Process();
  Process();
  const auto sent = model.TakeSent();
  ASSERT_EQ(sent.size(), kFits + (c.extra > 0 ? 1 : 0));
  const Event last = message(total - 1);
  const std::vector<uint8_t> lastBytes =
      (c.status & 0xF0) == 0xD0 ? std::vector<uint8_t>{last.status, last.data1}
                                : std::vector<uint8_t>{last.status, last.data1, last.data2};
  EXPECT_EQ(sent.back().bytes, lastBytes);
  // Nothing stays held: the next block sends nothing more.
  Process();
  EXPECT_TRUE(model.TakeSent().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PluginMidiRouterBurst,
    ::testing::Values(SControllerBurst{"ControllerFitsExactly", 0xB2, 7, 0},
                      SControllerBurst{"ControllerOnePast", 0xB2, 7, 1},
                      SControllerBurst{"ControllerTwoPast", 0xB2, 7, 2},
                      SControllerBurst{"ControllerManyPast", 0xB2, 7, 3000},
                      SControllerBurst{"PitchBendOnePast", 0xE5, 0x33, 1},
                      SControllerBurst{"PitchBendTwoPast", 0xE5, 0x33, 2},
                      SControllerBurst{"PressureTwoPast", 0xD9, 0xFF, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginMidiRouter, ValuesTheLinkRefusesWaitAndTheLastOneGoesOnceItTakesAgain) {
  model.refuse = true;
  Block({{0xB0, 7, 10, 0}, {0xB0, 7, 11, 1}, {0xB0, 7, 12, 2}, {0xB0, 10, 64, 3}, {0x90, 60, 100, 4}});
  EXPECT_EQ(router.Dropped(), 3u);  // two values of controller 7 merged, the note lost
  EXPECT_TRUE(model.sent.empty());
  model.refuse = false;
  ASSERT_TRUE(model.WaitForSent(2));
  // The link may take again while the worker goes through what it holds:
  // which controller goes first is the link's, the value each keeps is not.
  auto sent = BytesSent();
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0xB0, 7, 12}, {0xB0, 10, 64}}));
  EXPECT_EQ(router.Dropped(), 3u);
  // Sent once: nothing waits any more.
  Block({{0xB0, 7, 13, 0}});
  ASSERT_TRUE(model.WaitForSent(1));
  EXPECT_EQ(model.TakeSent().back().bytes, (std::vector<uint8_t>{0xB0, 7, 13}));
}

// While the host's own program waits to reach the instrument, the host's
// controller values wait for it, the last of each, and its notes go on; the
// values go once it went, and from then on at once.
TEST_F(PluginMidiRouter, ControllersWaitForTheHostsProgramAndFollowIt) {
  router.HoldHostControllers(true);
  Block({{0xB0, 74, 10, 0}, {0xB0, 74, 64, 1}, {0xE0, 0, 70, 2}, {0xD0, 5, 0, 3}, {0x90, 60, 100, 4}});
  Block({{0x80, 60, 0, 0}});
  EXPECT_EQ(BytesSent(), (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}, {0x80, 60, 0}}));
  EXPECT_EQ(router.Dropped(), 1u);  // the first value of controller 74
  // The program may take long to go: the notes shown, the worker rests
  // meanwhile.
  clock.Advance(1'000'000);
  WaitForRest();
  router.HoldHostControllers(false);
  ASSERT_TRUE(model.WaitForSent(3));
  EXPECT_EQ(BytesSent(), (std::vector<std::vector<uint8_t>>{{0xB0, 74, 64}, {0xD0, 5}, {0xE0, 0, 70}}));
  Block({{0xB0, 74, 65, 0}});
  EXPECT_EQ(BytesSent(), (std::vector<std::vector<uint8_t>>{{0xB0, 74, 65}}));
  EXPECT_EQ(router.Dropped(), 1u);
}

TEST_F(PluginMidiRouter, NoteOffsTheLinkRefusesGoFirstOnceItTakesAgain) {
  model.refuse = true;
  Block({{0x90, 60, 100, 0}, {0x93, 64, 100, 0}, {0x80, 60, 33, 1}, {0x93, 64, 0, 2}, {0x81, 5, 0, 3},
         {0x81, 5, 9, 4}, {0xB0, 7, 10, 5}});
  EXPECT_EQ(router.Dropped(), 2u);  // the two note-ons; no note-off
  EXPECT_TRUE(model.sent.empty());
  model.refuse = false;
  ASSERT_TRUE(model.WaitForSent(4));
  // Held note-offs by channel and note (a second one of a note replaced the
  // first), then the held controller.
  EXPECT_EQ(BytesSent(),
            (std::vector<std::vector<uint8_t>>{{0x80, 60, 33}, {0x81, 5, 9}, {0x93, 64, 0}, {0xB0, 7, 10}}));
  EXPECT_EQ(router.Dropped(), 2u);
  // Each went once: the next block sends only its own note.
  Block({{0x90, 62, 100, 0}});
  ASSERT_TRUE(model.WaitForSent(1));
  const auto after = model.TakeSent();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].bytes, (std::vector<uint8_t>{0x90, 62, 100}));
}

TEST_F(PluginMidiRouter, SelectionsQueuedBeforeStopAreDropped) {
  Block({{0xC0, 3, 0, 0}});
  router.Stop();
  Settle();
  EXPECT_TRUE(model.selections.empty());
  Block({{0x90, 1, 1, 0}});  // no model: host MIDI goes nowhere
  EXPECT_TRUE(model.sent.empty());
}

// --- Note counters ---

TEST_F(PluginMidiRouter, NotesAreCountedPerChannelWithoutAClamp) {
  Block({{0x90, 60, 100, 0}, {0x93, 60, 100, 0}, {0x93, 60, 90, 1}, {0x91, 62, 0, 2}, {0x81, 62, 0, 3}});
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 0), 1);
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 3), 2);
  EXPECT_EQ(router.GetNoteInfo(60, 0x1FFFF), 3);
  // A note-on of velocity 0 and a note-off of the same note: two below zero.
  EXPECT_EQ(router.GetNoteInfo(62, 1u << 1), -2);
}

TEST_F(PluginMidiRouter, EditorAllSoundOffBringsCountersBackThroughTheWorker) {
  Block({{0x90, 60, 100, 0}, {0x90, 64, 100, 0}});
  // What the editor queues for All Sound Off: a note-off for every note.
  for (int32_t note = 0; note < 128; ++note) router.MidiInFromGUI(0x80, static_cast<uint8_t>(note), 0);
  ASSERT_TRUE(model.WaitForSent(2 + 128));
  EXPECT_EQ(router.GetNoteInfo(60, 1), 0);
  EXPECT_EQ(router.GetNoteInfo(64, 1), 0);
  EXPECT_EQ(router.GetNoteInfo(61, 1), -1);
}

TEST_F(PluginMidiRouter, DirectCountersStayInsideTheirRows) {
  router.NoteOn(16, 127, 100, 0);
  router.NoteOn(0, 0, 100, 0);
  router.NoteOff(16, 127, 0);
  router.NoteOff(16, 127, 0);
  for (const auto& [row, note] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {17, 0}, {0, -1}, {0, 128}}) {
    router.NoteOn(row, note, 1, 0);
    router.NoteOff(row, note, 0);
  }
  EXPECT_EQ(router.GetNoteInfo(127, 1u << 16), -1);
  EXPECT_EQ(router.GetNoteInfo(127, 0xFFFF), 0);
  EXPECT_EQ(router.GetNoteInfo(0, 1), 1);
  EXPECT_EQ(router.GetNoteInfo(-1, ~0u), 0);
  EXPECT_EQ(router.GetNoteInfo(128, ~0u), 0);
}

// --- Editor to instrument ---

// While the host plays, the worker looks in step with its blocks: after a
// note about once a block, neither on a fine timer of its own (ten looks a
// block, 400 for these) nor only now and then as at rest. Only the blocks
// that came in step count. On a loaded machine this thread comes late now
// and then: a late block is rightly looked for more often, and a pause of
// kRestMs rightly rests the worker, which the next block's note then wakes,
// as a host's note would.
TEST_F(PluginMidiRouter, WhileTheHostPlaysTheWorkerLooksAboutOnceABlock) {
  using SteadyClock = std::chrono::steady_clock;
  constexpr int kBlocks = 40;
  constexpr auto kPeriod = std::chrono::milliseconds(5);
  constexpr auto kLate = std::chrono::milliseconds(1);
  router.SetProcessing(true);
  Block({{0x90, 60, 100, 0}});
  CHostEvents note({{0x90, 62, 100, 0}});
  std::vector<float> left(240), right(240);
  float* outputs[2] = {left.data(), right.data()};
  const auto giveUp = SteadyClock::now() + testsupport::kWaitBound;
  int inStep = 0, looks = 0;
  int passesBefore = port.passes.load();
  bool restedBefore = true;  // the first block has no interval before it
  auto next = SteadyClock::now();
  while (inStep < kBlocks) {
    ASSERT_LT(SteadyClock::now(), giveUp) << "only " << inStep << " of " << kBlocks
                                          << " blocks came in step with the 5 ms rhythm";
    next += kPeriod;
    std::this_thread::sleep_until(next);
    const auto started = SteadyClock::now();
    const bool resting = router.Resting();
    const int passes = port.passes.load();
    if (started - next <= kLate && !resting && !restedBefore) {
      ++inStep;
      looks += passes - passesBefore;
    }
    if (resting) router.ProcessEvents(note.List());
    router.ProcessReplacing(outputs, 240);
    passesBefore = port.passes.load();
    restedBefore = resting;
    if (started - next > kLate) next = started;  // the rhythm starts again from here
  }
  EXPECT_GE(looks, kBlocks / 2);
  EXPECT_LT(looks, 4 * kBlocks);
}

// A host that plays on without MIDI (this router was never told the host
// started, and no block brought MIDI: it is at rest from the start) costs the
// worker no look at all, not one every few blocks; the block that brings a
// note wakes it, and the note goes on.
TEST_F(PluginMidiRouter, AtRestTheWorkerSleepsWhileTheHostPlaysOnUntilABlockHandsItANote) {
  WaitForRest();
  const int before = port.passes.load();
  PlayInRealTime(50);
  EXPECT_EQ(port.passes.load() - before, 0) << "looks while the host played on without MIDI";
  EXPECT_TRUE(router.Resting());
  Block({{0x90, 60, 100, 0}});
  ASSERT_TRUE(model.WaitForSent(1));
}

// A host that stops sending blocks in the middle of playing, without saying
// it stopped: the worker looks for the late block for kRestMs, then rests
// (it looked every kRestMs before), and the next block wakes it.
TEST_F(PluginMidiRouter, BlocksThatStopWithoutTheHostSayingSoLeaveTheWorkerAtRest) {
  router.SetProcessing(true);
  Block({{0x90, 60, 100, 0}});
  PlayInRealTime(10);
  WaitForRest();  // once no block came for kRestMs
  const int before = port.passes.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(8 * CPluginMidiRouter::kRestMs));
  EXPECT_EQ(port.passes.load() - before, 0) << "looks while no block came";
  Block({{0x80, 60, 0, 0}});
  ASSERT_TRUE(model.WaitForSent(2));
}

// At rest a parameter the host set wakes the worker, whose look hands it on.
TEST_F(PluginMidiRouter, WorkNotedAtRestWakesTheWorker) {
  for (bool processing : {true, false}) {
    router.SetProcessing(processing);
    WaitForRest();
    const int before = port.passes.load();
    router.NoteWork();
    testsupport::SpinUntil([&] { return port.passes.load() > before; }, "the worker to look for the noted work");
  }
}

TEST_F(PluginMidiRouter, EditorMessagesReachTheInstrumentThroughTheWorkerStampedNow) {
  router.MidiInFromGUI(0x92, 60, 64);
  router.MidiInFromGUI(0x82, 60, 64);
  router.MidiInFromGUI(0xC2, 5, 0);  // never read as a selection
  router.MidiInFromGUI(0x40, 1, 1);  // no status: dropped
  ASSERT_TRUE(model.WaitForSent(3));
  const auto sent = model.TakeSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x92, 60, 64}));
  EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0x82, 60, 64}));
  EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xC2, 5}));
  for (const auto& s : sent) {
    EXPECT_EQ(s.source, eChgSourceEditorMIDI);
    EXPECT_EQ(s.time, kBlockTime);
  }
  ASSERT_TRUE(port.WaitForShown(3));
  Settle();
  EXPECT_TRUE(model.selections.empty());
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 2), 0);
}

// --- Instrument to host ---

TEST_F(PluginMidiRouter, InstrumentMessagesReachTheHostAsRealtimeEvents) {
  router.SetMIDIOUTtoDAW(true);
  const uint8_t five[5] = {0x91, 70, 80, 0x99, 0x99};
  const uint8_t one[1] = {0xC4};
  const uint8_t timing[1] = {0xF8};
  router.OnRTMIDIIn(0, five, 5);
  router.OnRTMIDIIn(0, one, 1);
  router.OnRTMIDIIn(0, timing, 1);
  Process();
  ASSERT_EQ(port.lists, (std::vector<int32_t>{2}));
  ASSERT_EQ(port.toHost.size(), 2u);
  const platform::vst2::VstMidiEvent& e = port.toHost[0];
  EXPECT_EQ(e.type, platform::vst2::kEventMidi);
  EXPECT_EQ(e.byteSize, 32);
  EXPECT_EQ(e.deltaFrames, 0);
  EXPECT_EQ(e.flags, platform::vst2::kMidiEventIsRealtime);
  EXPECT_EQ(e.noteLength, 0);
  EXPECT_EQ(e.noteOffset, 0);
  EXPECT_EQ((Msg{e.midiData[0], e.midiData[1], e.midiData[2]}), (Msg{0x91, 70, 80}));
  EXPECT_EQ(e.midiData[3], 0);
  EXPECT_EQ(e.detune, 0);
  EXPECT_EQ(e.noteOffVelocity, 0);
  EXPECT_EQ((Msg{port.toHost[1].midiData[0], port.toHost[1].midiData[1], port.toHost[1].midiData[2]}),
            (Msg{0xC4, 0, 0}));
  // The editor sees all three, the clock too.
  EXPECT_EQ(port.Shown(), (std::vector<Msg>{{0x91, 70, 80}, {0xC4, 0, 0}, {0xF8, 0, 0}}));
  Process();
  EXPECT_EQ(port.lists.size(), 1u);  // nothing more to hand over
}

TEST_F(PluginMidiRouter, InstrumentMessagesStayInTheEditorWhileMidiOutToHostIsOff) {
  const uint8_t note[3] = {0x90, 60, 1};
  router.OnRTMIDIIn(0, note, 3);
  router.SetMIDIOUTtoDAW(true);
  router.SetMIDIOUTtoDAW(false);
  router.OnRTMIDIIn(0, note, 3);
  router.OnRTMIDIIn(0, nullptr, 3);
  router.OnRTMIDIIn(0, note, 0);
  const uint8_t data[2] = {0x40, 0x40};
  router.OnRTMIDIIn(0, data, 2);
  Process();
  EXPECT_TRUE(port.toHost.empty());
  EXPECT_EQ(port.Shown().size(), 2u);
}

TEST_F(PluginMidiRouter, InstrumentRingKeepsItsFirst1024AndHandsThemOverInOneList) {
  router.SetMIDIOUTtoDAW(true);
  for (int32_t i = 0; i < 1025; ++i) {
    const uint8_t m[3] = {0xB0, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>(i >> 7)};
    router.OnRTMIDIIn(0, m, 3);
  }
  Process();
  ASSERT_EQ(port.lists, (std::vector<int32_t>{1024}));
  for (int32_t i = 0; i < 1024; ++i) {
    ASSERT_EQ(port.toHost[i].midiData[1] | port.toHost[i].midiData[2] << 7, i);
  }
}

struct RowCase {
  const char* name;
  eMode soundMode;
  int32_t globalChannel;
  uint32_t rowMask;
};

class PluginMidiRouterInstrumentRow : public PluginMidiRouter,
                                      public ::testing::WithParamInterface<RowCase> {};

TEST_P(PluginMidiRouterInstrumentRow, CountsInstrumentNotesOnTheRowOfTheMode) {
  model.globalChannel = GetParam().globalChannel;
  model.trackChannels[0] = 11;  // no multi edit buffer in the model: track 0 is current
  model.mode = GetParam().soundMode;
  model.soundMode = GetParam().soundMode;
  router.PublishState();
  const uint8_t note[3] = {0x95, 60, 100};  // the channel it carries does not matter
  router.OnRTMIDIIn(0, note, 3);
  EXPECT_EQ(router.GetNoteInfo(60, GetParam().rowMask), 1);
  EXPECT_EQ(router.GetNoteInfo(60, 0x1FFFF & ~GetParam().rowMask), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginMidiRouterInstrumentRow,
                         ::testing::Values(RowCase{"Combination", eModeCombiPlay, 7, 1u << 7},
                                           RowCase{"Program", eModeProgPlay, 15, 1u << 15},
                                           RowCase{"Multi", eModeMulti, 7, 1u << 11},
                                           RowCase{"Global", eModeGlobal, 7, 1u << 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// No timer re-reads the instrument's state: the router follows the notices
// of the sections it routes by. The multi's current track moves the row of
// the instrument's notes as soon as the section's notice is handled, and not
// before.
TEST_F(PluginMidiRouter, TheRowOfTheInstrumentsNotesFollowsTheMultisCurrentTrackOnItsNotice) {
  model.trackChannels[2] = 9;
  Publish(eModeMulti);
  Z52407::ISoundSection* multi = model.GetEditBuffer(eModeMulti);
  ASSERT_NE(multi, nullptr);
  const uint8_t note[3] = {0x90, 60, 100};
  router.OnRTMIDIIn(0, note, 3);
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 0), 1) << "track 0 is current";
  multi->PutParamI(CMultiSectionImpl::kIdCurrentTrack, 2);
  platform::RunPending();  // the section's notice
  router.OnRTMIDIIn(0, note, 3);
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 9), 1) << "track 2's channel";
  EXPECT_EQ(router.GetNoteInfo(60, 1u << 0), 1);
}

TEST_F(PluginMidiRouter, DataBytesAbove127FromTheEditorAndTheInstrumentAreMasked) {
  router.SetMIDIOUTtoDAW(true);
  const uint8_t wide[3] = {0x90, 0xFF, 0xC8};
  router.OnRTMIDIIn(0, wide, 3);
  router.MidiInFromGUI(0x91, 0xFF, 0x80);
  ASSERT_TRUE(model.WaitForSent(1));
  Process();
  ASSERT_EQ(port.toHost.size(), 1u);
  EXPECT_EQ((Msg{port.toHost[0].midiData[0], port.toHost[0].midiData[1], port.toHost[0].midiData[2]}),
            (Msg{0x90, 127, 72}));
  EXPECT_EQ(model.sent[0].bytes, (std::vector<uint8_t>{0x91, 127, 0}));
  // Both counted on note 127, nowhere past the counters.
  EXPECT_EQ(router.GetNoteInfo(127, 1u << 0), 1);
  EXPECT_EQ(router.GetNoteInfo(127, 1u << 1), -1);  // velocity 0 after masking: a note-off
}

// --- Bypass ---

TEST_F(PluginMidiRouter, BypassKeepsMidiOutOfEveryRingButDrainsWhatWasQueued) {
  router.SetMIDIOUTtoDAW(true);
  CHostEvents before({{0x90, 1, 1, 0}});
  router.ProcessEvents(before.List());
  const uint8_t note[3] = {0x90, 2, 2};
  router.OnRTMIDIIn(0, note, 3);
  router.SetBypass(true);
  EXPECT_TRUE(router.GetBypass());
  Block({{0x90, 3, 3, 0}, {0xC0, 4, 0, 0}});
  router.OnRTMIDIIn(0, note, 3);
  router.MidiInFromGUI(0x90, 5, 5);
  router.MidiInFromMaster(0x90, 6, 6, 0);
  router.MidiInFromTarget(0x90, 7, 7);
  Process();
  Settle();
  // Only what was queued before the bypass: one host note, one instrument note.
  ASSERT_EQ(model.sent.size(), 1u);
  EXPECT_EQ(model.sent[0].bytes, (std::vector<uint8_t>{0x90, 1, 1}));
  EXPECT_EQ(port.toHost.size(), 1u);
  EXPECT_TRUE(model.selections.empty());
  router.SetBypass(false);
  router.MidiInFromTarget(0x90, 7, 7);
  router.MidiInFromMaster(0x90, 6, 6, 0);
  Process();
  EXPECT_EQ(model.sent.size(), 2u);
  EXPECT_EQ(port.toHost.size(), 2u);
}

TEST_F(PluginMidiRouter, SinkSwitchesAreKept) {
  EXPECT_FALSE(router.GetMIDIOUTtoDAW());
  router.SetMIDIOUTtoDAW(true);
  EXPECT_TRUE(router.GetMIDIOUTtoDAW());
  EXPECT_EQ(router.GetAudioOutCh(), 0);
  router.SetAudioOutCh(3);
  EXPECT_EQ(router.GetAudioOutCh(), 3);
}

}  // namespace

// The plug-in's MIDI routing against the remote-instrument object and the
// simulated instrument, with every thread at work at once: the audio thread
// processing blocks, the message thread applying program selections and
// pumping the loop, the worker sending the editor's notes and the MIDI receive
// thread handing the instrument's notes to the router.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/support/BoundedWait.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;

namespace {

// Messages of one status the instrument received.
size_t ReceivedWithStatus(const CSimulatedInstrument& instrument, uint8_t status) {
  size_t n = 0;
  for (const auto& m : instrument.Received()) n += !m.empty() && m[0] == status;
  return n;
}

size_t ToHostWithStatus(const CRecordingPort& port, uint8_t status) {
  size_t n = 0;
  for (const auto& e : port.toHost) n += e.midiData[0] == status;
  return n;
}

class RouterFlowTest : public ::testing::Test {
protected:
  explicit RouterFlowTest(RemoteSynthFixture::Time time) : f{true, time} {}
  void SetUp() override {
    ASSERT_TRUE(synth.Connect(false, false));
    dispatch.reset(AsyncDispatchCreate());
    ASSERT_TRUE(router.Start(&synth, dispatch.get()));
    synth.SetRTMIDISink(&router);
    router.SetMIDIOUTtoDAW(true);
    router.SetSampleRate(48000.0f);
    global = static_cast<uint8_t>(synth.GetGlobalChannel() & 0x0F);
  }
  void TearDown() override {
    synth.SetRTMIDISink(nullptr);
    router.Stop();
    dispatch.reset();
  }
  void ProcessBlock(const std::vector<CHostEvents::Event>& events) {
    CHostEvents list(events);
    router.ProcessEvents(list.List());
    float left[64], right[64];
    float* outputs[2] = {left, right};
    router.ProcessReplacing(outputs, 64);
  }

  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
  CRecordingPort port;
  CPluginMidiRouter router{port};
  std::unique_ptr<IAsyncDispatch> dispatch;
  uint8_t global = 0;
};

// Real time: the routing stamps each block by the clock and holds a program
// change until the notes before it are due, so the clock must move on its own.
class PluginMidiRouterFlow : public RouterFlowTest {
protected:
  PluginMidiRouterFlow() : RouterFlowTest(RemoteSynthFixture::Time::kReal) {}
};

// Test time, which the host's audio thread moves on by a block's length with
// each block, as a playing host's clock does: the threads run as fast as they
// can, and the stamps are those of a host playing in real time.
class PluginMidiRouterOrder : public RouterFlowTest {
protected:
  PluginMidiRouterOrder() : RouterFlowTest(RemoteSynthFixture::Time::kTest) {}
};

TEST_F(PluginMidiRouterFlow, AllFourThreadsCarryTheirMidiAtOnce) {
  constexpr int32_t kBlocks = 300, kPanelNotes = 200, kEditorNotes = 100;
  const uint8_t hostOn = 0x90 | ((global + 1) & 0x0F), hostOff = 0x80 | ((global + 1) & 0x0F);
  const uint8_t editorOn = 0x90 | ((global + 3) & 0x0F), panelOn = 0x90 | ((global + 5) & 0x0F);
  const uint8_t program = 0xC0 | global;
  uint8_t lastProgram = 0;
  std::atomic<bool> audioDone{false}, panelDone{false};

  std::thread audio([&] {
    for (int32_t b = 0; b < kBlocks; ++b) {
      const uint8_t note = static_cast<uint8_t>(b & 0x7F);
      std::vector<CHostEvents::Event> events{{hostOn, note, 100, 0}, {hostOff, note, 0, 32}};
      // Now and then a bank select and a program change: each ends its pass.
      if (b % 60 == 59) events.push_back({program, static_cast<uint8_t>(b / 60), 0, 40});
      ProcessBlock(events);
      std::this_thread::yield();
    }
    audioDone = true;
  });
  lastProgram = static_cast<uint8_t>((kBlocks - 1) / 60);
  std::thread panel([&] {
    for (int32_t i = 0; i < kPanelNotes; ++i) {
      f.instrument->PanelSend({panelOn, static_cast<uint8_t>(i & 0x7F), 1});
      std::this_thread::yield();
    }
    panelDone = true;
  });
  for (int32_t i = 0; i < kEditorNotes; ++i) {
    router.MidiInFromGUI(editorOn, static_cast<uint8_t>(i), 64);
    router.PublishState();
    platform::RunPending();
  }
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return audioDone && panelDone; }));
  audio.join();
  panel.join();

  // The audio thread is gone; this thread processes the blocks still due.
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    ProcessBlock({});
    return ToHostWithStatus(port, panelOn) == kPanelNotes;
  }));
  f.FlushShortMessages();
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    return ReceivedWithStatus(*f.instrument, hostOn) == kBlocks &&
           ReceivedWithStatus(*f.instrument, hostOff) == kBlocks &&
           ReceivedWithStatus(*f.instrument, editorOn) == kEditorNotes;
  }));
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return router.Idle(); }));
  EXPECT_EQ(synth.GetCurSound(true).program, lastProgram);
  EXPECT_EQ(router.GetNoteInfo(0, 1u << ((global + 1) & 0x0F)), 0);
  EXPECT_EQ(router.GetNoteInfo(5, 1u << ((global + 3) & 0x0F)), 1);
}

TEST_F(PluginMidiRouterFlow, AControllerBurstPastEveryQueueEndsWithItsLastValueAtTheInstrument) {
  constexpr uint32_t kBurst = 3 * CPluginMidiRouter::kRingCapacity;
  const uint8_t controller = 0xB0 | global;
  std::vector<CHostEvents::Event> burst;
  for (uint32_t i = 0; i < kBurst; ++i) {
    burst.push_back({controller, 74, static_cast<uint8_t>(i + 1 == kBurst ? 127 : i % 100), 0});
  }
  const size_t before = ReceivedWithStatus(*f.instrument, controller);  // from the connection
  ProcessBlock(burst);
  auto received = [&] { return ReceivedWithStatus(*f.instrument, controller) - before; };
  // Every value either reached the instrument or was counted as merged away.
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    ProcessBlock({});
    f.FlushShortMessages();
    return received() + router.Dropped() == kBurst;
  })) << received() << " received, " << router.Dropped() << " dropped";
  EXPECT_GT(router.Dropped(), 0u);
  std::vector<uint8_t> last;
  for (const auto& m : f.instrument->Received()) {
    if (!m.empty() && m[0] == controller) last = m;
  }
  EXPECT_EQ(last, (std::vector<uint8_t>{controller, 74, 127}));
}

// Blocks of every kind of message a track sends, a bank select and a program
// change among them: the model sends the program change with bank selects of
// its own from the message thread, and everything the host sent after it must
// still reach the instrument after it.
TEST_F(PluginMidiRouterOrder, AHundredThousandBlocksOfMixedEventsReachTheInstrumentInTheHostsOrder) {
  constexpr int32_t kBlocks = 100'000;
  constexpr int32_t kPasses = 4;  // a bank select and a program change each end a pass
  constexpr int32_t kPerBlock = 7;
  constexpr int32_t kAhead = 64;  // blocks the host may be ahead of the instrument
  constexpr uint64_t kBlockMicros = 1'333;  // 64 frames at 48 kHz
  ASSERT_EQ(synth.GetMode(), eModeProgPlay);
  const uint8_t msb = synth.GetBankMap() == 1 ? 63 : 0;
  const uint8_t g = global;
  auto block = [&](int32_t b) {
    const auto note = static_cast<uint8_t>(36 + b % 48), bank = static_cast<uint8_t>(b % 4);
    const auto program = static_cast<uint8_t>(b * 7 % 128), value = static_cast<uint8_t>(b % 128);
    return std::vector<CHostEvents::Event>{{static_cast<uint8_t>(0x90 | g), note, 100, 0},
                                           {static_cast<uint8_t>(0xB0 | g), 0, msb, 8},
                                           {static_cast<uint8_t>(0xB0 | g), 32, bank, 16},
                                           {static_cast<uint8_t>(0xC0 | g), program, 0, 24},
                                           {static_cast<uint8_t>(0xE0 | g), value, 64, 32},
                                           {static_cast<uint8_t>(0xB0 | g), 7, value, 40},
                                           {static_cast<uint8_t>(0x80 | g), note, 0, 48}};
  };
  const size_t first = f.Mark();
  std::atomic<bool> audioDone{false};
  std::atomic<int32_t> played{0};
  std::thread audio([&] {
    for (int32_t b = 0; b < kBlocks; ++b) {
      played.store(b, std::memory_order_relaxed);
      // Each block's time passes after it, so what it stamped is due.
      for (int32_t pass = 0; pass < kPasses; ++pass) {
        ProcessBlock(pass == 0 ? block(b) : std::vector<CHostEvents::Event>{});
        f.testTime->Clock().Advance(kBlockMicros);
      }
      if (b >= kAhead) f.instrument->WaitForReceived(first + static_cast<size_t>(b - kAhead) * kPerBlock);
    }
    audioDone = true;
  });
  // Bounded by the blocks' progress rather than by the whole run's time, which
  // a busy machine under a sanitizer may stretch many times over.
  constexpr int32_t kStep = 1'000;
  for (int32_t seen = 0; !audioDone.load();) {
    const bool moved = testsupport::RunLoopUntil(
        [&] { return audioDone.load() || played.load(std::memory_order_relaxed) >= seen + kStep; },
        "the audio thread to play another " + std::to_string(kStep) + " blocks after block " + std::to_string(seen),
        std::chrono::seconds(60));
    if (!moved) {
      // The audio thread is stuck in the product and cannot be joined: the
      // failure above is printed, and the process ends rather than hangs.
      std::fflush(stdout);
      std::abort();
    }
    seen = played.load(std::memory_order_relaxed);
  }
  audio.join();
  // The clock stands still now: the wait is bounded in real time.
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return router.Idle(); },
                                        "the worker and the message thread to carry the last blocks"));
  f.FlushShortMessages();

  // The instrument's channel messages, without the link's own active sensing.
  std::vector<CSimulatedInstrument::Bytes> heard;
  const auto received = f.instrument->Received();
  for (size_t i = first; i < received.size(); ++i) {
    if (!received[i].empty() && received[i].size() <= 3 && received[i][0] < 0xF0) heard.push_back(received[i]);
  }
  ASSERT_EQ(heard.size(), static_cast<size_t>(kBlocks) * kPerBlock);
  int32_t reordered = 0, firstReordered = -1;
  for (int32_t b = 0; b < kBlocks; ++b) {
    const std::vector<CHostEvents::Event> sent = block(b);
    for (int32_t i = 0; i < kPerBlock; ++i) {
      const CHostEvents::Event& e = sent[static_cast<size_t>(i)];
      const auto length = (e.status & 0xF0) == 0xC0 ? 2u : 3u;
      CSimulatedInstrument::Bytes message{e.status, e.data1, e.data2};
      message.resize(length);
      if (heard[static_cast<size_t>(b) * kPerBlock + static_cast<size_t>(i)] != message) {
        if (firstReordered < 0) firstReordered = b;
        ++reordered;
        break;
      }
    }
  }
  EXPECT_EQ(reordered, 0) << "first in block " << firstReordered;
  EXPECT_EQ(router.Dropped(), 0u);
}

// The first note after a rest, in test time: the block that brings it wakes
// the resting worker, and the instrument has it once the clock reaches its
// due time (the block's start plus its offset) and not a microsecond before.
// The block starts between two milliseconds: on whole milliseconds, the note
// left at once, half a millisecond early.
TEST_F(PluginMidiRouterOrder, TheFirstNoteAfterARestLeavesAtItsDueTime) {
  const uint8_t on = static_cast<uint8_t>(0x90 | ((global + 1) & 0x0F));
  platform::CManualClock& clock = f.testTime->Clock();
  clock.Set((clock.NowMicros() / 1000 + 1) * 1000 + 400);
  const size_t before = f.Mark();
  testsupport::SpinUntil([&] { return router.Resting(); }, "the worker to rest");
  ASSERT_TRUE(testsupport::NothingDueNow());
  ProcessBlock({{on, 60, 100, 24}});  // 24 frames at 48 kHz: due 500 us on
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return router.Idle(); }, "the worker to hand the note on"));
  clock.Advance(499);
  ASSERT_TRUE(testsupport::NothingDueNow());
  EXPECT_EQ(f.instrument->Received().size(), before) << "the note left before its due time";
  clock.Advance(1);
  ASSERT_TRUE(f.instrument->WaitForReceived(before + 1));
  EXPECT_EQ(f.instrument->Received()[before], (CSimulatedInstrument::Bytes{on, 60, 100}));
}

// A sink whose call waits until the test lets it go.
class CHeldSink : public IRTMIDISink {
public:
  void OnRTMIDIIn(int64_t, const void*, uint32_t) override {
    ++calls;
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    changed.notify_all();
    testsupport::AwaitCondition(changed, lock, [&] { return released; }, "the test to let the sink's call go");
  }
  void SetMIDIOUTtoDAW(bool) override {}
  void SetAudioOutCh(int32_t) override {}

  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  std::atomic<int32_t> calls{0};
};

TEST_F(PluginMidiRouterFlow, ClearingTheSinkWaitsForTheCallInFlight) {
  CHeldSink held;
  synth.SetRTMIDISink(&held);
  f.recorder.notices.clear();
  f.instrument->PanelSend({0x90, 60, 100});
  ASSERT_TRUE(WaitUntil(held.mutex, held.changed, [&] { return held.entered; }));
  std::atomic<bool> cleared{false};
  std::thread clearing([&] {
    synth.SetRTMIDISink(nullptr);
    cleared = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(cleared);  // still inside the sink
  {
    std::lock_guard<std::mutex> lock(held.mutex);
    held.released = true;
    held.changed.notify_all();
  }
  clearing.join();
  EXPECT_TRUE(cleared);
  // The next message reaches the object (which tells its observers after the
  // sink) but no longer the sink.
  f.instrument->PanelSend({0x90, 61, 100});
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.recorder.Of("midi").size() >= 2; }));
  EXPECT_EQ(held.calls, 1);
}

}  // namespace

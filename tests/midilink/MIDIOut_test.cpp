#include "midilink/MIDIOut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "midilink/IMIDIOut.h"
#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"
#include "platform/Clock.h"
#include "platform/VirtualMidi.h"
#include "tests/support/BoundedWait.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(EventQueueTest, InsertsBeforeTheWrapPointInTimeOrder) {
  EventQueue queue;
  queue.commit(4);
  auto push = [&](int64_t time) {
    EventQueue::Event e;
    e.time = time;
    e.length = 1;
    return queue.push(e);
  };
  EventQueue::Event out;
  ASSERT_TRUE(push(10) && push(20) && push(30));
  ASSERT_TRUE(queue.pop(&out) && queue.pop(&out));  // head at slot 2
  ASSERT_TRUE(push(40) && push(50));                 // 50 wraps to slot 0
  ASSERT_TRUE(push(35));  // belongs before 40 (slot 3): the event there moves to slot 0
  EXPECT_FALSE(push(60));
  std::vector<int64_t> times;
  while (queue.pop(&out)) times.push_back(out.time);
  EXPECT_EQ((std::vector<int64_t>{30, 35, 40, 50}), times);
}

TEST(EventQueueTest, EarliestEventBecomesTheHeadAndEqualTimesKeepTheirOrder) {
  EventQueue queue;
  queue.commit(8);
  for (auto [time, tag] : {std::pair{5000, 1}, {3000, 2}, {5000, 3}, {1000, 4}}) {
    EventQueue::Event e;
    e.time = time;
    e.data[0] = static_cast<uint8_t>(tag);
    e.length = 1;
    ASSERT_TRUE(queue.push(e));
  }
  int64_t head = 0;
  ASSERT_TRUE(queue.peeknext(&head));
  EXPECT_EQ(1000, head);
  std::vector<int> tags;
  EventQueue::Event out;
  while (queue.pop(&out)) tags.push_back(out.data[0]);
  EXPECT_EQ((std::vector<int>{4, 2, 1, 3}), tags);
}

// An output to a virtual instrument port that records what the port receives.
class MIDIOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetClockForTesting(&clock);
    platform::VirtualMidiDeviceSpec description;
    description.name = "pocketVERSAL";
    description.manufacturer = "TAVO INC.";
    description.model = "pocketVERSAL";
    description.destinationName = "MIDI In";
    device = platform::VirtualMidi::Instance().AddDevice(description);
    device->SetReceiver([this](const uint8_t* bytes, size_t length) {
      std::lock_guard<std::mutex> lock(mutex);
      received.emplace_back(bytes, bytes + length);
      changed.notify_all();
    });
    out.SetSleepHook([this](int64_t seen, std::optional<int64_t> due) {
      std::unique_lock<std::mutex> lock(mutex);
      lastSleep = Sleep{seen, due};
      held = holdAsleep;
      changed.notify_all();
      testsupport::AwaitCondition(changed, lock, [&] { return !holdAsleep; }, "the test to end the output's sleep");
      held = false;
    });
    std::vector<MIDIDevKey> keys;
    std::unique_ptr<IMIDIOut>(MIDIOutCreate())->AppendEnumDevices(&keys);
    for (const MIDIDevKey& key : keys) {
      if (key.name == "pocketVERSAL:MIDI In") {
        ASSERT_TRUE(out.Open(&key, 4, 1024, 1024));
      }
    }
    ASSERT_TRUE(out.IsOpen());
  }
  void TearDown() override {
    out.Close();
    device.reset();
    platform::SetClockForTesting(nullptr);
  }

  int32_t Send(int64_t stamp, uint8_t tag) {
    const uint8_t note[3] = {0x90, tag, 0x40};
    return out.SendShort(stamp, note, 3);
  }
  // Waits (with a generous real limit) until n packets have arrived.
  std::vector<Bytes> WaitReceived(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return received.size() >= n; });
    return received;
  }
  // Waits (with a generous real limit) until the sending thread goes to sleep
  // having looked at the clock at `seen` or later, with the head event due at
  // `due`: whatever it was going to send by then has left.
  bool WaitAsleep(uint64_t seen, uint64_t due) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] {
      return lastSleep && lastSleep->seen >= static_cast<int64_t>(seen) &&
             lastSleep->due == static_cast<int64_t>(due);
    });
  }
  std::vector<Bytes> Received() {
    platform::VirtualMidi::Instance().WaitIdle();
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }
  static std::vector<int> Tags(const std::vector<Bytes>& packets) {
    std::vector<int> tags;
    for (const Bytes& p : packets) tags.push_back(p.size() == 3 ? p[1] : -1);
    return tags;
  }

  platform::CManualClock clock{1'000'000'000};
  std::unique_ptr<platform::CVirtualMidiDevice> device;
  CMIDIOut out;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Bytes> received;
  struct Sleep {
    int64_t seen;
    std::optional<int64_t> due;
  };
  std::optional<Sleep> lastSleep;  // the sending thread's latest
  bool holdAsleep = false;          // keeps the sending thread in its hook
  bool held = false;                // it is being kept there
};

TEST_F(MIDIOutTest, SendsInTimeOrderWhenDue) {
  const int64_t now = LinkTimeStampNow();
  ASSERT_EQ(0, Send(now + 5000, 1));
  ASSERT_EQ(0, Send(now + 3000, 2));
  ASSERT_EQ(0, Send(now + 5000, 3));
  clock.Advance(5000);
  EXPECT_EQ((std::vector<int>{2, 1, 3}), Tags(WaitReceived(3)));
}

TEST_F(MIDIOutTest, PastEventGoesAtOnceAndAFutureOneWhenTheClockGetsThere) {
  const uint64_t start = clock.NowMicros();
  const int64_t now = LinkTimeStampNow();
  ASSERT_EQ(0, Send(now + 20'000, 1));
  ASSERT_EQ(0, Send(now - 1000, 2));
  EXPECT_EQ((std::vector<int>{2}), Tags(WaitReceived(1)));
  // The thread sleeps until the event's time: 1 ms before, it stays queued.
  ASSERT_TRUE(WaitAsleep(start, start + 20'000));
  clock.Advance(19'000);
  EXPECT_EQ((std::vector<int>{2}), Tags(Received()));
  clock.Advance(1'000);
  EXPECT_EQ((std::vector<int>{2, 1}), Tags(WaitReceived(2)));
}

// A stamp between two milliseconds is due at its microsecond, not at the
// millisecond before it: a message stamped 1 us on is kept that long, and
// one 999 us on goes neither sooner nor later, from a clock on a whole
// millisecond and from one between two.
TEST_F(MIDIOutTest, AnEventIsSentAtTheMicrosecondOfItsStamp) {
  for (const uint64_t offset : {0u, 400u}) {
    clock.Advance(offset);
    for (const int64_t ahead : {1, 500, 999}) {
      const uint64_t start = clock.NowMicros();
      const size_t before = Received().size();
      const uint8_t tag = static_cast<uint8_t>(ahead % 128);
      ASSERT_EQ(0, Send(static_cast<int64_t>(start) + ahead, tag));
      // The thread sleeps until the stamp; the clock's move short of it
      // wakes nobody.
      ASSERT_TRUE(WaitAsleep(start, start + static_cast<uint64_t>(ahead))) << "sent early, " << ahead << " us on";
      clock.Advance(static_cast<uint64_t>(ahead) - 1);
      EXPECT_EQ(Received().size(), before) << "sent before its stamp, " << ahead << " us on from " << offset;
      clock.Advance(1);
      EXPECT_EQ(Tags(WaitReceived(before + 1)).back(), tag) << ahead;
    }
  }
}

// The link's stamps count milliseconds in 32 bits: events stamped on either
// side of the wrap keep their order and fall due on time.
TEST_F(MIDIOutTest, StampsAcrossThe32BitWrapKeepOrderAndDueTime) {
  clock.Set((uint64_t{1} << 32) * 1000 - 5000);  // 5 ms before the count wraps
  const int64_t before = LinkTimeStampNow();
  ASSERT_EQ(0, Send(before + 10'000, 1));  // due 5 ms after the wrap
  clock.Advance(8000);
  const int64_t after = LinkTimeStampNow();
  ASSERT_LT(after, before);
  ASSERT_EQ(0, Send(after, 2));           // due now
  ASSERT_EQ(0, Send(after + 1000, 3));    // due 1 ms before the first
  EXPECT_EQ((std::vector<int>{2}), Tags(WaitReceived(1)));
  const uint64_t wrapped = clock.NowMicros();
  ASSERT_TRUE(WaitAsleep(wrapped, wrapped + 1000));
  EXPECT_EQ((std::vector<int>{2}), Tags(Received()));
  clock.Advance(1000);
  EXPECT_EQ((std::vector<int>{2, 3}), Tags(WaitReceived(2)));
  ASSERT_TRUE(WaitAsleep(wrapped + 1000, wrapped + 2000));
  EXPECT_EQ((std::vector<int>{2, 3}), Tags(Received()));
  clock.Advance(1000);
  EXPECT_EQ((std::vector<int>{2, 3, 1}), Tags(WaitReceived(3)));
}

TEST_F(MIDIOutTest, FullQueueRefusesTheNextEvent) {
  const int64_t later = LinkTimeStampNow() + 1'000'000;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(0, Send(later, static_cast<uint8_t>(i & 0x7F)));
  EXPECT_EQ(kResultQueueFull, Send(later, 0));
  EXPECT_TRUE(Received().empty());
}

TEST_F(MIDIOutTest, ClearPendingsDropsQueuedEventsOnly) {
  const int64_t now = LinkTimeStampNow();
  ASSERT_EQ(0, Send(now + 10'000, 1));
  ASSERT_TRUE(out.ClearPendings());
  ASSERT_EQ(0, Send(now + 10'000, 2));
  clock.Advance(10'000);
  EXPECT_EQ((std::vector<int>{2}), Tags(WaitReceived(1)));
  EXPECT_EQ((std::vector<int>{2}), Tags(Received()));
}

TEST_F(MIDIOutTest, CloseDiscardsQueuedEvents) {
  ASSERT_EQ(0, Send(LinkTimeStampNow() + 10'000, 1));
  out.Close();
  clock.Advance(20'000);
  EXPECT_TRUE(Received().empty());
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(kResultFailed, Send(LinkTimeStampNow(), 1));
  EXPECT_FALSE(out.ClearPendings());
}

// The sending thread is kept in its sleep hook, so that only the close can
// send what fell due meanwhile: it leaves once, the later event never does.
TEST_F(MIDIOutTest, CloseSendsWhatIsAlreadyDueAndDiscardsTheRest) {
  const uint64_t start = clock.NowMicros();
  const int64_t now = LinkTimeStampNow();
  {
    // Once asleep with nothing queued, the thread is kept in its hook the
    // next time it goes to sleep: with the events queued.
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return lastSleep.has_value(); }));
    holdAsleep = true;
  }
  ASSERT_EQ(0, Send(now + 10'000, 1));
  ASSERT_EQ(0, Send(now + 11'000, 2));
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
  }
  ASSERT_TRUE(WaitAsleep(start, start + 10'000));
  clock.Advance(10'000);
  std::thread release([this] {
    testsupport::SpinUntil([this] { return !out.IsOpen(); }, "the output to close");
    std::lock_guard<std::mutex> lock(mutex);
    holdAsleep = false;
    changed.notify_all();
  });
  out.Close();
  release.join();
  clock.Advance(20'000);
  EXPECT_EQ((std::vector<int>{1}), Tags(Received()));
}

// A channel message that falls due while a SysEx message is being sent waits
// for its end.
TEST_F(MIDIOutTest, ChannelMessageNeverLandsInsideSysEx) {
  const Bytes sysex = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x12, 0xF7};
  pthread_mutex_lock(&out.SendLock().mMutex);
  ASSERT_EQ(0, Send(LinkTimeStampNow(), 1));
  ASSERT_EQ(0, out.SendLong(sysex.data(), static_cast<uint32_t>(sysex.size())));
  pthread_mutex_unlock(&out.SendLock().mMutex);
  const std::vector<Bytes> packets = WaitReceived(2);
  ASSERT_EQ(2u, packets.size());
  EXPECT_EQ(sysex, packets[0]);
  EXPECT_EQ((Bytes{0x90, 1, 0x40}), packets[1]);
}

TEST(MIDIOutOpenTest, RefusesPortsThatAreNotTheInstruments) {
  CMIDIOut out;
  const uint8_t ref[4] = {1, 0, 0, 0};
  const MIDIDevKey other(kDevTypeOther, "x:y", ref, 4);
  EXPECT_FALSE(out.Open(&other, 4, 1024, 1024));
  EXPECT_FALSE(out.Open(nullptr, 4, 1024, 1024));
  EXPECT_EQ(kResultFailed, out.SendShort(0, ref, 1));
}

}  // namespace

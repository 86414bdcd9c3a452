/*
 * Checks a bounded ring of MIDI events through its public calls: Push stores an event or refuses
 * when the ring is full, Pop takes the oldest or refuses when it is empty. PushNumbered and
 * PopNumbered share one numbering, so a lost, repeated or swapped event shows at the number where
 * it happens. The last test sets a pushing thread against a popping one.
 */
#include "plugin/CMidiFifo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Pushes n events whose bytes and time tell their number.
void PushNumbered(CMidiFifo& ring, uint32_t first, uint32_t n) {
  for (uint32_t i = first; i < first + n; ++i) {
    // The low seven bits go into data1, the next seven into data2 and the whole number into the
    // time: 1000 gives 104 and 7, since 7 * 128 + 104 = 1000.
    ASSERT_TRUE(ring.Push(0x90, i & 0x7F, (i >> 7) & 0x7F, i)) << i;
  }
}

// Expects exactly the events PushNumbered made from the same first number, oldest first.
void PopNumbered(CMidiFifo& ring, uint32_t first, uint32_t n) {
  for (uint32_t i = first; i < first + n; ++i) {
    tagMidiData event{};
    ASSERT_TRUE(ring.Pop(&event)) << i;
    EXPECT_EQ(event.status, 0x90);
    EXPECT_EQ(event.data1, i & 0x7F);
    EXPECT_EQ(event.data2, (i >> 7) & 0x7F);
    EXPECT_EQ(event.time, i);
  }
}

TEST(CMidiFifo, FullRingRefusesThePushAfterCapacityAndKeepsTheFirstInOrder) {
  CMidiFifo ring(1024);
  PushNumbered(ring, 0, 1023);
  EXPECT_TRUE(ring.Push(0x90, 1023 & 0x7F, 1023 >> 7, 1023));  // the 1024th fits
  EXPECT_EQ(ring.Count(), 1024u);
  EXPECT_FALSE(ring.Push(0x80, 1, 2, 3));  // the 1025th does not
  EXPECT_EQ(ring.Count(), 1024u);
  PopNumbered(ring, 0, 1024);
  EXPECT_FALSE(ring.Pop(nullptr));
}

TEST(CMidiFifo, WrapsAroundAndKeepsTheOrder) {
  CMidiFifo ring(1024);
  // These rounds move the ring's position on while it stays nearly empty. The 100 events after
  // them then run from slot 1000 to 1023 and on from 0 to 75.
  for (uint32_t i = 0; i < 1000; ++i) {
    ASSERT_TRUE(ring.Push(0xB0, 1, 2, i));
    ASSERT_TRUE(ring.Pop(nullptr));
  }
  PushNumbered(ring, 0, 100);
  PopNumbered(ring, 0, 100);
  EXPECT_EQ(ring.Count(), 0u);
}

TEST(CMidiFifo, EmptyRingPopsNothingAndLeavesTheDestination) {
  CMidiFifo ring(4);
  // Distinct values other than zero, so a failed Pop that wrote to or cleared the event would be
  // seen.
  tagMidiData event{1, 2, 3, 4, 5};
  EXPECT_FALSE(ring.Pop(&event));
  EXPECT_EQ(event.status, 1);
  EXPECT_EQ(event.time, 5u);
}

TEST(CMidiFifo, NullDestinationStillConsumesTheEvent) {
  CMidiFifo ring(4);
  ASSERT_TRUE(ring.Push(0x90, 60, 100, 0));
  ASSERT_TRUE(ring.Push(0x80, 60, 0, 7));
  EXPECT_TRUE(ring.Pop(nullptr));
  tagMidiData event{};
  ASSERT_TRUE(ring.Pop(&event));
  // The second event comes out here, which shows that the pop into null removed the first.
  EXPECT_EQ(event.status, 0x80);
  EXPECT_EQ(event.time, 7u);
}

TEST(CMidiFifo, PushLeavesTheSpareByteOfTheSlot) {
  CMidiFifo ring(1);
  ASSERT_TRUE(ring.Push(0x90, 1, 2, 3));
  tagMidiData event{};
  ASSERT_TRUE(ring.Pop(&event));
  EXPECT_EQ(event.spare, 0);  // a new ring's slots are zero
}

TEST(CMidiFifo, ResetEmptiesTheRing) {
  CMidiFifo ring(8);
  PushNumbered(ring, 0, 5);
  ring.Reset();
  EXPECT_EQ(ring.Count(), 0u);
  EXPECT_FALSE(ring.Pop(nullptr));
  // Eight events fill the whole ring, so Reset must have freed each slot; numbering from 10 tells
  // them from the old 0 to 4.
  PushNumbered(ring, 10, 8);
  PopNumbered(ring, 10, 8);
}

struct CapacityCase {
  uint32_t asked;
  uint32_t capacity;
};

class CMidiFifoCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(CMidiFifoCapacity, IsRoundedUpToAPowerOfTwoWithinTheLimit) {
  CMidiFifo ring(GetParam().asked);
  EXPECT_EQ(ring.Capacity(), GetParam().capacity);
  // Filling up to Capacity shows that no slot is held back to tell full from empty.
  for (uint32_t i = 0; i < ring.Capacity(); ++i) ASSERT_TRUE(ring.Push(0x90, 0, 0, i));
  EXPECT_FALSE(ring.Push(0x90, 0, 0, 0));
}

// Values on both sides of a power of two, and of the limit: 1025 rounds up to 2048, 0 still gives
// one slot, and a request above kMaxCapacity is cut to it.
INSTANTIATE_TEST_SUITE_P(Sizes, CMidiFifoCapacity,
                         ::testing::Values(CapacityCase{0, 1}, CapacityCase{1, 1}, CapacityCase{2, 2},
                                           CapacityCase{3, 4}, CapacityCase{1023, 1024},
                                           CapacityCase{1024, 1024}, CapacityCase{1025, 2048},
                                           CapacityCase{CMidiFifo::kMaxCapacity - 1, CMidiFifo::kMaxCapacity},
                                           CapacityCase{CMidiFifo::kMaxCapacity, CMidiFifo::kMaxCapacity},
                                           CapacityCase{CMidiFifo::kMaxCapacity + 1, CMidiFifo::kMaxCapacity}));

// One producer and one consumer on their own threads: every event arrives once,
// in order, although the ring is far smaller than the stream.
TEST(CMidiFifo, ProducerAndConsumerThreadsPassEveryEventInOrder) {
  constexpr uint32_t kEvents = 200000;
  CMidiFifo ring(64);
  std::thread producer([&] {
    // The number advances only when the push is taken, so a full ring delays an event and never
    // drops it.
    for (uint32_t i = 0; i < kEvents;) {
      if (ring.Push(0x90, i & 0x7F, 0, i)) ++i;
      else std::this_thread::yield();
    }
  });
  std::vector<uint32_t> wrong;
  for (uint32_t expected = 0; expected < kEvents;) {
    tagMidiData event{};
    if (!ring.Pop(&event)) {
      std::this_thread::yield();
      continue;
    }
    // Mismatches are collected, since a fatal assertion would leave the test with the producer
    // still joinable, and destroying such a thread ends the process.
    if (event.time != expected || event.data1 != (expected & 0x7F)) wrong.push_back(expected);
    ++expected;
  }
  producer.join();
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " out of order, first at " << wrong.front();
}

}  // namespace

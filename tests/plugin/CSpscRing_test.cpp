// The ring between one producing and one consuming thread: capacity, order,
// peeking, clearing and the two threads at work at once.
#include "plugin/CSpscRing.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CSpscRing, RefusesThePushPastItsCapacityAndKeepsTheOrder) {
  CSpscRing<int> ring(4);
  ASSERT_EQ(ring.Capacity(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.Push(i));
  EXPECT_FALSE(ring.Push(4));
  EXPECT_EQ(ring.Count(), 4u);
  int value = -1;
  // Peek copies the oldest value and leaves it in place: the loop below still pops 0 first.
  EXPECT_TRUE(ring.Peek(&value));
  EXPECT_EQ(value, 0);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ring.Pop(&value));
    EXPECT_EQ(value, i);
  }
  EXPECT_FALSE(ring.Pop(&value));
  EXPECT_FALSE(ring.Peek(&value));
}

TEST(CSpscRing, CapacityIsRoundedUpToAPowerOfTwo) {
  // The smallest ring has two slots, even when 0 or 1 is asked for; an exact power such as 1024
  // stays, and 1025 goes up to 2048.
  for (const auto& [asked, got] : {std::pair<uint32_t, uint32_t>{0, 2}, {1, 2}, {3, 4}, {1023, 1024}, {1024, 1024},
                                   {1025, 2048}}) {
    EXPECT_EQ(CSpscRing<int>(asked).Capacity(), got) << asked;
  }
}

TEST(CSpscRing, ClearEmptiesAndNullPopsConsume) {
  CSpscRing<int> ring(8);
  for (int i = 0; i < 5; ++i) ring.Push(i);
  // A null destination drops the oldest value, leaving four of the five.
  EXPECT_TRUE(ring.Pop(nullptr));
  EXPECT_EQ(ring.Count(), 4u);
  ring.Clear();
  EXPECT_EQ(ring.Count(), 0u);
  // After Clear the next value out must be 9, not one of the leftovers 1 to 4.
  EXPECT_TRUE(ring.Push(9));
  int value = 0;
  EXPECT_TRUE(ring.Pop(&value));
  EXPECT_EQ(value, 9);
}

TEST(CSpscRing, TwoThreadsPassEveryValueInOrder) {
  constexpr int kValues = 200'000;
  CSpscRing<int> ring(64);
  std::thread producer([&] {
    // A refused push is tried again with the same value, so the 200,000 values pass through 64
    // slots without a gap.
    for (int i = 0; i < kValues;) {
      if (ring.Push(i)) ++i;
      else std::this_thread::yield();
    }
  });
  int expected = 0;
  // The loop ends by count, so an empty ring means only that the producer is behind.
  while (expected < kValues) {
    int value = 0;
    if (!ring.Pop(&value)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(value, expected);
    ++expected;
  }
  producer.join();
}

}  // namespace

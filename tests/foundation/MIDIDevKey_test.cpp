/*
 * Checks that a MIDIDevKey compares by type, name and identity bytes, and that it owns its own
 * copy of all of them. The first test changes one constructor argument at a time against a
 * reference key. The second alters the source array and then the original key, and looks for any
 * effect in the copies.
 */
#include "foundation/MIDIDevKey.h"

#include <gtest/gtest.h>

namespace {

const uint8_t kRefA[4] = {1, 2, 3, 4};
// Differs from kRefA in the last byte only, so a comparison that stops early would show.
const uint8_t kRefB[4] = {1, 2, 3, 5};

TEST(MIDIDevKey, Equality) {
  const MIDIDevKey a(kDevTypeInstrument, "pocketVERSAL:Port 1", kRefA, 4);
  EXPECT_TRUE(a == MIDIDevKey(kDevTypeInstrument, "pocketVERSAL:Port 1", kRefA, 4));
  EXPECT_FALSE(a == MIDIDevKey(kDevTypeInstrument, "pocketVERSAL:Port 1", kRefB, 4));
  // The same array cut to three bytes: the length counts as well as the content.
  EXPECT_FALSE(a == MIDIDevKey(kDevTypeInstrument, "pocketVERSAL:Port 1", kRefA, 3));
  EXPECT_FALSE(a == MIDIDevKey(kDevTypeInstrument, "pocketversal:port 1", kRefA, 4));
  EXPECT_FALSE(a == MIDIDevKey(kDevTypeOther, "pocketVERSAL:Port 1", kRefA, 4));
  EXPECT_TRUE(MIDIDevKey(kDevTypeInstrument, nullptr, kRefA, 4) ==
              MIDIDevKey(kDevTypeInstrument, "", kRefA, 4));
  // No identity, whether null or of length 0, leaves the bytes empty.
  EXPECT_TRUE(MIDIDevKey(kDevTypeInstrument, "x", nullptr, 4).inst.empty());
  EXPECT_TRUE(MIDIDevKey(kDevTypeInstrument, "x", kRefA, 0).inst.empty());
}

TEST(MIDIDevKey, CopiesAreDeep) {
  uint8_t identity[4] = {9, 8, 7, 6};
  MIDIDevKey original(kDevTypeInstrument, "dev:port", identity, 4);
  identity[0] = 0;  // the key owns its bytes
  MIDIDevKey copy = original;
  MIDIDevKey assigned(kDevTypeOther, nullptr, nullptr, 0);
  // The result is bound to a reference so that the next check can compare addresses.
  MIDIDevKey& returned = (assigned = original);
  EXPECT_EQ(&returned, &assigned);
  original.inst[1] = 0;
  original.name = "other";
  EXPECT_EQ(copy.inst, (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(assigned.inst, (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(copy.name, "dev:port");
  EXPECT_TRUE(copy == assigned);
}

}  // namespace

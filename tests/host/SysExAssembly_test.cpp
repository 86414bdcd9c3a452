/*
 * Pins down the two stages that incoming MIDI bytes pass in these tests: the assembly that picks
 * whole SysEx messages out of a byte stream, and the ring that stores packets with their source.
 * The cases sit on the edges: the longest message, the fullest ring and the largest element.
 */
#include "host/MidiPacketRingBuffer.h"
#include "host/SysExAssembly.h"

#include "foundation/TQBException.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The messages completed while feeding bytes.
std::vector<Bytes> Feed(SysExAssembly& a, const Bytes& bytes) {
  std::vector<Bytes> done;
  for (uint8_t b : bytes) {
    // Copied out as soon as Feed reports a complete message, before the assembly takes another
    // byte.
    if (a.Feed(b)) done.emplace_back(a.Message(), a.Message() + a.Length());
  }
  return done;
}

// Builds a message of exactly the given length, F0 and F7 included: 9 gives F0 42, six bytes of 11
// and F7. The length must be at least 3.
Bytes Message(size_t length) {
  Bytes m = {0xF0, 0x42};
  m.resize(length - 1, 0x11);
  m.push_back(0xF7);
  return m;
}

TEST(SysExAssemblyTest, LengthLimitFromBothSides) {
  for (size_t length : {127u, 128u, 129u}) {
    SysExAssembly a;
    const auto done = Feed(a, Message(length));
    // 127 and 128 bytes come through; 129 yields nothing, not a shortened message.
    EXPECT_EQ(done.size(), length <= 128 ? 1u : 0u) << length;
    if (!done.empty()) {
      EXPECT_EQ(done[0], Message(length));
    }
    // Whatever came before, the next message is taken whole.
    EXPECT_EQ(Feed(a, Message(9)), std::vector<Bytes>{Message(9)}) << length;
  }
}

TEST(SysExAssemblyTest, ForeignAndStrayBytesAreDropped) {
  SysExAssembly a;
  // Bytes before the first F0 are ignored, and a message whose second byte is 41 is not reported
  // even when complete.
  EXPECT_TRUE(Feed(a, {0xF7, 0x11, 0xF0, 0x41, 0x01, 0xF7}).empty());
  EXPECT_EQ(Feed(a, {0xF0, 0x7E, 0x01, 0xF7}), std::vector<Bytes>{Bytes({0xF0, 0x7E, 0x01, 0xF7})});
  // A new F0 restarts the message.
  EXPECT_EQ(Feed(a, {0xF0, 0x42, 0x01, 0xF0, 0x42, 0x02, 0xF7}), std::vector<Bytes>{Bytes({0xF0, 0x42, 0x02, 0xF7})});
}

platform::MidiPacket Packet(Bytes data, int64_t stamp = 7) { return {stamp, std::move(data)}; }

TEST(MidiPacketRingBufferTest, KeepsEachPacketsSourceAndDropsTicks) {
  MIDIPacketRingBuffer ring(4);
  EXPECT_EQ(ring.Push(11, Packet({0x90, 0x3C, 0x64, 0xF8})), 1);
  // The F8 is removed even from inside a SysEx, leaving three bytes of the four.
  EXPECT_EQ(ring.Push(12, Packet({0xF0, 0x42, 0xF8, 0xF7}, 9)), 1);
  ASSERT_EQ(ring.Length(), 2);
  EXPECT_EQ(ring.Front().source, 11u);
  EXPECT_EQ(Bytes(ring.Front().data, ring.Front().data + ring.Front().length), (Bytes{0x90, 0x3C, 0x64}));
  EXPECT_EQ(ring.At(1).source, 12u);
  EXPECT_EQ(ring.At(1).timeStamp, 9);
  EXPECT_EQ(Bytes(ring.At(1).data, ring.At(1).data + ring.At(1).length), (Bytes{0xF0, 0x42, 0xF7}));
}

TEST(MidiPacketRingBufferTest, FullRingOverwritesItsOldest) {
  MIDIPacketRingBuffer ring(3);
  // The fourth push replaces packet 1, so 2, 3 and 4 remain and the front is 2.
  for (uint8_t i = 1; i <= 4; ++i) ring.Push(i, Packet({i}));
  ASSERT_EQ(ring.Length(), 3);
  EXPECT_EQ(ring.Front().source, 2u);
  ring.PopFront();
  ring.PopFront();
  ring.PopFront();
  EXPECT_EQ(ring.Length(), 0);
  try {
    ring.Front();
    ADD_FAILURE() << "an empty ring has no front";
  } catch (const TQBIfNotException& e) {
    EXPECT_STREQ(e.what(), "(mLength > 0) is not");
  }
}

TEST(MidiPacketRingBufferTest, LongPacketGoesOnInTheNextElements) {
  MIDIPacketRingBuffer ring(8);
  for (size_t length : {255u, 256u, 257u}) {
    Bytes data(length, 0x22);
    // Push returns the number of elements used; one holds 256 bytes, so 257 need two.
    EXPECT_EQ(ring.Push(5, Packet(data)), length <= 256 ? 1 : 2) << length;
  }
  // The three packets fill elements 0 to 3: the last one's first 256 bytes are in element 2, its
  // remaining byte in 3.
  EXPECT_EQ(ring.At(3).length, 1);
  EXPECT_EQ(ring.At(2).length, 256);
}

}  // namespace

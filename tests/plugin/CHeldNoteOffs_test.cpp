// The held note-offs go by channel and note, also when the link starts taking
// messages again in the middle of a release.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "plugin/CHeldNoteOffs.h"

namespace {

using Message = std::array<uint8_t, 3>;

TEST(CHeldNoteOffs, ALinkThatTakesAgainMidReleaseGetsThemInOrder) {
  CHeldNoteOffs held;
  held.Hold(0x93, 64, 0);  // a note-on of velocity 0
  held.Hold(0x80, 60, 33);
  held.Hold(0x81, 5, 0);
  held.Hold(0x81, 5, 9);  // replaces the first of its note
  std::vector<Message> sent;
  int calls = 0;
  // The link refuses the first message and takes the ones after it.
  const auto send = [&](uint8_t s, uint8_t d1, uint8_t d2) {
    if (++calls == 1) return false;
    sent.push_back({s, d1, d2});
    return true;
  };
  held.Release(send);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(held.Any());
  held.Release(send);
  EXPECT_EQ(sent, (std::vector<Message>{{0x80, 60, 33}, {0x81, 5, 9}, {0x93, 64, 0}}));
  EXPECT_FALSE(held.Any());
}

}  // namespace

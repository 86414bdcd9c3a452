// The table of controllers' last values: one slot per channel and controller,
// channel pressure and pitch bend each with their own, later values replacing
// earlier ones, and refused values staying until a newer one comes.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "plugin/CHeldControllers.h"

namespace {

using Message = std::array<uint8_t, 3>;

std::vector<Message> ReleaseAll(CHeldControllers& held) {
  std::vector<Message> out;
  held.Release([&](uint8_t s, uint8_t d1, uint8_t d2) {
    out.push_back({s, d1, d2});
    return true;
  });
  return out;
}

TEST(CHeldControllers, HoldsControllersPressureAndBendOnly) {
  for (int status = 0x80; status <= 0xFF; status += 0x10) {
    const bool expected = status == 0xB0 || status == 0xD0 || status == 0xE0;
    EXPECT_EQ(CHeldControllers::Holds(static_cast<uint8_t>(status | 3)), expected) << status;
  }
}

TEST(CHeldControllers, KeepsTheLastValueOfEachControllerApart) {
  CHeldControllers held;
  EXPECT_FALSE(held.Hold(0xB0, 7, 1));
  EXPECT_TRUE(held.Hold(0xB0, 7, 2));   // replaces the first
  EXPECT_FALSE(held.Hold(0xB1, 7, 3));  // another channel
  EXPECT_FALSE(held.Hold(0xB0, 8, 4));  // another controller
  EXPECT_FALSE(held.Hold(0xD0, 5, 0));
  EXPECT_FALSE(held.Hold(0xE0, 0x7F, 0x40));
  EXPECT_TRUE(held.Hold(0xE0, 0x01, 0x7F));
  EXPECT_TRUE(held.IsHeld(0xB0, 7));
  EXPECT_FALSE(held.IsHeld(0xB0, 9));
  EXPECT_EQ(ReleaseAll(held), (std::vector<Message>{
                                  {0xB0, 7, 2}, {0xB0, 8, 4}, {0xD0, 5, 0}, {0xE0, 0x01, 0x7F}, {0xB1, 7, 3}}));
  EXPECT_FALSE(held.IsHeld(0xB0, 7));
  EXPECT_TRUE(ReleaseAll(held).empty());
}

TEST(CHeldControllers, ARefusedValueStaysUnlessANewerOneCame) {
  CHeldControllers held;
  held.Hold(0xB2, 1, 10);
  held.Hold(0xB2, 2, 20);
  // The first is refused and stays; the second is refused while a newer
  // value of its controller arrives, which replaces it.
  const uint32_t replaced = held.Release([&](uint8_t, uint8_t d1, uint8_t) {
    if (d1 == 2) held.Hold(0xB2, 2, 21);
    return false;
  });
  EXPECT_EQ(replaced, 1u);
  EXPECT_EQ(ReleaseAll(held), (std::vector<Message>{{0xB2, 1, 10}, {0xB2, 2, 21}}));
}

}  // namespace

/*
 * Drives strip-based buttons, an LED and a bitmap list through simulated mouse input and value
 * changes, and checks the frame drawn and the messages the listener logged. Each frame of the test
 * strip carries its own index as a colour, so one pixel tells which frame is shown. Taking the log
 * also empties it, so a check covers only what happened since the previous one.
 */
#include "gui/controls/HfcCtrlButton.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using ctltest::Log;
using guitest::Coded;

class CButtonTest : public ctltest::CWindowTest {
protected:
  uint32_t Frame(CHfcControl* c) { return Pixel(c, c->mRect.left, c->mRect.top); }
};

TEST_F(CButtonTest, OnOffButtonAsksToInvert) {
  auto strip = ctltest::FrameStrip(10, 10, 2);
  tagHfcCtrlOnOffButtonParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0};
  CHfcCtrlOnOffButton b;
  EXPECT_FALSE(b.Create(nullptr, 1, 0));
  ASSERT_TRUE(b.Create(&p, 1, 0));
  EXPECT_EQ(b.GetHeight(), 10);
  Place(&b);
  // Two frames give the range 0 to 1, so 5 is limited to 1 and frame 1 is drawn.
  b.SetIntValue(5, true);
  EXPECT_EQ(b.GetIntValue(), 1);
  EXPECT_EQ(Frame(&b), Coded(1, 0));
  Down(22, 22);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0", "end"}));
  EXPECT_FALSE(b.HasMouseCapture());
  // A listener that takes the press leaves the button nothing to report, so not even begin and end
  // are logged.
  rec.takeMouse = true;
  Down(22, 22);
  EXPECT_EQ(rec.Take(), Log{});
}

TEST_F(CButtonTest, PushButtonReportsACompletedClick) {
  auto strip = ctltest::FrameStrip(10, 10, 6);
  tagHfcCtrlButtonParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 3, 0};
  CHfcCtrlButton b;
  EXPECT_FALSE(b.Create(nullptr, 1, 0));
  auto none = p;
  none.states = 0;
  EXPECT_FALSE(b.Create(&none, 1, 0));
  ASSERT_TRUE(b.Create(&p, 1, 0));
  Place(&b);
  // Three states limit 7 to 2. Each state owns two frames, released then pressed, so state 2 draws
  // frame 2 * 2 = 4, and 5 while held; hence the strip of 6.
  b.SetIntValue(7, true);
  EXPECT_EQ(b.GetIntValue(), 2);
  EXPECT_EQ(Frame(&b), Coded(4, 0));
  Down(22, 22);
  EXPECT_EQ(Frame(&b), Coded(5, 0));
  Move(40, 22);
  EXPECT_EQ(Frame(&b), Coded(4, 0)) << "outside: not pressed";
  Up(40, 22);
  EXPECT_EQ(rec.Take(), Log{}) << "released outside";
  Down(22, 22);
  Move(40, 22);
  // The button covers 20 to 29 in both directions, so (29, 29) is its last pixel. Coming back
  // before the release still counts as a click.
  Move(29, 29);
  Up(29, 29);
  EXPECT_EQ(rec.Take(), Log{"value 2"});
  b.Disable(true);
  EXPECT_EQ(Frame(&b) >> 24, 0x80u);
  EXPECT_EQ(CHfcCtrlButton::sm_mInitParam.states, 1);
}

TEST_F(CButtonTest, LedReportsLikeASwitch) {
  auto strip = ctltest::FrameStrip(10, 10, 3);
  tagHfcCtrlLedParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 0, 3};
  CHfcCtrlLed led;
  auto none = p;
  none.strip = nullptr;
  EXPECT_FALSE(led.Create(&none, 1, 0));
  ASSERT_TRUE(led.Create(&p, 1, 0));
  Place(&led);
  led.SetIntValue(2, true);
  EXPECT_EQ(Frame(&led), Coded(2, 0));
  Down(22, 22);
  Up(22, 22);
  // The first value report has bit 31 set on top of value 2; the second is the plain value.
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x80000002", "value 2", "end"}));
}

TEST_F(CButtonTest, LedParametersKeepPointers) {
  auto strip = ctltest::FrameStrip(10, 10, 3);
  auto back = guitest::Filled(10, 10, 0xFF000000);
  tagHfcCtrlLedParam p{20, 21, 0, 0, strip.get(), back.get(), 3, 4, 0, 3};
  CHfcCtrlLed led;
  ASSERT_TRUE(led.Create(&p, 1, 0));
  void* out = nullptr;
  ASSERT_TRUE(led.GetParameter(CHfcCtrlLed::kStrip, &out));
  EXPECT_EQ(out, strip.get()) << "a whole pointer, not a truncated int";
  ASSERT_TRUE(led.GetParameter(CHfcCtrlLed::kBackground, &out));
  EXPECT_EQ(out, back.get());
  ASSERT_TRUE(led.GetParameter(CHfcCtrlLed::kY, &out));
  EXPECT_EQ(reinterpret_cast<intptr_t>(out), 21);
  // A recognisable value that a refused call must leave in place.
  out = &out;
  EXPECT_FALSE(led.GetParameter(10, &out));
  EXPECT_FALSE(led.GetParameter(-1, &out));
  EXPECT_EQ(out, &out) << "untouched";
  // Only the stored parameter becomes 4; the highest value remains 3 - 1 = 2 from Create.
  led.SetParameter(CHfcCtrlLed::kStates, 4, nullptr, true);
  ASSERT_TRUE(led.GetParameter(CHfcCtrlLed::kStates, &out));
  EXPECT_EQ(reinterpret_cast<intptr_t>(out), 4);
  EXPECT_EQ(led.GetMaxIntValue(), 2) << "the range stays as created";
  led.SetParameter(CHfcCtrlLed::kBackground, 0, nullptr, true);
  ASSERT_TRUE(led.GetParameter(CHfcCtrlLed::kBackground, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(CButtonTest, BitmapListShowsTheFrameOfItsValue) {
  auto strip = ctltest::FrameStrip(10, 10, 5);
  tagHfcCtrlBitmapListParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 0, 5};
  CHfcCtrlBitmapList list;
  auto none = p;
  none.frames = 0;
  EXPECT_FALSE(list.Create(&none, 1, 0));
  ASSERT_TRUE(list.Create(&p, 1, 0));
  Place(&list);
  list.SetIntValue(3, true);
  EXPECT_EQ(Frame(&list), Coded(3, 0));
  list.SetIntValue(-3, true);
  EXPECT_EQ(Frame(&list), Coded(0, 0));
  list.SetIntValue(9, true);
  EXPECT_EQ(Frame(&list), Coded(4, 0));
  list.Destroy();
  EXPECT_FALSE(list.mCreated);
}

}  // namespace

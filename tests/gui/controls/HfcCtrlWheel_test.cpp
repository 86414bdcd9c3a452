/*
 * Drives a wheel control with mouse input and checks what it draws and reports. A test may change
 * the parameter record first; Make then creates the wheel from it and places it in the test
 * window. Gestures go through that window, and the log hands back the reports to the owner in
 * order, emptying itself when taken.
 */
#include "gui/controls/HfcCtrlWheel.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

class CWheelTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    strip = ctltest::FrameStrip(10, 40, 128);  // 10 x 40 at (20, 20)
    param = {20, 20, 0, 0, strip.get(), nullptr, 0, 0, 128, 0, 127, 8, 0, 0};
  }
  void Make() {
    ASSERT_TRUE(wheel.Create(&param, 1, 0));
    Place(&wheel);
  }
  // Declared before wheel so that it is destroyed after it; param holds just a raw pointer to it.
  std::unique_ptr<CHfcBmp> strip;
  tagHfcCtrlWheelParam param{};
  CHfcCtrlWheel wheel;
};

TEST_F(CWheelTest, CreateRefusesUnusableRecords) {
  EXPECT_FALSE(wheel.Create(nullptr, 1, 0));
  struct SCase {
    void (*change)(tagHfcCtrlWheelParam&);
    bool ok;
  };
  // Several cases sit on both sides of a limit: one frame, a step of 1 and a range with min equal
  // to max (127) are still accepted.
  const SCase cases[] = {
      {[](tagHfcCtrlWheelParam& p) { p.strip = nullptr; }, false},
      {[](tagHfcCtrlWheelParam& p) { p.frames = 0; }, false},
      {[](tagHfcCtrlWheelParam& p) { p.frames = 1; }, true},
      {[](tagHfcCtrlWheelParam& p) { p.step = 0; }, false},
      {[](tagHfcCtrlWheelParam& p) { p.step = 1; }, true},
      {[](tagHfcCtrlWheelParam& p) { p.min = 128; }, false},
      {[](tagHfcCtrlWheelParam& p) { p.min = 127; }, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto p = param;
    cases[i].change(p);
    CHfcCtrlWheel w;
    EXPECT_EQ(w.Create(&p, 1, 0), cases[i].ok) << i;
  }
}

TEST_F(CWheelTest, Frames) {
  Make();
  EXPECT_EQ(wheel.FrameOf(64), 64);
  wheel.SetIntValue(64, true);
  EXPECT_EQ(Pixel(&wheel, 20, 20), guitest::Coded(64, 0));
  auto big = ctltest::FrameStrip(10, 2, 64);
  tagHfcCtrlWheelParam p{60, 20, 0, 0, big.get(), nullptr, 0, 0, 64, 0, 16383, 1, 8192, 1};
  CHfcCtrlWheel pitch;
  ASSERT_TRUE(pitch.Create(&p, 1, 0));
  EXPECT_EQ(pitch.FrameOf(8192), 32);
  EXPECT_EQ(pitch.FrameOf(16383), 63);
  EXPECT_EQ(pitch.FrameOf(0), 0);
}

TEST_F(CWheelTest, StepDragFromThirteen) {
  Make();
  struct SCase {
    int dy, mods;
    Log want;
  };
  // A plain drag goes to the neighbouring multiple of step 8, so 13 gives 16 or 8, not 21 or 5.
  // Shift counts one unit per pixel, so two pixels up give 15.
  const SCase cases[] = {
      {-1, 0, {"begin", "value 16", "end"}},
      {1, 0, {"begin", "value 8", "end"}},
      {-2, kHfcModShift, {"begin", "value 15", "end"}},
  };
  for (const SCase& c : cases) {
    wheel.SetIntValue(13, false);
    Down(25, 50);
    Move(25, 50 + c.dy, c.mods);
    Up(25, 50 + c.dy);
    EXPECT_EQ(rec.Take(), c.want) << c.dy;
  }
}

TEST_F(CWheelTest, EachGestureStartsFromTheValueAtThePress) {
  Make();
  wheel.SetIntValue(13, false);
  Down(25, 50);
  Move(25, 49);
  Up(25, 49);
  rec.Take();  // reported 16; the owner did not take it
  Down(25, 50);
  Move(25, 49);
  Up(25, 49);
  // Had the wheel kept 16 from the first gesture, the second would have gone on to 24.
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 16", "end"})) << "reported again from 13";
}

TEST_F(CWheelTest, PastTheEndKeepsAccumulating) {
  Make();
  wheel.SetIntValue(120, false);
  Down(25, 50);
  Move(25, 40, kHfcModShift);  // 130
  // Still above 127, so the clamped value is unchanged and not reported again. Counting down from
  // the clamped 127 would already give 125 here.
  Move(25, 42, kHfcModShift);  // 128
  Move(25, 44, kHfcModShift);  // 126
  Up(25, 44);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 127", "value 126", "end"}));
}

TEST_F(CWheelTest, SpringWheelReturnsAndCommandClickSetsTheDefault) {
  param.max = 16383, param.returnValue = 8192, param.returnFlag = 1;
  Make();
  wheel.SetIntValue(8192, false);
  Down(25, 50);
  // Ten pixels at step 8 add 80 to 8192; the release then sends the wheel back to returnValue.
  Move(25, 40);
  Up(25, 40);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 8272", "value 8192", "end"}));
  rec.hasDefault = true, rec.defaultValue = 100;
  // The default is asked for and set silently; the 8192 in the log comes from the spring at the
  // release.
  Down(25, 50, kHfcModCommand);
  EXPECT_EQ(wheel.GetIntValue(), 100);
  EXPECT_TRUE(wheel.mNeedsRedraw);
  Up(25, 50);
  EXPECT_EQ(rec.Take(), (Log{"begin", "default?", "value 8192", "end"})) << "no report of the default";
}

}  // namespace

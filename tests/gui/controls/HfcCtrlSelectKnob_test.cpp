/*
 * Checks a rotary selector that snaps to a fixed number of positions, under its three ways of
 * reading the mouse. The way is chosen by a global mode: 0 follows the pointer's angle, 1 its
 * turning and 2 its vertical travel, and the option key swaps it for one press. Tests change the
 * shared param before Make, then compare the recorded begin, value and end lines, or call the
 * conversions directly.
 */
#include "gui/controls/HfcCtrlSelectKnob.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

// An 8-position knob of 40 x 40 at (100, 100) over 270 degrees clockwise
// from 225 degrees (lower left) to -45 (lower right).
class CSelectKnobTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    strip = ctltest::FrameStrip(40, 40, 8);
    // Width and height are 0, so the size comes from the strip: one 40 x 40 frame for each of the
    // 8 positions.
    param = {100, 100, 0, 0, strip.get(), nullptr, 0, 0, 8, 0, 10, 225.0f, -270.0f};
  }
  void TearDown() override {
    // The mode is static and outlives the knob, so a test that changed it would otherwise alter
    // the ones that run after it.
    CHfcControl::sm_iGlobalKnobMode = 2;
    CWindowTest::TearDown();
  }
  void Make() {
    ASSERT_TRUE(knob.Create(&param, 1, 0));
    Place(&knob);
  }
  std::unique_ptr<CHfcBmp> strip;
  tagHfcCtrlSelectKnobParam param{};
  CHfcCtrlSelectKnob knob;
};

TEST_F(CSelectKnobTest, CreateAndRange) {
  EXPECT_FALSE(knob.Create(nullptr, 1, 0));
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the list needs a single one.
  for (auto spoil : {+[](tagHfcCtrlSelectKnobParam& p) { p.strip = nullptr; },
                     +[](tagHfcCtrlSelectKnobParam& p) { p.positions = 0; },
                     +[](tagHfcCtrlSelectKnobParam& p) { p.pixelsPerStep = 0; },
                     +[](tagHfcCtrlSelectKnobParam& p) { p.sweep = 0.0f; }}) {
    auto p = param;
    spoil(p);
    CHfcCtrlSelectKnob k;
    EXPECT_FALSE(k.Create(&p, 1, 0));
  }
  auto one = param;
  one.positions = 1, one.pixelsPerStep = 1;
  CHfcCtrlSelectKnob single;
  EXPECT_TRUE(single.Create(&one, 1, 0));
  Make();
  EXPECT_EQ(knob.GetMaxIntValue(), 7);
  knob.mNeedsRedraw = false;
  // 12 is limited to the last position, 7. Setting 7 again changes nothing and must not ask for a
  // redraw.
  knob.SetIntValue(12, true);
  EXPECT_EQ(knob.GetIntValue(), 7);
  EXPECT_TRUE(knob.mNeedsRedraw);
  knob.mNeedsRedraw = false;
  knob.SetIntValue(7, true);
  EXPECT_FALSE(knob.mNeedsRedraw);
  EXPECT_EQ(Pixel(&knob, 100, 100), guitest::Coded(7, 0));
  // 0.3 lies in the second quarter and gives 1; the top end 1.0 must stay at the last index, 3,
  // and not run on to 4.
  EXPECT_EQ(CHfcCtrlSelectKnob::QuantizeToInt(0.3f, 4, 0), 1);
  EXPECT_EQ(CHfcCtrlSelectKnob::QuantizeToInt(1.0f, 4, 0), 3);
  EXPECT_EQ(CHfcCtrlSelectKnob::QuantizeToInt(0.0f, 4, 0), 0);
}

TEST_F(CSelectKnobTest, AbsoluteHoldsThroughTheDeadZone) {
  Make();
  CHfcControl::sm_iGlobalKnobMode = 0;
  Down(120, 100);  // twelve o'clock: the middle, position 3
  // The sweep leaves out 90 degrees around straight down. Its right half counts as the end and its
  // left half as the start, so without the hold, crossing the bottom would throw the knob from 7
  // to 0.
  Move(124, 139);  // just right of straight down: the end half, 7
  Move(116, 139);  // across to the start half: held
  Move(100, 125);  // lower left inside the sweep: still held (a jump of more than half)
  Move(139, 120);  // three o'clock: 5/6 of the sweep, 6
  Up(139, 120);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 3", "value 7", "value 6", "end"}));
}

TEST_F(CSelectKnobTest, RelativeRateBySweep) {
  const tagHfcPoint top = {20, 0}, right = {40, 20};
  const std::pair<float, float> rates[] = {{270.0f, 1.0f}, {-270.0f, 0.333f}, {-60.0f, 1.0f}, {-91.0f, 0.333f}};
  for (auto [sweep, rate] : rates) {
    auto p = param;
    p.sweep = sweep;
    CHfcCtrlSelectKnob k;
    ASSERT_TRUE(k.Create(&p, 1, 0));
    // A quarter turn is pi / 2, and half of it, 0.785398, is the full-rate result. The sign of the
    // sweep matters: 270 keeps the full rate while -270 is slowed to a third.
    EXPECT_NEAR(k.PointToValueRelativeCircular(top, right), 0.785398f * rate, 1e-4) << sweep;
    EXPECT_NEAR(k.PointToValueRelativeCircular(right, top), -0.785398f * rate, 1e-4) << sweep;
  }
}

TEST_F(CSelectKnobTest, LinearStepsFromTheMiddleOfTheBand) {
  Make();
  rec.apply = true;
  Down(120, 120);
  // Drops what the press itself reported, so that the loop sees only reports caused by moves.
  rec.Take();
  std::vector<int> reportedAt;
  for (int dy = 1; dy <= 26; ++dy) {
    Move(120, 120 - dy);
    if (!rec.Take().empty()) reportedAt.push_back(dy);
  }
  Up(120, 94);
  // Ten pixels make a step, but the press counts as the middle of a band, so the first step comes
  // after 5 pixels and the others 10 apart.
  EXPECT_EQ(reportedAt, (std::vector<int>{5, 15, 25}));
  EXPECT_EQ(knob.GetIntValue(), 3);
}

TEST_F(CSelectKnobTest, OptionSwapsTheModes) {
  Make();
  knob.SetIntValue(2, false);
  Down(120, 100, kHfcModOption);
  Up(120, 100);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 3", "end"})) << "linear becomes absolute";
  CHfcControl::sm_iGlobalKnobMode = 1;
  Down(120, 100, kHfcModOption);
  // Nothing applied the earlier report, so the knob is still at 2. Here value 3 comes from the 5
  // pixels upward, half a step, and not from the angle of the press.
  Move(120, 95, kHfcModOption);
  Up(120, 95);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 3", "end"})) << "relative becomes linear";
}

}  // namespace

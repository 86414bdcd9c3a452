/*
 * Tests CHfcCtrlKnob: the strip frame shown for a value, and the three ways of turning the knob
 * with the mouse. Make places the knob, and tests may then change its range, step or the global
 * mode before pressing. The press chooses absolute, relative or linear dragging from that mode and
 * the modifier keys, and the reports arrive in rec. As rec does not set values back, a test sets
 * the start value itself where it matters. Expected frames are read back as coded pixels from the
 * strip.
 */
#include "gui/controls/HfcCtrlKnob.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

// A 127-frame knob of 40 x 40 at (100, 100), range 0..127, step 5; the
// global knob mode is put back after each test.
class CKnobTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    strip = ctltest::FrameStrip(40, 40, 127);
    // Width and height are 0, so the knob takes its 40 x 40 size from the strip; the rectangle
    // checked after Create depends on this.
    param = {100, 100, 0, 0, strip.get(), nullptr, 0, 0, 127, 0, 0, 127, 5};
  }
  void TearDown() override {
    // The mode is static and shared by the knobs of all tests. 2 is linear, 0 absolute and 1
    // relative, and the linear tests rely on finding 2 here.
    CHfcControl::sm_iGlobalKnobMode = 2;
    CWindowTest::TearDown();
  }
  void Make() {
    ASSERT_TRUE(knob.Create(&param, 1, 0));
    Place(&knob);
  }
  // Window points of a knob-local point.
  void DownAt(int x, int y, int mods = 0) { Down(100 + x, 100 + y, mods); }
  void MoveTo(int x, int y, int mods = 0) { Move(100 + x, 100 + y, mods); }

  std::unique_ptr<CHfcBmp> strip;
  tagHfcCtrlKnobParam param{};
  CHfcCtrlKnob knob;
};

TEST_F(CKnobTest, CreateRefusesUnusableRecords) {
  EXPECT_FALSE(knob.Create(nullptr, 1, 0));
  struct SCase {
    const char* name;
    void (*change)(tagHfcCtrlKnobParam&);
    bool ok;
  };
  const SCase cases[] = {
      {"no strip", [](tagHfcCtrlKnobParam& p) { p.strip = nullptr; }, false},
      {"no frames", [](tagHfcCtrlKnobParam& p) { p.frames = 0; }, false},
      {"one frame", [](tagHfcCtrlKnobParam& p) { p.frames = 1; }, true},
      {"step 0", [](tagHfcCtrlKnobParam& p) { p.step = 0; }, false},
      {"step 1", [](tagHfcCtrlKnobParam& p) { p.step = 1; }, true},
      {"max = min", [](tagHfcCtrlKnobParam& p) { p.min = p.max = 5; }, false},
      {"max = min + 1", [](tagHfcCtrlKnobParam& p) { p.min = 5, p.max = 6; }, true},
  };
  for (const SCase& c : cases) {
    auto p = param;
    c.change(p);
    CHfcCtrlKnob k;
    EXPECT_EQ(k.Create(&p, 1, 0), c.ok) << c.name;
  }
  ASSERT_TRUE(knob.Create(&param, 1, 0));
  EXPECT_TRUE(guitest::Same(knob.mRect, {100, 100, 140, 140}));
}

TEST_F(CKnobTest, FramesOfA127FrameKnob) {
  Make();
  // The frames agree with v x 126 / 127 rounded down: 64 gives 63.5 and so frame 63, and just the
  // maximum reaches frame 126.
  const std::pair<int, int> frames[] = {{0, 0}, {1, 0}, {2, 1}, {64, 63}, {126, 125}, {127, 126}};
  for (auto [v, frame] : frames) {
    EXPECT_EQ(knob.FrameOf(v), frame) << v;
    knob.SetIntValue(v, true);
    EXPECT_EQ(Pixel(&knob, 100, 100), guitest::Coded(frame, 0)) << v;
  }
  // With 127 frames and a span of 127 this is v x 127 / 128: 127 gives 126.0 and 2 gives 1.98.
  knob.SetOffsetMode(1);  // (v - min) x frames / (span + 1)
  EXPECT_EQ(knob.FrameOf(127), 126);
  EXPECT_EQ(knob.FrameOf(2), 1);
  EXPECT_EQ(knob.FrameOf(1), 0);
}

TEST_F(CKnobTest, FramesAndAbsoluteDragsSpanTheRangeTheOwnerSets) {
  Make();
  knob.SetMaxIntValue(26000, true);
  EXPECT_EQ(knob.FrameOf(26000), 126);
  EXPECT_EQ(knob.FrameOf(13000), 63);  // half the scale, as 64 of 0..127
  // 204 x 126 / 26000 is 0.99 and stays on frame 0; 25796 gives 125.01 and so frame 125.
  EXPECT_EQ(knob.FrameOf(204), 0);
  EXPECT_EQ(knob.FrameOf(25796), 125);
  knob.SetIntValue(13000, true);
  EXPECT_EQ(Pixel(&knob, 100, 100), guitest::Coded(63, 0));
  CHfcControl::sm_iGlobalKnobMode = 0;
  DownAt(22, 39);  // right of straight down: the maximum
  Up(122, 139);
  // A new minimum also moves the lower end of an absolute drag, so the press left of the bottom
  // reports 4000 and not 0.
  knob.SetMinIntValue(4000, true);
  DownAt(18, 39);  // left of it: the minimum
  Up(118, 139);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 26000", "end", "begin", "value 4000", "end"}));
  // A range of one value shows the first frame.
  knob.SetMaxIntValue(0, true);
  EXPECT_EQ(knob.FrameOf(0), 0);
  EXPECT_EQ(knob.FrameOf(5), 0);
}

TEST_F(CKnobTest, TheLinearStepCanBeChangedButNeverBelowOne) {
  Make();
  knob.SetMaxIntValue(26000, false);
  knob.SetStep(100);
  EXPECT_EQ(knob.GetStep(), 100);
  // Steps below 1 are ignored and the 100 stays, which the drag confirms: 2 pixels up add 200.
  knob.SetStep(0);
  knob.SetStep(-3);
  EXPECT_EQ(knob.GetStep(), 100);
  knob.SetIntValue(12000, false);
  DownAt(20, 20);
  MoveTo(20, 18);
  Up(120, 118);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 12000", "value 12200", "end"}));
}

TEST_F(CKnobTest, AbsoluteAngles) {
  Make();
  struct SCase {
    int x, y;
    float fraction;
  };
  // The turn covers 312 degrees, 156 to each side of twelve o'clock, and leaves a dead zone of 48
  // degrees at the bottom. Three o'clock is 90 degrees past the middle, so 156 - 90 = 66 degrees
  // remain to the maximum. Inside the dead zone the side decides: left is the minimum, right the
  // maximum.
  const SCase cases[] = {
      {20, 0, 0.5f},   // twelve o'clock
      {18, 39, 0.0f},  // a few degrees left of straight down
      {22, 39, 1.0f},  // right of it
      {0, 40, 1.0f - 291.0f / 312.0f},  // lower left, 225 degrees: just inside the start
      {40, 20, 1.0f - 66.0f / 312.0f},  // three o'clock
  };
  for (const SCase& c : cases) EXPECT_NEAR(knob.ValueFromPoint(c.x, c.y), c.fraction, 1e-4) << c.x << "," << c.y;
  CHfcControl::sm_iGlobalKnobMode = 0;
  DownAt(20, 0);
  Up(120, 100);
  DownAt(18, 39);
  Up(118, 139);
  DownAt(22, 39);
  Up(122, 139);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 63", "end", "begin", "value 0", "end", "begin", "value 127", "end"}));
}

TEST_F(CKnobTest, AbsoluteDragAcrossTheDeadZoneKeepsTheMaximum) {
  Make();
  CHfcControl::sm_iGlobalKnobMode = 0;
  // About 129 degrees right of the top: (0.5 + 129 / 312) x 127 gives 115.
  DownAt(35, 32);
  MoveTo(22, 39);
  // Taken alone this point means the minimum, but a drag that reached the maximum does not jump
  // across the dead zone. The unchanged 127 is not reported again, not even for the next point,
  // far up the left side.
  MoveTo(18, 39);
  MoveTo(5, 32);
  MoveTo(22, 39);
  Up(122, 139);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 115", "value 127", "end"}));
}

TEST_F(CKnobTest, RelativeTurnsAccumulate) {
  Make();
  CHfcControl::sm_iGlobalKnobMode = 1;
  knob.SetIntValue(0, false);
  DownAt(20, 0);
  // 150 degrees give half the range, so a full range takes 300 degrees here and not the 312 of the
  // absolute mode.
  MoveTo(29, 36);  // 150 degrees clockwise
  Up(129, 136);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 63", "end"})) << "half the range";
  knob.SetIntValue(100, false);
  DownAt(20, 0);
  MoveTo(20, 1);  // no turn: nothing
  // 100 + 63 runs past the end and is reported as 127, but the drag goes on counting from 163, so
  // the same turn back ends at 100.
  MoveTo(29, 36);
  MoveTo(20, 0);
  Up(120, 100);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 127", "value 100", "end"}))
      << "turning back first unwinds what went past the end";
}

TEST_F(CKnobTest, LinearDragFromSeven) {
  Make();
  struct SCase {
    int dy, mods;
    Log want;
  };
  // One pixel moves to the next multiple of the step in the drag's direction: from 7 up to 10 or
  // down to 5. Shift moves by 1 per pixel and ignores the multiples.
  const SCase cases[] = {
      {-1, 0, {"begin", "value 7", "value 10", "end"}},
      {1, 0, {"begin", "value 7", "value 5", "end"}},
      {-1, kHfcModShift, {"begin", "value 7", "value 8", "end"}},
      {3, kHfcModShift, {"begin", "value 7", "value 4", "end"}},
  };
  for (const SCase& c : cases) {
    knob.SetIntValue(7, false);
    DownAt(20, 20);
    MoveTo(20, 20 + c.dy, c.mods);
    Up(120, 120 + c.dy);
    EXPECT_EQ(rec.Take(), c.want) << c.dy << " " << c.mods;
  }
}

TEST_F(CKnobTest, OptionSwapsLinearAndAbsolute) {
  Make();
  knob.SetIntValue(7, false);
  DownAt(20, 0, kHfcModOption);
  Up(120, 100);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 63", "end"})) << "linear becomes absolute";
  // The absolute press above left the stored value at 7, so both linear drags start from there.
  for (int mode : {0, 1}) {
    CHfcControl::sm_iGlobalKnobMode = mode;
    DownAt(20, 0, kHfcModOption);
    MoveTo(20, -1, kHfcModOption);
    Up(120, 99);
    EXPECT_EQ(rec.Take(), (Log{"begin", "value 7", "value 10", "end"})) << "mode " << mode << " becomes linear";
  }
}

TEST_F(CKnobTest, CommandClickSetsTheDefaultAndDrags) {
  Make();
  rec.hasDefault = true, rec.defaultValue = 64;
  DownAt(20, 20, kHfcModCommand);
  EXPECT_EQ(knob.GetIntValue(), 64);
  // The drag starts from the default just set, and the next multiple of 5 above 64 is 65. No
  // release follows, so the log has no end.
  MoveTo(20, 19);
  EXPECT_EQ(rec.Take(), (Log{"default?", "begin", "value 64", "value 65"}));
}

}  // namespace

// The base knob in its plain form: records it refuses, the pixel drag, the
// modulation value and the track painted outside the value's interval.

#include "editor/controls/PVQCtrlKnob.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ctltest::Log;

class PVQCtrlKnobTest : public edtest::CEditorWindowTest {
protected:
  void SetUp() override {
    edtest::CEditorWindowTest::SetUp();
    knobBmp = guitest::Filled(41, 41, 0xFF00C000);
    overlay = guitest::Filled(41, 41, 0);
    p.x = 20, p.y = 20, p.minValue = 0, p.maxValue = 100, p.pixelsPerStep = 10;
    p.centerX = p.centerY = 20, p.radius = 20, p.startAngle = 3.9880764f, p.endAngle = -0.8203046f;
    p.markHalfAngle = 0.05f, p.trackColour = 0xFFC00000, p.knobBmp = knobBmp.get(), p.overlayBmp = overlay.get();
  }
  // A pixel at 15 pixels from the centre, at the value's angle.
  uint32_t At(CPVQCtrlKnob* knob, float value) {
    const float a = knob->AngleOf(0) + value * (knob->AngleOf(100) - knob->AngleOf(0)) / 100.0f;
    return Pixel(knob, 40 + static_cast<int>(std::lround(15 * std::cos(a))),
                 40 - static_cast<int>(std::lround(15 * std::sin(a))));
  }

  std::unique_ptr<CHfcBmp> knobBmp, overlay;
  tagPVQCtrlKnobParam p{};
};

TEST_F(PVQCtrlKnobTest, RecordsItCannotUseAreRefused) {
  CPVQCtrlKnob knob;
  EXPECT_FALSE(knob.Create(nullptr, 1, 0));
  tagPVQCtrlKnobParam q = p;
  q.overlayBmp = nullptr;
  EXPECT_FALSE(knob.Create(&q, 1, 0));
  q = p;
  q.pixelsPerStep = 0;  // the drag divides by it
  EXPECT_FALSE(knob.Create(&q, 1, 0));
  EXPECT_FALSE(knob.mCreated);
  EXPECT_TRUE(knob.Create(&p, 1, 0));
  EXPECT_EQ(knob.GetWidth(), 41) << "the overlay's";
}

TEST_F(PVQCtrlKnobTest, PlainDragMovesAStepPerPixelOrPerStepWithShift) {
  auto* knob = new CPVQCtrlKnob();
  ASSERT_TRUE(knob->Create(&p, 1, 0));
  Own(knob);
  Down(40, 40);
  Move(40, 37);
  EXPECT_EQ(rec.Take(), Log{"value 3"});
  Move(40, 33, kHfcModShift);  // four tenths of a step
  EXPECT_EQ(rec.Take(), Log{});
  Move(40, 32, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value 4"});
  Move(40, 60);
  EXPECT_EQ(rec.Take(), Log{"value 0"}) << "clamped at the minimum";
}

TEST_F(PVQCtrlKnobTest, ModulationValueIsClamped) {
  CPVQCtrlKnob knob;
  ASSERT_TRUE(knob.Create(&p, 1, 0));
  knob.SetModValue(150, false);
  EXPECT_EQ(knob.GetModValue(), 100);
  knob.SetModValue(-5, false);
  EXPECT_EQ(knob.GetModValue(), 0);
}

// The track covers what lies outside the interval from the origin to the
// value; inside it the knob bitmap shows.
TEST_F(PVQCtrlKnobTest, TrackOutsideTheValueInterval) {
  auto* knob = new CPVQCtrlKnob();
  ASSERT_TRUE(knob->Create(&p, 1, 0));
  Own(knob);
  knob->SetIntValue(60, true);
  EXPECT_EQ(At(knob, 30), 0xFF00C000u);
  EXPECT_EQ(At(knob, 80), 0xFFC00000u);
  knob->SetIntValue(0, true);  // at the origin: only the mark's width
  EXPECT_EQ(At(knob, 30), 0xFFC00000u);
}

}  // namespace

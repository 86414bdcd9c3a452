/*
 * Takes one knob through creation, placement and value changes, reading back its arc ends and
 * pixels. SetIntValue turns the pointer frame, while SetPtrValue takes a pair of end index and
 * value for the arcs. The steps build on each other, since later colours depend on ends set
 * earlier.
 */
#include "gui/controls/HfcCtrlAmtKnob.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

class CAmtKnobTest : public ctltest::CWindowTest {};

TEST_F(CAmtKnobTest, ArcsAroundThePointerFrame) {
  auto strip = ctltest::FrameStrip(40, 40, 127);
  tagHfcCtrlAmtKnobParam p{};
  static_cast<tagHfcCtrlKnobParam&>(p) = {100, 100, 0, 0, strip.get(), nullptr, 0, 0, 127, 0, 0, 127, 1};
  p.marginX = p.marginY = 4, p.rangeColor = 0xFFFF0000, p.amountColor = 0xFF00FF00;
  CHfcCtrlAmtKnob knob;
  auto bad = p;
  bad.strip = nullptr;
  EXPECT_FALSE(knob.Create(&bad, 1, 0));
  ASSERT_TRUE(knob.Create(&p, 1, 0));
  EXPECT_TRUE(guitest::Same(knob.mRect, {100, 100, 148, 148})) << "8 pixels wider and higher";
  EXPECT_EQ(knob.GetEnd(0), 0);
  EXPECT_EQ(knob.GetEnd(2), 127);
  EXPECT_EQ(knob.GetEnd(1), 63);
  EXPECT_EQ(knob.GetEnd(3), 63);
  Place(&knob);
  knob.SetIntValue(127, false);
  EXPECT_EQ(Pixel(&knob, 104, 104), guitest::Coded(126, 0)) << "the frame 4 pixels in";
  EXPECT_EQ(Pixel(&knob, 103, 104) & 0xFF00, 0u) << "the margin around it";
  // The control spans x 100 to 148, so its centre is 124 and this is the column just left of it,
  // inside the 4 pixel top margin where the arcs lie.
  auto colourAtTop = [&] { return Pixel(&knob, 123, 101); };
  EXPECT_EQ(colourAtTop(), 0xFFFF0000u) << "the range arc over the top; the amount arc has no length";
  tagHfcCtrlAmtKnobValue amount{3, 100};
  knob.SetPtrValue(&amount, true);
  EXPECT_EQ(knob.GetEnd(3), 100);
  EXPECT_NE(colourAtTop(), 0xFFFF0000u) << "63 to 100 starts 1.2 degrees left of twelve o'clock";
  tagHfcCtrlAmtKnobValue start{1, 30};
  knob.SetPtrValue(&start, true);
  EXPECT_EQ(colourAtTop(), 0xFF00FF00u) << "30 to 100 passes twelve o'clock";
  knob.mNeedsRedraw = false;
  // Index 5 names none of the ends, so the flag cleared by hand must stay false.
  tagHfcCtrlAmtKnobValue other{5, 1};
  knob.SetPtrValue(&other, true);
  EXPECT_FALSE(knob.mNeedsRedraw);
  knob.SetPtrValue(&amount, true);
  EXPECT_FALSE(knob.mNeedsRedraw) << "unchanged";
}

}  // namespace

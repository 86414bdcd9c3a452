// The editor's knob from the factory: drags scaled by the time between moves
// (the clock moved by hand), overshoot, arrow keys, typed entry with the sign
// glyphs, and the lit segment of its meter.

#include "editor/controls/XEKnob.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ctltest::Log;

class XEKnobTest : public edtest::CEditorWindowTest {
protected:
  // Each new knob stands right of the one before.
  XEKnob* Knob(int minimum, int maximum, int origin, bool minMeter = false) {
    XEKnob* knob = Own(factory.CreateKnob(10 + 40 * (knobs++ % 9), 40, minimum, maximum, origin, false, 3, 7, minMeter));
    EXPECT_NE(knob, nullptr);
    return knob;
  }
  void Key(uint8_t ch, int32_t code) { host.Key(platform::EHostKeyEvent::kDown, ch, code, 0); }
  // The meter's pixel on the ring's middle (its band runs from radius 15 to
  // 18) at the value's angle (layer coordinates).
  uint32_t RingPixel(XEKnob* knob, float value) {
    const float range = static_cast<float>(knob->GetMaxIntValue() - knob->GetMinIntValue());
    return RingPixelAt(knob, 3.9880764f + (value - knob->GetMinIntValue()) * (-0.8203046f - 3.9880764f) / range);
  }
  uint32_t RingPixelAt(XEKnob* knob, float a) {
    const int x = knob->mRect.left + static_cast<int>(std::lround(18.5 + 16.5 * std::cos(a)));
    const int y = knob->mRect.top + static_cast<int>(std::lround(18.5 - 16.5 * std::sin(a)));
    return Pixel(knob, x, y);
  }
  // The lit ring is orange; the unlit one dark.
  static bool Lit(uint32_t p) { return ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x90; }
  int knobs = 0;
};

// A drag up, the clock moved between the press and the move. The step is
// whole up to 100 ms, 50/dt of itself above, and 1/32 above 1600 ms, where
// 50/dt meets it: 32 pixels make one step from 1600 ms on however slow the
// move, while 50/1601 of them would fall short.
TEST_F(XEKnobTest, DragStepShrinksForSlowMotion) {
  struct SCase {
    int ms;
    int pixels;
    int expected;  // from 0, in one move, truncated
  } cases[] = {{99, 10, 10},  {100, 10, 10},  {101, 10, 4},   {1000, 10, 0},  {1000, 30, 1},
               {1599, 10, 0}, {1600, 10, 0},  {5000, 10, 0},  {1599, 32, 1},  {1600, 31, 0},
               {1600, 32, 1}, {1601, 32, 1},  {5000, 32, 1},  {5000, 63, 1},  {5000, 64, 2}};
  // The knob keeps its value: every drag starts from 0.
  XEKnob* knob = Knob(0, 127, 0);
  const int x = knob->mRect.left + 18, y = knob->mRect.top + 18;
  for (const SCase& c : cases) {
    rec.Take();
    Down(x, y);
    Wait(c.ms);
    Move(x, y - c.pixels);
    const Log expected = c.expected ? Log{"value " + std::to_string(c.expected)} : Log{};
    EXPECT_EQ(rec.Take(), expected) << c.pixels << " pixels after " << c.ms << " ms";
    Up(x, y - c.pixels);
  }
}

// 1/32 of a step per pixel from 1600 ms on: 32 slow pixels make one step.
TEST_F(XEKnobTest, VerySlowDragsMoveAThirtySecondPerPixel) {
  XEKnob* knob = Knob(0, 127, 0);
  const int x = knob->mRect.left + 18, y = knob->mRect.top + 30;
  Down(x, y);
  rec.Take();
  Wait(1600);
  Move(x, y - 31);
  EXPECT_EQ(rec.Take(), Log{});
  Wait(2000);
  Move(x, y - 32);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
}

TEST_F(XEKnobTest, OvershootIsDraggedBackBeforeTheValueMoves) {
  XEKnob* knob = Knob(0, 10, 0);
  const int x = knob->mRect.left + 18, y = knob->mRect.top + 30;
  Down(x, y);
  Move(x, y - 25);  // 25 steps up: the maximum
  EXPECT_EQ(rec.Take(), Log{"value 10"});
  Move(x, y - 15);
  Move(x + 7, y - 15);  // sideways: nothing
  EXPECT_EQ(rec.Take(), Log{});
  Move(x, y - 9);
  EXPECT_EQ(rec.Take(), Log{"value 9"});
  Up(x, y - 9);
  EXPECT_EQ(rec.Take(), Log{"hook lost"});
}

// The same below the minimum: the accumulator keeps the whole way down.
TEST_F(XEKnobTest, UndershootIsDraggedBackBeforeTheValueMoves) {
  XEKnob* knob = Knob(0, 10, 0);
  const int x = knob->mRect.left + 18, y = knob->mRect.top + 10;
  Down(x, y);
  Move(x, y + 20);  // 20 steps down from the minimum
  EXPECT_EQ(rec.Take(), Log{});
  Move(x, y + 1);  // one step short of it
  EXPECT_EQ(rec.Take(), Log{});
  Move(x, y - 1);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  Up(x, y - 1);
}

TEST_F(XEKnobTest, ShiftDragsTheFineStep) {
  XEKnob* knob = Knob(0, 100, 0);
  const int x = knob->mRect.left + 18, y = knob->mRect.top + 30;
  Down(x, y);
  Move(x, y - 9, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x, y - 11, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
}

TEST_F(XEKnobTest, PressOutsideMeterAndDisplayIsNotTaken) {
  XEKnob* knob = Knob(0, 100, 0);
  EXPECT_TRUE(knob->IsKnobArea(36, 36));
  EXPECT_FALSE(knob->IsKnobArea(37, 0));
  EXPECT_FALSE(knob->OnHfcMouseLButtonDown(Mouse(), 37, 5, 0));
  EXPECT_FALSE(knob->HasMouseCapture());
}

TEST_F(XEKnobTest, ArrowKeysStepAndStopAtTheLimits) {
  XEKnob* knob = Knob(0, 3, 0);
  knob->SetFocus(0);
  knob->SetIntValue(3, false);
  Key(30, platform::kHostKeyUp);
  Key(29, platform::kHostKeyRight);
  EXPECT_EQ(rec.Take(), Log{});
  Key(31, platform::kHostKeyDown);
  Key(28, platform::kHostKeyLeft);
  EXPECT_EQ(rec.Take(), (Log{"value 2", "value 2"}));
  knob->SetIntValue(0, false);
  Key(31, platform::kHostKeyDown);
  Key(28, platform::kHostKeyLeft);
  EXPECT_EQ(rec.Take(), Log{});
  EXPECT_TRUE(knob->OnKeyDown(31, 0, 0)) << "taken at the minimum too";
  Key(30, platform::kHostKeyUp);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  knob->SetIntValue(3, false);
  EXPECT_TRUE(knob->OnKeyDown(30, 0, 0));
  EXPECT_FALSE(knob->OnKeyDown('a', 0, 0));
  Down(knob->mRect.left + 18, knob->mRect.top + 18);
  EXPECT_FALSE(knob->OnKeyDown(31, 0, 0)) << "keys are ignored while dragging";
}

// Typed entry reports the text raw, with the sign glyphs made plain signs.
TEST_F(XEKnobTest, ReturnReportsTheTypedTextWithPlainSigns) {
  struct SCase {
    const char* typed;
    const char* reported;
  } cases[] = {{"\x04" "12", "-12"}, {"\x02" "7", "+7"}, {"64", "64"}};
  for (const SCase& c : cases) {
    XEKnob* knob = Knob(-64, 63, 0);
    knob->SetPtrValue(const_cast<char*>(c.typed), false);
    rec.Take();
    Double(knob->mRect.left + 18, knob->mRect.top + 18);
    ASSERT_TRUE(knob->IsEditing());
    EXPECT_EQ(knob->GetEngine()->GetSelectionEnd(), knob->GetEngine()->GetLength()) << "all selected";
    Key(13, platform::kHostKeyReturn);
    EXPECT_EQ(rec.Take(), (Log{"hook dbl", std::string("ptr ") + c.reported}));
    EXPECT_FALSE(knob->IsEditing());
  }
}

TEST_F(XEKnobTest, EscapeEndsTypedEntryWithoutAReport) {
  XEKnob* knob = Knob(0, 100, 0);
  knob->SetPtrValue(const_cast<char*>("50"), false);
  Double(knob->mRect.left + 18, knob->mRect.top + 18);
  rec.Take();
  Key('7', 0);
  Key(27, platform::kHostKeyEscape);
  EXPECT_EQ(rec.Take(), Log{});
  EXPECT_FALSE(knob->IsEditing());
  EXPECT_STREQ(static_cast<const char*>(knob->GetPtrValue()), "50");
}

TEST_F(XEKnobTest, DisplayTextKeepsItsLength) {
  XEKnob* knob = Knob(0, 100, 0);
  knob->SetPtrValue(const_cast<char*>("12345"), true);
  EXPECT_STREQ(static_cast<const char*>(knob->GetPtrValue()), "123");
  knob->SetDispInfo(7, 15, 4);
  EXPECT_STREQ(static_cast<const char*>(knob->GetPtrValue()), "");
}

// The lit segment runs from the origin to the far edge of the value's step.
TEST_F(XEKnobTest, LitSegmentFromOriginToValue) {
  XEKnob* unipolar = Knob(0, 10, 0);
  unipolar->SetIntValue(5, true);
  EXPECT_TRUE(Lit(RingPixel(unipolar, 2.5f)));
  EXPECT_TRUE(Lit(RingPixel(unipolar, 5.5f)));
  EXPECT_FALSE(Lit(RingPixel(unipolar, 7.5f)));
  unipolar->SetIntValue(0, true);
  EXPECT_TRUE(Lit(RingPixel(unipolar, 0.5f)));
  EXPECT_FALSE(Lit(RingPixel(unipolar, 2.5f)));
}

// A knob redrawn through a run of changes shows, each time, the very pixels
// of a knob drawn once in that state: the ring it keeps from the last draw
// never stands for another value, origin or enabling.
TEST_F(XEKnobTest, ARedrawnKnobShowsWhatAFreshOneShows) {
  struct SStep {
    int value, origin;
    bool enabled;
  };
  const SStep steps[] = {{5, 0, true}, {5, 0, true}, {0, 0, true}, {7, 0, true},
                         {7, 3, true}, {7, 3, false}, {5, 0, true}};
  XEKnob* redrawn = Knob(0, 10, 0);
  const auto area = [this](XEKnob* knob) {
    knob->Update(true, false);
    std::vector<uint32_t> pixels;
    for (int y = knob->mRect.top; y < knob->mRect.bottom; ++y) {
      for (int x = knob->mRect.left; x < knob->mRect.right; ++x) {
        pixels.push_back(layer.GetBuffer()->GetBmp()->GetPixel(x, y));
      }
    }
    return pixels;
  };
  for (const SStep& step : steps) {
    XEKnob* fresh = Knob(0, 10, 0);
    for (XEKnob* knob : {redrawn, fresh}) {
      knob->mOriginValue = step.origin;
      knob->SetIntValue(step.value, true);
      if (step.enabled) {
        knob->Enable(true);
      } else {
        knob->Disable(true);
      }
    }
    EXPECT_EQ(area(redrawn), area(fresh)) << step.value << " from " << step.origin << (step.enabled ? "" : ", disabled");
  }
}

TEST_F(XEKnobTest, BipolarKnobLightsBelowTheOrigin) {
  XEKnob* knob = Knob(-5, 5, 0);
  knob->SetIntValue(-2, true);
  EXPECT_TRUE(Lit(RingPixel(knob, -1)));
  EXPECT_FALSE(Lit(RingPixel(knob, -3.5f)));
  EXPECT_FALSE(Lit(RingPixel(knob, 1.5f)));
  knob->SetIntValue(0, true);  // the origin's own mark
  EXPECT_TRUE(Lit(RingPixel(knob, 0.5f)));
}

TEST_F(XEKnobTest, MinimumMeterShowsNothingAtTheMinimum) {
  XEKnob* plain = Knob(0, 4, 0);
  XEKnob* meter = Knob(0, 4, 0, true);
  EXPECT_TRUE(Lit(RingPixel(plain, 0.5f)));
  EXPECT_FALSE(Lit(RingPixel(meter, 0.5f)));
}

TEST_F(XEKnobTest, EqualLimitsLightTheWholeRing) {
  XEKnob* knob = Knob(5, 5, 5);
  EXPECT_TRUE(Lit(RingPixelAt(knob, 3.5f)));
  EXPECT_TRUE(Lit(RingPixelAt(knob, 1.57f)));
  EXPECT_TRUE(Lit(RingPixelAt(knob, -0.5f)));
}

// The plain drag divides by the record's step: a step of 0 is refused.
TEST_F(XEKnobTest, PlainFormNeedsAStep) {
  tagZ63lKnobParam p{};
  p.width = p.height = 37, p.minValue = 0, p.maxValue = 10, p.meterBmp = Image("Knob_Meter");
  XEKnob knob;
  p.pixelsPerStep = 0;
  EXPECT_FALSE(knob.Create(&p, 1, 0));
  p.pixelsPerStep = -1;
  EXPECT_FALSE(knob.Create(&p, 1, 0));
  p.pixelsPerStep = 1;
  EXPECT_TRUE(knob.Create(&p, 1, 0));
  EXPECT_FALSE(knob.CreateEx(nullptr, 1, 0));
}

TEST_F(XEKnobTest, PlainDragWithShiftMovesOneStepPerStepPixels) {
  tagZ63lKnobParam p{};
  p.x = 10, p.y = 10, p.width = p.height = 37, p.minValue = 0, p.maxValue = 10, p.pixelsPerStep = 4;
  p.meterBmp = Image("Knob_Meter");
  auto* knob = new XEKnob();
  ASSERT_TRUE(knob->Create(&p, 1, 0));
  Own(knob);
  Down(28, 40);  // the count starts in the middle of the value's step
  Move(28, 39, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(28, 38, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  Move(28, 35, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(28, 34, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value 2"});
  Move(28, 33);
  EXPECT_EQ(rec.Take(), Log{"value 3"});
}

// The realtime slider: the pointer's height in the control picks the value.
TEST_F(XEKnobTest, SliderPicksTheValueByHeight) {
  auto strip = ctltest::FrameStrip(10, 40, 4);
  tagHfcCtrlKnobParam p{20, 200, 10, 40, strip.get(), nullptr, 0, 0, 4, 0, 0, 127, 1};
  auto* slider = new XERTCSlider();
  ASSERT_TRUE(slider->Create(&p, 3, 0));
  Own(slider);
  rec.apply = false;
  Down(25, 230);
  rec.Take();
  Move(25, 220);  // 20 pixels from the bottom of 40: half the range
  const Log log = rec.Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "value 64");
  EXPECT_EQ(slider->GetIntValue(), 64);
}

}  // namespace

/*
 * Checks a scroll bar's arithmetic between value and thumb position, its hit areas, and what it
 * reports for presses, held buttons and drags. Tests adjust the shared param first and then call
 * Make, since the geometry comes from the parameters given to Create. Coordinates passed to Down
 * and Move are window positions, so they lie 10 above those given to GetPartCode. The recorder
 * collects reported values, and pixel checks identify the button frame on show.
 */
#include "gui/controls/HfcCtrlScrollBar.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

// A vertical bar of 12 x 200 at (10, 10) with 16-pixel buttons over 0..100,
// view size 10.
class CScrollBarTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    buttons = ctltest::FrameStrip(12, 16, 8);
    param = CHfcCtrlScrollBar::sm_mInitParam;
    param.x = 10, param.y = 10, param.w = 12, param.h = 200, param.buttons = buttons.get();
  }
  void Make() {
    ASSERT_TRUE(bar.Create(&param, 1, 0));
    Place(&bar);
  }
  // Declared before bar and so destroyed after it, because the bar is given only a raw pointer to
  // this bitmap.
  std::unique_ptr<CHfcBmp> buttons;
  tagHfcCtrlScrollBarParam param{};
  CHfcCtrlScrollBar bar;
};

TEST_F(CScrollBarTest, Geometry) {
  EXPECT_FALSE(bar.Create(nullptr, 1, 0));
  auto p = param;
  p.buttons = nullptr;
  EXPECT_FALSE(bar.Create(&p, 1, 0));
  Make();
  // 200 less two buttons of 16 leaves 168. The thumb takes the view's share of range plus view,
  // 168 x 10 / 110 = 15, and the travel is the remaining 153. Value 50 then stands at 153 x 50 /
  // 100 = 76, rounded down.
  EXPECT_EQ(bar.GetTrackLength(), 168);
  EXPECT_EQ(bar.GetThumbLength(), 15);
  EXPECT_EQ(bar.GetTravel(), 153);
  bar.SetIntValue(50, true);
  EXPECT_EQ(bar.GetThumbPosition(), 76);
  bar.SetMaxIntValue(1000000, false);
  EXPECT_EQ(bar.GetThumbLength(), 8) << "never below 8 pixels";
  // With a thumb of 8 the travel is 160, and 2000000000 x 160 does not fit in 32 bits, so the
  // conversion needs wider arithmetic in both directions.
  bar.SetMaxIntValue(2000000000, false);
  bar.SetIntValue(2000000000, false);
  EXPECT_EQ(bar.GetThumbPosition(), bar.GetTravel()) << "no overflow of value x travel";
  EXPECT_EQ(bar.PositionToValue(bar.GetTravel()), 2000000000);
  bar.SetMinIntValue(1000000000, false);
  bar.SetIntValue(1500000000, false);
  EXPECT_EQ(bar.GetThumbPosition(), bar.GetTravel() / 2) << "counted from the minimum";
}

TEST_F(CScrollBarTest, AShortBarHasNoTravel) {
  param.h = 40;  // track 8, thumb 8
  Make();
  // With no travel there is nothing to divide by: each position maps to the minimum and each value
  // to position 0. A drag still reports, but only value 0.
  EXPECT_EQ(bar.GetTravel(), 0);
  EXPECT_EQ(bar.PositionToValue(5), 0);
  EXPECT_EQ(bar.ValueToPosition(100), 0);
  Down(15, 27);  // on the thumb
  Move(15, 37);
  Up(15, 37);
  EXPECT_EQ(rec.Take(), Log{"value 0"});
}

TEST_F(CScrollBarTest, EmptyRange) {
  param.max = 0;
  Make();
  EXPECT_EQ(bar.GetThumbLength(), 1);
  EXPECT_EQ(bar.GetThumbPosition(), 0);
  // Each button has a group of four frames, back from 0 and forward from 4. An empty range shows
  // the third of each group, and a press on a button neither registers as a part nor reports.
  EXPECT_EQ(Pixel(&bar, 10, 10), guitest::Coded(2, 0));
  EXPECT_EQ(Pixel(&bar, 10, 194), guitest::Coded(6, 0));
  EXPECT_EQ(Pixel(&bar, 11, 30) & 0xFFFFFF, 0u) << "no thumb";
  Down(15, 12);
  EXPECT_EQ(bar.GetPressedPart(), 0);
  EXPECT_EQ(rec.Take(), Log{});
}

TEST_F(CScrollBarTest, Parts) {
  Make();
  // Codes are 1 and 2 for the back and forward buttons, 3 and 4 for the track before and after the
  // thumb, 5 for the thumb and 0 for outside. At value 0 the thumb starts at 16, right behind the
  // back button; at 50 it starts at 16 + 76 = 92.
  const std::pair<int, int> parts[] = {{0, 1},  {15, 1}, {16, 5}, {31, 5}, {32, 4}, {183, 4}, {184, 2}, {199, 2}};
  for (auto [y, part] : parts) EXPECT_EQ(bar.GetPartCode(5, y), part) << y;
  EXPECT_EQ(bar.GetPartCode(12, 50), 0);
  EXPECT_EQ(bar.GetPartCode(-1, 50), 0);
  bar.SetIntValue(50, false);
  EXPECT_EQ(bar.GetPartCode(5, 91), 3);
  EXPECT_EQ(bar.GetPartCode(5, 92), 5);
}

TEST_F(CScrollBarTest, ArrowsRepeatWhileHeld) {
  Make();
  // Each repeat has to build on the value before it, which is why the reports climb 51, 52, 53.
  rec.apply = true;
  bar.SetIntValue(50, false);
  Down(15, 205);  // forward button
  EXPECT_EQ(Pixel(&bar, 10, 194), guitest::Coded(5, 0)) << "pressed frame";
  bar.OnIdle(250);
  bar.OnIdle(250);
  EXPECT_EQ(rec.Take(), Log{"value 51"}) << "500 ms are not yet past";
  bar.OnIdle(1);
  bar.OnIdle(16);
  EXPECT_EQ(rec.Take(), Log{"value 52"});
  bar.OnIdle(1);
  EXPECT_EQ(rec.Take(), Log{"value 53"});
  Up(15, 205);
  bar.OnIdle(600);
  EXPECT_EQ(rec.Take(), Log{});
  bar.SetIntValue(0, false);
  Down(15, 12);
  EXPECT_EQ(bar.GetPressedPart(), 1) << "the back button reacts at the minimum";
  Up(15, 12);
  // Row 100 is 90 inside the bar, past the thumb, so it pages. A page is the view size less one,
  // 10 - 1 = 9, which keeps one line in sight.
  Down(15, 100);
  Up(15, 100);
  EXPECT_EQ(rec.Take(), Log{"value 9"}) << "nothing from the back button; a page forward";
}

TEST_F(CScrollBarTest, ThumbDrag) {
  Make();
  Down(15, 30);
  // Reported values are not applied here, so the repeated move reports 6 again. The last move goes
  // 30 pixels above the press and is held at the minimum.
  Move(15, 40);
  Move(15, 40);
  Move(15, 0);
  Up(15, 0);
  EXPECT_EQ(rec.Take(), (Log{"value 6", "value 6", "value 0"})) << "10 x 100 / 153, after every move";
}

TEST_F(CScrollBarTest, Horizontal) {
  auto wide = ctltest::FrameStrip(16, 12, 8);
  param.vertical = 0, param.w = 200, param.h = 12, param.buttons = wide.get(), param.backColor = 0xFF202020;
  Make();
  EXPECT_EQ(bar.GetTrackLength(), 168);
  EXPECT_EQ(bar.GetPartCode(5, 5), 1);
  EXPECT_EQ(bar.GetPartCode(195, 5), 2);
  EXPECT_EQ(bar.GetPartCode(20, 5), 5);
  EXPECT_EQ(Pixel(&bar, 10 + 184, 10), guitest::Coded(4, 0));
  EXPECT_EQ(Pixel(&bar, 10 + 26, 12), 0xFFFFFFFFu) << "the thumb";
  EXPECT_EQ(Pixel(&bar, 10 + 100, 12), 0xFF202020u) << "the back colour";
}

}  // namespace

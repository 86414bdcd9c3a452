/*
 * Checks switches that show one row of a bitmap strip per state, and slide switches that pick a
 * position from where the pointer is. The strips carry their frame number in their pixels, so one
 * pixel tells which row a control painted. The controls report a new value but do not take it on
 * themselves: a test that wants it applied calls SetIntValue. Each test builds its own strip
 * before the control that points to it, so the strip is destroyed last.
 */
#include "gui/controls/HfcCtrlSwitch.h"

#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;
using guitest::Coded;

class CSwitchTest : public ctltest::CWindowTest {
protected:
  // The frame a control shows: the strip codes the frame in its pixels.
  uint32_t Frame(CHfcControl* c) { return Pixel(c, c->mRect.left, c->mRect.top); }
};

TEST_F(CSwitchTest, CreateNeedsAStripAndStates) {
  auto strip = ctltest::FrameStrip(10, 8, 4);
  CHfcCtrlSwitch s;
  EXPECT_FALSE(s.Create(nullptr, 1, 0));
  tagHfcCtrlSwitchParam p{5, 6, 0, 0, nullptr, nullptr, 0, 0, 2};
  EXPECT_FALSE(s.Create(&p, 1, 0));
  p.strip = strip.get();
  p.states = 0;
  EXPECT_FALSE(s.Create(&p, 1, 0));
  EXPECT_FALSE(s.mCreated);
  // One state still takes two rows, released and pressed, so the 32-pixel strip splits into rows
  // of 16 and the bottom edge is 6 + 16 = 22. The refused attempts before leave the object fit for
  // this one.
  p.states = 1;
  ASSERT_TRUE(s.Create(&p, 1, 4));
  EXPECT_TRUE(guitest::Same(s.mRect, {5, 6, 15, 22})) << "two rows of 16";
  EXPECT_EQ(s.mSubId, 4);
  tagHfcCtrlSwitchParamEx ex{0, 0, 0, 0, strip.get(), nullptr, 0, 0, 3, true, 1};
  CHfcCtrlSwitch one;
  ASSERT_TRUE(one.CreateEx(&ex, 1, 0));
  EXPECT_EQ(one.GetRows(), 4) << "one row per state plus the extra row";
  EXPECT_EQ(one.GetHeight(), 8);
  EXPECT_EQ(one.GetMaxIntValue(), 2);
}

TEST_F(CSwitchTest, PressShowsThePressedRowUntilTheRelease) {
  auto strip = ctltest::FrameStrip(10, 8, 4);
  tagHfcCtrlSwitchParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 2};
  CHfcCtrlSwitch s;
  ASSERT_TRUE(s.Create(&p, 1, 0));
  Place(&s);
  // The row is state x 2, plus 1 while pressed: state 1 shows row 2, and row 3 during the press.
  s.SetIntValue(1, true);
  EXPECT_EQ(Frame(&s), Coded(2, 0));
  Down(22, 22);
  EXPECT_EQ(Frame(&s), Coded(3, 0));
  Up(22, 22);
  EXPECT_EQ(Frame(&s), Coded(2, 0));
  // The press reports the state with the top bit set, the release reports it without. The state
  // stays 1 throughout, as moving to the next one is left to the listener.
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x80000001", "value 1", "end"}));
  s.SetIntValue(1 | CHfcCtrlSwitch::kPressed, true);
  EXPECT_EQ(Frame(&s), Coded(1, 0)) << "a value set back with the pressed bit shows the lowest state pressed";
}

// Lets go of the switch while it hears of the press.
class CLettingGo : public ctltest::CRecorder {
public:
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* c, int, int, int) override {
    Add("down");
    // The control has to read mListener afresh after this call. With a pointer kept from before,
    // this recorder would go on to log the begin, value and end of the press.
    c->mListener = nullptr;
    return false;
  }
};

TEST_F(CSwitchTest, AListenerLettingGoDuringThePressHearsNothingMore) {
  auto strip = ctltest::FrameStrip(10, 8, 4);
  tagHfcCtrlSwitchParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 2};
  CHfcCtrlSwitch s;
  ASSERT_TRUE(s.Create(&p, 1, 0));
  Place(&s);
  CLettingGo listener;
  s.mListener = &listener;
  Down(22, 22);
  Up(22, 22);
  EXPECT_EQ(listener.Take(), Log{"down"});
  // Losing the listener must not stop the control from ending its own press on release.
  EXPECT_FALSE(s.IsPressed());
}

TEST_F(CSwitchTest, OneRowPerStateAndTheDisabledRow) {
  auto strip = ctltest::FrameStrip(10, 8, 4);
  tagHfcCtrlSwitchParamEx ex{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 3, true, 1};
  CHfcCtrlSwitch s;
  ASSERT_TRUE(s.CreateEx(&ex, 1, 0));
  Place(&s);
  s.SetIntValue(2, true);
  Down(22, 22);
  EXPECT_EQ(Frame(&s), Coded(2, 0)) << "no pressed image";
  Up(22, 22);
  s.Disable(true);
  // The extra row follows the state rows: 3 states x 1 row gives row 3, and below 2 states x 2
  // rows gives row 4.
  EXPECT_EQ(Frame(&s), Coded(3, 0));
  s.SetIntValue(0, true);
  EXPECT_EQ(Frame(&s), Coded(3, 0)) << "the extra row whatever the value";
  auto twoRows = ctltest::FrameStrip(10, 8, 6);
  tagHfcCtrlSwitchParamEx ex2{60, 20, 0, 0, twoRows.get(), nullptr, 0, 0, 2, false, 1};
  CHfcCtrlSwitch d;
  ASSERT_TRUE(d.CreateEx(&ex2, 1, 0));
  Place(&d);
  d.Disable(true);
  EXPECT_EQ(Frame(&d), Coded(4, 0)) << "after two rows per state";
  tagHfcCtrlSwitchParam plain{100, 20, 0, 0, strip.get(), nullptr, 0, 0, 2};
  CHfcCtrlSwitch faded;
  ASSERT_TRUE(faded.Create(&plain, 1, 0));
  Place(&faded);
  faded.Disable(true);
  EXPECT_EQ(Frame(&faded) >> 24, 0x80u) << "without extra rows: the frame at the disabled alpha";
}

TEST_F(CSwitchTest, SpaceReportsAPressUnlessTheMouseIsHeld) {
  auto strip = ctltest::FrameStrip(10, 8, 4);
  tagHfcCtrlSwitchParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 2};
  CHfcCtrlSwitch s;
  ASSERT_TRUE(s.Create(&p, 1, 0));
  Place(&s);
  // Both keys return false, even the space that was acted on. The report is state 0 with the
  // pressed bit, and no begin or end goes with it.
  EXPECT_FALSE(s.OnKeyChar(' '));
  EXPECT_FALSE(s.OnKeyChar('x'));
  EXPECT_EQ(rec.Take(), Log{"value 0x80000000"});
  Down(22, 22);
  rec.Take();
  // The mouse already holds the switch, so the key must not add a second press to the one in
  // progress.
  s.OnKeyChar(' ');
  EXPECT_EQ(rec.Take(), Log{});
}

TEST_F(CSwitchTest, TextSwitchPlacesItsCaption) {
  // A fully transparent strip, so red in the control can come only from the caption.
  auto strip = guitest::Filled(60, 20, 0);
  auto glyphs = guitest::Filled(4, 8 * 128, 0xFFFFFFFF);
  tagHfcBmpFontInfo font{};
  font.bmp = glyphs.get();
  // Each character is 4 pixels wide, which makes text widths easy to count: "abc" takes 12.
  for (int c = 0; c < 128; ++c) font.advance[c] = font.width[c] = 4;
  font.cellHeight = font.textHeight = 8;
  tagHfcCtrlTextSwitchParam p{};
  p.x = 10, p.y = 10, p.strip = strip.get(), p.states = 1, p.onePerState = true;
  // Right aligned with an offset of 4, the caption covers columns 60 - 4 - 12 = 44 to 55. The four
  // checks below test both edges from inside and outside.
  p.fontInfo = &font, p.caption = "abc", p.textColor = 0xFFFF0000, p.hAlign = 2, p.hOffset = 4, p.vAlign = 1;
  CHfcCtrlTextSwitch t;
  ASSERT_TRUE(t.Create(&p, 1, 0));
  Place(&t);
  auto red = [&](int x) { return (Pixel(&t, x, 19) >> 16 & 0xFF) > 0xF0; };  // centred rows 16 to 23
  EXPECT_TRUE(red(10 + 60 - 5)) << "ends 4 pixels from the right edge";
  EXPECT_FALSE(red(10 + 60 - 4));
  EXPECT_TRUE(red(10 + 60 - 4 - 12));
  EXPECT_FALSE(red(10 + 60 - 4 - 13));
  t.SetPtrValue(const_cast<char*>("abcdefghijklmnopq"), true);  // 68 pixels: wider than the control
  EXPECT_TRUE(red(10)) << "a caption wider than the control starts at the left edge";
  // A null caption is ignored and the text before it stays.
  t.SetPtrValue(nullptr, true);
  EXPECT_STREQ(static_cast<char*>(t.GetPtrValue()), "abcdefghijklmnopq");
}

TEST_F(CSwitchTest, SlideSwitchCreateRefusesNoPositions) {
  auto strip = ctltest::FrameStrip(10, 40, 4);
  tagHfcCtrlSlideSwitchParam p{0, 0, 0, 0, strip.get(), nullptr, 0, 0, 0, 0};
  CHfcCtrlSlideSwitch s;
  EXPECT_FALSE(s.Create(&p, 1, 0));
  EXPECT_FALSE(s.Create(nullptr, 1, 0));
  p.positions = 1;
  EXPECT_TRUE(s.Create(&p, 1, 0));
  // With a single position, even a point far outside the control gives 0.
  EXPECT_EQ(s.PositionAt(0, 100), 0);
  tagHfcCtrlHorizontalSlideSwitchParam h{0, 0, 0, 0, strip.get(), nullptr, 0, 0, -1, 0};
  CHfcCtrlHorizontalSlideSwitch hs;
  EXPECT_FALSE(hs.Create(&h, 1, 0));
}

TEST_F(CSwitchTest, VerticalSlideSwitchBands) {
  auto strip = ctltest::FrameStrip(10, 40, 4);
  tagHfcCtrlSlideSwitchParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 4, 0};
  CHfcCtrlSlideSwitch s;
  ASSERT_TRUE(s.Create(&p, 1, 0));
  EXPECT_EQ(s.GetHeight(), 40);
  // Four bands of 10 pixels, counted from the bottom, so the top band is the highest position.
  // Points above or below the control are held to the nearest end, which lets a drag leave it.
  const std::pair<int, int> bands[] = {{-11, 3}, {-1, 3}, {0, 3}, {9, 3}, {10, 2}, {29, 1}, {30, 0}, {39, 0}, {45, 0}};
  for (auto [y, want] : bands) EXPECT_EQ(s.PositionAt(5, y), want) << y;
  Place(&s);
  Down(25, 25);
  // Applying the report by hand makes the next move compare with it. Row 80 then gives 0 and is
  // reported, while row 75 lies in the same position and is not.
  s.SetIntValue(3, true);
  Move(25, 80);
  s.SetIntValue(0, true);
  Move(25, 75);
  Move(25, 0);
  Up(25, 0);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 3", "value 0", "value 3", "end"}));
  // The last report, 3, was never applied, so the frame still shows the 0 set before it.
  EXPECT_EQ(Frame(&s), Coded(0, 0));
}

TEST_F(CSwitchTest, HorizontalSlideSwitchBands) {
  auto strip = ctltest::FrameStrip(40, 10, 4);
  tagHfcCtrlHorizontalSlideSwitchParam p{20, 20, 0, 0, strip.get(), nullptr, 0, 0, 4, 0};
  CHfcCtrlHorizontalSlideSwitch s;
  ASSERT_TRUE(s.Create(&p, 1, 0));
  EXPECT_EQ(s.GetWidth(), 40);
  // Positions fall from left to right: the leftmost band is the highest.
  const std::pair<int, int> bands[] = {{0, 3}, {9, 3}, {10, 2}, {30, 0}, {39, 0}};
  for (auto [x, want] : bands) EXPECT_EQ(s.PositionAt(x, 5), want) << x;
  Place(&s);
  s.SetIntValue(2, true);
  Down(55, 25);
  // Column 21 is 1 inside the control, in the leftmost band, hence value 3.
  Move(21, 25);
  Up(21, 25);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0", "value 3", "end"}));
  s.SetIntValue(1, true);
  s.Disable(true);
  EXPECT_EQ(Frame(&s), Coded(1, 0)) << "the horizontal switch stays opaque when disabled";
}

}  // namespace

/*
 * Tests the horizontal and vertical faders: which records Create accepts, where the thumb stands
 * for a value, and what presses and drags report. Each test creates its own fader from param,
 * which SetUp reduces to a small track with easy numbers. The fixture's rec logs the reports
 * without setting values back, so a fader keeps its value through clicks and drags until something
 * sets it. A command click is the exception, since the horizontal fader then takes the default
 * itself.
 */
#include "gui/controls/HfcCtrlFader.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

// A horizontal fader at (0, 0) with a 23 x 10 thumb on a track of 78.
class CFaderTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    thumb = guitest::Filled(23, 10, 0xFF00FF00);
    param = CHfcCtrlHorizontalFader::sm_mInitParam;
    // With both thumb sizes 0 the size comes from the image. The record holds a plain pointer, so
    // thumb must outlive the faders made from it.
    param.x = param.y = 0, param.thumb = thumb.get(), param.thumbWidth = param.thumbHeight = 0;
    param.w = 78, param.h = 10, param.background = nullptr;
  }
  std::unique_ptr<CHfcBmp> thumb;
  tagHfcCtrlHorizontalFaderParam param{};
};

TEST_F(CFaderTest, CreateRefusesUnusableRecords) {
  CHfcCtrlHorizontalFader f;
  EXPECT_FALSE(f.Create(nullptr, 1, 0));
  struct SCase {
    void (*change)(tagHfcCtrlHorizontalFaderParam&);
    bool ok;
  };
  // The track must be longer than the 23-pixel thumb. The maximum is 48, and a range of one value
  // is still accepted.
  const SCase cases[] = {
      {[](tagHfcCtrlHorizontalFaderParam& p) { p.thumb = nullptr; }, false},
      {[](tagHfcCtrlHorizontalFaderParam& p) { p.trackLength = 23; }, false},
      {[](tagHfcCtrlHorizontalFaderParam& p) { p.trackLength = 24; }, true},
      {[](tagHfcCtrlHorizontalFaderParam& p) { p.min = 49; }, false},
      {[](tagHfcCtrlHorizontalFaderParam& p) { p.min = 48; }, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto p = param;
    cases[i].change(p);
    CHfcCtrlHorizontalFader h;
    EXPECT_EQ(h.Create(&p, 1, 0), cases[i].ok) << i;
  }
  EXPECT_EQ(CHfcCtrlVerticalFader::sm_mInitParam.max, 16383);
  CHfcCtrlVerticalFader v;
  EXPECT_EQ(v.GetParam().dragStep, 128);
}

TEST_F(CFaderTest, ThumbPositions) {
  CHfcCtrlHorizontalFader f;
  ASSERT_TRUE(f.Create(&param, 1, 0));
  EXPECT_EQ(f.GetPosition(), 0);
  // The travel is 78 - 23 - 1 = 54 pixels for 48 values: 48 gives 54, 24 gives 27.
  f.SetIntValue(48, true);
  EXPECT_EQ(f.GetPosition(), 54);
  f.SetIntValue(24, true);
  EXPECT_EQ(f.GetPosition(), 27);
  f.SetIntValue(99, true);
  EXPECT_EQ(f.GetIntValue(), 48);
  Place(&f);
  f.SetIntValue(24, true);
  EXPECT_EQ(Pixel(&f, 27, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(&f, 26, 5), 0u);
  auto tall = guitest::Filled(10, 23, 0xFF0000FF);
  tagHfcCtrlVerticalFaderParam vp{100, 0, 10, 78, tall.get(), nullptr, 0, 0, 0, 0, 0, 0, 0, 78, 0, 48, 48, 1, 1};
  CHfcCtrlVerticalFader v;
  ASSERT_TRUE(v.Create(&vp, 1, 0));
  EXPECT_EQ(v.GetPosition(), 55 - 54) << "the maximum at the top";
  v.SetIntValue(0, true);
  EXPECT_EQ(v.GetPosition(), 55);
}

TEST_F(CFaderTest, ClicksBesideTheThumbAndDrags) {
  param.min = 10, param.max = 20, param.dragStep = 2, param.fineDragStep = 1, param.initial = 15;
  CHfcCtrlHorizontalFader f;
  ASSERT_TRUE(f.Create(&param, 1, 0));
  Place(&f);
  // The value 15 puts the thumb at 27, so x 0 and x 77 lie beside it and give the two ends of the
  // range.
  Down(0, 5);
  Up(0, 5);
  Down(77, 5);
  Up(77, 5);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 10", "end", "begin", "value 20", "end"}));
  const int thumbX = f.GetPosition() + 5;
  Down(thumbX, 5);
  Move(thumbX + 3, 5);
  EXPECT_EQ(f.GetDragValue(), 21) << "15 + 3 pixels x 2";
  // The drag value runs 21, 25, 21 while the report stays at the maximum of 20.
  Move(thumbX + 5, 5);
  Move(thumbX + 3, 5);
  // Shift uses the fine step, so one pixel back takes 1 from 21 and not 2.
  Move(thumbX + 2, 5, kHfcModShift);
  Up(thumbX + 2, 5);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 15", "value 20", "value 20", "value 20", "value 20", "end"}))
      << "past the end the drag value grows on";
}

TEST_F(CFaderTest, CommandClickAndPressesOutsideTheBand) {
  CHfcCtrlHorizontalFader f;
  ASSERT_TRUE(f.Create(&param, 1, 0));
  Place(&f);
  rec.hasDefault = true, rec.defaultValue = 30;
  Down(40, 5, kHfcModCommand);
  // The default is taken over without a value report, as the log below shows.
  EXPECT_EQ(f.GetIntValue(), 30);
  Up(40, 5);
  EXPECT_EQ(rec.Take(), (Log{"begin", "default?", "end"}));
  param.trackY = 5, param.h = 20;
  CHfcCtrlHorizontalFader banded;
  param.y = 100;
  ASSERT_TRUE(banded.Create(&param, 2, 0));
  Place(&banded);
  // Row 2 of this fader lies above its track, which starts at row 5. The press still captures the
  // mouse, so the release sends its end.
  Down(10, 102);
  EXPECT_TRUE(banded.HasMouseCapture());
  Up(10, 102);
  EXPECT_EQ(rec.Take(), Log{"end"}) << "no begin and no value outside the band";
  auto tall = guitest::Filled(10, 23, 0xFF0000FF);
  tagHfcCtrlVerticalFaderParam vp{200, 0, 10, 78, tall.get(), nullptr, 0, 0, 0, 0, 0, 0, 0, 78, 0, 48, 0, 1, 1};
  CHfcCtrlVerticalFader v;
  ASSERT_TRUE(v.Create(&vp, 3, 0));
  Place(&v);
  // Row 70 is on the thumb, which covers 55 to 77 at value 0, so the press reports the current
  // value.
  Down(205, 70, kHfcModCommand);
  Up(205, 70);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0", "end"})) << "the vertical fader ignores command";
}

}  // namespace

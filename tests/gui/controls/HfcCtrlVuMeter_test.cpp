/*
 * Checks level meters that jump up to a louder level at once and fall back only as idle time
 * passes. Tests adjust the shared param, create and place a meter, feed it with SetFloatValue and
 * move time on with OnIdle. Levels are read back in decibels or seen as lit columns. Since 60
 * columns cover 60 dB, one column stands for one decibel.
 */
#include "gui/controls/HfcCtrlVuMeter.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ctltest::Log;

// A 60 x 4 meter at (10, 10) over -60 to 0 dB; the strip is opaque white,
// the background absent.
class CMeterTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    strip = guitest::Filled(60, 4, 0xFFFFFFFF);
    param = CHfcCtrlVuMeterBase::sm_mInitParam;
    // Zero width and height let the strip set the size.
    param.x = param.y = 10, param.w = param.h = 0, param.strip = strip.get();
  }
  template <typename Meter>
  void Make(Meter& m) {
    ASSERT_TRUE(m.Create(&param, 1, 0));
    Place(&m);
  }
  // Whether column x of the meter is lit.
  bool Lit(CHfcControl* m, int x) { return Pixel(m, 10 + x, 11) == 0xFFFFFFFFu; }

  std::unique_ptr<CHfcBmp> strip;
  tagHfcCtrlHorizontalVuMeterParam param{};
};

TEST_F(CMeterTest, Defaults) {
  CHfcCtrlHorizontalVuMeter m;
  EXPECT_EQ(CHfcCtrlVuMeterBase::sm_mInitParam.min, -60.0f);
  EXPECT_EQ(CHfcCtrlVuMeterBase::sm_mInitParam.fallRate, 3000.0f);
  EXPECT_EQ(m.GetPeak(), -40.0f);
  EXPECT_FALSE(m.Create(nullptr, 1, 0));
  auto p = param;
  p.strip = nullptr;
  EXPECT_FALSE(m.Create(&p, 1, 0));
  p = param;
  p.max = p.min;
  EXPECT_FALSE(m.Create(&p, 1, 0)) << "an empty range";
  // A range of half a decibel is narrow but not empty, so it is accepted.
  p.max = p.min + 0.5f;
  EXPECT_TRUE(m.Create(&p, 1, 0));
}

TEST_F(CMeterTest, DecibelLevelsRiseAndFall) {
  param.fallRate = 30.0f;
  CHfcCtrlHorizontalVuMeter m;
  Make(m);
  EXPECT_EQ(m.GetFloatValue(), -60.0f);
  // Input is an amplitude by default and becomes 20 x log10: 0.01 gives -40 dB and 1 gives 0 dB.
  m.SetFloatValue(0.01f, true);
  EXPECT_FLOAT_EQ(m.GetFloatValue(), -40.0f);
  m.SetFloatValue(1.0f, true);
  EXPECT_FLOAT_EQ(m.GetFloatValue(), 0.0f);
  m.SetFloatValue(0.0f, true);
  m.SetFloatValue(std::numeric_limits<float>::quiet_NaN(), true);
  m.SetFloatValue(0.5f, true);
  EXPECT_FLOAT_EQ(m.GetFloatValue(), 0.0f) << "silence, not-a-number and lower levels leave it";
  // The fall rate is in decibels per second: 30 x 0.016 = 0.48.
  m.OnIdle(16);
  EXPECT_FLOAT_EQ(m.GetFloatValue(), -0.48f);
  m.SetFloatValue(2.0f, true);
  EXPECT_FLOAT_EQ(m.GetFloatValue(), 0.0f) << "limited to the maximum";
}

TEST_F(CMeterTest, LinearInputAndTheLitPart) {
  param.linearInput = 1.0f;
  CHfcCtrlHorizontalVuMeter m;
  Make(m);
  EXPECT_FALSE(Lit(&m, 0)) << "a level at min lights nothing";
  // With linearInput set, the level is taken as decibels unchanged. -30 is 30 above the minimum,
  // so columns 0 to 29 are lit.
  m.SetFloatValue(-30.0f, true);
  EXPECT_TRUE(Lit(&m, 29));
  EXPECT_FALSE(Lit(&m, 30));
}

TEST_F(CMeterTest, PeakHold) {
  param.linearInput = 1.0f, param.peakHold = 1000, param.fallRate = 3000.0f;
  CHfcCtrlHorizontalVuMeter m;
  Make(m);
  m.SetFloatValue(-30.0f, true);
  EXPECT_EQ(m.GetPeak(), -30.0f);
  int ms = 0;
  while (m.GetHoldLeft() > 0) {
    m.OnIdle(16);
    ms += 16;
    // At 3000 dB per second the bar itself fell to the minimum in the first steps, so column 29
    // can be lit only by the peak line.
    if (ms == 992) {
      EXPECT_TRUE(Lit(&m, 29)) << "the peak line while held";
    }
  }
  // 62 steps make 992 ms, still within the hold of 1000; the 63rd reaches 1008 and ends it. The
  // peak then drops to the level, by now -60.
  EXPECT_EQ(ms, 1008);
  EXPECT_EQ(m.GetPeak(), -60.0f);
  EXPECT_FALSE(Lit(&m, 29));
  m.SetFloatValue(-50.0f, true);
  EXPECT_EQ(m.GetHoldLeft(), 1000) << "a level not below the (expired) peak restarts it";
  // A level below the held peak leaves the peak alone.
  m.SetFloatValue(-55.0f, true);
  EXPECT_EQ(m.GetPeak(), -50.0f);
}

TEST_F(CMeterTest, NoPeakLineWithoutHold) {
  param.linearInput = 1.0f, param.fallRate = 1000.0f;
  CHfcCtrlHorizontalVuMeter m;
  Make(m);
  m.SetFloatValue(-30.0f, true);
  // 1000 dB per second over 20 ms is a fall of 20, leaving columns 0 to 9 lit.
  m.OnIdle(20);  // falls to -50
  EXPECT_TRUE(Lit(&m, 9));
  EXPECT_FALSE(Lit(&m, 29));
}

TEST_F(CMeterTest, TheVerticalMeterRepaintsBeforeItFalls) {
  param.linearInput = 1.0f, param.fallRate = 1000.0f;
  CHfcCtrlVerticalVuMeter v;
  Make(v);
  v.SetFloatValue(-30.0f, true);
  v.OnIdle(10);  // paints -30, then falls to -40
  // Reads the buffer directly instead of through Lit, so that the pixel is the one OnIdle painted
  // before the level fell.
  EXPECT_TRUE(layer.GetBuffer()->GetBmp()->GetPixel(10 + 29, 11) == 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(v.GetFloatValue(), -40.0f);
}

TEST_F(CMeterTest, AClickIsOnlyReported) {
  CHfcCtrlHorizontalVuMeter m;
  Make(m);
  Down(12, 11);
  Up(12, 11);
  // The press and release are passed on without a value line, as the mouse cannot set a level.
  EXPECT_EQ(rec.Take(), (Log{"begin", "end"}));
}

}  // namespace

/*
 * Checks the frequency and gain axes of a CHfcCtrlEqGraph, the curve it draws and the values it
 * reports while a band handle is dragged. SetUp creates and places the default graph, so each test
 * starts with four flat bands. Values go in through SetPtrValue and come out through the listener
 * in the same record, where kind says what the numbers mean. The axis tests call the conversion
 * methods directly, while the curve tests redraw and read pixels from the layer's buffer.
 */
#include "gui/controls/HfcCtrlEqGraph.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using ctltest::Log;

class CEqRecorder : public ctltest::CRecorder {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const tagHfcCtrlEqGraphValue*>(p);
    char text[96];
    // A record of kind 0 carries two numbers, frequency and gain. For other kinds the second
    // column is printed as 0.00 whatever the record holds.
    std::snprintf(text, sizeof text, "kind %d band %d %.2f %.2f", v->kind, v->band, static_cast<double>(v->value[0]),
                  v->kind == 0 ? static_cast<double>(v->value[1]) : 0.0);
    Add(text);
  }
};

// The default graph (120 x 61, four flat bands at 1000 Hz) at (20, 20).
class CEqTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    param = CHfcCtrlEqGraph::sm_mInitParam;
    param.x = param.y = 20;
    ASSERT_TRUE(eq.Create(&param, 1, 0));
    Place(&eq);
    eq.mListener = &log;
  }
  // Whether the curve touched column x (graph-local) on rows 30 or 31.
  bool Curve(int x) {
    // The pixels come from the layer's buffer, so the graph must be redrawn first. A flat curve
    // lies at 30.5, between rows 30 and 31, which are rows 50 and 51 of the window; the top byte
    // of a pixel is its alpha.
    eq.Update(true, false);
    CHfcBmp* b = layer.GetBuffer()->GetBmp();
    return (b->GetPixel(20 + x, 50) >> 24) > 0 || (b->GetPixel(20 + x, 51) >> 24) > 0;
  }
  tagHfcCtrlEqGraphParam param{};
  CHfcCtrlEqGraph eq;
  CEqRecorder log;
};

TEST_F(CEqTest, CreateRefusals) {
  CHfcCtrlEqGraph g;
  EXPECT_FALSE(g.Create(nullptr, 1, 0));
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto spoil : {+[](tagHfcCtrlEqGraphParam& p) { p.showMinFreq = 0.0f; },
                     +[](tagHfcCtrlEqGraphParam& p) { p.showMaxFreq = p.showMinFreq; },
                     +[](tagHfcCtrlEqGraphParam& p) { p.showMaxGain = p.showMinGain; },
                     +[](tagHfcCtrlEqGraphParam& p) { p.bands = -1; }, +[](tagHfcCtrlEqGraphParam& p) { p.w = 0; }}) {
    auto p = param;
    spoil(p);
    EXPECT_FALSE(g.Create(&p, 1, 0));
  }
}

TEST_F(CEqTest, Axes) {
  // 1.2041 and 4.3802 are the base-10 logarithms of 16 and 24000, the ends of the frequency axis.
  EXPECT_NEAR(eq.GetFreqPosition(1000.0f), 120.0f * (3.0f - 1.2041f) / (4.3802f - 1.2041f), 0.01f);
  EXPECT_NEAR(eq.GetFreqPosition(1000.0f), 67.9f, 0.05f);
  EXPECT_FLOAT_EQ(eq.GetGainPosition(0.0f), 30.5f);
  EXPECT_FLOAT_EQ(eq.GetGainPosition(18.0f), 0.0f);
  // Values off an axis give -1, here 18.5 above the top of 18 and 15.9 below the start of 16.
  EXPECT_EQ(eq.GetGainPosition(18.5f), -1.0f);
  EXPECT_EQ(eq.GetFreqPosition(15.9f), -1.0f);
  EXPECT_NEAR(eq.GetPositionFreq(eq.GetFreqPosition(440.0f)), 440.0f, 0.1f);
  EXPECT_NEAR(eq.GetPositionGain(30.5f), 0.0f, 1e-5);
  for (float f : {20.0f, 1000.0f, 15000.0f}) EXPECT_NEAR(eq.GetGain(f, false), 0.0f, 1e-5) << "flat bands";
}

TEST_F(CEqTest, FlatCurveEndsBeforeHalfTheSampleRate) {
  // Column 118 stands for about 21250 Hz and column 119 for about 22580 Hz, so the limit of 22050
  // Hz falls between them and the last column stays empty.
  EXPECT_LT(eq.GetPositionFreq(118.0f), 22050.0f);
  EXPECT_GE(eq.GetPositionFreq(119.0f), 22050.0f);
  EXPECT_TRUE(Curve(10));
  EXPECT_TRUE(Curve(100));
  EXPECT_FALSE(Curve(119));
}

TEST_F(CEqTest, AGainOffTheAxisDrawsNoCurve) {
  tagHfcCtrlEqGraphValue loud{3, 0, {10.0f, 0.0f, 0.0f, 0.0f, 0.0f}};  // +20 dB everywhere
  eq.SetPtrValue(&loud, true);
  // A factor of 10 is 20 x log10(10) = 20 dB. The second argument chooses between this raw gain
  // and the one limited to the axis.
  EXPECT_NEAR(eq.GetGain(1000.0f, false), 20.0f, 0.01f);
  EXPECT_FLOAT_EQ(eq.GetGain(1000.0f, true), 18.0f);
  EXPECT_FALSE(Curve(10));
  EXPECT_FALSE(Curve(100));
}

TEST_F(CEqTest, DragsAHandle) {
  float hx = 0.0f, hy = 0.0f;
  eq.GetBandPosition(0, &hx, &hy);
  // The press lands on a whole pixel, so the expected texts below use the floor of the handle
  // position and not the band's exact 1000 Hz.
  const int x = 20 + static_cast<int>(hx), y = 20 + static_cast<int>(hy);
  Down(x + 4, y);
  Up(x + 4, y);
  EXPECT_EQ(log.Take(), Log{}) << "4 pixels beside the handle";
  Down(x + 3, y);
  Up(x + 3, y);
  EXPECT_EQ(log.Take().size(), 1u) << "3 pixels beside it";
  Down(x, y);
  // With option the 10 pixels change the width by 0.1 each; adding shift makes the next 10 count
  // 0.01 each.
  Move(x + 10, y, kHfcModOption);
  Move(x + 20, y, kHfcModOption | kHfcModShift);
  // Without modifiers the drag is back to frequency and gain. The 20 pixels spent on the width do
  // not count for the frequency, which stays at the pressed column.
  Move(x + 20, 0);
  Up(x + 20, 0);
  char press[64];
  std::snprintf(press, sizeof press, "kind 0 band 0 %.2f %.2f", static_cast<double>(eq.GetPositionFreq(std::floor(hx))),
                static_cast<double>(eq.GetPositionGain(std::floor(hy))));
  char moved[64];
  std::snprintf(moved, sizeof moved, "kind 0 band 0 %.2f 18.00", static_cast<double>(eq.GetPositionFreq(std::floor(hx))));
  EXPECT_EQ(log.Take(), (Log{press, "kind 1 band 0 4.35 0.00", "kind 1 band 0 4.45 0.00", moved}))
      << "width value 3.35 + 1.0, + 0.1 with shift; then the gain limited to the edit range";
  tagHfcCtrlEqGraphValue lit{5, 2, {}};
  eq.SetPtrValue(&lit, true);
  EXPECT_EQ(eq.GetHighlightedBand(), 2);
  // Band 4 is one past the last of four bands, so the record is dropped and band 3 keeps its
  // frequency.
  tagHfcCtrlEqGraphValue outside{0, 4, {50.0f}};
  eq.SetPtrValue(&outside, true);
  EXPECT_EQ(eq.GetBand(3).frequency, 1000.0f);
}

}  // namespace

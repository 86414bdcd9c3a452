/*
 * Checks how a multi-tap pad turns pan and delay into pixels and back, and how it reports
 * dragging. The fixture creates a default pad, places it in the test window and hooks up a
 * recorder that turns each reported value into a line of text. Tests then send mouse events or set
 * values directly, and compare the recorded lines, the getters or the painted pixels.
 */
#include "gui/controls/HfcCtrlMTap.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using ctltest::Log;

class CTapRecorder : public ctltest::CRecorder {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const tagHfcCtrlMTapValue*>(p);
    char text[64];
    std::snprintf(text, sizeof text, "tap %d %d %.3f %.3f", v->kind, v->tap, static_cast<double>(v->a),
                  static_cast<double>(v->b));
    Add(text);
  }
};

// The default pad (100 x 50, one tap at {0.5, 0.5}) at (0, 0).
class CMTapTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    param = CHfcCtrlMTap::sm_mInitParam;
    ASSERT_TRUE(pad.Create(&param, 1, 0));
    Place(&pad);
    // Set after Place, so this recorder is the one that hears the pad rather than the fixture's
    // own.
    pad.mListener = &log;
  }
  tagHfcCtrlMTapParam param{};
  CHfcCtrlMTap pad;
  CTapRecorder log;
};

TEST_F(CMTapTest, Geometry) {
  auto p = param;
  p.outer = p.inner;
  CHfcCtrlMTap bad;
  EXPECT_FALSE(bad.Create(&p, 1, 0));
  EXPECT_FALSE(bad.Create(nullptr, 1, 0));
  float x = 0.0f, y = 0.0f;
  pad.GetTapPosition(0, &x, &y);
  EXPECT_NEAR(x, 50.0f, 1e-4);
  EXPECT_NEAR(y, 19.5f, 1e-4);
  float pan = 0.0f, delay = 0.0f;
  // The expected values fit an arc centred at (50, 47): 45 pixels to the right is full pan and
  // full delay, 27.5 pixels straight up is the middle of both.
  pad.GetPanAndDelayTime(95.0f, 47.0f, &pan, &delay);
  EXPECT_NEAR(pan, 1.0f, 1e-4);
  EXPECT_NEAR(delay, 1.0f, 1e-4);
  pad.GetPanAndDelayTime(20.0f, 49.0f, &pan, &delay);
  EXPECT_NEAR(pan, 0.0f, 1e-4) << "below the centre line, left side";
  pad.GetPanAndDelayTime(80.0f, 49.0f, &pan, &delay);
  EXPECT_NEAR(pan, 1.0f, 1e-4);
  EXPECT_EQ(pad.GetPositionTap(52.0f, 19.5f), 0);
  EXPECT_EQ(pad.GetPositionTap(53.0f, 19.5f), -1) << "beyond the tap radius";
}

TEST_F(CMTapTest, PressAndDrag) {
  Down(55, 25);  // about 7.8 pixels away
  EXPECT_EQ(log.Take(), Log{});
  Up(55, 25);
  Down(53, 23);  // within 5 pixels
  // Shift scales the drag by a tenth, so moving from 53 to 63 counts as 54. The release adds no
  // report, which leaves two lines: one for the press and one for the move.
  Move(63, 23, kHfcModShift);
  Up(63, 23);
  const Log got = log.Take();
  ASSERT_EQ(got.size(), 2u);
  float pan = 0.0f, delay = 0.0f;
  pad.GetPanAndDelayTime(53.0f, 23.0f, &pan, &delay);
  char want[64];
  std::snprintf(want, sizeof want, "tap 2 0 %.3f %.3f", static_cast<double>(pan), static_cast<double>(delay));
  EXPECT_EQ(got[0], want);
  pad.GetPanAndDelayTime(54.0f, 23.0f, &pan, &delay);
  std::snprintf(want, sizeof want, "tap 2 0 %.3f %.3f", static_cast<double>(pan), static_cast<double>(delay));
  EXPECT_EQ(got[1], want) << "10 pixels with shift move 1";
}

TEST_F(CMTapTest, SelectedTapIsDrawnSmaller) {
  pad.Update(true, false);
  CHfcBmp* b = layer.GetBuffer()->GetBmp();
  EXPECT_GT(b->GetPixel(50, 19 - 1) >> 24, 0u) << "the ring of radius 1.25";
  // Kind 3 selects a tap; kind 2 below moves it, with a as pan and b as delay.
  tagHfcCtrlMTapValue select{3, 0, 0.0f, 0.0f};
  pad.SetPtrValue(&select, true);
  pad.Update(true, false);
  EXPECT_EQ(b->GetPixel(50, 19 - 2) >> 24, 0u) << "radius 0.75: nothing two rows up";
  tagHfcCtrlMTapValue move{2, 0, 0.0f, 1.0f};
  pad.SetPtrValue(&move, true);
  EXPECT_EQ(pad.GetTap(0).pan, 0.0f);
  EXPECT_EQ(pad.GetTap(0).delay, 1.0f);
}

}  // namespace

// The zone and slope bar from the factory (0..127 over its 750-pixel
// images): which limit a press grabs, the drag's reports, the key marks read
// from the composed pixels, and the marks kept in step with a changed range.

#include "editor/controls/Z63ZoneSlopeBar.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::Log;

// Logs the reported limits as "kind value".
class CZoneRecorder : public ctltest::CRecorder {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const tagZoneSlopeValue*>(p);
    Add("zone " + std::to_string(v->kind) + " " + std::to_string(v->value));
  }
};

class Z63ZoneSlopeBarTest : public edtest::CEditorWindowTest {
protected:
  // 380 pixels over 128 values: u = 2.96875.
  Z63ZoneSlopeBar* Bar(int width = 380) {
    Z63ZoneSlopeBar* bar = Own(factory.CreateZoneSlopeBar(5, 40, 9, width));
    EXPECT_NE(bar, nullptr);
    bar->mListener = &zrec;
    return bar;
  }
  void Limits(Z63ZoneSlopeBar* bar, int zoneMin, int zoneMax, int slopeMin, int slopeMax) {
    bar->SetParamZoneMin(zoneMin, true);
    bar->SetParamZoneMax(zoneMax, true);
    bar->SetParamSlopeMin(slopeMin, true);
    bar->SetParamSlopeMax(slopeMax, true);
  }
  // Layer point of bar pixel rx.
  int X(Z63ZoneSlopeBar* bar, int rx) const { return bar->mRect.left + bar->GetBarX() + rx; }
  int Y(Z63ZoneSlopeBar* bar) const { return bar->mRect.top + bar->GetBarY() + 2; }
  CZoneRecorder zrec;
};

TEST_F(Z63ZoneSlopeBarTest, FactoryBarSpansTheRange) {
  Z63ZoneSlopeBar* bar = Bar(0);
  EXPECT_EQ(bar->GetBarWidth(), Image("ZoneBar")->GetWidth());
  EXPECT_EQ(bar->GetWidth(), Image("ZoneSlopeBarBack")->GetWidth());
  EXPECT_EQ(bar->GetNeedleCount(), 128);
  EXPECT_EQ(bar->GetZoneMin(), 0);
  EXPECT_EQ(bar->GetZoneMax(), 127);
  EXPECT_EQ(bar->GetSlopeMin(), 0);
  EXPECT_EQ(bar->GetSlopeMax(), 127);
  EXPECT_EQ(bar->mPressCursor, 10);
  EXPECT_FLOAT_EQ(bar->mDisabledAlpha, 0.25f);
}

// Within 3 pixels (p - 4 < rx < p + 4) of a limit's pixel grabs it: zone
// limits first, the upper before the lower; elsewhere the nearer zone limit.
TEST_F(Z63ZoneSlopeBarTest, PressGrabsTheNearestLimit) {
  Z63ZoneSlopeBar* bar = Bar();
  struct SCase {
    int zoneMin, zoneMax, slopeMin, slopeMax;
    int rx;
    const char* expected;
  } cases[] = {
      {20, 100, 40, 80, 296, "zone 1 99"},   // px(100) = 296
      {20, 100, 40, 80, 299, "zone 1 100"},  // 3 right of it
      {20, 100, 40, 80, 300, "zone 1 101"},  // 4 right: the nearer zone limit
      {20, 100, 40, 80, 59, "zone 0 19"},    // px(20) = 59
      {20, 100, 40, 80, 118, "zone 2 39"},   // px(40) = 118
      {20, 100, 40, 80, 237, "zone 3 79"},   // px(80) = 237
      {20, 100, 99, 100, 294, "zone 1 99"},  // both near: the zone's upper limit
      {20, 100, 40, 80, 150, "zone 0 50"},   // far from all: 50 < (20 + 100) ÷ 2
      {20, 100, 40, 80, 176, "zone 0 59"},
      {20, 100, 40, 80, 179, "zone 1 60"},   // exactly the middle: the upper limit
  };
  for (const SCase& c : cases) {
    Limits(bar, c.zoneMin, c.zoneMax, c.slopeMin, c.slopeMax);
    Down(X(bar, c.rx), Y(bar));
    EXPECT_EQ(zrec.Take(), Log{c.expected}) << "rx " << c.rx;
    Up(X(bar, c.rx), Y(bar));
  }
}

// Unclamped: the owner's setters clamp what they set back.
TEST_F(Z63ZoneSlopeBarTest, DragReportsTheGrabbedLimitPastTheRange) {
  Z63ZoneSlopeBar* bar = Bar();
  Limits(bar, 0, 120, 0, 120);
  Down(X(bar, bar->ValueToPixel(120)), Y(bar));  // pixel 356 is value 119
  EXPECT_EQ(zrec.Take(), Log{"zone 1 119"});
  Move(X(bar, bar->ValueToPixel(120)) + 30, Y(bar) + 20);  // full speed: 30 ÷ u values
  EXPECT_EQ(zrec.Take(), Log{"zone 1 129"});
  Move(X(bar, bar->ValueToPixel(120)) + 30, Y(bar));  // vertical: nothing
  EXPECT_EQ(zrec.Take(), Log{});
  Up(0, 0);
  Move(X(bar, 10), Y(bar));  // released: no drag
  EXPECT_EQ(zrec.Take(), Log{});
  EXPECT_EQ(bar->GetDragHandle(), 0);
}

TEST_F(Z63ZoneSlopeBarTest, DisabledBarShowsItsBackgroundAndIgnoresPresses) {
  Z63ZoneSlopeBar* bar = Bar();
  const uint32_t zone = Pixel(bar, X(bar, 100), bar->mRect.top + 1);
  bar->Disable(false);
  const uint32_t disabled = Pixel(bar, X(bar, 100), bar->mRect.top + 1);
  EXPECT_NE(zone, disabled);
  EXPECT_EQ(disabled, Pixel(bar, X(bar, 100), bar->mRect.top + 1));
  Down(X(bar, 100), Y(bar));
  EXPECT_EQ(zrec.Take(), Log{});
  EXPECT_FALSE(bar->HasMouseCapture());
}

// A zone whose limits cross draws nothing of the zone; slope limits that
// cross draw no full-level part.
TEST_F(Z63ZoneSlopeBarTest, CrossedLimitsDrawNothing) {
  Z63ZoneSlopeBar* bar = Bar();
  Limits(bar, 0, 127, 0, 127);
  const int x = X(bar, 150), y = bar->mRect.top + 1;
  const uint32_t full = Pixel(bar, x, y);
  Limits(bar, 0, 127, 60, 40);
  const uint32_t sloped = Pixel(bar, x, y);
  EXPECT_NE(sloped, full) << "the slope overlay shows without the full-level part";
  Limits(bar, 90, 30, 60, 40);
  bar->Disable(false);
  const uint32_t back = Pixel(bar, x, y);
  bar->Enable(false);
  EXPECT_EQ(Pixel(bar, x, y), back);
}

TEST_F(Z63ZoneSlopeBarTest, KeyMarksInsideBlueOutsideRedAndGoneWhenCleared) {
  Z63ZoneSlopeBar* bar = Bar();
  Limits(bar, 20, 100, 20, 100);
  const int y = bar->mRect.top + 1;
  // The key's own slot: px(k) .. px(k) + u.
  const auto slot = [&](int key) { return X(bar, bar->ValueToPixel(key) + 1); };
  const uint32_t before = Pixel(bar, slot(60), y);
  tagZoneSlopeValue on{Z63ZoneSlopeBar::kNeedleOn, 60};
  bar->SetPtrValue(&on, true);
  bar->SetParamNeedleOn(10, true);
  EXPECT_EQ(Pixel(bar, slot(60), y), 0xff003983u);
  EXPECT_EQ(Pixel(bar, slot(10), y), 0xffdb0330u);
  const uint32_t band = Pixel(bar, X(bar, bar->ValueToPixel(59) + 1), y);
  EXPECT_NE(band, before) << "a half-transparent band beside the key";
  EXPECT_NE(band, 0xff003983u);
  bar->SetParamNeedleOff(60, true);
  EXPECT_EQ(Pixel(bar, slot(60), y), before);
  bar->SetParamClearAllNeedles(0, true);
  EXPECT_EQ(bar->GetNeedle(10), 0);
  bar->SetParamNeedleOn(128, true);  // outside: ignored
  bar->SetParamNeedleOn(-1, true);
  EXPECT_EQ(bar->GetNeedle(128), 0);
}

// The range changes after Create (a page sets 1..127, another may widen it):
// the marks follow it instead of being indexed past their end.
TEST_F(Z63ZoneSlopeBarTest, KeyMarksFollowAChangedRange) {
  Z63ZoneSlopeBar* bar = Bar();
  bar->SetParamNeedleOn(64, false);
  bar->SetMaxIntValue(200, true);
  EXPECT_EQ(bar->GetNeedleCount(), 201);
  bar->SetParamNeedleOn(200, true);
  EXPECT_EQ(bar->GetNeedle(200), 1);
  EXPECT_EQ(bar->GetNeedle(64), 1) << "kept";
  bar->SetMinIntValue(1, true);
  EXPECT_EQ(bar->GetNeedleCount(), 200);
  EXPECT_EQ(bar->GetNeedle(64), 1);
  EXPECT_EQ(bar->GetNeedle(200), 1);
  bar->SetMaxIntValue(127, true);
  EXPECT_EQ(bar->GetNeedleCount(), 127);
  EXPECT_EQ(bar->GetNeedle(200), 0) << "outside the range now";
  Pixel(bar, 0, 0);  // draws every mark within the new range
}

TEST_F(Z63ZoneSlopeBarTest, DoubleClickOnTheBarGoesToTheListener) {
  Z63ZoneSlopeBar* bar = Bar();
  bar->mListener = &rec;
  EXPECT_FALSE(bar->OnHfcMouseLButtonDoubleClick(Mouse(), 50, 2, 0));
  EXPECT_EQ(rec.Take(), Log{"hook dbl"});
}

}  // namespace

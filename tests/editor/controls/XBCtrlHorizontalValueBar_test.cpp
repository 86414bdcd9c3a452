// The editor's value bar from the factory: the lit span read back from the
// composed pixels, the press mapping, the drags (the clock moved by hand),
// the value text's drag and typed entry, the keys, and the bar drawn inside
// itself when value or origin lie outside the range.

#include "editor/controls/XBCtrlHorizontalValueBar.h"

#include "tests/editor/controls/EditorControlFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Log;

class XBCtrlHorizontalValueBarTest : public edtest::CEditorWindowTest {
protected:
  CXBCtrlHorizontalValueBar* Bar(int minimum, int maximum, int origin, int width = 96, bool minImage = false) {
    CXBCtrlHorizontalValueBar* bar =
        Own(factory.CreateHorizontalValueBar(20, 20 + 20 * (bars++ % 12), width, minimum, maximum, origin, 5, minImage));
    EXPECT_NE(bar, nullptr);
    return bar;
  }
  void Key(uint8_t ch, int32_t code) { host.Key(platform::EHostKeyEvent::kDown, ch, code, 0); }
  // The bar's middle row as drawn, one pixel per bar pixel.
  std::vector<uint32_t> BarRow(CXBCtrlHorizontalValueBar* bar) {
    bar->Update(true, false);
    std::vector<uint32_t> row;
    const int y = bar->mRect.top + 1 + 1 + bar->GetBarHeight() / 2;
    for (int i = 0; i < bar->GetBarWidth(); ++i) row.push_back(layer.GetBuffer()->GetBmp()->GetPixel(bar->mRect.left + 2 + i, y));
    return row;
  }
  // The lit pixels as [start, start + width), from the difference with the
  // same bar showing nothing lit (a unipolar bar at its minimum).
  std::pair<int, int> LitSpan(CXBCtrlHorizontalValueBar* bar) {
    const int value = bar->GetIntValue(), origin = bar->mOriginValue;
    const int minimum = bar->GetMinIntValue(), maximum = bar->GetMaxIntValue();
    bar->SetMinIntValue(0, false);
    bar->SetMaxIntValue(1, false);
    bar->SetIntValue(0, false);
    bar->mOriginValue = 0;
    const std::vector<uint32_t> unlit = BarRow(bar);
    bar->SetMinIntValue(minimum, false);
    bar->SetMaxIntValue(maximum, false);
    bar->mOriginValue = origin;
    bar->SetIntValue(value, false);
    const std::vector<uint32_t> now = BarRow(bar);
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
      if (now[static_cast<size_t>(i)] == unlit[static_cast<size_t>(i)]) continue;
      if (first < 0) first = i;
      EXPECT_EQ(last, first < i ? i - 1 : -1) << "the lit part is one run";
      last = i;
    }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last - first + 1};
  }
  int bars = 0;
};

// The 96-pixel bar is 63 pixels long: a bipolar -64..63 bar has its origin
// at pixel 64 × 63 ÷ 127 = 31.
TEST_F(XBCtrlHorizontalValueBarTest, LitSpanFromTheOrigin) {
  struct SCase {
    int minimum, maximum, origin, value;
    int start, width;
  } cases[] = {
      {0, 127, 0, 0, 0, 0},      {0, 127, 0, 1, 0, 1},     {0, 127, 0, 64, 0, 32},   {0, 127, 0, 126, 0, 63},
      {0, 127, 0, 127, 0, 63},   {-64, 63, 0, 0, 31, 1},   {-64, 63, 0, 1, 31, 2},   {-64, 63, 0, 63, 31, 32},
      {-64, 63, 0, -1, 30, 2},   {-64, 63, 0, -64, 0, 32}, {-64, 63, 0, 62, 31, 32}, {5, 5, 5, 5, 0, 0},
  };
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  for (const SCase& c : cases) {
    bar->SetMinIntValue(c.minimum, false);
    bar->SetMaxIntValue(c.maximum, false);
    bar->mOriginValue = c.origin;
    bar->SetIntValue(c.value, false);
    int s = -1, w = -1;
    bar->GetLitSpan(&s, &w);
    EXPECT_EQ(std::pair(s, w), std::pair(c.start, c.width)) << c.minimum << ".." << c.maximum << " at " << c.value;
    EXPECT_EQ(LitSpan(bar), std::pair(c.start, c.width)) << c.minimum << ".." << c.maximum << " at " << c.value;
  }
}

// The owner's origin is a descriptor's default and may lie outside the
// range; a range set after the value may leave it outside. Both are drawn at
// the nearest end, and the lit part stays inside the bar.
TEST_F(XBCtrlHorizontalValueBarTest, OriginAndValueOutsideTheRangeStayInsideTheBar) {
  struct SCase {
    int minimum, maximum, origin, value;
    int start, width;
  } cases[] = {
      {-64, 63, 100, 0, 31, 32},   // the origin counts as 63, marked on the last pixel
      {-64, 63, 100, 63, 62, 1},   // the value at that origin
      {-64, 63, -500, 0, 0, 32},   // as a unipolar bar from the minimum
      {0, 127, -1, 127, 0, 63},    // below the minimum: unipolar
  };
  CXBCtrlHorizontalValueBar* bar = Bar(-64, 63, 0);
  for (const SCase& c : cases) {
    bar->SetMinIntValue(c.minimum, false);
    bar->SetMaxIntValue(c.maximum, false);
    bar->mOriginValue = c.origin;
    bar->SetIntValue(c.value, false);
    EXPECT_EQ(LitSpan(bar), std::pair(c.start, c.width)) << "origin " << c.origin << " value " << c.value;
  }
  // A value kept from a wider range: drawn as the maximum.
  bar->SetMinIntValue(0, false);
  bar->SetMaxIntValue(127, false);
  bar->mOriginValue = 0;
  bar->SetIntValue(120, false);
  bar->SetMaxIntValue(50, false);
  EXPECT_EQ(LitSpan(bar), std::pair(0, 63));
}

// v = m + (M − m + 1) × rx ÷ W with rx from the bar's left (x 2).
TEST_F(XBCtrlHorizontalValueBarTest, PressPicksTheValueUnderThePointer) {
  struct SCase {
    int minimum, maximum, rx;
    Log expected;
  } cases[] = {
      {0, 127, 0, {}},               // the value already
      {0, 127, 1, {"value 2"}},      // 128 ÷ 63
      {0, 127, 62, {"value 125"}},   // the top values need a drag: 63 pixels for 128 values
      {0, 10, 62, {"value 10"}},     // enough pixels: the last one is the maximum
      {-64, 63, 31, {"value 0xFFFFFFFE"}},  // -64 + 128 × 31 ÷ 63 = -2
  };
  for (const SCase& c : cases) {
    CXBCtrlHorizontalValueBar* bar = Bar(c.minimum, c.maximum, c.minimum);
    bar->SetIntValue(0, false);
    rec.Take();
    Down(bar->mRect.left + 2 + c.rx, bar->mRect.top + 5);
    EXPECT_EQ(rec.Take(), c.expected) << "rx " << c.rx;
    Up(bar->mRect.left + 2 + c.rx, bar->mRect.top + 5);
  }
}

TEST_F(XBCtrlHorizontalValueBarTest, BarAreaReachesTwoAboveAndFourBelow) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  struct SCase {
    int x, y;
    bool inside;
  } cases[] = {{1, 5, false}, {2, 5, true},  {64, 5, true}, {65, 5, false}, {10, -2, false},
               {10, -1, true}, {10, 15, true}, {10, 16, false}};
  // The bar is 11 high from y 1: rows -1 to 15.
  ASSERT_EQ(bar->GetBarHeight(), 11);
  for (const SCase& c : cases) EXPECT_EQ(bar->IsBarArea(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// At full speed the bar's width spans the range: 128 values over 63 pixels.
TEST_F(XBCtrlHorizontalValueBarTest, HorizontalDragScalesTheRangeToTheBar) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  const int x = bar->mRect.left + 2, y = bar->mRect.top + 5;
  Down(x, y);  // picks 0, the value already
  Move(x + 10, y);
  EXPECT_EQ(rec.Take(), Log{"value 20"});  // (0.5 + 10 × 128 ÷ 63) steps
  Move(x + 10, y + 4);                      // vertical on the bar: nothing
  Move(x, y);                               // back to the press
  EXPECT_EQ(rec.Take(), Log{"value 0"});
  Move(x - 30, y);  // below the minimum: clamped, and the way back counts
  EXPECT_EQ(rec.Take(), Log{});
  Up(x - 30, y);
}

TEST_F(XBCtrlHorizontalValueBarTest, ShiftDragsOneStepPerTenPixels) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  const int x = bar->mRect.left + 2, y = bar->mRect.top + 5;
  Down(x, y);
  Move(x + 4, y, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x + 5, y, kHfcModShift);  // half a step from the middle of step 0
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  Up(x + 5, y);
}

// The accumulator starts in the middle of the step, below zero too.
TEST_F(XBCtrlHorizontalValueBarTest, NegativeValuesKeepTheirStepForHalfAStep) {
  CXBCtrlHorizontalValueBar* bar = Bar(-64, 63, 0);
  bar->SetIntValue(-2, false);
  const int x = bar->mRect.left + 2 + 30, y = bar->mRect.top + 5;  // picks -64 + 128 × 30 ÷ 63 = -4
  Down(x, y);
  EXPECT_EQ(rec.Take(), Log{"value " + ctltest::CRecorder::Hex(-4)});
  Move(x + 4, y, kHfcModShift);
  Move(x - 4, y, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x - 6, y, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value " + ctltest::CRecorder::Hex(-5)});
  Up(x - 6, y);
}

TEST_F(XBCtrlHorizontalValueBarTest, SlowDragsMoveLess) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 63, 0);  // one value per pixel
  const int x = bar->mRect.left + 2, y = bar->mRect.top + 5;
  Down(x, y);
  Wait(1000);  // 50 ÷ 1000 of the speed
  Move(x + 20, y);
  EXPECT_EQ(rec.Take(), Log{"value 1"});  // 0.5 + 20 × 0.05
  Up(x + 20, y);
}

// Up one step per pixel on the value text; shift one per ten; sideways nothing.
TEST_F(XBCtrlHorizontalValueBarTest, VerticalDragOnTheValueText) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  bar->SetIntValue(50, false);
  const int x = bar->mRect.left + 75, y = bar->mRect.top + 6;
  ASSERT_TRUE(bar->IsDisplayArea(75, 6));
  Down(x, y);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x + 10, y);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x + 10, y - 3);
  EXPECT_EQ(rec.Take(), Log{"value 53"});
  Move(x + 10, y - 7, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{});
  Move(x + 10, y - 9, kHfcModShift);
  EXPECT_EQ(rec.Take(), Log{"value 54"});
  Up(x + 10, y - 9);
}

TEST_F(XBCtrlHorizontalValueBarTest, DoubleClickOnTheTextTypesAValue) {
  CXBCtrlHorizontalValueBar* bar = Bar(-64, 63, 0);
  bar->SetPtrValue(const_cast<char*>("-12"), true);
  Double(bar->mRect.left + 75, bar->mRect.top + 6);
  ASSERT_TRUE(bar->IsEditing());
  EXPECT_EQ(bar->GetEngine()->GetSelectionEnd(), 3) << "all selected";
  rec.Take();
  Key('+', 0);
  Key('7', 0);
  Key(13, platform::kHostKeyReturn);
  EXPECT_EQ(rec.Take(), Log{"ptr +7"});  // as typed
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_EQ(bar->GetDispText(), "-12");
}

TEST_F(XBCtrlHorizontalValueBarTest, ArrowKeysStepByOneWithinTheRange) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 3, 0);
  bar->SetFocus(CXBCtrlHorizontalValueBar::kFocusBar);
  bar->SetIntValue(3, false);
  Key(30, platform::kHostKeyUp);
  Key(29, platform::kHostKeyRight);
  EXPECT_EQ(rec.Take(), Log{});
  Key(31, platform::kHostKeyDown);
  Key(28, platform::kHostKeyLeft);
  EXPECT_EQ(rec.Take(), (Log{"value 2", "value 2"}));
  // Not while the bar holds the mouse.
  Down(bar->mRect.left + 60, bar->mRect.top + 5);
  rec.Take();
  bar->SetFocus(CXBCtrlHorizontalValueBar::kFocusBar);
  Key(31, platform::kHostKeyDown);
  EXPECT_EQ(rec.Take(), Log{});
  Up(bar->mRect.left + 60, bar->mRect.top + 5);
}

TEST_F(XBCtrlHorizontalValueBarTest, MinimumImageCoversTheBarAtTheMinimum) {
  CXBCtrlHorizontalValueBar* rnd = Bar(0, 127, 0, 96, true);
  CXBCtrlHorizontalValueBar* plain = Bar(0, 127, 0, 96, false);
  const std::vector<uint32_t> unlit = BarRow(plain);
  plain->SetIntValue(127, false);
  EXPECT_EQ(BarRow(rnd), BarRow(plain)) << "the image over the whole bar";
  rnd->SetIntValue(1, false);
  plain->SetIntValue(1, false);
  EXPECT_EQ(BarRow(rnd), BarRow(plain)) << "above the minimum, as any bar";
  EXPECT_NE(BarRow(rnd), unlit);
}

TEST_F(XBCtrlHorizontalValueBarTest, DisabledBarFadesImagesAndText) {
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  bar->SetIntValue(127, false);
  bar->SetPtrValue(const_cast<char*>("888"), false);
  const int lx = bar->mRect.left + 10, ly = bar->mRect.top + 6;
  const uint32_t litEnabled = Pixel(bar, lx, ly);
  bar->Disable(false);
  const uint32_t litDisabled = Pixel(bar, lx, ly);
  EXPECT_NE(litEnabled, litDisabled);
  // A quarter of the lit image over the page: close to the page's colour.
  const uint32_t page = background->GetPixel(lx - factory.mOriginX, ly - factory.mOriginY);
  EXPECT_LT(guitest::ChannelDistance(litDisabled, page), guitest::ChannelDistance(litEnabled, page));
}

TEST_F(XBCtrlHorizontalValueBarTest, ReleaseHookKeepsTheCapture) {
  struct CKeeper : ctltest::CRecorder {
    bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) override { return true; }
  } keeper;
  CXBCtrlHorizontalValueBar* bar = Bar(0, 127, 0);
  bar->mListener = &keeper;
  Down(bar->mRect.left + 20, bar->mRect.top + 5);
  Up(bar->mRect.left + 20, bar->mRect.top + 5);
  EXPECT_TRUE(bar->HasMouseCapture());
  Mouse()->ReleaseCapture();
  EXPECT_FALSE(bar->HasMouseCapture());
}

// A record with no drag scale: the drags have no steps to count and move nothing.
TEST_F(XBCtrlHorizontalValueBarTest, RecordWithoutDragScaleMovesNothing) {
  tagXBCtrlHorizontalValueBarParamEx2 r{};
  r.x = 20, r.y = 20, r.backBmp = background.get(), r.barBmp = Image("HorizontalValueBar");
  r.barX = 2, r.barY = 1, r.barBackBmp = Image("HorizontalValueBarBack_96X13_4C");
  r.minValue = 0, r.maxValue = 127, r.showDisp = true;
  auto* bar = new CXBCtrlHorizontalValueBar;
  ASSERT_TRUE(bar->CreateEx2(&r, 1, 0));
  Own(bar);
  Down(bar->mRect.left + 2 + 20, bar->mRect.top + 5);  // the bar image's 121 pixels
  EXPECT_EQ(rec.Take(), Log{"value 21"});
  Move(bar->mRect.left + 2 + 50, bar->mRect.top + 5);
  EXPECT_EQ(rec.Take(), Log{});
  Up(bar->mRect.left + 2 + 50, bar->mRect.top + 5);
  EXPECT_FALSE(CXBCtrlHorizontalValueBar().CreateEx2(nullptr, 1, 0));
  r.barBmp = nullptr;
  EXPECT_FALSE(CXBCtrlHorizontalValueBar().CreateEx2(&r, 1, 0));
}

}  // namespace

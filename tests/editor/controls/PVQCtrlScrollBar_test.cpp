// The browsers' scroll bar from the factory (13-pixel switches): the thumb's
// length, the switches and page areas with their repeat (the idle time
// given by hand), the thumb drag, the colours drawn, and the range whose
// thumb divisor would be 0.

#include "editor/controls/PVQCtrlScrollBar.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

class PVQCtrlScrollBarTest : public edtest::CEditorWindowTest {
protected:
  // A vertical bar whose track is 100 pixels between its switches.
  CPVQCtrlScrollBar* Vertical(int maximum, int page, int scheme = 0) {
    CPVQCtrlScrollBar* bar = Own(factory.CreateScrollBar(300, 20, 126, 1, scheme, 4));
    EXPECT_NE(bar, nullptr);
    bar->SetMaxIntValue(maximum, true);
    bar->SetPageSize(page, true);
    rec.apply = true;  // the browser sets each value back
    return bar;
  }
  // A press at a position along the bar.
  void Press(CPVQCtrlScrollBar* bar, int p) { Down(bar->mRect.left + 6, bar->mRect.top + p); }
  void Release(CPVQCtrlScrollBar* bar) { Up(bar->mRect.left + 6, bar->mRect.top); }
};

TEST_F(PVQCtrlScrollBarTest, FactorySizesByOrientation) {
  CPVQCtrlScrollBar* vertical = Own(factory.CreateScrollBar(10, 10, 120, 1, 0, 1));
  CPVQCtrlScrollBar* horizontal = Own(factory.CreateScrollBar(10, 200, 150, 0, 0, 2));
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  const CHfcBmp* strip = Image("Scrollbar_Blue_Vertical_IncDec");
  EXPECT_EQ(vertical->GetWidth(), strip->GetWidth());
  EXPECT_EQ(vertical->GetHeight(), 120);
  EXPECT_EQ(horizontal->GetWidth(), 150);
  EXPECT_EQ(horizontal->GetHeight(), Image("Scrollbar_Blue_Horizontal_IncDec")->GetHeight() / 4);
  EXPECT_EQ(vertical->mRect.left, 10) << "placed without the origin";
  EXPECT_EQ(vertical->GetMinIntValue(), 0);
  EXPECT_EQ(vertical->GetMaxIntValue(), 1);
  EXPECT_EQ(vertical->GetPageSize(), 1);
  EXPECT_FLOAT_EQ(vertical->mDisabledAlpha, 0.25f);
}

// thumb = track × page ÷ (max − min + page), at least 10, at most the track.
TEST_F(PVQCtrlScrollBarTest, ThumbLengthStaysBetweenTenAndTheTrack) {
  struct SCase {
    int maximum, page, thumb;
  } cases[] = {{990, 10, 10}, {90, 10, 10}, {89, 10, 10}, {80, 10, 11}, {9, 10, 52}, {0, 1, 100}, {0, 5, 100}};
  CPVQCtrlScrollBar* bar = Vertical(1, 1);
  ASSERT_EQ(bar->GetTrack(), 100);
  for (const SCase& c : cases) {
    bar->SetMaxIntValue(c.maximum, false);
    bar->SetPageSize(c.page, false);
    EXPECT_EQ(bar->GetThumb(), c.thumb) << c.maximum << " by " << c.page;
    EXPECT_EQ(bar->GetFreeTrack(), 100 - c.thumb);
  }
}

// A step at once, one after 500 ms, then every 30 ms; one step per idle
// call, the next 30 ms after a long gap.
TEST_F(PVQCtrlScrollBarTest, HeldSwitchRepeatsAfterHalfASecondThenEveryThirtyMs) {
  CPVQCtrlScrollBar* bar = Vertical(20, 1);
  Press(bar, 120);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  struct SStep {
    int ms;
    Log expected;
  } steps[] = {{499, {}},          {1, {"value 2"}},   {29, {}}, {1, {"value 3"}},
               {100, {"value 4"}}, {29, {}},           {1, {"value 5"}}};
  for (const SStep& s : steps) {
    bar->Idle(s.ms);
    EXPECT_EQ(rec.Take(), s.expected) << s.ms << " ms";
  }
  Release(bar);
  rec.Take();
  bar->Idle(500);
  EXPECT_EQ(rec.Take(), Log{});
  EXPECT_EQ(bar->GetPressArea(), 0);
  Press(bar, 5);  // the decrement switch
  EXPECT_EQ(rec.Take(), Log{"value 4"});
  Release(bar);
}

TEST_F(PVQCtrlScrollBarTest, SwitchAtTheEndReportsNothing) {
  CPVQCtrlScrollBar* bar = Vertical(20, 1);
  bar->SetIntValue(20, false);
  Press(bar, 120);
  bar->Idle(600);
  EXPECT_EQ(rec.Take(), Log{});
  Release(bar);
  rec.Take();
  bar->SetIntValue(0, false);
  Press(bar, 0);
  EXPECT_EQ(rec.Take(), Log{});
  Release(bar);
}

// The page area repeats only while the pointer is still beside the thumb.
TEST_F(PVQCtrlScrollBarTest, HeldPageAreaStopsWhenTheThumbReachesThePointer) {
  CPVQCtrlScrollBar* bar = Vertical(100, 10);  // thumb 10, free track 90
  Press(bar, 63);
  EXPECT_EQ(rec.Take(), Log{"value 10"});
  bar->Idle(500);
  bar->Idle(30);
  bar->Idle(30);
  bar->Idle(30);
  EXPECT_EQ(rec.Take(), (Log{"value 20", "value 30", "value 40", "value 50"}));
  bar->Idle(30);  // the thumb (58 to 68) is under the pointer
  bar->Idle(30);
  EXPECT_EQ(rec.Take(), Log{});
  Release(bar);
}

TEST_F(PVQCtrlScrollBarTest, ThumbDraggedPastTheEndComesBackAfterTheOvershoot) {
  CPVQCtrlScrollBar* bar = Vertical(100, 10);
  Press(bar, 15);  // on the thumb (13 to 23)
  EXPECT_EQ(bar->GetPressArea(), CPVQCtrlScrollBar::kThumb);
  Move(bar->mRect.left + 6, bar->mRect.top + 215);
  EXPECT_EQ(rec.Take(), Log{"value 100"});
  Move(bar->mRect.left + 6, bar->mRect.top + 165);  // still beyond
  EXPECT_EQ(rec.Take(), Log{});
  Move(bar->mRect.left + 6, bar->mRect.top + 95);  // 80 of the 90 free pixels
  EXPECT_EQ(rec.Take(), Log{"value 88"});
  bar->Idle(1000);  // the thumb never repeats
  EXPECT_EQ(rec.Take(), Log{});
  Release(bar);
}

TEST_F(PVQCtrlScrollBarTest, FullThumbIgnoresPresses) {
  CPVQCtrlScrollBar* bar = Vertical(0, 1);
  Press(bar, 120);
  EXPECT_EQ(bar->GetPressArea(), 0);
  EXPECT_EQ(rec.Take(), Log{});
  Release(bar);
}

TEST_F(PVQCtrlScrollBarTest, DrawsTroughThumbAndFadedThumbWhenDisabled) {
  CPVQCtrlScrollBar* bar = Vertical(100, 10, 1);
  const int x = bar->mRect.left + 6;
  EXPECT_EQ(Pixel(bar, x, bar->mRect.top + 15), 0xffc0543eu);  // the thumb at the start
  EXPECT_EQ(Pixel(bar, x, bar->mRect.top + 60), 0xff190b08u);  // the trough
  EXPECT_EQ(Pixel(bar, bar->mRect.left + 1, bar->mRect.top + 60),
            background->GetPixel(300 - factory.mOriginX + 1, 20 + 60 - factory.mOriginY))
      << "the margin shows the background";
  bar->Disable(false);
  const uint32_t faded = Pixel(bar, x, bar->mRect.top + 15);
  EXPECT_NE(faded, 0xffc0543eu);
  EXPECT_NE(faded, 0xff190b08u);
}

// track × page ÷ (max − min + page): a range and page that make the divisor
// 0 are refused, whichever setter would make it.
TEST_F(PVQCtrlScrollBarTest, RangeWithAZeroThumbDivisorIsRefused) {
  CPVQCtrlScrollBar* bar = Vertical(1, 1);
  bar->SetMaxIntValue(-1, true);  // 0 .. -1 with a page of 1
  EXPECT_EQ(bar->GetMaxIntValue(), 1);
  bar->SetMinIntValue(2, true);  // 2 .. 1
  EXPECT_EQ(bar->GetMinIntValue(), 0);
  bar->SetMaxIntValue(-2, true);  // one below is fine: the divisor is -1
  EXPECT_EQ(bar->GetMaxIntValue(), -2);
  bar->SetPageSize(2, true);  // 0 .. -2 with a page of 2
  EXPECT_EQ(bar->GetPageSize(), 1);
  Pixel(bar, 0, 0);
  tagPVQCtrlScrollBarParam r{};
  r.width = 13, r.height = 100, r.incDecBmp = Image("Scrollbar_Blue_Vertical_IncDec"), r.vertical = true;
  r.minValue = 5, r.maxValue = 4, r.pageSize = 1;
  CPVQCtrlScrollBar refused;
  EXPECT_FALSE(refused.Create(&r, 1, 0));
  r.maxValue = 5;
  EXPECT_TRUE(refused.Create(&r, 1, 0));
  EXPECT_FALSE(refused.Create(nullptr, 1, 0));
}

}  // namespace

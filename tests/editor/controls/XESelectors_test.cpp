// The key and octave selectors, the slider, the arpeggio length bar and the
// up-down selector, each placed in the page and driven through the window.

#include "editor/controls/XEArpLengthBar.h"
#include "editor/controls/XEKeySelector.h"
#include "editor/controls/XEOctaveSelector.h"
#include "editor/controls/XESlider.h"
#include "editor/controls/XEUpdownSelector.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Log;

class XESelectorsTest : public edtest::CEditorWindowTest {
protected:
  XEKeySelector* Keys(int x, int y) {
    auto* c = new XEKeySelector;
    EXPECT_TRUE(c->Create(x, y, background.get(), x, y, 1));
    return Own(c);
  }
  // Whether the arrow image lies at the point (its opaque pixels).
  bool ArrowAt(CHfcControl* c, int x, int y) {
    CHfcBmp* arrow = Image("Image_RedArrow_Down");
    c->Update(true, false);
    int opaque = 0;
    for (int j = 0; j < arrow->GetHeight(); ++j) {
      for (int i = 0; i < arrow->GetWidth(); ++i) {
        const uint32_t p = arrow->GetPixel(i, j);
        if ((p >> 24) != 0xFF) continue;
        ++opaque;
        if (layer.GetBuffer()->GetBmp()->GetPixel(x + i, y + j) != p) return false;
      }
    }
    return opaque > 0;
  }
};

// The arrow's left edge: left + (key ÷ 12) × 49 + offset[key mod 12] − 3.
TEST_F(XESelectorsTest, KeyArrowStandsOverItsKey) {
  XEKeySelector* keys = Keys(0, 40);
  struct SCase {
    int key, left;
  } cases[] = {{61, 250}, {0, 1}, {11, 45}, {12, 50}, {127, 519}, {-1, 1}, {128, 519}, {-200, 1}};
  for (const SCase& c : cases) {
    keys->SetIntValue(c.key, true);
    EXPECT_EQ(keys->MarkerLeft(), keys->mRect.left + c.left) << "key " << c.key;
    if (c.left < 390) {
      EXPECT_TRUE(ArrowAt(keys, keys->mRect.left + c.left, keys->mRect.top)) << "key " << c.key;
    }
  }
  keys->SetIntValue(61, true);
  EXPECT_FALSE(ArrowAt(keys, keys->mRect.left + 1, keys->mRect.top));
  EXPECT_EQ(keys->GetWidth(), Image("Image_Keyboard")->GetWidth() + 4);
  EXPECT_EQ(keys->GetHeight(), Image("Image_Keyboard")->GetHeight() + Image("Image_RedArrow_Down")->GetHeight() + 1);
}

TEST_F(XESelectorsTest, KeySelectorOnlyCapturesAPress) {
  XEKeySelector* keys = Keys(0, 40);
  Down(100, 60);
  EXPECT_TRUE(keys->HasMouseCapture());
  EXPECT_EQ(rec.Take(), Log{});
  Up(100, 60);
  EXPECT_FALSE(keys->HasMouseCapture());
  EXPECT_EQ(rec.Take(), Log{"hook up"});
  rec.takeMouse = true;
  Down(100, 60);
  EXPECT_FALSE(keys->HasMouseCapture());
}

// Placed 150 pixels left of the page so that its last octaves lie in the window.
TEST_F(XESelectorsTest, OctaveFollowsThePointerWithinTheRange) {
  auto* octaves = new XEOctaveSelector;
  ASSERT_TRUE(octaves->Create(-150, 40, background.get(), 0, 40, 2));
  Own(octaves);
  const int y = 50;
  Down(-150 + 500, y);
  EXPECT_EQ(rec.Take(), Log{"value 10"});
  EXPECT_EQ(XEOctaveSelector::FrameWidth(octaves->GetIntValue()), 37);
  Move(-150 + 600, y);
  EXPECT_EQ(rec.Take(), Log{});
  Move(-150 + 440, y);
  EXPECT_EQ(rec.Take(), Log{"value 8"});
  Move(-150 + 430, y);  // within the octave
  EXPECT_EQ(rec.Take(), Log{});
  Up(-150 + 430, y);
  Move(-150 + 200, y);  // released: nothing
  EXPECT_EQ(rec.Take(), Log{"hook up"});
  Down(-150 + 400, y);  // the selected octave again: reported again
  EXPECT_EQ(rec.Take(), Log{"value 8"});
  Up(-150 + 400, y);
  // The frame around octave 8, in two offset strokes.
  EXPECT_EQ(Pixel(octaves, -150 + 8 * 49 + 20, 40), 0xff4e62dbu);
  EXPECT_EQ(Pixel(octaves, -150 + 8 * 49 + 20, 41), 0xff4e62dbu);
}

// value = x × 101 ÷ 336, reported on every move and never clamped.
TEST_F(XESelectorsTest, SliderReportsUnclampedValues) {
  auto* slider = new XESlider;
  ASSERT_TRUE(slider->Create(0, 150, 336, 10, background.get(), 0, 150, 3));
  Own(slider);
  Down(100, 155);
  EXPECT_EQ(rec.Take(), Log{"value 30"});
  Move(100, 160);
  EXPECT_EQ(rec.Take(), Log{"value 30"}) << "every move";
  Move(400, 155);
  EXPECT_EQ(rec.Take(), Log{"value 120"});
  Move(-10, 155);
  EXPECT_EQ(rec.Take(), Log{"value " + ctltest::CRecorder::Hex(-10 * 101 / 336)});
  Up(-10, 155);
  slider->SetIntValue(100, true);
  EXPECT_EQ(slider->MarkerLeft(), 336 * 100 / 101);
}

// A press at 69 of a 140-pixel bar: 69 × 128 ÷ 138 = 64, drawn 69 pixels long.
TEST_F(XESelectorsTest, ArpLengthBarPressAndFill) {
  auto* bar = new XEArpLengthBar;
  ASSERT_TRUE(bar->Create(10, 200, 4));
  Own(bar);
  EXPECT_EQ(bar->GetWidth(), Image("HorizontalValueBar_ArpLength_Back")->GetWidth());
  bar->Resize(140, bar->GetHeight(), false);
  Down(10 + 69, 204);
  EXPECT_EQ(rec.Take(), Log{"value 64"});
  EXPECT_EQ(bar->GetIntValue(), 64) << "stored before it is reported";
  EXPECT_EQ(bar->FillWidth(), 69);
  EXPECT_EQ(Pixel(bar, 10 + 1 + 68, 204), 0xff4e62dbu);
  EXPECT_NE(Pixel(bar, 10 + 1 + 69, 204), 0xff4e62dbu);
  Move(10 + 500, 204);  // beyond the end: the maximum
  EXPECT_EQ(rec.Take(), Log{"value 127"});
  Up(10 + 500, 204);
  bar->SetIntValue(500, true);  // an owner's value beyond the range fills the bar, no more
  EXPECT_EQ(bar->FillWidth(), 138);
  bar->Disable(false);
  EXPECT_NE(Pixel(bar, 10 + 5, 204), 0xff4e62dbu);
}

class XEUpdownSelectorTest : public XESelectorsTest {
protected:
  XEUpdownSelector* Selector() {
    SXEUpdownSelector r{};
    r.x = 20, r.y = 250, r.bmp = face.get();
    r.upRect = {40, 0, 60, 8}, r.downRect = {40, 8, 60, 16};
    r.textColor = 0xff000000;
    auto* s = new XEUpdownSelector;
    EXPECT_TRUE(s->Create(&r, 6, 0));
    for (const char* t : {"Off", "Low", "High"}) s->AddItem(t);
    return Own(s);
  }
  std::unique_ptr<CHfcBmp> face = guitest::Filled(60, 16, 0xFFE0E0E0);
};

TEST_F(XEUpdownSelectorTest, HeldAreaRepeatsEveryThreeHundredMsUntilTheEnd) {
  XEUpdownSelector* s = Selector();
  EXPECT_EQ(s->GetMaxIntValue(), 2);
  Down(20 + 50, 252);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  EXPECT_TRUE(s->IsFocused());
  s->Idle(299);
  EXPECT_EQ(rec.Take(), Log{});
  s->Idle(1);
  EXPECT_EQ(rec.Take(), Log{"value 2"});
  s->Idle(300);  // the maximum: the repeat ends
  s->Idle(300);
  EXPECT_EQ(rec.Take(), Log{});
  Up(20 + 50, 252);
  rec.Take();
  Down(20 + 50, 260);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  Move(20 + 51, 260);  // moving ends the repeat
  s->Idle(600);
  EXPECT_EQ(rec.Take(), Log{});
  Up(20 + 51, 260);
}

TEST_F(XEUpdownSelectorTest, VerticalDragElsewhereMovesTheValue) {
  XEUpdownSelector* s = Selector();
  Down(30, 258);
  EXPECT_EQ(rec.Take(), Log{});
  Move(30, 253);  // 5 × 0.1
  EXPECT_EQ(rec.Take(), Log{});
  Move(30, 248);
  EXPECT_EQ(rec.Take(), Log{"value 1"});
  Move(30, 246, kHfcModShift);  // one per pixel
  EXPECT_EQ(rec.Take(), Log{"value 2"});
  Up(30, 246);
  EXPECT_EQ(s->GetIntValue(), 2);
  EXPECT_EQ(s->GetItemText(2), "High");
  EXPECT_EQ(s->GetItemText(3), "");
  s->SetIntValue(7, true);
  EXPECT_EQ(s->GetIntValue(), -1);
  s->ClearAllItems();
  EXPECT_EQ(s->GetMaxIntValue(), 0);
  Pixel(s, 0, 0);
}

}  // namespace

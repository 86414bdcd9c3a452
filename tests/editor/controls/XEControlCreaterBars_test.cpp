// The factory's value bars, zone bar, scroll bar and list: the golden values
// of its tables, what lands where, and null for what lies outside them.

#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/Z63ZoneSlopeBar.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class XEControlCreaterBarsTest : public edtest::CEditorWindowTest {
protected:
  // The layer's pixels of the control's rectangle after a redraw.
  std::vector<uint32_t> Drawn(CHfcControl* c) {
    c->Update(true, false);
    std::vector<uint32_t> out;
    for (int y = c->mRect.top; y < c->mRect.bottom; ++y) {
      for (int x = c->mRect.left; x < c->mRect.right; ++x) out.push_back(layer.GetBuffer()->GetBmp()->GetPixel(x, y));
    }
    return out;
  }
  // The columns (from the control's left) where two drawings differ.
  static std::vector<int> DifferingColumns(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w) {
    std::vector<int> columns;
    for (int x = 0; x < w; ++x) {
      for (size_t i = static_cast<size_t>(x); i < a.size(); i += static_cast<size_t>(w)) {
        if (a[i] != b[i]) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  }
};

// The anchor of the lit part and the display flag by the range.
TEST_F(XEControlCreaterBarsTest, OriginAndDisplayFlagFromTheRange) {
  struct SCase {
    int minimum, maximum, origin;
    int originValue, dispFlags;
  } cases[] = {
      {-64, 63, 0, 0, 0},   {-64, 63, 5, 5, 0},    {-63, 63, 9, 0, 1},  {0, 127, 9, 0, 0},
      {1, 127, 0, 1, 0},    {-99, 0, 0, -99, 1},   {-10, -1, 0, -10, 0}, {-1, 0, 0, -1, 1},
      {-1, 1, 0, 0, 1},     {-12, 24, 3, 3, 0},
  };
  for (const SCase& c : cases) {
    CXBCtrlHorizontalValueBar* bar = Own(factory.CreateHorizontalValueBar(10, 10, 96, c.minimum, c.maximum, c.origin, 1, false));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mOriginValue, c.originValue) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(bar->dispFlags, c.dispFlags) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(bar->GetMinIntValue(), c.minimum);
    EXPECT_EQ(bar->GetMaxIntValue(), c.maximum);
  }
}

// The value's text stands at its display's place where it ends there three
// columns before the bar's end (its frame and two blank ones: a glyph's ink
// may reach its cell's end), else as far before as it needs, down to two
// blank columns after the lit bar; where not even that holds it, it is
// shortened.
TEST_F(XEControlCreaterBarsTest, AValueKeepsClearOfTheBarsEndAndOfItsLitPart) {
  const struct {
    int width;
    const char* text;
    int left;  // of its cells, within the bar
  } cases[] = {
      {96, "1", 71},   {96, "127", 71},   {96, "+000", 67},   {96, "C064", 68},    {96, "10.00", 67},
      {88, "127", 55}, {88, "+1200", 53}, {88, "10.00k", 54}, {154, "C064", 126}, {103, "+47.6", 71},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + c.text);
    CXBCtrlHorizontalValueBar* bar = Own(factory.CreateHorizontalValueBar(0, 0, c.width, 0, 127, 0, 1, false));
    ASSERT_NE(bar, nullptr);
    bar->SetPtrValue(const_cast<char*>(c.text), false);
    const FontManager::SFittedText shown = bar->DrawnDispText();
    EXPECT_EQ(c.left, bar->GetDispLeft());
    EXPECT_LE(bar->GetDispLeft() + HfcGetBmpTextWidth(shown.font, shown.text.c_str()), c.width - 3);
    EXPECT_GE(bar->GetDispLeft(), 2 + bar->GetBarWidth() + 2) << "clear of the lit bar";
  }
}

// The 88 bar on the 96 picture: the picture's left part and its last two
// columns (the frame and the face's shading), so that it ends with its frame
// at its own width; the bar gives up the eight columns, the value text keeps
// its room from two blank columns after the lit bar to three before the end,
// a text too long for it ending with an ellipsis.
TEST_F(XEControlCreaterBarsTest, ANarrowedBarEndsWithItsFrameAndKeepsItsTextInside) {
  CXBCtrlHorizontalValueBar* narrowed = Own(factory.CreateHorizontalValueBar(10, 20, 88, 0, 127, 0, 1, false));
  CXBCtrlHorizontalValueBar* whole = Own(factory.CreateHorizontalValueBar(10, 50, 96, 0, 127, 0, 2, false));
  ASSERT_NE(narrowed, nullptr);
  ASSERT_NE(whole, nullptr);
  narrowed->SetIntValue(0, false);
  whole->SetIntValue(0, false);
  const std::vector<uint32_t> a = Drawn(narrowed), b = Drawn(whole);
  ASSERT_EQ(a.size(), 88u * 13);
  for (int y = 0; y < 13; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(a[y * 88 + 87], b[y * 96 + 95]) << "the frame";
    EXPECT_EQ(a[y * 88 + 86], b[y * 96 + 94]) << "the shading beside it";
    EXPECT_EQ(a[y * 88 + 60], b[y * 96 + 60]) << "the face";
  }
  EXPECT_TRUE(narrowed->IsNarrowed());
  EXPECT_FALSE(whole->IsNarrowed());
  EXPECT_EQ(narrowed->GetDispTextWidth(), 88 - 3 - (2 + 47 + 2));
  narrowed->SetPtrValue(const_cast<char*>("KeyOff"), false);
  EXPECT_EQ(narrowed->DrawnDispText().text, "KeyOff") << "the widest word of the delay's list";
  narrowed->SetPtrValue(const_cast<char*>("88888888"), false);
  const FontManager::SFittedText shown = narrowed->DrawnDispText();
  ASSERT_GT(shown.text.size(), 3u);
  EXPECT_EQ(shown.text.substr(shown.text.size() - 3), "...");
  EXPECT_LE(HfcGetBmpTextWidth(shown.font, shown.text.c_str()), narrowed->GetDispTextWidth());
  narrowed->SetPtrValue(const_cast<char*>("127"), false);
  EXPECT_EQ(narrowed->DrawnDispText().text, "127") << "a value that fits stands whole";
}

TEST_F(XEControlCreaterBarsTest, ValueBarWidthsTable) {
  struct SCase {
    int width;
    const char* back;
    int barWidth, barHeight;
    bool text;
    int dispX, dispLength;
  } cases[] = {
      {30, "HorizontalValueBarBack_30X10_0C", 26, 8, false, 0, 0},
      {39, "HorizontalValueBarBack_39X4_0C", 35, 3, false, 0, 0},
      {67, "HorizontalValueBarBack_67X13_0C", 63, 11, false, 0, 0},
      {88, "HorizontalValueBarBack_96X13_5C", 47, 11, true, 55, 5},
      {96, "HorizontalValueBarBack_96X13_4C", 63, 11, true, 71, 4},
      {103, "HorizontalValueBarBack_103X13", 63, 11, true, 71, 5},
      {146, "HorizontalValueBarBack_154X13_5C", 105, 11, true, 113, 4},
      {154, "HorizontalValueBarBack_154X13_4C", 121, 11, true, 129, 4},
  };
  factory.mOriginX = 3, factory.mOriginY = 4;
  for (const SCase& c : cases) {
    CXBCtrlHorizontalValueBar* bar = Own(factory.CreateHorizontalValueBar(10, 20, c.width, 0, 127, 0, 1, false));
    ASSERT_NE(bar, nullptr) << c.width;
    EXPECT_EQ(bar->mRect.left, 13);
    EXPECT_EQ(bar->mRect.top, 24);
    // A bar narrower than its picture keeps its own width.
    EXPECT_EQ(bar->GetWidth(), c.width);
    EXPECT_LE(bar->GetWidth(), Image(c.back)->GetWidth()) << c.width;
    EXPECT_EQ(bar->GetHeight(), Image(c.back)->GetHeight()) << c.width;
    EXPECT_EQ(bar->GetBarWidth(), c.barWidth) << c.width;
    EXPECT_EQ(bar->GetBarHeight(), c.barHeight) << c.width;
    EXPECT_EQ(bar->GetShowDisp(), c.text) << c.width;
    EXPECT_EQ(bar->GetDispX(), c.dispX) << c.width;
    EXPECT_EQ(bar->GetDispLength(), c.dispLength) << c.width;
    EXPECT_EQ(bar->mFocusColor, 0u);
    EXPECT_FLOAT_EQ(bar->mDisabledAlpha, 0.25f);
  }
  CXBCtrlHorizontalValueBar* standard = Own(factory.CreateHorizontalValueBar(10, 20, 0, 127, 0, 1, false));
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->GetWidth(), 96);
  for (int width : {0, 29, 31, 95, 97, 155, -96}) {
    EXPECT_EQ(factory.CreateHorizontalValueBar(10, 20, width, 0, 127, 0, 1, false), nullptr) << width;
  }
}

// The 88-pixel bar shows five characters from x 55 over the 96-pixel back;
// the 30-pixel bar shows none.
TEST_F(XEControlCreaterBarsTest, ValueTextPlaceByWidth) {
  CXBCtrlHorizontalValueBar* bar = Own(factory.CreateHorizontalValueBar(10, 20, 88, 0, 127, 0, 1, false));
  const std::vector<uint32_t> empty = Drawn(bar);
  bar->SetPtrValue(const_cast<char*>("8888"), true);
  const std::vector<uint32_t> four = Drawn(bar);
  bar->SetPtrValue(const_cast<char*>("88888"), true);
  const std::vector<uint32_t> five = Drawn(bar);
  const std::vector<int> text = DifferingColumns(empty, five, bar->GetWidth());
  ASSERT_FALSE(text.empty());
  EXPECT_GE(text.front(), 55);
  EXPECT_LE(text.front(), 56);
  const std::vector<int> fifth = DifferingColumns(four, five, bar->GetWidth());
  ASSERT_FALSE(fifth.empty()) << "the fifth character is drawn";
  EXPECT_GT(fifth.front(), text.front() + 8);
  CXBCtrlHorizontalValueBar* small = Own(factory.CreateHorizontalValueBar(10, 60, 30, 0, 127, 0, 1, false));
  const std::vector<uint32_t> before = Drawn(small);
  small->SetPtrValue(const_cast<char*>("127"), true);
  EXPECT_EQ(Drawn(small), before);
}

TEST_F(XEControlCreaterBarsTest, ScrollBarAndListOutsideTheirTablesAreNull) {
  EXPECT_EQ(factory.CreateScrollBar(10, 10, 100, 0, 1, 1), nullptr) << "no red horizontal bar";
  EXPECT_EQ(factory.CreateScrollBar(10, 10, 100, 0, 2, 1), nullptr) << "no parameter horizontal bar";
  EXPECT_EQ(factory.CreateScrollBar(10, 10, 100, 2, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateScrollBar(10, 10, 100, 1, 3, 1), nullptr);
  EXPECT_EQ(factory.CreateScrollBar(10, 10, 100, 1, -1, 1), nullptr);
  for (int scheme : {0, 1, 2}) {
    CPVQCtrlScrollBar* bar = Own(factory.CreateScrollBar(10, 10, 100, 1, scheme, 1));
    EXPECT_NE(bar, nullptr) << scheme;
    CPVQCtrlList* list = Own(factory.CreateListControl(40, 10, 100, 40, scheme, 1, 4, false, 2));
    EXPECT_NE(list, nullptr) << scheme;
  }
}

// Without its font the factory makes no value bar and no list.
TEST_F(XEControlCreaterBarsTest, MissingFontMakesNothing) {
  FontManager::Uninitialize();
  EXPECT_EQ(factory.CreateHorizontalValueBar(10, 20, 96, 0, 127, 0, 1, false), nullptr);
  EXPECT_EQ(factory.CreateListControl(10, 10, 100, 40, 0, 1, 4, false, 2), nullptr);
  ASSERT_TRUE(FontManager::Initialize());
}

TEST_F(XEControlCreaterBarsTest, ZoneBarWidthArgument) {
  Z63ZoneSlopeBar* wide = Own(factory.CreateZoneSlopeBar(0, 0, 1, 0));
  Z63ZoneSlopeBar* narrow = Own(factory.CreateZoneSlopeBar(0, 20, 1, 256));
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(wide->GetWidth(), Image("ZoneSlopeBarBack")->GetWidth());
  EXPECT_EQ(narrow->GetWidth(), 256);
  EXPECT_EQ(narrow->GetBarWidth(), 256);
  EXPECT_EQ(narrow->GetHeight(), Image("ZoneSlopeBarBack")->GetHeight());
}

}  // namespace

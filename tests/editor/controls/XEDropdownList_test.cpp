// The dropdown list through its pop-up menu, played on a screen of the
// test's own: the chosen item's value is stored and reported.

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"

#include "platform/MenuTracker.h"
#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <string>
#include <vector>

namespace {

using ctltest::Log;
using platform::CMenuTracker;
using platform::EHostPointerEvent;

void Choose(CMenuTracker& t, int item) {
  int x = 0, y = 0;
  ASSERT_TRUE(t.ItemCentre(0, item, &x, &y));
  t.Pointer({EHostPointerEvent::kMoved, x, y});
  t.Pointer({EHostPointerEvent::kDown, x, y});
  t.Pointer({EHostPointerEvent::kUp, x, y});
}

class XEDropdownListTest : public edtest::CEditorWindowTest {
protected:
  void SetUp() override {
    edtest::CEditorWindowTest::SetUp();
    platform::SetMenuPresenter(&screen);
  }
  void TearDown() override {
    platform::SetMenuPresenter(nullptr);
    edtest::CEditorWindowTest::TearDown();
  }
  // Fills the list as the parameter binding does: one item per value, then the range.
  XEDropdownList* Filled(int minimum, int maximum) {
    XEDropdownList* list = Own(factory.CreateDropdownList(20, 30, 4, 9));
    EXPECT_NE(list, nullptr);
    for (int v = minimum; v <= maximum; ++v) list->AddItem(std::to_string(v).c_str(), false);
    list->SetMinIntValue(minimum, false);
    list->SetMaxIntValue(maximum, false);
    return list;
  }
  // Plays the user: chooses the item, or dismisses the menu for -1; notes
  // what the menu showed.
  void Script(int item) {
    screen.Play = [this, item](CMenuTracker& t) {
      shown.clear();
      for (const auto& i : t.Panels()[0].menu->items) shown.push_back(i);
      if (item >= 0) Choose(t, item);
    };
  }
  void Press(CHfcControl* c, int dx = 5) { Down(c->mRect.left + dx, c->mRect.top + 5); }

  platform::COffscreenMenuPresenter screen{1024, 768};
  std::vector<platform::SPopupItem> shown;
};

TEST_F(XEDropdownListTest, ChoosingTheFirstItemOfMinusTwelveToTwelve) {
  XEDropdownList* list = Filled(-12, 12);
  list->SetIntValue(0, false);
  Script(0);
  Press(list);
  EXPECT_EQ(rec.Take(), Log{"value " + ctltest::CRecorder::Hex(-12)});
  EXPECT_EQ(list->GetIntValue(), -12) << "the list stores the choice itself";
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown.front().text, "-12");
  EXPECT_EQ(shown.back().text, "12");
  EXPECT_TRUE(shown[12].checked);
  EXPECT_EQ(shown[12].refCon, 13u);
  Script(24);
  Press(list);
  EXPECT_EQ(rec.Take(), Log{"value 12"});
}

TEST_F(XEDropdownListTest, AValueWithoutAnItemShowsNothing) {
  XEDropdownList* list = Filled(-12, 12);
  list->SetIntValue(13, false);
  EXPECT_EQ(list->GetIntValue(), XEDropdownList::kNoItem);
  list->SetIntValue(-13, false);
  EXPECT_EQ(list->GetIntValue(), XEDropdownList::kNoItem);
  list->SetIntValue(12, false);
  EXPECT_EQ(list->GetIntValue(), 12);
  Script(-1);
  list->SetIntValue(13, false);
  Press(list);
  for (const auto& item : shown) EXPECT_FALSE(item.checked);
}

// Far values are measured in 64 bits: the distance from the minimum never wraps.
TEST_F(XEDropdownListTest, ExtremeValuesFindNoItem) {
  XEDropdownList* list = Filled(1, 3);
  list->SetIntValue(INT_MIN, false);
  EXPECT_EQ(list->GetIntValue(), XEDropdownList::kNoItem);
  list->SetMinIntValue(-2, false);
  list->SetIntValue(INT_MAX, false);
  EXPECT_EQ(list->GetIntValue(), XEDropdownList::kNoItem);
}

TEST_F(XEDropdownListTest, CancellingChangesNothing) {
  XEDropdownList* list = Filled(0, 3);
  list->SetIntValue(2, false);
  Script(-1);
  Press(list);
  EXPECT_EQ(rec.Take(), Log{});
  EXPECT_EQ(list->GetIntValue(), 2);
  EXPECT_EQ(screen.TrackCount(), 1);
}

// An emptied list keeps its range; pressed before it is refilled its menu
// lists only the items that exist: none.
TEST_F(XEDropdownListTest, AnEmptiedListPressedShowsAnEmptyMenu) {
  XEDropdownList* list = Filled(0, 7);
  list->DeleteAllItems();
  EXPECT_EQ(list->GetIntValue(), -1);
  EXPECT_EQ(list->GetMinIntValue(), 0);
  EXPECT_EQ(list->GetItemCount(), 0);
  Script(-1);
  Press(list);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(rec.Take(), Log{});
  list->AddItem("one", false);
  EXPECT_EQ(list->GetMinIntValue(), 0);
  EXPECT_EQ(list->GetMaxIntValue(), 1) << "the item count";
  Script(0);
  Press(list);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(rec.Take(), Log{"value 0"});
}

// The menu lists the values of the range that have an item, one below, at
// and one above the item count.
TEST_F(XEDropdownListTest, TheMenuListsTheRangeAsFarAsItHasItems) {
  struct SCase {
    int items, minimum, maximum;
    size_t listed;
  } cases[] = {{3, -12, 12, 3}, {5, 0, 2, 3}, {5, 0, 3, 4}, {5, 0, 4, 5}, {5, 0, 5, 5}, {5, 3, 2, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.minimum) + " .. " +
                 std::to_string(c.maximum));
    XEDropdownList* list = Own(factory.CreateDropdownList(20, 30, 4, 9));
    for (int i = 0; i < c.items; ++i) list->AddItem(std::to_string(i).c_str(), false);
    list->SetMinIntValue(c.minimum, false);
    list->SetMaxIntValue(c.maximum, false);
    Script(c.listed ? static_cast<int>(c.listed) - 1 : -1);
    Press(list);
    EXPECT_EQ(shown.size(), c.listed);
    const int last = c.minimum + static_cast<int>(c.listed) - 1;
    const Log expected = c.listed ? Log{"value " + ctltest::CRecorder::Hex(last)} : Log{};
    EXPECT_EQ(rec.Take(), expected) << "the last listed item";
    list->Hide(false);
  }
}

TEST_F(XEDropdownListTest, ShortTextsAndTheRangeOfAdds) {
  XEDropdownList* list = Own(factory.CreateDropdownList(20, 30, 4, 9));
  list->AddItem("Long one", "L1", false);
  list->AddItem("Second", nullptr, false);
  EXPECT_EQ(list->GetMinIntValue(), 0);
  std::string text;
  EXPECT_TRUE(list->GetItemText(text, 1));
  EXPECT_EQ(text, "Second");
  EXPECT_FALSE(list->GetItemText(text, 2));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(list->GetItemText(text, -1));
  list->SetIntValue(1, false);
  Script(-1);
  Press(list);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Long one");
}

TEST_F(XEDropdownListTest, EnableFlagsCoverTheirIndicesOnly) {
  XEDropdownList* list = Filled(0, 3);
  bool flags[1] = {false};
  list->SetEnableParameterList(flags, 0);
  list->SetEnableIndex(2, true);  // beyond the array: nothing
  Script(-1);
  Press(list);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FALSE(shown[0].enabled);
  EXPECT_TRUE(shown[1].enabled);
  list->SetEnableIndex(0, true);
  EXPECT_TRUE(flags[0]);
}

// Control characters show as spaces in the box and as they are in the menu.
TEST_F(XEDropdownListTest, ControlCharactersShowAsSpacesInTheBox) {
  XEDropdownList* tabbed = Own(factory.CreateDropdownList(20, 30, 4, 9));
  XEDropdownList* spaced = Own(factory.CreateDropdownList(20, 60, 4, 9));
  tabbed->AddItem("A\tB", false);
  spaced->AddItem("A B", false);
  tabbed->SetIntValue(0, true);
  spaced->SetIntValue(0, true);
  for (int x = 0; x < tabbed->GetWidth(); ++x) {
    for (int y = 0; y < tabbed->GetHeight(); ++y) {
      ASSERT_EQ(Pixel(tabbed, 20 + x, 30 + y), Pixel(spaced, 20 + x, 60 + y)) << x << "," << y;
    }
  }
  Script(-1);
  Press(tabbed);
  EXPECT_EQ(shown.at(0).text, "A\tB");
}

TEST_F(XEDropdownListTest, TheBoxShowsTheShortText) {
  XEDropdownList* list = Filled(0, 1);
  const uint32_t empty = Pixel(list, 40, 36);
  list->AddItem("WWWWWW", "WWWWWW", false);
  list->SetIntValue(2, true);
  bool inked = false;
  for (int x = 33; x < 60; ++x) inked |= Pixel(list, x, 36) != empty;
  EXPECT_TRUE(inked);
  EXPECT_FALSE(XEDropdownList().Create(nullptr, 1, 0));
}

// A text longer than the box is cut two blank columns inside the box's
// frame (a glyph's ink may reach its cell's end): those columns and the
// frame's stay as an empty box draws them; the columns before them take ink.
TEST_F(XEDropdownListTest, ALongTextStopsTwoBlankColumnsInsideTheFrame) {
  XEDropdownList* longer = Own(factory.CreateDropdownList(20, 30, 4, 9));
  XEDropdownList* empty = Own(factory.CreateDropdownList(20, 60, 4, 9));
  longer->AddItem(std::string(40, '0').c_str(), false);
  longer->SetIntValue(0, true);
  empty->SetIntValue(0, true);
  // The frame and the two blank columns inside it.
  const int clear = longer->GetWidth() - XEDropdownList::kFrameWidth - XEDropdownList::kTextClearance;
  bool insideInked = false;
  for (int y = 0; y < longer->GetHeight(); ++y) {
    for (int x = clear; x < longer->GetWidth(); ++x) {
      EXPECT_EQ(Pixel(longer, 20 + x, 30 + y), Pixel(empty, 20 + x, 60 + y)) << x << "," << y;
    }
    insideInked |= Pixel(longer, 20 + clear - 2, 30 + y) != Pixel(empty, 20 + clear - 2, 60 + y) ||
                   Pixel(longer, 20 + clear - 1, 30 + y) != Pixel(empty, 20 + clear - 1, 60 + y);
  }
  EXPECT_TRUE(insideInked) << "the text runs up to the blank columns inside the frame";
}

// A text wider than the box's room takes the font's narrower face; one that
// fits keeps the font.
TEST_F(XEDropdownListTest, ATextTooWideForTheBoxTakesTheNarrowerFace) {
  XEDropdownList* list = Own(factory.CreateDropdownList(20, 30, 4, 9));
  tagHfcBmpFontInfo* regular = Font(FontManager::FontName_Geneva9);
  tagHfcBmpFontInfo* narrow = Font(FontManager::FontName_Geneva9_Narrow);
  ASSERT_NE(regular, narrow);
  const int room = list->LayoutText("").width;
  // Texts of digits, points and blanks as wide as asked in the regular face.
  const int digit = regular->advance[HfcGlyphIndex('0')], point = regular->advance[HfcGlyphIndex('.')],
            blank = regular->advance[HfcGlyphIndex(' ')];
  const auto textOfWidth = [&](int width) {
    for (int digits = 0; digits * digit <= width; ++digits) {
      for (int points = 0; points < 8; ++points) {
        const int rest = width - digits * digit - points * point;
        if (rest < 0 || rest % blank != 0) continue;
        return std::string(static_cast<size_t>(digits), '0') + std::string(static_cast<size_t>(points), '.') +
               std::string(static_cast<size_t>(rest / blank), ' ');
      }
    }
    return std::string();
  };
  for (const auto& [width, face] : {std::pair{room - 1, regular}, {room, regular}, {room + 1, narrow}}) {
    const std::string text = textOfWidth(width);
    ASSERT_EQ(width, HfcGetBmpTextWidth(regular, text.c_str()));
    const XEDropdownList::STextLayout layout = list->LayoutText(text);
    EXPECT_EQ(face, layout.font) << width << " pixels in " << room;
    EXPECT_EQ(room, layout.width);
  }
}

TEST_F(XEDropdownListTest, SwitchListPartChoosesAnIndex) {
  XEDropdownListSwitch* sw = Own(factory.CreateDropdownListSwitch(30, 100, 1, 0, 12));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->mRect.left, 30) << "placed without the origin";
  sw->AddItem("First", false);
  sw->AddItem("Second", false);
  Script(1);
  Press(sw, sw->GetWidth() - 5);
  EXPECT_EQ(rec.Take(), Log{"event 0 1"});
  EXPECT_EQ(sw->GetSelectedItemIndex(), 1);
  Press(sw, 5);  // the switch part: a press of the switch
  EXPECT_EQ(rec.Take(), (Log{"begin", "value " + ctltest::CRecorder::Hex(0 | CHfcCtrlSwitch::kPressed)}));
  sw->SetSelectedItemIndex(5, false);
  EXPECT_EQ(sw->GetSelectedItemIndex(), -1);
}

}  // namespace

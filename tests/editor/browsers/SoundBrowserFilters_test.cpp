// The sound browser's lists in Program, Combination and Multi mode over
// category bytes the tests set: what each filter switch leaves in the list,
// the switch captions and states, and the scroll range.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEUtilsSynth.h"
#include "model/ISound.h"

#include <string>

namespace {

using namespace browsertest;

// A null control and a null text both come out as "(none)", so neither can pass for the empty or
// one-space captions that the tests expect of blank switches.
std::string CaptionOf(CHfcControl* control) {
  const char* text = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
  return text ? text : "(none)";
}

// Program numbers "A005" ... of the GM banks whose stored category passes,
// read straight from the records.
Lines GMProgramsOf(CTestRemoteSynth& synth, int category, int sub) {
  // The position in this table is the bank id minus 6, so the order of the names must follow the
  // bank ids read below.
  static const char* const names[] = {"GM", "g(1)", "g(2)", "g(3)", "g(4)", "g(5)",
                                      "g(6)", "g(7)", "g(8)", "g(9)", "g(d)"};
  Lines out;
  for (int b = 0; b < 11; ++b) {
    for (int p = 0; p < 128; ++p) {
      // Byte 650 is the one the fixture names kProgramCategoryByte.
      const uint8_t byte = synth.GetProgramFromStorage(static_cast<Z52407::eBankID>(6 + b), p)->bytes[650];
      // The low five bits hold the category, and whatever lies above 7 is folded into 7: a stored
      // 29 gives min(29, 7) = 7.
      const int c = std::min(byte & 0x1F, 7);
      // -1 lets every value through. The upper three bits are the sub-category, so byte 98 is
      // category 2 and sub-category 98 >> 5 = 3.
      if ((category == -1 || c == category) && (sub == -1 || byte >> 5 == sub)) {
        char number[12];
        // The GM banks number their programs from 1, unlike banks A to D, whose first program is
        // 000.
        std::snprintf(number, sizeof number, "%03d", p + 1);
        out.push_back(std::string(names[b]) + number);
      }
    }
  }
  return out;
}

// The tests compare whole vectors, so order counts: pass the hits of banks A to D first and the GM
// hits second, as the browser lists them.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds to the base fixture a few programs in banks A to D with known category bytes, so that each
// filter has a small, exact result there. The GM banks keep their stored bytes.
class SoundBrowserFilters : public SoundBrowserTest {
protected:
  void SetUp() override {
    // Has to come first: the base class zeroes the category byte of all programs in banks 0 to 3
    // and would wipe the values set below.
    SoundBrowserTest::SetUp();
    // The shift binds tighter than the or, so this is 2 | 32 = 34: category 2, sub-category 1.
    Program(0, 5)[kProgramCategoryByte] = 2 | 1 << 5;
    Program(1, 7)[kProgramCategoryByte] = 2 | 3 << 5;
    Program(2, 9)[kProgramCategoryByte] = 2 | 1 << 5;
    Program(3, 11)[kProgramCategoryByte] = 29;  // above 7: listed as 7
    Program(3, 12)[kProgramCategoryByte] = 7;
    // The byte is 72: its low five bits give 8, its upper three give sub-category 2.
    Program(3, 13)[kProgramCategoryByte] = 8 | 2 << 5;  // 8 counts as 7 too
  }
  // Clicks a switch without ticking, so a test can look at the page between the press and the
  // rebuild of the list. The assertion leaves just this helper: on a null switch the click is
  // skipped and the test goes on, marked as failed.
  void Press(CHfcControl* sw) {
    ASSERT_NE(nullptr, sw);
    host.ClickControl(sw);
  }
};

TEST_F(SoundBrowserFilters, OpeningInProgramModeListsEveryProgramWithAllFiltersAtAll) {
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(page->FiltersEnabled());
  const Lines categories = {"ALL", "Keyboard", "Strings/Brass/Woodwind", "Guitar", "Bass & Bass Split",
                            "Synth", "Lead & Solo Split", "Drum/Mallet/Hits", "USER"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(categories[static_cast<size_t>(i)], CaptionOf(page->CategorySwitch(i)));
    EXPECT_TRUE(page->CategorySwitch(i)->mEnabled);
    EXPECT_EQ(i == 0 ? 1 : 0, page->CategorySwitch(i)->GetIntValue());
  }
  // Blank until a category is chosen.
  EXPECT_EQ("ALL", CaptionOf(page->SubCategorySwitch(0)));
  // Starts at 1 because position 0 is the "ALL" switch, which keeps its caption even without a
  // category.
  for (int i = 1; i < 9; ++i) {
    EXPECT_EQ("", CaptionOf(page->SubCategorySwitch(i)));
    EXPECT_FALSE(page->SubCategorySwitch(i)->mEnabled);
  }
  const Lines banks = {"ALL", "A", "B", "C", "D", "GM", "g(1)", "g(2)", "g(3)", "g(4)", "g(5)",
                       "g(6)", "g(7)", "g(8)", "g(9)", "g(d)"};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(banks[static_cast<size_t>(i)], CaptionOf(page->BankSwitch(i)));
    EXPECT_TRUE(page->BankSwitch(i)->mEnabled) << i;
  }
  // Four banks A to D and eleven GM banks of 128 programs each: 15 * 128 = 1920.
  EXPECT_EQ(1920, List()->GetNumItems());
  EXPECT_EQ("A000 P0-0", Captions()[0].substr(0, 9));
  // The four banks A to D fill indexes 0 to 511, so 512 is the first GM program.
  EXPECT_EQ("GM001", Numbers()[512]) << "GM programs are counted from 1";
  EXPECT_TRUE(List()->GetItem(600)->mEnabled);
  // 1920 / 23 rounds up to 84 columns, and with 3 of them in view the last scroll position is 81.
  EXPECT_EQ(84 - 3, page->GetScrollBar()->GetMaxIntValue()) << "1920 sounds in 23 lines of 3 columns";
  EXPECT_EQ("UNSELECTED", CaptionOf(page->SoundText()));
  EXPECT_EQ("Category -----", CaptionOf(page->CategoryText()));
  // No sound has been picked yet, so there is nothing for OK to take over.
  EXPECT_FALSE(page->GetOKSwitch()->mEnabled);
  EXPECT_TRUE(page->GetCancelSwitch()->mEnabled);
}

TEST_F(SoundBrowserFilters, CategorySubCategoryAndBankNarrowTheListExactly) {
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  Press(page->CategorySwitch(3));  // Guitar, category 2
  EXPECT_EQ(1, page->CategorySwitch(3)->GetIntValue());
  EXPECT_EQ(0, page->CategorySwitch(0)->GetIntValue());
  Tick();
  // B007 belongs here although its sub-category is 3, because the sub-category filter still stands
  // at "ALL".
  EXPECT_EQ(Join({"A005", "B007", "C009"}, GMProgramsOf(Synth(), 2, -1)), Numbers());
  EXPECT_EQ("A005 P0-5", Captions()[0].substr(0, 9));
  // The sub-category names of the chosen category come from the global data.
  std::string name;
  XEUtils::GetSubCategoryName(name, &Synth(), 2, 2, 0, true);
  EXPECT_EQ(name, CaptionOf(page->SubCategorySwitch(1)));
  EXPECT_TRUE(page->SubCategorySwitch(8)->mEnabled);
  EXPECT_EQ(1, page->SubCategorySwitch(0)->GetIntValue());

  // Position 0 is "ALL", so switch 2 stands for sub-category 1. B007, with 3, drops out.
  Press(page->SubCategorySwitch(2));  // sub-category 1
  Tick();
  EXPECT_EQ(Join({"A005", "C009"}, GMProgramsOf(Synth(), 2, 1)), Numbers());
  Press(page->BankSwitch(3));  // position 2: bank C
  Tick();
  // The three filters apply together: category 2, sub-category 1 and bank C leave a single
  // program.
  EXPECT_EQ(Lines{"C009"}, Numbers());
  Press(page->BankSwitch(1));
  Tick();
  EXPECT_EQ(Lines{"A005"}, Numbers());
  // A new category clears the sub-category, not the bank.
  Press(page->CategorySwitch(1));
  Tick();
  EXPECT_EQ(1, page->SubCategorySwitch(0)->GetIntValue());
  // In the shared data -1 stands for no sub-category filter, matching the "ALL" switch checked
  // above.
  EXPECT_EQ(-1, host.data.mSubCategory);
  EXPECT_EQ(127u, Numbers().size()) << "bank A but A005 has category 0";
}

TEST_F(SoundBrowserFilters, ACategoryAbove7IsListedAs7) {
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  Press(page->BankSwitch(4));  // bank D
  Press(page->CategorySwitch(8));  // USER, 7
  Tick();
  // The stored bytes are 29, 7 and 72. Their low five bits are 29, 7 and 8, and all three end up
  // under 7.
  EXPECT_EQ((Lines{"D011", "D012", "D013"}), Numbers());
  Press(page->SubCategorySwitch(3));  // sub-category 2
  Tick();
  EXPECT_EQ(Lines{"D013"}, Numbers());
}

TEST_F(SoundBrowserFilters, TwoFilterChangesInOneTickRebuildOnceWithTheLast) {
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  Press(page->BankSwitch(2));
  Press(page->CategorySwitch(3));
  EXPECT_TRUE(page->IsUpdatePending());
  EXPECT_EQ(1920, List()->GetNumItems()) << "not before the tick";
  Tick();
  EXPECT_FALSE(page->IsUpdatePending());
  // Both presses have to count: bank B alone would list 128 programs, and category 2 alone would
  // add A005, C009 and the GM hits.
  EXPECT_EQ(Lines{"B007"}, Numbers());
}

TEST_F(SoundBrowserFilters, SeventySoundsScrollByOneColumnSixtyNineNotAtAll) {
  // Overwrites A005 from SetUp as well, so bank A holds exactly 70 programs of category 5, which
  // is switch 6.
  for (int p = 0; p < 70; ++p) Program(0, p)[kProgramCategoryByte] = 5;
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  Press(page->BankSwitch(1));
  Press(page->CategorySwitch(6));
  Tick();
  ASSERT_EQ(70, List()->GetNumItems());
  // 23 lines of 3 columns show 69 sounds. The 70th starts a fourth column, and 4 - 3 = 1.
  EXPECT_EQ(1, page->GetScrollBar()->GetMaxIntValue());
  EXPECT_EQ(0, page->GetScrollBar()->GetIntValue());
  // The scroll bar moves the list by a column.
  host.ClickControl(page->GetScrollBar(), page->GetScrollBar()->GetWidth() - 4, 4);
  EXPECT_EQ(1, page->GetScrollBar()->GetIntValue());
  EXPECT_EQ(1, List()->GetCurrentLine());

  // Writing to the record does not touch the page. The two presses below end at the same filter
  // but make the next tick build the list from the changed byte.
  Program(0, 69)[kProgramCategoryByte] = 0;
  Press(page->CategorySwitch(0));
  Press(page->CategorySwitch(6));
  Tick();
  ASSERT_EQ(69, List()->GetNumItems());
  EXPECT_EQ(0, page->GetScrollBar()->GetMaxIntValue());
  // The list stood at column 1 before. With three columns left it must come back to 0, or the
  // first 23 sounds would be out of view.
  EXPECT_EQ(0, List()->GetCurrentLine());
}

TEST_F(SoundBrowserFilters, CombinationModeFiltersTheCombinationsByTheirOwnByte) {
  Synth().PutMode(eModeCombiPlay);
  ASSERT_EQ(eModeCombiPlay, Synth().GetSoundMode());
  Combi(0, 3)[kCombiCategoryByte] = 4 | 2 << 5;
  Combi(2, 100)[kCombiCategoryByte] = 4;
  // Offset 650 is the category in a program record, while a combination keeps its own at 652. B001
  // must therefore stay out of the list below.
  Combi(1, 1)[kProgramCategoryByte] = 4;  // not the combination's byte
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(384, List()->GetNumItems());
  EXPECT_EQ("A003 C0-3", Captions()[3].substr(0, 9));
  // Three combination banks take switches 1 to 3. The remaining switches are blank and, as checked
  // next for the first of them, disabled.
  EXPECT_EQ((Lines{"ALL", "A", "B", "C", "", ""}),
            (Lines{CaptionOf(page->BankSwitch(0)), CaptionOf(page->BankSwitch(1)), CaptionOf(page->BankSwitch(2)),
                   CaptionOf(page->BankSwitch(3)), CaptionOf(page->BankSwitch(4)), CaptionOf(page->BankSwitch(15))}));
  EXPECT_FALSE(page->BankSwitch(4)->mEnabled);
  Press(page->CategorySwitch(5));
  Tick();
  EXPECT_EQ((Lines{"A003", "C100"}), Numbers());
  Press(page->SubCategorySwitch(3));
  Tick();
  // The byte of A003 is 68, category 4 and sub-category 2. C100 has sub-category 0 and drops out.
  EXPECT_EQ(Lines{"A003"}, Numbers());
}

TEST_F(SoundBrowserFilters, MultiModeHasNoFiltersAndNoSongUnderACategory) {
  Synth().PutMode(eModeMulti);
  ASSERT_EQ(eModeMulti, Synth().GetSoundMode());
  f.FlushShortMessages();
  Tick();  // the mode notice reaches the shared state before the page opens
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(page->FiltersEnabled());
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(" ", CaptionOf(page->CategorySwitch(i)));
    EXPECT_FALSE(page->CategorySwitch(i)->mEnabled);
    EXPECT_EQ(" ", CaptionOf(page->SubCategorySwitch(i)));
  }
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(page->BankSwitch(i)->mEnabled);
  EXPECT_EQ("", CaptionOf(page->CategoryText()));
  EXPECT_EQ(128, List()->GetNumItems());
  EXPECT_EQ("S000", Numbers()[0]);
  // Songs have no category: a category filter (as the compact page sets it) leaves none.
  page->OnCategoryChanged(0);
  Tick();
  EXPECT_EQ(0, List()->GetNumItems());
  EXPECT_EQ(0, page->GetScrollBar()->GetMaxIntValue());
  page->OnCategoryChanged(-1);
  Tick();
  EXPECT_EQ(128, List()->GetNumItems());
}

TEST_F(SoundBrowserFilters, EveryControlLiesOnThePagesBackground) {
  BigBlueBrowserLayer* page = Open();
  ASSERT_NE(nullptr, page);
  // The rectangles are compared with 0 and the page's own width and height, so they are relative
  // to the page and not to the window.
  for (const CHfcControl* control : page->GetControls()) {
    EXPECT_GE(control->mRect.left, 0) << control->mId;
    EXPECT_GE(control->mRect.top, 0) << control->mId;
    EXPECT_LE(control->mRect.right, page->GetWidth()) << control->mId;
    EXPECT_LE(control->mRect.bottom, page->GetHeight()) << control->mId;
  }
  EXPECT_EQ(16, page->BankSwitch(1)->mRect.top - page->BankSwitch(0)->mRect.top) << "17-pixel frames overlapping by 1";
  EXPECT_EQ(BigBlueBrowserLayer::kIdSoundText, page->SoundText()->mId);
  // The nine category switches share one id, and the second argument tells them apart by position.
  // Both ways must lead to the same object.
  EXPECT_EQ(page->CategorySwitch(4), page->GetControlById(BigBlueBrowserLayer::kIdCategory, 4));
}

}  // namespace

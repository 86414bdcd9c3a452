// The Global tab's category name page: the main categories of programs or
// combinations, the sub-categories of the one pressed, renamed in the
// editor's copy of the global data only, 24 characters at most.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;
using CategoryPage = GlobalCategoryNameLayer;

// SetUp clicks the page open and each test then works through the window host, comparing what the
// controls show and are bound to with the global data. Program main categories have ids from
// 0x90000000 and their sub-categories from 0x90000020, eight to each main category; for
// combinations the two ranges start at 0x90000100 and 0x90000120.
class GlobalCategoryNamePageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    page = ShowPage<GlobalCategoryNameLayer>(kCategory);
    ASSERT_NE(nullptr, page);
  }
  // The parameter a control edits at this moment. The same eight sub-category fields are bound
  // anew when another main category is pressed, so ask again after each click.
  int Bound(CHfcControl* control) { return page->GetParameterIdByControl(control).paramId; }
  static std::string Text(CHfcControl* control) { return static_cast<const char*>(control->GetPtrValue()); }
  std::string Name(int id) { return f.synth->GetGlobal()->GetParamS(id); }
  // Types into the field after a double-click opens it.
  void Rename(CHfcCtrlCharEditText* field, const std::string& text, bool commit = true) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(field, 10, 5, &x, &y);
    host.DoubleClick(x, y);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(field->IsEditing());
    // With everything selected, the typed text replaces the old name instead of being added to it.
    field->SetSelectionAll();
    host.Type(text);
    if (commit) host.Key(13, platform::kHostKeyReturn);
  }

  GlobalCategoryNameLayer* page = nullptr;
};

TEST_F(GlobalCategoryNamePageTest, OnOpeningTheProgramCategoriesAndTheFirstOnesSubCategories) {
  EXPECT_EQ(Text(page->MainCatLabel()), "Main Category of [Program]    ");
  const char* names[] = {"Keyboard", "Strings/Brass/Woodwind", "Guitar", "Bass & Bass Split", "Synth",
                         "Lead & Solo Split", "Drum/Mallet/Hits", "USER"};
  for (int i = 0; i < 8; ++i) {
    std::string shown = Text(page->MainCatEdit(i));
    // For a name of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole
    // text is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);  // the names fill their 24 characters with blanks
    EXPECT_EQ(shown, names[i]) << i;
    EXPECT_EQ(Bound(page->MainCatEdit(i)), 0x90000000 + i) << i;
    EXPECT_EQ(Bound(page->SubCatEdit(i)), 0x90000020 + i) << i;
  }
  EXPECT_EQ(Text(page->SubCatLabel()), "Sub Category of [00: Keyboard]");
  EXPECT_TRUE(page->HasDumpSwitch());
  EXPECT_TRUE(HasLabel(page, "07", 9 + 50, 58 + 27 + 24 * 7));
}

TEST_F(GlobalCategoryNamePageTest, PressingAMainCategoryShowsItsSubCategories) {
  Click(page->MainCatEdit(3));
  // Main category 3 starts at 0x90000020 + 3 * 8 = 0x90000038.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Bound(page->SubCatEdit(i)), 0x90000038 + i) << i;
  EXPECT_EQ(Text(page->SubCatLabel()), "Sub Category of [03: Bass & Bass Split]");
  EXPECT_FALSE(page->MainCatEdit(3)->IsEditing());
  // A double-click opens no editing of a main category's name.
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(page->MainCatEdit(3), 10, 5, &x, &y);
  host.DoubleClick(x, y);
  EXPECT_FALSE(page->MainCatEdit(3)->IsEditing());
}

TEST_F(GlobalCategoryNamePageTest, ChoosingCombinationShowsItsCategoriesFromTheFirst) {
  // Starting from category 5 makes the later "00" prove a return to the first one, not just the
  // opening state.
  Click(page->MainCatEdit(5));
  // The menu choice is set before the click that opens the menu.
  host.ChooseInMenus(1);
  Click(page->GetControlById(CategoryPage::kModeId, 0));
  EXPECT_EQ(Text(page->MainCatLabel()), "Main Category of [Combination]");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Bound(page->MainCatEdit(i)), 0x90000100 + i) << i;
    EXPECT_EQ(Bound(page->SubCatEdit(i)), 0x90000120 + i) << i;
  }
  EXPECT_EQ(GlobalValue(0x88000000u), 1);
  // rfind from position 0 only tests the beginning, so the category's name is left open.
  EXPECT_EQ(Text(page->SubCatLabel()).rfind("Sub Category of [00: ", 0), 0u);
}

TEST_F(GlobalCategoryNamePageTest, ARenameKeepsTwentyFourCharactersAndSendsNothing) {
  const size_t mark = f.Mark();
  // 30 characters are typed, so the last six, "YZ1234", must be dropped.
  Rename(page->SubCatEdit(2), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  EXPECT_EQ(Name(0x90000022).substr(0, 24), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(Text(page->SubCatEdit(2)), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(f.TraceSince(mark), Strings{});
}

TEST_F(GlobalCategoryNamePageTest, ANameBeingTypedGoesToItsSubCategoryWhenAnotherMainCategoryIsPressed) {
  // The same row under main category 3: 0x20 + 3 * 8 + 1 = 0x39. A name written after the fields
  // are bound anew would land here.
  const std::string otherBefore = Name(0x90000039);
  // Without Return the field is still being edited when the next click comes.
  Rename(page->SubCatEdit(1), "Typed Name", false);
  Click(page->MainCatEdit(3));
  EXPECT_EQ(Name(0x90000021).substr(0, 10), "Typed Name");
  EXPECT_EQ(Name(0x90000039), otherBefore);
  EXPECT_EQ(Bound(page->SubCatEdit(1)), 0x90000039);
}

TEST_F(GlobalCategoryNamePageTest, TheUtilityMenuOffersTheGlobalCommandsInOrder) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Write Global Setting", "-", "Load...", "Save...", "-", "Import...", "Export...", "-",
                            "Receive All", "Transmit All", "Receive Global Data", "Transmit Global Data"}));
}

}  // namespace
}  // namespace globalpagetest

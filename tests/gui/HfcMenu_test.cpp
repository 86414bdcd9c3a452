/*
 * Checks menus and menu bars that are loaded from registered resources, read from a nib or made by
 * hand. A CHfcMenu or CHfcMenuBar holds one menu or bar at a time, and a further Load or Create is
 * refused until Destroy. Loading a bar and putting it in force are separate steps, so the tests
 * look at the platform's current bar as well as at the object.
 */
#include "gui/HfcMenu.h"

#include "tests/gui/StandaloneFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MenuTest : public guitest::StandaloneTest {
protected:
  void SetUp() override {
    StandaloneTest::SetUp();
    platform::RegisterMenuResource(1, {"File", {{"New", false, true, platform::FourCC("new ")},
                                                {"Quit", false, true, platform::FourCC("quit")}}});
    platform::RegisterMenuResource(2, {"Edit", {{"Copy"}, {"Paste"}}});
    platform::RegisterMenuBarResource(128, {1, 2});
    platform::RegisterMenuBarResource(129, {1, 3});  // menu 3 does not exist
    // Holds menu 2 alone, so a size of 1 tells this bar from bar 128 with its two menus.
    platform::RegisterNibMenuBar("main", "MenuBar", {2});
  }
};

TEST_F(MenuTest, AMenuIsMadeOnceAndNumbersItsItemsFromOne) {
  CHfcMenu menu;
  EXPECT_FALSE(menu.Load(99)) << "no such resource";
  ASSERT_TRUE(menu.Load(1));
  EXPECT_FALSE(menu.Load(2));
  EXPECT_FALSE(menu.Create(5, "Other"));
  EXPECT_TRUE(menu.CheckItem(1, true));
  EXPECT_TRUE(menu.GetMenuRef()->Item(1)->checked) << "item 1 is the first";
  EXPECT_FALSE(menu.GetMenuRef()->Item(2)->checked);
  EXPECT_TRUE(menu.CheckItem(1, false));
  EXPECT_FALSE(menu.GetMenuRef()->Item(1)->checked);
  // The answer says that there is a menu, not that the item was found.
  EXPECT_TRUE(menu.CheckItem(9, true)) << "a missing item changes nothing";

  // 0 is the answer on success and also without a menu, so the effect has to be read back through
  // IsItemEnabled.
  EXPECT_EQ(menu.DisableItem(2), 0);
  EXPECT_FALSE(menu.IsItemEnabled(2));
  EXPECT_EQ(menu.EnableItem(2), 0);
  EXPECT_TRUE(menu.IsItemEnabled(2));
  // With two items the valid numbers are 1 and 2; 0 and 3 lie just outside.
  EXPECT_FALSE(menu.IsItemEnabled(0));
  EXPECT_FALSE(menu.IsItemEnabled(3));

  char text[256];
  EXPECT_EQ(menu.GetItemText(2, text), 0);
  EXPECT_STREQ(text, "Quit");
  EXPECT_TRUE(menu.Destroy());
  EXPECT_FALSE(menu.Destroy());
  ASSERT_TRUE(menu.Create(5, "Made"));
  EXPECT_EQ(menu.GetMenuRef()->Title(), "Made");
}

TEST_F(MenuTest, ItemTextsAreCutTo255Characters) {
  CHfcMenu menu;
  ASSERT_TRUE(menu.Load(2));
  struct Case {
    size_t length;
    size_t kept;
  } cases[] = {{254, 254}, {255, 255}, {256, 255}, {1000, 255}};
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(menu.SetItemText(1, text.c_str()), 0);
    char out[256];
    // Without this fill, strlen could stop at a zero that GetItemText did not write. A text of 255
    // characters and its terminator use the whole buffer.
    std::memset(out, '?', sizeof out);
    menu.GetItemText(1, out);
    EXPECT_EQ(std::strlen(out), c.kept) << c.length;
  }
  const std::string title(300, 't');
  CHfcMenu made;
  ASSERT_TRUE(made.Create(7, title.c_str()));
  EXPECT_EQ(made.GetMenuRef()->Title().size(), 255u);
}

TEST_F(MenuTest, WithoutAMenuEveryOperationAnswersFalseOrZero) {
  CHfcMenu menu;
  char text[256] = "kept";
  EXPECT_FALSE(menu.Destroy());
  EXPECT_FALSE(menu.CheckItem(1, true));
  EXPECT_EQ(menu.SetItemText(1, "x"), 0);
  // The 0 returned here does not mean that a text was written; the buffer keeps its old contents.
  EXPECT_EQ(menu.GetItemText(1, text), 0);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(menu.EnableItem(1), 0);
  EXPECT_EQ(menu.DisableItem(1), 0);
  EXPECT_FALSE(menu.IsItemEnabled(1));
}

// Counts the calls that ask it to remove its Quit item.
class CQuitBar : public CHfcMenuBar {
public:
  void OnMacRemoveQuitMenu() override { ++removals; }
  int removals = 0;
};

TEST_F(MenuTest, TheMenuBarLoadsOnceAndComesIntoForce) {
  CQuitBar bar;
  EXPECT_FALSE(bar.SetMenuBar()) << "no bar";
  // The failed load leaves the object empty, which is why Load(128) can succeed afterwards.
  EXPECT_FALSE(bar.Load(129)) << "a menu of the bar is missing";
  EXPECT_FALSE(bar.LoadFromNib("main", "Other"));
  ASSERT_TRUE(bar.Load(128));
  EXPECT_FALSE(bar.Load(128));
  EXPECT_FALSE(bar.LoadFromNib("main", "MenuBar"));
  ASSERT_EQ(bar.GetMenuBarRef()->menus.size(), 2u);
  EXPECT_EQ(bar.GetMenuBarRef()->menus[1]->Title(), "Edit");

  EXPECT_TRUE(bar.SetMenuBar());
  EXPECT_EQ(platform::CurrentMenuBar(), bar.GetMenuBarRef());
  EXPECT_EQ(bar.removals, 0) << "Quit stays where the layout keeps it in the File menu";
  bar.ClearMenuBar();
  EXPECT_EQ(platform::CurrentMenuBar(), nullptr);
  EXPECT_NE(bar.GetMenuBarRef(), nullptr) << "the bar itself stays loaded";

  // This attribute is what makes SetMenuBar ask for the removal; the call before it left the count
  // at 0.
  platform::SetMenuManagerAttributes(platform::kMenuAttrAquaLayout);
  bar.SetMenuBar();
  bar.SetMenuBar();
  EXPECT_EQ(bar.removals, 2) << "asked on every SetMenuBar";

  EXPECT_TRUE(bar.Destroy());
  EXPECT_EQ(platform::CurrentMenuBar(), nullptr) << "the disposed bar is no longer in force";
  EXPECT_FALSE(bar.Destroy());
  ASSERT_TRUE(bar.LoadFromNib("main", "MenuBar"));
  EXPECT_EQ(bar.GetMenuBarRef()->menus.size(), 1u);
}

}  // namespace

// The compact sound browser: a bank dropdown instead of the switches, the
// category offered as "ALL" only, one column of sounds.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/SmallBlueBrowserLayer.h"
#include "editor/controls/XEDropdownList.h"

namespace {

using namespace browsertest;

// Checks that the compact page filters, scrolls and auditions like the large one while offering
// its choices through dropdowns. A menu choice is queued before the click that opens the menu, and
// it sets the bank in the shared data at once. The list and the scroll range follow at the next
// tick, so the tests tick before they count sounds.
class SmallBlueBrowser : public SoundBrowserTest {
protected:
  SmallBlueBrowserLayer* OpenSmall() {
    auto* page = new SmallBlueBrowserLayer(f.synth.get(), &host.data, "");
    if (!host.OpenSoundBrowser(page, "Background_BlueBrowser_Small")) return nullptr;
    host.Tick();
    return page;
  }
};

TEST_F(SmallBlueBrowser, TheBankDropdownFiltersTheOneColumnList) {
  SmallBlueBrowserLayer* page = OpenSmall();
  ASSERT_NE(nullptr, page);
  XEDropdownList* category = page->GetCategoryList();
  EXPECT_EQ(1, category->GetItemCount());
  EXPECT_FALSE(category->mEnabled);
  EXPECT_EQ(-1, category->GetIntValue());
  XEDropdownList* bank = page->GetBankList();
  ASSERT_EQ(16, bank->GetItemCount());
  EXPECT_TRUE(bank->mEnabled);
  EXPECT_EQ(-1, bank->GetMinIntValue());
  EXPECT_EQ(1920, List()->GetNumItems());
  // With 22 sounds in view the last scroll position is 1920 - 22 = 1898; bank B alone gives 128 -
  // 22 = 106.
  EXPECT_EQ(1920 - 22, page->GetScrollBar()->GetMaxIntValue());

  // Entry 0 is "ALL", so entry 2 is bank 1: the menu index is one above the bank number, and "ALL"
  // itself is -1.
  host.ChooseInMenus(2);  // "B"
  host.ClickControl(bank);
  ASSERT_EQ(16u, host.menuItems.size());
  EXPECT_EQ("ALL", host.menuItems[0].text);
  EXPECT_EQ("g(d)", host.menuItems[15].text);
  EXPECT_EQ(1, host.data.mBank);
  Tick();
  ASSERT_EQ(128, List()->GetNumItems());
  EXPECT_EQ("B000", Numbers()[0]);
  EXPECT_EQ(128 - 22, page->GetScrollBar()->GetMaxIntValue());
  host.ChooseInMenus(0);
  host.ClickControl(bank);
  Tick();
  EXPECT_EQ(1920, List()->GetNumItems());
}

TEST_F(SmallBlueBrowser, InMultiModeTheOneSongBankLeavesTheDropdownDisabled) {
  Synth().PutMode(eModeMulti);
  f.FlushShortMessages();
  Tick();
  SmallBlueBrowserLayer* page = OpenSmall();
  ASSERT_NE(nullptr, page);
  // "ALL" and the single song bank would list the same 128 songs, so there is nothing to choose.
  EXPECT_EQ(2, page->GetBankList()->GetItemCount());
  EXPECT_FALSE(page->GetBankList()->mEnabled);
  EXPECT_EQ(128, List()->GetNumItems());
}

TEST_F(SmallBlueBrowser, PicksAuditionAndCancelRestoresAsInTheLargePage) {
  ASSERT_NE(nullptr, OpenSmall());
  const size_t first = f.Mark();
  ClickItem(3);
  EXPECT_EQ((Trace{"PC 3"}), Since(first));
  EXPECT_TRUE(Synth().GetAuditionState());
  // Escape ends the audition at once; the page goes at the tick.
  host.Key(27);
  EXPECT_FALSE(Synth().GetAuditionState());
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

}  // namespace

// The load-program browser end to end, over category bytes the test sets in
// the user banks: every program of every bank by bank, number and name, the
// three filters, and a pick written as 128 x bank + program under an
// audition that Cancel ends restoring the combination.

#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/shell/XEUtilsSynth.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "tests/editor/browsers/PickerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Z52407::eBankID;

constexpr int kTimbre1Program = 0x0500;  // combination: timbre 1's program, 128 x bank + program
// List positions, not bank ids: 0-3 are A-D, 4 is GM, 5 is g(1) and 14 is g(d). A program's value
// is 128 x position + program, so the full list runs from 0 to 1919.
constexpr int kBanks = 15;
constexpr int kPrograms = kBanks * 128;

class LoadProgramBrowserTest : public pickertest::CPickerTest {
protected:
  // The base class connects the instrument first. The category bytes are then set in the editor's
  // image before a browser opens, since the tests compare its lists with them.
  void SetUp() override {
    CPickerTest::SetUp();
    ASSERT_EQ(eModeCombiPlay, f.synth->PutMode(eModeCombiPlay));
    // Bank A: category p % 10 (8 and 9 above the last one), sub-category
    // p / 10 % 8; banks B-D: category (p + 3) % 8, sub-category p % 8.
    for (int bank = 0; bank < 4; ++bank) {
      for (int p = 0; p < 128; ++p) {
        const int category = bank == 0 ? p % 10 : (p + 3) % 8;
        const int sub = bank == 0 ? p / 10 % 8 : p % 8;
        // Low five bits category, high three sub-category: A027 gets category 7 and sub-category
        // 2, so 2 << 5 | 7 = 71. The banks from position 4 on keep the bytes they have.
        f.synth->GetProgramFromStorage(static_cast<eBankID>(bank), p)->bytes[650] =
            static_cast<uint8_t>(sub << 5 | category);
      }
    }
    probe = std::make_unique<XESynthLayer>(f.synth.get());
    // Sends what the setup queued and drops its notices, so that a test starts with neither
    // pending.
    f.FlushShortMessages();
    f.recorder.notices.clear();
  }

  LoadProgramBrowser* OpenBrowser() {
    return Open(new LoadProgramBrowser(f.synth.get(), eModeCombiPlay, kTimbre1Program, "Select Program", true, true));
  }
  // The cast holds because these tests open their page only through OpenBrowser; picker is null
  // until then.
  LoadProgramBrowser* Browser() const { return static_cast<LoadProgramBrowser*>(picker); }

  // The category byte of program p of list position bank, read from the image.
  uint8_t Byte(int bank, int p) {
    // A list position is not used as a bank id directly; it is converted first.
    const eBankID id = XEUtils::Index2eBankID(bank);
    return f.synth->GetProgramFromStorage(id, p)->bytes[650];
  }
  // The values a filter should list, by the bytes in the image.
  std::vector<int> Expected(int category, int sub, int bank) {
    std::vector<int> out;
    for (int b = 0; b < kBanks; ++b) {
      for (int p = 0; p < 128; ++p) {
        // Categories 8 and 9 count as 7 here, as the browser is expected to treat them. The
        // sub-category needs no limit, as three bits give 0-7.
        const int c = std::min(Byte(b, p) & 0x1F, 7), s = Byte(b, p) >> 5;
        if ((category == -1 || c == category) && (sub == -1 || s == sub) && (bank == -1 || b == bank)) {
          // Values come out in ascending order, so comparing with Values() checks the order of the
          // list as well as its content.
          out.push_back(128 * b + p);
        }
      }
    }
    return out;
  }
  // Reads the editor's image; Received() asks the instrument instead.
  int TimbreProgram() { return probe->GetParamValue(eModeCombiPlay, kTimbre1Program); }
  std::vector<std::string> MenuTexts(XEDropdownList* menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
      std::string text;
      menu->GetItemText(text, i);
      out.push_back(text);
    }
    return out;
  }

  // Hides the base fixture's probe of the same name. Value() and Put() still use that one, over
  // the same synth object.
  std::unique_ptr<XESynthLayer> probe;
};

TEST_F(LoadProgramBrowserTest, OpensWithEveryProgramAndTheTimbresOwnSelected) {
  // Bank B, program 5. It is set before opening because the browser selects the timbre's program
  // as it opens.
  probe->PutParamValue(eModeCombiPlay, kTimbre1Program, 128 + 5);
  ASSERT_EQ(133, TimbreProgram());
  ASSERT_TRUE(OpenBrowser());
  ASSERT_EQ(kPrograms, List()->GetNumItems());
  EXPECT_EQ(Expected(-1, -1, -1), Values());
  EXPECT_EQ(133, Selected());
  EXPECT_EQ(81, List()->mRect.top);
  EXPECT_EQ(292, List()->GetHeight());
  EXPECT_EQ(21, List()->GetNumViewLines());
  // The last scroll position puts the final item on the bottom line: 1920 - 21 = 1899.
  EXPECT_EQ(kPrograms - 21, picker->GetScrollBar()->GetMaxIntValue());
  EXPECT_FALSE(f.synth->GetAuditionState());

  Z52407::IBankList* banks = f.synth->GetAllSounds(eModeProgPlay);
  const std::string a0 = banks->GetAt(0)->GetAt(0)->GetName();
  const std::string gm0 = banks->GetAt(4)->GetAt(0)->GetName();
  const std::string gd127 = banks->GetAt(14)->GetAt(127)->GetName();
  EXPECT_EQ("A000 " + a0, Captions()[0]);
  // Item 512 is the first program of position 4. Banks A-D count from 0, so the same program
  // number 0 shows as 000 there and as 001 here.
  EXPECT_EQ("GM001 " + gm0, Captions()[4 * 128]) << "counted from 1 in GM banks";
  EXPECT_EQ("g(d)128 " + gd127, Captions()[kPrograms - 1]);

  XEDropdownList* bankMenu = Menu(LoadProgramBrowser::kIdBank);
  ASSERT_NE(nullptr, bankMenu);
  const std::vector<std::string> bankNames = MenuTexts(bankMenu);
  // "ALL" and the 15 banks, so menu item n stands for list position n - 1. The category menus are
  // shifted by one in the same way.
  ASSERT_EQ(16u, bankNames.size());
  EXPECT_EQ("ALL", bankNames[0]);
  EXPECT_EQ("A", bankNames[1]);
  EXPECT_EQ("GM", bankNames[5]);
  EXPECT_EQ("g(d)", bankNames[15]);
  const std::vector<std::string> categories = MenuTexts(Menu(LoadProgramBrowser::kIdCategory));
  ASSERT_EQ(9u, categories.size());
  EXPECT_EQ("Keyboard", categories[1]);
  EXPECT_EQ("USER", categories[8]);
}

TEST_F(LoadProgramBrowserTest, ACategoryListsItsProgramsAndOneAboveTheLastCountsAsTheLast) {
  ASSERT_TRUE(OpenBrowser());
  Choose(Menu(LoadProgramBrowser::kIdCategory), 1);  // "Keyboard"
  EXPECT_EQ(0, Browser()->GetCategoryFilter());
  const std::vector<int> keyboard = Expected(0, -1, -1);
  EXPECT_EQ(keyboard, Values());
  EXPECT_EQ(0, Values()[0]) << "A000's low bits are 0";
  Choose(Menu(LoadProgramBrowser::kIdCategory), 8);  // "USER"
  const std::vector<int> user = Values();
  EXPECT_EQ(Expected(7, -1, -1), user);
  // The last digits 7, 8 and 9 are the stored categories in bank A; all three must appear under
  // "USER".
  for (int p : {7, 8, 9, 17, 18, 19}) {
    EXPECT_NE(std::find(user.begin(), user.end(), p), user.end()) << "A" << p;
  }
}

TEST_F(LoadProgramBrowserTest, WithAllCategoriesASubCategoryFiltersByTheHighBitsAlone) {
  ASSERT_TRUE(OpenBrowser());
  Choose(Menu(LoadProgramBrowser::kIdSubCategory), 3);  // sub-category 2
  EXPECT_EQ(-1, Browser()->GetCategoryFilter());
  EXPECT_EQ(2, Browser()->GetSubCategoryFilter());
  EXPECT_EQ(Expected(-1, 2, -1), Values());
  const std::vector<int> bankA = Expected(-1, 2, 0);
  // Written out by hand to check Expected() itself: 20-29 give p / 10 = 2, and 100-109 give 10 % 8
  // = 2.
  EXPECT_EQ((std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}),
            bankA);
}

TEST_F(LoadProgramBrowserTest, ChangingTheCategoryRebuildsTheSubCategoriesAndListsThemAll) {
  ASSERT_TRUE(OpenBrowser());
  XEDropdownList* sub = Menu(LoadProgramBrowser::kIdSubCategory);
  const std::vector<std::string> placeholders = MenuTexts(sub);
  ASSERT_EQ(9u, placeholders.size());
  EXPECT_EQ("ALL", placeholders[0]);
  EXPECT_EQ("-----", placeholders[1]) << "no category: no names";
  // Chosen first so that there is a filter for the category change to reset; without it the -1
  // below would hold anyway.
  Choose(sub, 2);  // sub-category 1
  Choose(Menu(LoadProgramBrowser::kIdCategory), 5);  // category 4
  EXPECT_EQ(-1, Browser()->GetSubCategoryFilter());
  EXPECT_EQ(Expected(4, -1, -1), Values());
  std::vector<std::string> names{"ALL"};
  for (int i = 0; i < 8; ++i) {
    std::string name;
    XEUtils::GetSubCategoryName(name, f.synth.get(), eModeProgPlay, 4, i, true);
    names.push_back(name);
  }
  EXPECT_EQ(names, MenuTexts(sub));
  EXPECT_EQ(-1, sub->GetIntValue()) << "shows ALL";
}

TEST_F(LoadProgramBrowserTest, ABankListsOnlyItsProgramsUntilAllIsChosenAgain) {
  ASSERT_TRUE(OpenBrowser());
  XEDropdownList* banks = Menu(LoadProgramBrowser::kIdBank);
  Choose(banks, 2);  // bank B
  EXPECT_EQ(1, Browser()->GetBankFilter());
  EXPECT_EQ(Expected(-1, -1, 1), Values());
  EXPECT_EQ(128, List()->GetNumItems());
  Choose(banks, 6);  // g(1)
  EXPECT_EQ(128, List()->GetNumItems());
  // Menu item 6 is position 5, so the first value is 640.
  EXPECT_EQ(5 * 128, Values()[0]);
  Choose(banks, 0);
  EXPECT_EQ(kPrograms, List()->GetNumItems());
}

TEST_F(LoadProgramBrowserTest, APickIsWrittenAsBankAndProgramAndCancelRestoresTheCombination) {
  // A known program to come back to, different from both picks below.
  probe->PutParamValue(eModeCombiPlay, kTimbre1Program, 3);
  f.FlushShortMessages();
  ASSERT_TRUE(OpenBrowser());
  Choose(Menu(LoadProgramBrowser::kIdBank), 3);  // bank C
  // The index counts in the filtered list, so item 17 of bank C is value 2 * 128 + 17 = 273.
  ClickItem(17);
  EXPECT_EQ(2 * 128 + 17, TimbreProgram());
  EXPECT_EQ(2 * 128 + 17, Received(eModeCombiPlay, kTimbre1Program));
  EXPECT_TRUE(f.synth->GetAuditionState());
  Choose(Menu(LoadProgramBrowser::kIdBank), 6);  // g(1): the pick is no longer listed
  EXPECT_FALSE(f.synth->GetAuditionState()) << "the audition ends without keeping";
  EXPECT_EQ(3, TimbreProgram());
  // A second pick from the new list starts from the restored program, so Cancel must lead back to
  // 3 and not to 273.
  ClickItem(4);
  EXPECT_EQ(5 * 128 + 4, TimbreProgram());
  ClickCancel();
  // The page is expected to be gone only after a tick, not straight after the click.
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(3, TimbreProgram());
}

TEST_F(LoadProgramBrowserTest, OKKeepsThePickedProgram) {
  ASSERT_TRUE(OpenBrowser());
  // With no filter, index and value are the same: 130 is bank B, program 2. ClickItem turns the
  // wheel until the item is in view.
  ClickItem(130);
  ClickOK();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  // The audition is over as after Cancel, but here the picked value must remain.
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(130, TimbreProgram());
}

}  // namespace

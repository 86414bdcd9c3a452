/*
 * Checks the static menu records that MenuItemInfo::kAll points to, walking the table by index up
 * to kCount. The first tests look at the table as a whole: ids unique, ascending and covering the
 * command range with its two gaps. A sample of named records is then compared with the expected
 * ids and texts. None of these tests changes a record, so their order does not matter. The last
 * test turns to the edit page base, which must leave a caller's item list as it was.
 */
#include "editor/shell/MenuItemInfo.h"

#include "editor/shell/EditTabPageLayerBase.h"

#include <gtest/gtest.h>

#include <list>
#include <set>

namespace {

TEST(MenuItemInfo, IdsAreUniqueAndTheSeparatorAloneIsNegative) {
  std::set<int> ids;
  for (int i = 0; i < MenuItemInfo::kCount; ++i) {
    const MenuItemInfo& item = *MenuItemInfo::kAll[i];
    EXPECT_TRUE(ids.insert(item.id).second) << item.id;
    EXPECT_EQ(item.flags, 0) << item.id;
    if (item.id < 0) {
      // Compares addresses, not contents: the table has to point at the named separator record
      // itself, so an equal copy would fail.
      EXPECT_EQ(&item, &MenuItemInfo::kMenuItemInfo_Separator);
    } else {
      EXPECT_GE(item.id, 1000);
      EXPECT_LE(item.id, 1072);
      EXPECT_FALSE(item.text.empty()) << item.id;
    }
  }
  EXPECT_EQ(MenuItemInfo::kMenuItemInfo_Separator.id, MenuItemInfo::kId_Separator);
}

// Every id from 1000 to 1072 has its record except 1068 and 1069; with the
// separator that makes 72.
TEST(MenuItemInfo, CoversTheCommandRangeExceptTheTwoUnusedIds) {
  std::set<int> ids;
  for (int i = 0; i < MenuItemInfo::kCount; ++i) ids.insert(MenuItemInfo::kAll[i]->id);
  EXPECT_EQ(MenuItemInfo::kCount, 72);
  // Starts one below the range and ends one above it, so a record with id 999 or 1073 fails as
  // well as a gap inside.
  for (int id = 999; id <= 1073; ++id) {
    const bool expected = id >= 1000 && id <= 1072 && id != 1068 && id != 1069;
    EXPECT_EQ(ids.count(id) == 1, expected) << id;
  }
  EXPECT_EQ(ids.count(1035), 1u);  // listed, though the menu never shows it
  EXPECT_EQ(MenuItemInfo::kFirstCommandId, 1000);
  EXPECT_EQ(MenuItemInfo::kLastCommandId, 1072);
}

// The records in id order, so a slip in one line shows up as a wrong
// neighbour; a sample of texts where transcription goes wrong.
TEST(MenuItemInfo, RecordsInIdOrderWithTheirTexts) {
  // Strictly less, so equal neighbours fail too. The separator's -1 puts it ahead of 1000.
  for (int i = 1; i < MenuItemInfo::kCount; ++i) EXPECT_LT(MenuItemInfo::kAll[i - 1]->id, MenuItemInfo::kAll[i]->id);
  struct Case { const MenuItemInfo& item; int id; const char* text; };
  const Case cases[] = {
      {MenuItemInfo::kMenuItemInfo_Separator, -1, "Separator"},
      {MenuItemInfo::kMenuItemInfo_WriteProgram, 1000, "Write Program..."},
      {MenuItemInfo::kMenuItemInfo_SwapLFO1, 1005, "Swap LFO 1&2 of OSC1"},
      {MenuItemInfo::kMenuItemInfo_Save, 1008, "Save..."},
      {MenuItemInfo::kMenuItemInfo_Receive1Prog, 1015, "Receive Current Prog"},
      {MenuItemInfo::kMenuItemInfo_TransmitBankProg, 1018, "Transmit Current Prog Bank"},
      {MenuItemInfo::kMenuItemInfo_Transmit1Multi, 1029, "Transmit 1 SEQ"},
      {MenuItemInfo::kMenuItemInfo_CopyMFXTFX, 1034, "Copy MFX/TFX"},
      {MenuItemInfo::kMenuItemInfo_DrumKitIFXPatch, 1035, "Drum Kit IFX Patch"},
      {MenuItemInfo::kMenuItemInfo_WriteMulti, 1036, "Write SEQ..."},
      {MenuItemInfo::kMenuItemInfo_WriteArpeggioPattern, 1042, "Write Arpeggio Patterns"},
      {MenuItemInfo::kMenuItemInfo_ArpEditDeleteStep, 1051, "Delete Step"},
      {MenuItemInfo::kMenuItemInfo_ResetMIDICCAssign, 1058, "Reset Controller MIDI Assign"},
      {MenuItemInfo::kMenuItemInfo_RenameExtControlSetup, 1059, "Rename External Setup"},
      {MenuItemInfo::kMenuItemInfo_AllSoundOff, 1065, "All Sound Off"},
      {MenuItemInfo::kMenuItemInfo_CopyFromSong, 1067, "Copy From Song"},
      {MenuItemInfo::kMenuItemInfo_GMInitialize, 1070, "GM Initialize"},
      {MenuItemInfo::kMenuItemInfo_CopyFromProgram, 1072, "Copy From Program"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.item.id, c.id);
    EXPECT_EQ(c.item.text, c.text);
  }
}

TEST(MenuItemInfo, TheEditPageBaseOffersNothing) {
  EditTabPageLayerBase page(nullptr, eModeProgEdit);
  // Seeded with one item, so a page that clears the list is caught as well as one that adds to it.
  std::list<MenuItemInfo> items{MenuItemInfo::kMenuItemInfo_Load};
  page.GetMenuItemInfoList(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front().id, 1007);
}

}  // namespace

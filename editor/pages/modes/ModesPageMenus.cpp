/*
 * Appends the menu entries of the Combination and SEQ pages to a list the caller owns. The two
 * short file lists can be used alone by pages with their own leading entries, or through the full
 * menus, which add those entries first. Nothing is cleared, so the order of calls is the order of
 * the menu.
 */
#include "editor/pages/modes/ModesPageMenus.h"

namespace modespages {

using M = MenuItemInfo;

// Begins with a separator, so the caller should already have added its own entries.
void AppendCombiFileItems(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save,
                             M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, M::kMenuItemInfo_Export,
                             M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll,
                             M::kMenuItemInfo_ReceiveCombi, M::kMenuItemInfo_TransmitCombi,
                             M::kMenuItemInfo_ReceiveBankCombi, M::kMenuItemInfo_TransmitBankCombi,
                             M::kMenuItemInfo_Receive1Combi, M::kMenuItemInfo_Transmit1Combi});
}

// Unlike the Combination list, this one has no entries for a bank.
void AppendMultiFileItems(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save,
                             M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, M::kMenuItemInfo_Export,
                             M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll,
                             M::kMenuItemInfo_ReceiveMulti, M::kMenuItemInfo_TransmitMulti,
                             M::kMenuItemInfo_Receive1Multi, M::kMenuItemInfo_Transmit1Multi});
}

void AppendCombiMenuItems(std::list<MenuItemInfo>& items) {
  items.push_back(M::kMenuItemInfo_WriteCombination);
  AppendCombiFileItems(items);
}

void AppendMultiMenuItems(std::list<MenuItemInfo>& items) {
  // These entries must go in before the file list, whose leading separator divides the two parts.
  items.insert(items.end(), {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_Separator, M::kMenuItemInfo_CopyFromSong,
                             M::kMenuItemInfo_GMInitialize, M::kMenuItemInfo_CopyFromCombi,
                             M::kMenuItemInfo_CopyArpeggiator});
  AppendMultiFileItems(items);
}

}  // namespace modespages

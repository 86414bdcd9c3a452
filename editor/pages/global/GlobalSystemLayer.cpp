/*
 * Turns the stored master-tune setting into a caption in Hz, puts it on the page's label after
 * each control synchronisation, and lists the utility menu's entries. The caption runs from
 * GetParamValue through MasterTuneText, a static lookup that a derived page can also call while it
 * builds the label.
 */
#include "editor/pages/global/GlobalSystemLayer.h"

#include "editor/pages/global/MasterTuneTable.h"
#include "gui/HfcControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Which control was synchronised does not matter, since the label is rewritten from the parameter
// itself.
void GlobalSystemLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z52407::ISection*, int) {
  UpdateMasterTuneLabel();
}

void GlobalSystemLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteGlobalSetting, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ResetMIDICCAssign, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                             MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll,
                             MenuItemInfo::kMenuItemInfo_ReceiveGlobal, MenuItemInfo::kMenuItemInfo_TransmitGlobal});
}

std::string GlobalSystemLayer::MasterTuneText(int cents) {
  // The clamp keeps the index inside the table: -50 gives 0, 0 gives 50, +50 gives 100, and a
  // setting beyond either end reads the end entry.
  const int index = std::clamp(cents, kMasterTuneLowest, kMasterTuneHighest) - kMasterTuneLowest;
  // In hundredths, so that the user's locale cannot turn the point into a comma.
  const long hundredths = std::lround(static_cast<double>(kMasterTuneHz[index]) * 100.0);
  char hz[24];
  // The remainder is padded to two digits, so 44005 hundredths print as 440.05 and not as 440.5.
  std::snprintf(hz, sizeof hz, "%ld.%02ld", hundredths / 100, hundredths % 100);
  return std::string("Master Tune [") + hz + "Hz]";
}

void GlobalSystemLayer::UpdateMasterTuneLabel() {
  CHfcControl* label = GetControlById(kMasterTuneLabelId, 0);
  if (!label) return;
  std::string text = MasterTuneText(GetParamValue(GetTargetMode(), kMasterTuneId));
  label->SetPtrValue(text.data(), true);
}

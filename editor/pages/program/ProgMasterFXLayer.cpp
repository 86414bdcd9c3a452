/*
 * Supplies the shared master-effect page with the program's parameter ids, its chain form, the
 * panel shift and the menu.
 */
#include "editor/pages/program/ProgMasterFXLayer.h"

#include "editor/pages/program/FXPagePanels.h"

namespace {
constexpr int kPanelShift = 20;
}

ProgMasterFXLayer::ProgMasterFXLayer(Z52407::IRemoteSynth* synth)
    : MasterFXLayerBase(synth, eModeProgPlay, kChainFormId, kPanelShift) {}

// The position in the table is the meaning of the index, so entries must not be reordered: index 9
// gives the chain, 0xA06. Index 10 gives -1, the same answer as an index out of range.
int ProgMasterFXLayer::GetParamId(int index) const {
  static constexpr int kIds[] = {kMFX1TypeId, kMFX2TypeId, kTFXTypeId, 0xA02, 0xA03, 0xD01, 0xA04,
                                 0xA05,       0xD02,       kMFXChainId, -1,   0xA03 + kParamLabelIdOffset,
                                 0xA05 + kParamLabelIdOffset};
  return index >= 0 && index < static_cast<int>(std::size(kIds)) ? kIds[index] : -1;
}

void ProgMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyMFXTFX);
  AppendProgramFileItems(items);
}

/*
 * Binds the shared master-effect page to the ids, layout form and menu of either a Combination or
 * a song. Both classes pass their two id bases through the same index table, so a change to its
 * order affects both pages.
 */
#include "editor/pages/modes/CombiMultiMasterFXLayer.h"

#include "editor/pages/modes/ModesPageMenus.h"

#include <iterator>

namespace {

constexpr int kCombiChainForm = 1084;
constexpr int kMultiChainForm = 1097;

// The ids by GetParamId's index, MFX ids from mfx, TFX ids from tfx.
int MasterFXId(int index, int mfx, int tfx) {
  // The first nine entries go in threes, two from mfx and then one from tfx: index 5 in
  // Combination is 0x1E00 + 1 = 0x1E01. Index 10 yields -1, just like an index out of range. The
  // last two are the ids at index 4 and 7, shifted by kParamLabelIdOffset.
  const int ids[] = {mfx, mfx + 1, tfx, mfx + 2, mfx + 3, tfx + 1, mfx + 4, mfx + 5, tfx + 2, mfx + 6, -1,
                     mfx + 3 + kParamLabelIdOffset, mfx + 5 + kParamLabelIdOffset};
  return index >= 0 && index < static_cast<int>(std::size(ids)) ? ids[index] : -1;
}

}  // namespace

CombiMasterFXLayer::CombiMasterFXLayer(Z52407::IRemoteSynth* synth)
    : MasterFXLayerBase(synth, eModeCombiPlay, kCombiChainForm, 0) {}

int CombiMasterFXLayer::GetParamId(int index) const { return MasterFXId(index, 0x1B00, 0x1E00); }

void CombiMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteCombination, MenuItemInfo::kMenuItemInfo_CopyMFXTFX});
  modespages::AppendCombiFileItems(items);
}

MultiMasterFXLayer::MultiMasterFXLayer(Z52407::IRemoteSynth* synth)
    : MasterFXLayerBase(synth, eModeMulti, kMultiChainForm, 0) {}

int MultiMasterFXLayer::GetParamId(int index) const { return MasterFXId(index, 0x1A00, 0x1D00); }

void MultiMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteMulti, MenuItemInfo::kMenuItemInfo_CopyMFXTFX});
  modespages::AppendMultiFileItems(items);
}

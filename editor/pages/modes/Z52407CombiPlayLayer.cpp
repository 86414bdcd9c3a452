/*
 * Builds the Combination play page from the same helpers as the SEQ page, with its own parameter
 * ids, lower strip and menu. OnCreate passes GetParamId to the helpers as a callback and finishes
 * in the base class. A click needs the instrument in play mode but opens its target in edit mode,
 * which is why OnPageClick gets two different modes.
 */
#include "editor/pages/modes/Z52407CombiPlayLayer.h"

#include "editor/pages/modes/PlayPageLayout.h"

using namespace PlayPageLayout;

int Z52407CombiPlayLayer::GetParamId(int kind, int index) {
  switch (kind) {
    // Timbre index 15 has its program at 0x500 + 0xF00 = 0x1400, so the sixteen blocks end before
    // the effect ids at 0x1500.
    case kProgram: return 0x500 + 0x100 * index;
    case kPan: return 0x501 + 0x100 * index;
    case kVolume: return 0x502 + 0x100 * index;
    case kIFXType: return 0x1500 + index;
    case kMFXType: return 0x1B00 + index;
    case kTFXType: return 0x1E00;
    case kIFXSwitch: return 0x1505 + index;
    case kMFXSwitch: return 0x1B02 + index;
    case kTFXSwitch: return 0x1E01;
    case kIFXLabel: return 0x12005 + index;
    // This is the MFX2 switch id 0x1B03 plus 0x10B00, the same distance as between the IFX
    // switches and their captions.
    case kMFX2Label: return 0x12603;
    default: return -1;
  }
}

bool Z52407CombiPlayLayer::OnCreate() {
  const ParamIdOf id = [this](int kind, int index) { return GetParamId(kind, index); };
  // The helpers' results are not examined: a missing picture leaves out its own block and the
  // others are still built.
  CreateTrackRows(this, id);
  CreateArpBoxes(this, 0x300);
  CreateFxNameBox(this, id, 0);
  PlayPageLayout::CreateSublevelTab(this, "Tab_Low_Combi_Play", 0x430);
  return CombiMultiLayerBase::OnCreate();
}

bool Z52407CombiPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  OnPageClick(this, GetCommandSink(), eModeCombiPlay, eModeCombiEdit, x, y);
  return true;
}

void Z52407CombiPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  using M = MenuItemInfo;
  items.insert(items.end(),
               {M::kMenuItemInfo_WriteCombination, M::kMenuItemInfo_Separator, M::kMenuItemInfo_InitCombination,
                M::kMenuItemInfo_CopyFromProgram, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load,
                M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, M::kMenuItemInfo_Export,
                M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll,
                M::kMenuItemInfo_ReceiveCombi, M::kMenuItemInfo_TransmitCombi, M::kMenuItemInfo_ReceiveBankCombi,
                M::kMenuItemInfo_TransmitBankCombi, M::kMenuItemInfo_Receive1Combi, M::kMenuItemInfo_Transmit1Combi});
}

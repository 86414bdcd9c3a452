/*
 * Builds the SEQ play page from the shared layout helpers and answers its background clicks and
 * menu request. OnCreate wraps GetParamId in a callback, which the helpers query for the ids of
 * the track rows and effect slots, and calls the base class once the controls have been made. A
 * click goes to OnPageClick with the same mode as condition and as destination.
 */
#include "editor/pages/modes/MultiPlayLayer.h"

#include "editor/pages/modes/PlayPageLayout.h"

using namespace PlayPageLayout;

int MultiPlayLayer::GetParamId(int kind, int index) const {
  switch (kind) {
    // Tracks lie 0x100 apart: index 15 has its program at 0x400 + 0xF00 = 0x1300, just below the
    // effect ids that start at 0x1400.
    case kProgram: return 0x400 + 0x100 * index;
    case kPan: return 0x401 + 0x100 * index;
    case kVolume: return 0x402 + 0x100 * index;
    case kIFXType: return 0x1400 + index;
    case kMFXType: return 0x1A00 + index;
    case kTFXType: return 0x1D00;
    case kIFXSwitch: return 0x1405 + index;
    case kMFXSwitch: return 0x1A02 + index;
    case kTFXSwitch: return 0x1D01;
    // A caption's id is its switch's id plus 0x10B00, as in 0x1405 + 0x10B00 = 0x11F05.
    case kIFXLabel: return 0x11F05 + index;
    case kMFX2Label: return 0x12503 + index;
    default: return -1;
  }
}

bool MultiPlayLayer::OnCreate() {
  const ParamIdOf id = [this](int kind, int index) { return GetParamId(kind, index); };
  CreateTrackRows(this, id);
  CreateArpBoxes(this, 0x200);
  CreateFxNameBox(this, id, 5);
  // Qualified because the inherited member function of the same name would otherwise hide the
  // helper.
  PlayPageLayout::CreateSublevelTab(this, "Tab_Low_Seq_Play", 0x43D);
  return CombiMultiLayerBase::OnCreate();
}

bool MultiPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  OnPageClick(this, GetCommandSink(), eModeMulti, eModeMulti, x, y);
  return true;
}

void MultiPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  using M = MenuItemInfo;
  items.insert(items.end(),
               {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_Separator, M::kMenuItemInfo_GMInitialize,
                M::kMenuItemInfo_CopyFromSong, M::kMenuItemInfo_CopyFromCombi, M::kMenuItemInfo_CopyFromProgram,
                M::kMenuItemInfo_DeleteSong, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load,
                M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, M::kMenuItemInfo_Export,
                M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll,
                M::kMenuItemInfo_ReceiveMulti, M::kMenuItemInfo_TransmitMulti, M::kMenuItemInfo_Receive1Multi,
                M::kMenuItemInfo_Transmit1Multi});
}

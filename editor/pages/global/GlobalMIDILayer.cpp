/*
 * Builds the page from a table: each row gives a panel's box, title and items, and the loop in
 * OnCreate makes a caption and a bound control for each item. The lower tab follows, then the base
 * class's creation step. When the lower tab or its page cannot be made, the panels stay and
 * OnCreate does not fail for it.
 */
#include "editor/pages/global/GlobalMIDILayer.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <initializer_list>

namespace {

enum class EMIDIControl { kList, kCheck };

// A caption, and the control of a Global parameter beside it.
struct SItem {
  const char* label;
  // Label and control positions are offsets from the panel's corner: x 10 in a panel at x 9 lands
  // at page x 19.
  int lx, ly, lw;
  EMIDIControl kind;
  int cx, cy;
  int style;  // the list's
  // Unsigned because the ids have the top bit set: 0x80000400 does not fit a 32-bit int and would
  // be a narrowing error in the braces below.
  uint32_t id;
};

}  // namespace

bool GlobalMIDILayer::OnCreate() {
  const int w = ImageWidth(kHeadingImage);
  const int h1 = ImageHeight(kHeadingImage);
  // The column width the panels are laid out by: a panel picture 800 wide gives (400 - 31) / 2 =
  // 184, the half dropped by integer division.
  const int d = (ImageWidth(kPanelImage) / 2 - 31) / 2;

  XEControlCreater title = AddPanel(9, 5, w, h1, kHeadingImage);
  Label(title, 5, 5, "MIDI", 80, 1);

  // Neighbours stay one pixel apart whatever d is: the first panel ends at 9 + d - 21 = d - 12 and
  // the next starts at d - 11. The last column's width takes d out again, so its right edge is d +
  // 418 + 389 - d = 807. The two stacked panels end at 84 + 42 = 126, level with the taller ones
  // at 25 + 101.
  const struct {
    int x, y, width, height;
    const char* title;
    int titleWidth;
    std::initializer_list<SItem> items;
  } panels[] = {
      {9, 25, d - 21, 101, "Basic", 80,
       {{"MIDI Channel", 10, 22, 80, EMIDIControl::kList, 92, 22, 6, 0x80000400},
        {"Local Control On", 28, 40, 80, EMIDIControl::kCheck, 10, 40, 0, 0x80000402},
        {"Convert Position", 10, 58, 80, EMIDIControl::kList, 92, 58, 6, 0x80000106},
        {"Note Receive", 10, 76, 80, EMIDIControl::kList, 92, 76, 6, 0x80000401}}},
      {d - 11, 25, 185, 101, "MIDI Clock", 100,
       {{"MIDI Clock", 10, 22, 80, EMIDIControl::kList, 80, 22, 4, 0x80000403},
        {"Receive Ext. Realtime Commands", 28, 40, 150, EMIDIControl::kCheck, 10, 40, 0, 0x80000404}}},
      {d + 175, 25, 242, 58, "SEQ Mode", 80,
       {{"Track MIDI Out", 10, 22, 80, EMIDIControl::kList, 95, 22, 1, 0x80000405},
        {"Param MIDI Out", 10, 40, 80, EMIDIControl::kList, 95, 40, 1, 0x80000406}}},
      {d + 418, 25, 389 - d, 101, "MIDI Filter", 80,
       {{"Program Change", 28, 24, 74, EMIDIControl::kCheck, 10, 24, 0, 0x8000040D},
        {"Bank Change", 28, 42, 74, EMIDIControl::kCheck, 10, 42, 0, 0x8000040E},
        {"Combi Change", 28, 60, 74, EMIDIControl::kCheck, 10, 60, 0, 0x8000040F},
        {"After Touch", 128, 24, 74, EMIDIControl::kCheck, 110, 24, 0, 0x80000410},
        {"Control Change", 128, 42, 74, EMIDIControl::kCheck, 110, 42, 0, 0x80000411},
        {"SysEx", 128, 60, 74, EMIDIControl::kCheck, 110, 60, 0, 0x80000412}}},
      {d + 175, 84, 242, 42, "MIDI Out Routing", 100,
       {{"ARP Controllers", 10, 22, 78, EMIDIControl::kList, 95, 22, 2, 0x8000040B}}},
  };
  // The Basic panel's lists stand a space clear of "Convert Position", which
  // fills its label's width.
  for (const auto& panel : panels) {
    XEControlCreater creater = AddPanel(panel.x, panel.y, panel.width, panel.height, kPanelImage);
    Label(creater, 10, 4, panel.title, panel.titleWidth, 2);
    for (const SItem& item : panel.items) {
      const int id = static_cast<int>(item.id);
      Label(creater, item.lx, item.ly, item.label, item.lw, 0);
      // The cast gives both branches one pointer type. PlaceBound passes over null, so a control
      // that cannot be made leaves just its caption.
      PlaceBound(item.kind == EMIDIControl::kList ? static_cast<CHfcControl*>(creater.CreateDropdownList(item.cx, item.cy,
                                                                                                   item.style, id))
                                           : creater.CreateSwitch(item.cx, item.cy, "Switch_CheckBox", 2, id, 0),
                 id);
    }
  }
  CreateSublevelTab();
  return GlobalPageLayerBase::OnCreate();
}

void GlobalMIDILayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Global_MIDI", 130, 76)) return;
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(kExternalControlForm) : nullptr;
  if (!form) return;
  auto* page = new GlobalExternalControlTabPageLayer(mSynth, this, "");
  // The page belongs to this function until AddTabPageLayer, so a failed Create has to delete it
  // here.
  if (!page->Create(*form, GetWindow(), "")) {
    delete page;
    return;
  }
  mSublevelTab->AddTabPageLayer(GetWindow(), page);
}

void GlobalMIDILayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  // Appended at the end, so entries already in the caller's list stay first.
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteGlobalSetting,
                             MenuItemInfo::kMenuItemInfo_RenameExtControlSetup, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                             MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll,
                             MenuItemInfo::kMenuItemInfo_ReceiveGlobal, MenuItemInfo::kMenuItemInfo_TransmitGlobal});
}

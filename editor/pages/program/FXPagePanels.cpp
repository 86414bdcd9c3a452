/*
 * Builds effect pages out of pictured panels. An FXPagePanel hands the page a container that draws
 * the picture and keeps a factory sharing that picture and corner. The row functions take their
 * controls from such a factory and pass them through PlaceOnPage, or through PlaceBound where a
 * parameter stands behind the control. The page must exist before either step, as containers and
 * controls are added straight to it.
 */
#include "editor/pages/program/FXPagePanels.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <string>

FXPagePanel::FXPagePanel(EditTabPageLayerBase* page, const char* image, int x, int y, int w, int h)
    : x(x), y(y), width(w), height(h) {
  CHfcBmp* picture = ResourceManager::GetInstance() ? ResourceManager::GetInstance()->LoadImage(image) : nullptr;
  // Each axis falls back on its own: a width of 0 with a height of 101 takes the picture's width
  // and keeps 101. Without a picture, a 0 stays 0.
  if (picture && width == 0) width = picture->GetWidth();
  if (picture && height == 0) height = picture->GetHeight();
  factory.mBackBmp = picture;
  factory.mOriginX = x;
  factory.mOriginY = y;
  auto* container = new XEControlContainer();
  container->mLayer = page;
  container->mX = x, container->mY = y, container->mWidth = width, container->mHeight = height;
  container->mBackBmp = picture;
  // The page keeps the container, so a panel can be a local of the page's OnCreate and end with
  // its block.
  page->AddContainer(container);
}

bool CreateOnMainTabBackground(CTabPageLayer* page, CHfcWindow* window) {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* background = resources ? resources->LoadImage("Background_MainTab_Large") : nullptr;
  // Without the picture the page's Create is not called at all, so false then means an untouched
  // page.
  return background && page->Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

CHfcControl* PlaceOnPage(EditTabPageLayerBase* page, CHfcControl* control) {
  if (!control) return nullptr;
  page->AddControl(control, false);
  control->mListener = page;
  control->Show(false);
  return control;
}

CHfcControl* PlaceBound(EditTabPageLayerBase* page, CHfcControl* control, eMode mode, int paramId) {
  // PlaceOnPage gives null only for a null control, so the link and the synchronisation below get
  // a real one.
  if (!PlaceOnPage(page, control)) return nullptr;
  page->LinkControlWithParam(control, mode, paramId);
  page->SynchronizeControlWithParam(control, true);
  return control;
}

void PlaceEffectRowControls(EditTabPageLayerBase* page, XEControlCreater& row, eMode mode, int switchId, int typeId) {
  using L = SEffectRowLayout;
  PlaceBound(page, row.CreateSwitch(L::kSwitchX, L::kControlsY, "Switch_CheckBox", 2, switchId, 0), mode, switchId);
  PlaceBound(page, row.CreateSoundSelector(L::kTypeX, L::kControlsY, 2, 6, typeId, 0), mode, typeId);
}

void PlaceInsertEffectRow(EditTabPageLayerBase* page, XEControlCreater& row, eMode mode, int number, int switchId,
                          int typeId) {
  // The routing picture paints the band left of the rows, so the name keeps
  // to its row: from 6 in to a space short of the check box. Its top is the
  // boxes', which sets its letters on the line of the type's.
  constexpr int kNameX = 6, kNameGap = 2;
  using L = SEffectRowLayout;
  // The width comes to 36 - 2 - 6 = 28: the name covers columns 6 to 33 and leaves 34 and 35 free
  // before the check box at 36. It has no parameter of its own, so it is placed but not bound; its
  // id is derived from the switch's.
  PlaceOnPage(page, row.CreateLabel(kNameX, L::kControlsY, "IFX" + std::to_string(number),
                                    L::kSwitchX - kNameGap - kNameX, 0, 2, 0, 1, switchId + kParamLabelIdOffset));
  PlaceEffectRowControls(page, row, mode, switchId, typeId);
}

void AppendProgramFileItems(std::list<MenuItemInfo>& items) {
  // The list opens with a separator, so a page adds its own commands first. Pointers let the
  // separator stand three times without copying items into the braces; each push below makes the
  // one copy.
  for (const MenuItemInfo* item :
       {&MenuItemInfo::kMenuItemInfo_Separator, &MenuItemInfo::kMenuItemInfo_Load, &MenuItemInfo::kMenuItemInfo_Save,
        &MenuItemInfo::kMenuItemInfo_Separator, &MenuItemInfo::kMenuItemInfo_Import,
        &MenuItemInfo::kMenuItemInfo_Export, &MenuItemInfo::kMenuItemInfo_Separator,
        &MenuItemInfo::kMenuItemInfo_ReceiveAll, &MenuItemInfo::kMenuItemInfo_TransmitAll,
        &MenuItemInfo::kMenuItemInfo_ReceiveProg, &MenuItemInfo::kMenuItemInfo_TransmitProg,
        &MenuItemInfo::kMenuItemInfo_ReceiveBankProg, &MenuItemInfo::kMenuItemInfo_TransmitBankProg,
        &MenuItemInfo::kMenuItemInfo_Receive1Prog, &MenuItemInfo::kMenuItemInfo_Transmit1Prog}) {
    items.push_back(*item);
  }
}

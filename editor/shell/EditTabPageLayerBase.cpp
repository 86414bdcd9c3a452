/*
 * Gives an edit page its background picture, its repaint and its lower tab strip. Create comes
 * first: it stores the picture in mBackBmp, which the strip later uses to erase itself. Both strip
 * makers only choose measures and go through CreateLowerTabStrip, which hands the finished strip
 * to the page as a control and as mSublevelTab.
 */
#include "editor/shell/EditTabPageLayerBase.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"

#include <algorithm>
#include <vector>

EditTabPageLayerBase::EditTabPageLayerBase(Z52407::IRemoteSynth* synth, eMode mode) : CTabPageLayer(synth, "") {
  mTargetMode = mode;
}

bool EditTabPageLayerBase::Create(CHfcWindow* window) {
  ResourceManager* images = ResourceManager::GetInstance();
  CHfcBmp* background = images ? images->LoadImage(kMainTabBackground) : nullptr;
  // Both sizes below are passed as 0 and taken from this picture, so without it the page would
  // measure 0 by 0.
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

void EditTabPageLayerBase::GetMenuItemInfoList(std::list<MenuItemInfo>&) {}

// Paints from the bottom up into the layer's buffer and copies to the window last, so no
// half-drawn page is shown.
void EditTabPageLayerBase::OnRefresh() {
  if (!IsVisible() || !GetBuffer()) return;
  XELayerBase::OnDrawBackground(GetBuffer());
  for (XEControlContainer* container : mContainers) container->OnRefresh();
  OnPostDrawBackground(GetBuffer());
  UpdateAllControls();
  CopyToWindow(false);
}

void EditTabPageLayerBase::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode,
                                                        const Z52407::SSoundIndex&) {
  // Walks a copy, so a control list changed while synchronising cannot upset the loop.
  for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) SynchronizeControlWithParam(control, true);
}

bool EditTabPageLayerBase::CreateSublevelTab(const std::string& tabImage, int y, int tabWidth) {
  return CreateLowerTabStrip(tabImage, 7, y, tabWidth, 34, 5, false, 0);
}

bool EditTabPageLayerBase::CreateSublevelTabWithPageSelect(const std::string& tabImage, int y, int tabWidth,
                                                           int tabsPerGroup) {
  return CreateLowerTabStrip(tabImage, 5, y, tabWidth, 32, 3, true, tabsPerGroup);
}

bool EditTabPageLayerBase::CreateLowerTabStrip(const std::string& tabImage, int x, int y, int tabWidth,
                                             int tabHeight, int spacing, bool paging, int tabsPerGroup) {
  ResourceManager* cache = ResourceManager::GetInstance();
  // Width and height stay 0, so the control derives them itself, the height as half the picture's.
  stTabControlCreateParam record{};
  record.x = x;
  record.y = y;
  record.tabWidth = tabWidth;
  record.tabHeight = tabHeight;
  record.tabSpacing = spacing;
  record.firstTabOffset = 2;
  record.lastTabExtra = 4;
  record.tabBmp = cache ? cache->LoadImage(tabImage) : nullptr;
  record.backBmp = mBackBmp;
  // The same point as the strip's place, so it erases with the part of the page's background it
  // covers.
  record.backX = x;
  record.backY = y;
  record.paging = paging;
  record.tabsPerGroup = tabsPerGroup;
  record.maxWidth = paging ? 800 : 0;
  auto* tab = new CTabControl();
  // A strip that cannot be made would take presses it cannot answer.
  if (!tab->Create(record, -1, 0)) {
    // Not yet added to the page, so nobody else would delete it.
    delete tab;
    return false;
  }
  tab->Show(false);
  tab->mListener = this;
  tab->Enable(false);
  AddControl(tab, false);
  // OnDestroy deletes the strip through this pointer, its pages first, before removing the other
  // controls.
  mSublevelTab = tab;
  return true;
}

// Only records the switch; the strip changes pages at its next idle call.
bool EditTabPageLayerBase::SetActiveSublevelTabIndex(int index, bool redraw) {
  if (!mSublevelTab) return false;
  mSublevelTab->SetActivePageByIndex(std::clamp(index, 0, mSublevelTab->GetNumberOfPages()), redraw);
  return true;
}

XEStaticText* EditTabPageLayerBase::CreateLabel(XEControlCreater* creater, const SLabelInfo& info, int) {
  return creater->CreateLabel(info.x, info.y, info.text, info.width, 0, info.labelKind, 0, 0, -1);
}

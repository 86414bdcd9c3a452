/*
 * Lays out a compact sound browser with a category menu, a bank menu, a list and a scroll bar, and
 * keeps the menus in step with the filters in mData. A menu choice is written to mData, which is
 * then asked to update the browsers; UpdateBrowser copies the filters from there back into the
 * menus and marks an update as pending. The category menu offers ALL alone, so of the two menus
 * the bank menu is the one that can narrow the list. Both use -1 for ALL.
 */
#include "editor/browsers/SmallBlueBrowserLayer.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/BrowserControls.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "model/ISound.h"
#include "sections/IRemoteSynth.h"

#include <string>

namespace {

constexpr int kSmallListLines = 22;
constexpr int kSmallDropdownStyle = 11;

// Without the spaces a bank name is padded with.
std::string Trimmed(std::string name) {
  // A name of spaces alone becomes empty: find_last_not_of returns npos, and npos + 1 wraps to 0.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace

SmallBlueBrowserLayer::SmallBlueBrowserLayer(Z52407::IRemoteSynth* synth, BlueBrowserData* data,
                                             const std::string& title)
    : BlueBrowserBase(synth, data, title) {
  mViewLines = kSmallListLines;
  mViewColumns = 1;
}

bool SmallBlueBrowserLayer::OnCreate() {
  mUpdatePending = false;
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  browsers::AddLabel(this, factory, 13, 19, 100, "CATEGORY");
  browsers::AddLabel(this, factory, 123, 19, 100, "BANK");
  mCategoryList = browsers::Place(this, this, factory.CreateDropdownList(10, 30, kSmallDropdownStyle, kIdCategory));
  mBankList = browsers::Place(this, this, factory.CreateDropdownList(120, 30, kSmallDropdownStyle, kIdBank));
  mList = browsers::Place(this, this,
                          factory.CreateListControl(12, 58, 200, 316, 0, 1, kSmallListLines, false, kIdList));
  if (mList) mList->Enable(false);
  mScrollBar = browsers::Place(this, this, factory.CreateScrollBar(213, 58, 316, 1, 0, kIdScrollBar));
  if (mScrollBar) {
    mScrollBar->Enable(false);
    mScrollBar->SetPageSize(kSmallListLines, false);
  }
  CreateOKSwitch();
  CreateCancelSwitch();
  // These calls set the filters in mData to ALL before InitSoundListControl runs.
  UpdateCategorySwitch(true);
  UpdateSubCategorySwitch(false);
  UpdateBankSwitch(true);
  InitSoundListControl();
  return CTabPageLayer::OnCreate();
}

void SmallBlueBrowserLayer::UpdateCategorySwitch(bool) {
  if (!mCategoryList) return;
  mCategoryList->DeleteAllItems();
  mCategoryList->AddItem("ALL", true);
  mCategoryList->SetMinIntValue(-1, true);
  mCategoryList->SetMaxIntValue(-1, true);
  mCategoryList->SetIntValue(-1, true);
  mCategoryList->Disable(true);
  mData->mCategory = mCategoryList->GetIntValue();
}

void SmallBlueBrowserLayer::UpdateBankSwitch(bool reset) {
  // Done before the menu check so that the filter is reset even when there is no menu.
  if (reset) mData->mBank = -1;
  if (!mBankList) return;
  Z52407::IBankList* banks = mSynth->GetAllSounds(mSynth->GetSoundMode());
  const int count = banks ? static_cast<int>(banks->GetCount()) : 0;
  mBankList->DeleteAllItems();
  mBankList->AddItem("ALL", true);
  for (int i = 0; i < count; ++i) {
    Z52407::IBank* bank = banks->GetAt(static_cast<uint32_t>(i));
    // A missing bank still gets an item, with an empty name, so that the items after it keep
    // matching their bank positions.
    mBankList->AddItem(Trimmed(bank ? bank->GetName() : std::string()).c_str(), true);
  }
  mBankList->SetMinIntValue(-1, true);
  // With one bank or none there is nothing to choose, so ALL is the sole value; three banks give
  // -1 to 2.
  if (count < 2) {
    mBankList->SetMaxIntValue(-1, true);
    mBankList->Disable(true);
  } else {
    mBankList->SetMaxIntValue(count - 1, true);
    mBankList->Enable(true);
  }
  mBankList->SetIntValue(-1, true);
  mData->mBank = mBankList->GetIntValue();
}

void SmallBlueBrowserLayer::UpdateBrowser(bool reset) {
  if (reset) {
    UpdateCategorySwitch(true);
    UpdateSubCategorySwitch(false);
    UpdateBankSwitch(true);
  }
  if (mCategoryList) mCategoryList->SetIntValue(mData->mCategory, true);
  if (mBankList) mBankList->SetIntValue(mData->mBank, true);
  mUpdatePending = true;
}

void SmallBlueBrowserLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // A null control gets -1, matches neither menu and goes to the base class.
  const int id = control ? control->mId : -1;
  if (id != kIdCategory && id != kIdBank) {
    BlueBrowserBase::OnHfcCtrlIntValueChanged(control, value);
    return;
  }
  control->SetIntValue(value, true);
  (id == kIdCategory ? mData->mCategory : mData->mBank) = value;
  mData->UpdateAllBrowsers(nullptr, false);
}

/*
 * Builds three filter menus over a program list and asks for a refill of the list on every menu
 * choice. Each filter holds -1 for ALL, otherwise the category, sub-category or bank position that
 * a program must match. The menu handler only stores the new filter and requests the refill; a new
 * category also sets a flag, from which OnIdle rebuilds the sub-category menu. Filters and item
 * values identify a bank by its list position, while the calls that ask about selection or
 * numbering take a bank id.
 */
#include "editor/browsers/LoadProgramBrowser.h"

#include "editor/browsers/BrowserControls.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtilsSynth.h"
#include "model/ISound.h"
#include "model/XEUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMenuStyle = 12;
constexpr eMode kPrograms = eModeProgPlay;

// A list position of the program banks as a bank id: the GM banks follow the
// four user banks after two unused ids.
Z52407::eBankID BankIdOf(int position) { return static_cast<Z52407::eBankID>(position < 4 ? position : position + 2); }

}  // namespace

LoadProgramBrowser::LoadProgramBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                       const std::string& caption, bool topArea, bool extraRow)
    : RedBrowserBase(synth, targetMode, parameterId, caption, topArea, extraRow) {
  // OnCreate only clears flags, for banks that cannot be selected, so all of them, ALL included,
  // must start true.
  std::fill(std::begin(mBankEnabled), std::end(mBankEnabled), true);
}

bool LoadProgramBrowser::OnCreate() {
  XEControlCreater factory = Factory();
  AddLabel(factory, 13, 8, "CATEGORY");
  AddLabel(factory, 123, 8, "BANK");
  AddLabel(factory, 13, 43, "SUB CATEGORY");

  const auto menu = [&](int x, int y, int id) {
    return browsers::Place(this, this, factory.CreateDropdownList(x, y, kMenuStyle, id));
  };
  mCategoryList = menu(10, 19, kIdCategory);
  mBankList = menu(120, 19, kIdBank);
  mSubCategoryList = menu(10, 54, kIdSubCategory);
  if (!mCategoryList || !mBankList || !mSubCategoryList) return false;

  mCategoryList->AddItem("ALL", false);
  for (int i = 0; i < kCategories; ++i) {
    std::string name;
    XEUtils::GetCategoryName(name, mSynth, kPrograms, i, true);
    mCategoryList->AddItem(name.c_str(), false);
  }
  // ALL is the first item and stands for -1, so the eight categories after it stand for 0 to 7.
  mCategoryList->SetMinIntValue(-1, false);
  mCategoryList->SetMaxIntValue(kCategories - 1, false);
  mCategoryList->SetIntValue(-1, false);

  mBankList->AddItem("ALL", false);
  int banks = 0;
  if (Z52407::IBankList* list = mSynth->GetAllSounds(kPrograms)) {
    // The clamp keeps j + 1 inside mBankEnabled: 15 banks use flags 1 to 15. Without a bank list
    // the count stays 0 and the menu's maximum becomes -1, leaving ALL alone.
    banks = static_cast<int>(std::min<uint32_t>(list->GetCount(), kMaxBanks));
    for (int j = 0; j < banks; ++j) {
      mBankList->AddItem(list->GetAt(static_cast<uint32_t>(j))->GetName().c_str(), false);
      if (!mSynth->IsEnableProgramChangeBank(kPrograms, BankIdOf(j))) mBankEnabled[j + 1] = false;
    }
  }
  mBankList->SetEnableParameterList(mBankEnabled, kMaxBanks);
  mBankList->SetMinIntValue(-1, false);
  mBankList->SetMaxIntValue(banks - 1, false);
  mBankList->SetIntValue(-1, false);

  FillSubCategoryItems();
  return RedBrowserBase::OnCreate();
}

void LoadProgramBrowser::FillSubCategoryItems() {
  mSubCategoryList->AddItem("ALL", false);
  for (int i = 0; i < kCategories; ++i) {
    std::string name;
    XEUtils::GetSubCategoryName(name, mSynth, kPrograms, mCategoryFilter, i, true);
    mSubCategoryList->AddItem(name.c_str(), false);
  }
  mSubCategoryList->SetMinIntValue(-1, false);
  mSubCategoryList->SetMaxIntValue(kCategories - 1, false);
  mSubCategoryList->SetIntValue(-1, true);
}

void LoadProgramBrowser::UpdateSubCategoryList() {
  if (!mSubCategoryList) return;
  // FillSubCategoryItems adds to what is there, so the old items must go first or ALL and the
  // names would appear twice.
  mSubCategoryList->DeleteAllItems();
  FillSubCategoryItems();
}

void LoadProgramBrowser::InitListControl() {
  Z52407::IBankList* banks = mSynth->GetAllSounds(kPrograms);
  if (!banks || !mList) return;
  ClearList();
  for (uint32_t i = 0; i < banks->GetCount(); ++i) {
    Z52407::IBank* bank = banks->GetAt(i);
    if (!bank) continue;
    const Z52407::eBankID bankId = BankIdOf(static_cast<int>(i));
    const bool selectable = mSynth->IsEnableProgramChangeBank(kPrograms, bankId);
    for (uint32_t j = 0; j < bank->GetCount(); ++j) {
      Z52407::ISound* sound = bank->GetAt(j);
      uint8_t byte = 0;
      if (!sound || sound->RawGet(&byte, kCategoryByte, 1) != 1) continue;
      // Categories above 7 are counted as 7. A byte of 0x4A holds category 10, which becomes 7,
      // and sub-category 2.
      const int category = std::min(byte & 0x1F, kCategories - 1);
      const int sub = byte >> 5;
      if (mCategoryFilter != -1 && mCategoryFilter != category) continue;
      if (mSubCategoryFilter != -1 && mSubCategoryFilter != sub) continue;
      if (mBankFilter != -1 && mBankFilter != static_cast<int>(i)) continue;
      std::string caption = XEUtils::GetBankProgNumberAsString(mSynth, kPrograms, bankId, static_cast<int>(j));
      if (selectable) caption.append(" ").append(sound->GetName());
      // The value is built from the list position, not the bank id: program 5 of the bank at
      // position 4 is 128 x 4 + 5 = 517, although BankIdOf gives that bank id 6.
      AddListItem(caption, static_cast<int>(128 * i + j), selectable);
    }
  }
  ResetScroll();
}

void LoadProgramBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && (control == mCategoryList || control == mBankList || control == mSubCategoryList)) {
    auto* menu = static_cast<XEDropdownList*>(control);
    menu->SetIntValue(value, true);
    if (menu == mSubCategoryList) {
      mSubCategoryFilter = menu->GetIntValue();
    } else if (menu == mCategoryList) {
      // A sub-category choice belongs to the old category, so a real change drops it back to ALL;
      // picking the same category again keeps it.
      if (menu->GetIntValue() != mCategoryFilter) {
        mCategoryFilter = menu->GetIntValue();
        mSubCategoryFilter = -1;
        mRebuildSubCategories = true;
      }
    } else {
      mBankFilter = menu->GetIntValue();
    }
    RequestInitListControl();
  }
  RedBrowserBase::OnHfcCtrlIntValueChanged(control, value);
}

void LoadProgramBrowser::OnIdle(unsigned long ms) {
  RedBrowserBase::OnIdle(ms);
  if (mRebuildSubCategories) {
    mRebuildSubCategories = false;
    UpdateSubCategoryList();
  }
}

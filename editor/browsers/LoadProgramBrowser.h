#pragma once
// The picker of the program a combination timbre or a multi track plays:
// every program of every program bank, by bank, number and name, filtered by
// category, sub-category and bank. An item stands for 128 x the bank's list
// position + the program, the coding of the timbres' and tracks' program
// parameters; a bank that cannot be selected is shown by numbers only and
// cannot be picked.

#include "editor/browsers/RedBrowserBase.h"

class LoadProgramBrowser : public RedBrowserBase {
public:
  enum : int { kIdCategory = 256, kIdBank = 257, kIdSubCategory = 258 };
  // Where a stored program keeps its category byte (low 5 bits the
  // category, high 3 bits the sub-category).
  static constexpr unsigned kCategoryByte = 650;
  static constexpr int kCategories = 8;
  static constexpr int kMaxBanks = 15;

  LoadProgramBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                     bool topArea, bool extraRow);

  bool OnCreate() override;
  void OnIdle(unsigned long ms) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void InitListControl() override;
  // Rebuilds the sub-category menu for the current category filter.
  virtual void UpdateSubCategoryList();

  int GetCategoryFilter() const { return mCategoryFilter; }
  int GetSubCategoryFilter() const { return mSubCategoryFilter; }
  int GetBankFilter() const { return mBankFilter; }
  XEDropdownList* GetCategoryMenu() const { return mCategoryList; }
  XEDropdownList* GetBankMenu() const { return mBankList; }
  XEDropdownList* GetSubCategoryMenu() const { return mSubCategoryList; }

private:
  void FillSubCategoryItems();

  int mCategoryFilter = -1;
  int mSubCategoryFilter = -1;
  int mBankFilter = -1;
  XEDropdownList* mCategoryList = nullptr;
  XEDropdownList* mBankList = nullptr;
  XEDropdownList* mSubCategoryList = nullptr;
  // Flag 0 is the menu's "ALL", flag j + 1 bank j; the bank menu reads them.
  bool mBankEnabled[kMaxBanks + 1];
  bool mRebuildSubCategories = false;
};

#pragma once
// The compact sound browser: a category and a bank dropdown instead of the
// switch groups, one column of 22 lines, no sub-category and no display of
// the selected sound. The category dropdown offers only "ALL".

#include "editor/browsers/BlueBrowserBase.h"

class XEDropdownList;

class SmallBlueBrowserLayer : public BlueBrowserBase {
public:
  enum : int { kIdCategory = 1001, kIdBank = 1002 };

  SmallBlueBrowserLayer(Z52407::IRemoteSynth* synth, BlueBrowserData* data, const std::string& title);

  // Unlike the large page it keeps the selection it finds.
  bool OnCreate() override;
  // A dropdown's choice becomes its filter; the scroll bar as in the base.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

  void UpdateBrowser(bool reset) override;
  void UpdateCategorySwitch(bool reset) override;
  void UpdateSubCategorySwitch(bool) override {}
  void UpdateBankSwitch(bool reset) override;

  XEDropdownList* GetCategoryList() const { return mCategoryList; }
  XEDropdownList* GetBankList() const { return mBankList; }

private:
  XEDropdownList* mCategoryList = nullptr;
  XEDropdownList* mBankList = nullptr;
};

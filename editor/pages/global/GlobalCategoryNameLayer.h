#pragma once
// The names of the categories: the eight main categories of programs or of
// combinations, and the eight sub-categories of the main category pressed,
// which the user renames. The names stay in the editor's copy of the global
// data until it is transmitted.

#include "editor/pages/global/GlobalPageLayerBase.h"

#include <string>

class CHfcCtrlCharEditText;
class XEStaticText;

class GlobalCategoryNameLayer : public GlobalPageLayerBase {
public:
  enum eCAT_TYPE { kProgram = 0, kCombination = 1 };
  static constexpr int kModeId = static_cast<int>(0x88000000u);
  static constexpr int kCategoryCount = 8;
  static constexpr size_t kNameLength = 24;

  explicit GlobalCategoryNameLayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // Only the names' fields: the text, cut to 24 characters, is shown and stored.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
  // A press on a main category's name shows its sub-categories.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;

  static int GetMainCatIdTop(int kind);
  static int GetSubCatIdTop(int kind, int mainCategory);
  std::string GetSectionLabel() const;
  std::string GetSectionLabel2() const;

  CHfcCtrlCharEditText* MainCatEdit(int i) const { return mMainCatEdits[i]; }
  CHfcCtrlCharEditText* SubCatEdit(int i) const { return mSubCatEdits[i]; }
  XEStaticText* MainCatLabel() const { return mMainCatLabel; }
  XEStaticText* SubCatLabel() const { return mSubCatLabel; }

private:
  void CreateEditControls();
  void ChangeNewMainCategory();
  void ChangeNewSubCategory();

  int mCatType = kProgram;
  int mMainCatIdTop = GetMainCatIdTop(kProgram);
  int mSubCatIdTop = GetSubCatIdTop(kProgram, 0);
  int mMainCatIndex = 0;
  CHfcCtrlCharEditText* mMainCatEdits[kCategoryCount] = {};
  CHfcCtrlCharEditText* mSubCatEdits[kCategoryCount] = {};
  XEStaticText* mMainCatLabel = nullptr;
  XEStaticText* mSubCatLabel = nullptr;
  std::string mMainCatNames[kCategoryCount];
};

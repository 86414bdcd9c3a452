#pragma once
// The sound browser the main window opens: three groups of filter switches
// (category, sub-category, bank), each with "ALL" first and lit as a set of
// radio buttons, a three-column list of the sounds, a display of the
// selected sound, OK and Cancel. A filter change rebuilds the list on the
// next idle tick, once however many changes came in between; when the
// rebuilt list no longer holds the auditioned sound the audition ends.

#include "editor/browsers/BlueBrowserBase.h"

#include <array>

class CHfcCtrlTextSwitch;
class XEStaticText;

class BigBlueBrowserLayer : public BlueBrowserBase {
public:
  enum : int { kIdCategory = 1001, kIdBank = 1002, kIdSubCategory = 1003, kIdSoundText = 1007, kIdCategoryText = 1008 };
  static constexpr int kCategorySwitches = 9;
  static constexpr int kSubCategorySwitches = 9;
  static constexpr int kBankSwitches = 16;
  static constexpr int kFirstSubCategory = kCategorySwitches;
  static constexpr int kFirstBank = kCategorySwitches + kSubCategorySwitches;
  static constexpr int kSwitchCount = kFirstBank + kBankSwitches;

  BigBlueBrowserLayer(Z52407::IRemoteSynth* synth, BlueBrowserData* data, const std::string& title);

  bool OnCreate() override;
  // A filter switch lights alone in its group and sets its filter.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;

  void UpdateBrowser(bool reset) override;
  // The base's selection, then the two display lines.
  void OnUpdateSelection() override;
  void UpdateCategorySwitch(bool reset) override;
  void UpdateSubCategorySwitch(bool reset) override;
  void UpdateBankSwitch(bool reset) override;

  // Switch `index` of a group (0 "ALL"); null outside the group.
  CHfcCtrlTextSwitch* CategorySwitch(int index) const { return Switch(0, kCategorySwitches, index); }
  CHfcCtrlTextSwitch* SubCategorySwitch(int index) const { return Switch(kFirstSubCategory, kSubCategorySwitches, index); }
  CHfcCtrlTextSwitch* BankSwitch(int index) const { return Switch(kFirstBank, kBankSwitches, index); }
  XEStaticText* SoundText() const { return mSoundText; }
  XEStaticText* CategoryText() const { return mCategoryText; }
  bool FiltersEnabled() const { return mFiltersEnabled; }

private:
  CHfcCtrlTextSwitch* Switch(int first, int count, int index) const {
    return index >= 0 && index < count ? mSwitches[static_cast<size_t>(first + index)] : nullptr;
  }
  void CreateSwitchGroup(int first, int count, int x, int y, const char* strip, int id);
  // Lights the switch of the group that stands for the filter.
  void LightGroup(int first, int count, int filter);
  // Every switch of the group blank and disabled (songs have no filters).
  void BlankGroup(int first, int count);
  void SetSwitch(int position, const std::string& caption, bool enabled);

  std::array<CHfcCtrlTextSwitch*, kSwitchCount> mSwitches{};
  bool mFiltersEnabled = true;
  XEStaticText* mSoundText = nullptr;
  XEStaticText* mCategoryText = nullptr;
};

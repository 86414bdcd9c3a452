#pragma once
// The dialog that writes the edited sound (the current sound mode's edit
// buffer) into the instrument's memory: its category, sub-category and new
// name, then the destination bank and number, whose present sound is shown
// so that the user sees what will be overwritten. In Multi mode only the
// name: the song is written to its own place.

#include "editor/shell/CTabPageLayer.h"

#include <string>

class CHfcCtrlSwitch;

class WriteBrowser : public CTabPageLayer {
public:
  enum : int {
    kIdCategory = 0,
    kIdSubCategory = 1,
    kIdName = 2,
    kIdBank = 3,
    kIdNumber = 4,
    kIdSave = 1010,
    kIdCancel = 1011,
  };
  static constexpr int kBankCount = 15;

  // The integer is not used.
  WriteBrowser(Z52407::IRemoteSynth* synth, int unused, const std::string& title);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // Save (inside the switch) and Cancel; every press is left to the control.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  // The number field takes no double click.
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int mods) override;

  void OnSave();
  void OnCancel() { EndModal(); }
  // The number field shows the destination's number and present name.
  void UpdateDestinationSound();
  // The category's sub-category names, the chosen position kept.
  void UpdateSubCategory();
  void CreateSaveSwitch();
  void CreateCancelSwitch();

private:
  int Value(int id);

  bool mBankEnabled[kBankCount] = {};
  CHfcCtrlSwitch* mSave = nullptr;
  CHfcCtrlSwitch* mCancel = nullptr;
};

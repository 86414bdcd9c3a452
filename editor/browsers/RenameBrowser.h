#pragma once
// The dialog that renames the current drum kit, external-control setup or
// arpeggio pattern: one field with the present name; OK stores the new name
// in the item's record and sends the item (for the setups the global data
// that holds them) to the instrument.

#include "editor/shell/CTabPageLayer.h"

#include <string>

class CHfcCtrlSwitch;

namespace Z52407 {
class IGlobalArraySection;
}

class RenameBrowser : public CTabPageLayer {
public:
  enum : int { kKindDrumKit = 0, kKindExtControl = 1, kKindArpPattern = 2 };
  enum : int { kIdName = 0, kIdOK = 1010, kIdCancel = 1011 };

  RenameBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& title);

  bool OnCreate() override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // OK and Cancel; every press is left to the control.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;

  void OnOK();
  void OnCancel() { EndModal(); }
  void CreateOKSwitch();
  void CreateCancelSwitch();

private:
  Z52407::IGlobalArraySection* Section() const;

  int mKind;
  CHfcCtrlSwitch* mOK = nullptr;
  CHfcCtrlSwitch* mCancel = nullptr;
};

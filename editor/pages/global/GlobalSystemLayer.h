#pragma once
// The Global tab's system page, the part every model shares: its utility
// menu and the master-tune label, which shows the tuning reference in Hz
// and follows every synchronisation of the page. The model's page builds
// the controls.

#include "editor/pages/global/GlobalPageLayerBase.h"

#include <string>

class GlobalSystemLayer : public GlobalPageLayerBase {
public:
  static constexpr int kMasterTuneLabelId = 0x100001;
  static constexpr int32_t kMasterTuneId = static_cast<int32_t>(0x80000100u);

  explicit GlobalSystemLayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

  bool OnCreate() override = 0;
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection* section, int paramId) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  virtual bool CreateSetupControls() = 0;

  // "Master Tune [<Hz with two decimals>Hz]" for the setting, clamped to
  // -50 ... +50 cents.
  static std::string MasterTuneText(int cents);
  // Rewrites the label from the stored setting; nothing without the label.
  void UpdateMasterTuneLabel();
};

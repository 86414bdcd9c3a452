#pragma once
// The Program tab's master-effect page: the master-effect page of the
// program play buffer, its panel 20 pixels right of the other modes'.

#include "editor/pages/program/MasterFXLayerBase.h"

class ProgMasterFXLayer : public MasterFXLayerBase {
public:
  static constexpr int kMFX1TypeId = 0xA00;
  static constexpr int kMFX2TypeId = 0xA01;
  static constexpr int kTFXTypeId = 0xD00;
  static constexpr int kMFXChainId = 0xA06;
  static constexpr int kChainFormId = 1071;

  explicit ProgMasterFXLayer(Z52407::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int index) const override;
};

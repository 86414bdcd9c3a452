#pragma once
// The master-effect pages of the Combination and SEQ tabs: the master
// effects and the total effect of the current combination or song.

#include "editor/pages/program/MasterFXLayerBase.h"

class CombiMasterFXLayer : public MasterFXLayerBase {
public:
  explicit CombiMasterFXLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int index) const override;
};

class MultiMasterFXLayer : public MasterFXLayerBase {
public:
  explicit MultiMasterFXLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int index) const override;
};

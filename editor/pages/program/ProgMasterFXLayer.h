#pragma once
// The Program tab's master-effect page: the routing of the two master
// effects and the total effect with their types, switches, the two returns
// and the master level; the routing picture shows the master effects' chain,
// or the line of a double-size MFX1 that takes MFX2's place. Its lower tab
// holds the chain page and one effect page each for MFX1, MFX2 and TFX.

#include "editor/shell/EditTabPageLayerBase.h"

class CHfcWindow;
class EffectEditLayer;

class ProgMasterFXLayer : public EditTabPageLayerBase {
public:
  static constexpr int kMFX1TypeId = 0xA00;
  static constexpr int kMFX2TypeId = 0xA01;
  static constexpr int kTFXTypeId = 0xD00;
  static constexpr int kMFXChainId = 0xA06;
  static constexpr int kChainFormId = 1071;
  // The effect pages' order in the lower tab after the chain page.
  enum { kMFX1 = 0, kMFX2 = 1, kTFX = 2, kEffectPages = 3 };

  explicit ProgMasterFXLayer(Z52407::IRemoteSynth* synth);

  using CTabPageLayer::Create;
  // Over "Background_MainTab_Large"; false when the picture or the layer
  // cannot be made.
  bool Create(CHfcWindow* window);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* buffer) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // Of the program play section only.
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;

  EffectEditLayer* GetMasterFXEditLayer(int index) const;

private:
  void CreateSublevelTab();

  EffectEditLayer* mMasterFXEditLayer[kEffectPages] = {};
};

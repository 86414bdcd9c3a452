#pragma once
// The Program tab's insert-effect page: how the oscillators feed the five
// insert effects (the routing picture with each effect's type and switch),
// the oscillators' sends to the master effects, and a lower tab with the
// oscillators' bus select, the insert effects' setup and one effect page for
// each of IFX1-IFX5. An effect page is rebuilt when its type, or the type of
// the effect before it, changes in the program.

#include "editor/shell/EditTabPageLayerBase.h"

class CHfcWindow;
class EffectEditLayer;

class ProgInsertFXLayer : public EditTabPageLayerBase {
public:
  using EditTabPageLayerBase::CreateSublevelTab;
  static constexpr int kIFXCount = 5;
  static constexpr int kIFXTypeId = 0x400;      // IFX1; IFX5 at 0x404
  static constexpr int kIFXSwitchId = 0x405;    // IFX1; IFX5 at 0x409
  static constexpr int kOSCBusId = 0x103;       // L/R, IFX1-IFX5, Off
  static constexpr int kUseDrumKitId = 0x105;
  static constexpr int kRoutingGraphId = 84016;
  // The oscillators' sends to MFX1 and MFX2, in the program edit buffer.
  static constexpr int kOSC1SendIds[2] = {0xF03, 0xF04};
  static constexpr int kOSC2SendIds[2] = {0x1F03, 0x1F04};
  static constexpr int kBusSelectFormId = 1069;
  static constexpr int kIFXSetupFormId = 1070;

  explicit ProgInsertFXLayer(Z52407::IRemoteSynth* synth);

  using CTabPageLayer::Create;
  // Over "Background_MainTab_Large"; false when the picture or the layer
  // cannot be made.
  bool Create(CHfcWindow* window);

  bool Show(bool redraw) override;
  bool OnCreate() override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // Of the program play section only: the oscillator section's ids of the
  // same numbers are LFO parameters.
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  // The sends apply only where the oscillators go to the main outputs or
  // nowhere, and oscillator 2's only in Double mode; a drum kit's own
  // routing takes them all.
  virtual void UpdateControlStatus();

  EffectEditLayer* GetIFXEditLayer(int slot) const;

private:
  void CreateIFXControls();
  void CreateBusControls();
  void CreateSublevelTab();
  Z52407::ISection* PlaySection() const;

  EffectEditLayer* mIFXEditLayer[kIFXCount] = {};
};

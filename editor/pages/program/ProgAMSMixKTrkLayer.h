#pragma once
// The Program AMS mixer and key-track page: for each oscillator a box with
// its two AMS mixers' type lists and a picture of each mixer's signal flow,
// which follows the type at once; three form-built sub-pages below (each
// oscillator's mixers, the two common keyboard tracks). The window keeps the
// tracks' break keys in order (KeyTrackOrder), also before the page is made.

#include "editor/pages/program/ProgEditLayer.h"

class ProgAMSMixKTrkLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  static constexpr int kMixerTypeIds[4] = {0x1000, 0x1100, 0x2000, 0x2100};
  static constexpr int kPictureId = 0x10840;  // + 2 x oscillator + mixer
  static constexpr int kPictureFrames = 7;

  explicit ProgAMSMixKTrkLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void UpdateControlStatus() override;
  // At once, also while hidden: the pictures follow every change.
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;

private:
  void CraeteControls();
  void CreateSublevelTab();
  // The picture of the mixer whose type parameter has the id shows the type;
  // a value that is no type shows none.
  void UpdateMixerType(int paramId);
};

#pragma once
// The Program Amp page: for each oscillator's amplifier its level, pan and
// pan modulation beside the amp envelope graph, and four form-built
// sub-pages below (key track and modulation, EG values, of each amp). The
// window keeps the amp key-track break keys in order (KeyTrackOrder), also
// before the page is made.

#include "editor/pages/program/ProgEditLayer.h"

class XEControlCreater;

class ProgAmpLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  static constexpr int kLevelId = 0xC00;  // Amp2: + 0x1000
  static constexpr int kPanId = 0xF00;
  static constexpr int kPanAMSSourceId = 0xF01;
  static constexpr int kPanAMSIntensityId = 0xF02;
  static constexpr int kUseDrumKitId = 0xF05;  // Amp1 only
  static constexpr int kEGGraphId = 0x19200;    // + amp

  explicit ProgAmpLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void UpdateControlStatus() override;

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreateAmpEGControl(int amp, int x, int y, XEControlCreater* creater, XEControlContainer* group);
};

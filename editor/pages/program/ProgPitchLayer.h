#pragma once
// The Program tab's Pitch page: for each oscillator the multisample (a drum
// kit in Drums mode) of each of the four velocity layers, and the pitch
// envelope as a graph; below, the oscillator and pitch sub-pages.

#include "editor/pages/program/ProgEditLayer.h"

class XEControlCreater;

class ProgPitchLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  static constexpr int kPitchEGId = 0x10000;
  static constexpr int kLayerCount = 4;
  // The velocity layer's first parameter (its switch): + 1 its bank, + 2 its
  // multisample; + kOSC2Offset for oscillator 2.
  static constexpr int LayerSwitchId(int osc, int layer) { return 0x300 + 6 * layer + kOSC2Offset * osc; }
  // The box kinds that open the drum-kit and the multisample browser.
  static constexpr unsigned kDrumKitSelector = 0, kMultisampleSelector = 3;
  // The pitch EG's points: their level and time parameters (-1: none).
  static constexpr int kLevelIds[6] = {0x100, 0x102, 0x104, -1, -1, 0x107};
  static constexpr int kTimeIds[6] = {-1, 0x101, 0x103, 0x105, -1, 0x106};

  explicit ProgPitchLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // The multisample boxes open the browser of what they hold now: drum kits
  // in Drums mode, multisamples otherwise.
  void UpdateControlStatus() override;

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreatePitchEGControl(int x, int y, XEControlCreater* creater, XEControlContainer* group);
  unsigned SelectorKind() const;
};

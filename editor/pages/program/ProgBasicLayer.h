#pragma once
// The Program tab's Basic page: the oscillator mode, the scale, the
// half-damper switch and the key zones of the oscillators over a keyboard
// picture, with the voice assignment, controller and arpeggiator sub-pages
// below. The page keeps every key zone ordered (bottom key <= top key) and
// offers the OSC2 zone only while the program is in Double mode.

#include "editor/pages/program/ProgEditLayer.h"

class Z63ZoneSlopeBar;

class ProgBasicLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  static constexpr int kZoneBarId = 0x40000;  // + the zone's index
  static constexpr int kZoneCount = 3;
  // The zones' parameters, by index: OSC1, OSC2 and the row labelled "Hold".
  static constexpr int kBottomKeyIds[kZoneCount] = {0x12, 0x14, 0xD};
  static constexpr int kTopKeyIds[kZoneCount] = {0x13, 0x15, 0xE};
  static constexpr int kArpeggiatorTab = 2;

  explicit ProgBasicLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection* section, int id) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void UpdateControlStatus() override;

  // Writes a key of a zone, held at the zone's other end; any other id
  // writes nothing.
  void ApplyKeyValueChange(int id, int value);
  Z63ZoneSlopeBar* GetZoneBar(int index) const;

private:
  void CreateControls();
  void CreateKeyZoneControls();
  void CreateSublevelTab();
  void UpdateOSCModeSelector();

  Z63ZoneSlopeBar* mZoneBars[kZoneCount] = {};
};

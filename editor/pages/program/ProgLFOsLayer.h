#pragma once
// The Program LFO page: the five LFOs of a program side by side (LFO1 and
// LFO2 of each oscillator and the common LFO) with waveform, frequency,
// start phase and shape, over five lower tabs with the rest of each LFO's
// settings. The OSC2 LFOs follow only their descriptors.

#include "editor/pages/program/ProgEditLayer.h"

class ProgLFOsLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  // The three groups and their LFO columns: a column's four parameters, in
  // the order waveform, frequency, start phase, shape.
  struct SLFOColumn {
    const char* title;
    int ids[4];
  };
  static constexpr int kGroupCount = 3;
  static constexpr const char* kGroupTitles[kGroupCount] = {"OSC1", "OSC2", "Common"};
  static constexpr int kGroupWidths[kGroupCount] = {304, 304, 184};
  static constexpr SLFOColumn kColumns[kGroupCount][2] = {
      {{"LFO1", {0x400, 0x403, 0x404, 0x405}}, {"LFO2", {0x500, 0x503, 0x504, 0x505}}},
      {{"LFO1", {0x1400, 0x1403, 0x1404, 0x1405}}, {"LFO2", {0x1500, 0x1503, 0x1504, 0x1505}}},
      {{"LFO", {0x200, 0x202, 0x203, 0x204}}, {nullptr, {}}},
  };
  static constexpr const char* kRowTitles[4] = {"Waveform", "Frequency", "Start Phase", "Shape"};
  // The lower tabs' forms, in tab order, all in the program edit buffer.
  static constexpr int kUIFormId[5] = {1057, 1058, 1059, 1060, 1061};

  explicit ProgLFOsLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;

private:
  void CreateLFOsControls();
  void CreateSublevelTab();
};

// The settings window's controls and where they lie: three panes under a
// tab control, the Cancel, Set and OK buttons below them.

#include "host/KnobModes.h"
#include "host/RenderPath.h"
#include "host/SettingsWindow.h"

#include <string>

namespace {

// Fields start 4 to the right of where labels end (24 + 132 = 156), and rows of height 24 at a
// step of 34 leave a gap of 10.
constexpr int32_t kLabelLeft = 24;
constexpr int32_t kLabelWidth = 132;
constexpr int32_t kFieldLeft = 160;
constexpr int32_t kFieldRight = 496;
constexpr int32_t kFirstRow = 52;
constexpr int32_t kRowStep = 34;
constexpr int32_t kRowHeight = 24;

tagHfcRect Box(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }

// Rows count from 0 in each pane: row 0 starts at 52, row 3 at 52 + 3 * 34 = 154.
int32_t RowTop(int32_t row) { return kFirstRow + row * kRowStep; }

// All labels share one signature, so the id alone tells them apart; the callers use 10 to 15, 20
// to 23 and 30 to 31 for panes 1, 2 and 3.
void AddLabel(CSettingsControls& c, int32_t pane, int32_t row, int32_t id, const char* text) {
  SettingsControl label;
  label.kind = SettingsControlKind::StaticText;
  label.signature = kSettingsLabel;
  label.id = id;
  label.pane = pane;
  label.bounds = Box(kLabelLeft, RowTop(row), kLabelLeft + kLabelWidth, RowTop(row) + kRowHeight);
  label.text = text;
  c.Add(label);
}

// Range, value and visibility keep their SettingsControl defaults; a caller that needs others sets
// them afterwards through Find.
void AddControl(CSettingsControls& c, SettingsControlKind kind, uint32_t signature, int32_t id, int32_t pane,
                tagHfcRect bounds, const std::string& text = "") {
  SettingsControl control;
  control.kind = kind;
  control.signature = signature;
  control.id = id;
  control.pane = pane;
  control.bounds = bounds;
  control.text = text;
  c.Add(control);
}

void AddPopupRow(CSettingsControls& c, int32_t pane, int32_t row, uint32_t signature, int32_t id, int32_t labelId,
                 const char* label) {
  AddLabel(c, pane, row, labelId, label);
  AddControl(c, SettingsControlKind::Popup, signature, id, pane,
             Box(kFieldLeft, RowTop(row), kFieldRight, RowTop(row) + kRowHeight));
}

void BuildAudioPane(CSettingsControls& c) {
  AddPopupRow(c, 1, 0, kSettingsOutput, 0, 10, "Output device");
  AddPopupRow(c, 1, 1, kSettingsStream, 0, 11, "Format");
  AddLabel(c, 1, 2, 12, "Buffer size");
  // Row 2 is shared from left to right by the slider, the frame count, the milliseconds and their
  // unit, so widening one means moving its neighbours.
  AddControl(c, SettingsControlKind::Slider, kSettingsBufferSize, 0, 1, Box(kFieldLeft, RowTop(2), 340, RowTop(2) + kRowHeight));
  AddControl(c, SettingsControlKind::StaticText, kSettingsStaticText, 0, 1, Box(348, RowTop(2), 408, RowTop(2) + kRowHeight), "(0)");
  AddControl(c, SettingsControlKind::StaticText, kSettingsStaticText, 1, 1, Box(410, RowTop(2), 462, RowTop(2) + kRowHeight), "0.00");
  AddControl(c, SettingsControlKind::StaticText, kSettingsLabel, 13, 1, Box(464, RowTop(2), kFieldRight, RowTop(2) + kRowHeight), "ms");
  AddPopupRow(c, 1, 3, kSettingsChannels, 0, 14, "Output channels");
  AddPopupRow(c, 1, 4, kSettingsClock, 0, 15, "Clock source");
  AddControl(c, SettingsControlKind::StaticText, kSettingsNoDevice, 0, 1,
             Box(kLabelLeft, RowTop(5), kFieldRight, RowTop(5) + 2 * kRowHeight), kNoOutputDeviceText);
}

void BuildMidiPane(CSettingsControls& c) {
  AddPopupRow(c, 2, 0, kSettingsMidi, 0, 20, "MIDI input 1");
  AddPopupRow(c, 2, 1, kSettingsMidi, 1, 21, "MIDI input 2");
  AddPopupRow(c, 2, 2, kSettingsMidi, 2, 22, "MIDI input 3");
  // The clock-sync popup has the inputs' signature, so a loop over the inputs must stop at id 2.
  AddPopupRow(c, 2, 3, kSettingsMidi, kSettingsMidiClockId, 23, "MIDI clock sync");
}

void BuildControllerPane(CSettingsControls& c) {
  AddControl(c, SettingsControlKind::Checkbox, kSettingsAutoStop, 0, 3,
             Box(kLabelLeft, RowTop(0), kFieldRight, RowTop(0) + kRowHeight),
             "Stop playing when the CPU load reaches the limit");
  c.Find(kSettingsAutoStop).maximum = 1;
  AddLabel(c, 3, 1, 30, "CPU load limit");
  // Filled in by hand because AddControl takes no range or value.
  SettingsControl percentage;
  percentage.kind = SettingsControlKind::Slider;
  percentage.signature = kSettingsStopPercentage;
  percentage.pane = 3;
  percentage.bounds = Box(kFieldLeft, RowTop(1), 420, RowTop(1) + kRowHeight);
  percentage.maximum = 100;
  percentage.value = 100;
  c.Add(percentage);
  // This text is written separately from the slider's starting value of 100, so the two must be
  // changed together.
  AddControl(c, SettingsControlKind::StaticText, kSettingsStaticText, 2, 3,
             Box(428, RowTop(1), kFieldRight, RowTop(1) + kRowHeight), "100%");
  AddPopupRow(c, 3, 2, kSettingsKnobMode, 0, 31, "Knob mode");
  SettingsControl& knob = c.Find(kSettingsKnobMode);
  // Items are appended in mode order, so an item's position follows from its mode number;
  // SyncPopup comes after the loop, when the list is complete.
  for (int32_t mode = 0; mode < kKnobModeCount; ++mode) CSettingsControls::AppendItem(knob, KnobModeName(mode));
  c.SyncPopup(knob);
}

void InstallRenderPathHooks() {
  RenderPathWindowHooks hooks;
  hooks.recoverAfterCancel = recoverAfterCancel;
  hooks.setupPressed = [](bool writeFile) { setupPressed(writeFile); };
  // The hook passes no device and has the arguments in another order; the device is looked up at
  // each call, so a later change of device is followed.
  hooks.SetFrameSizeControlByFrameSizeValue = [](uint32_t frames, const platform::SAudioFormat& format) {
    SetFrameSizeControlByFrameSizeValue(getCurrentAudioDeviceID(), format, frames);
  };
  SetRenderPathWindowHooks(hooks);
}

}  // namespace

// Starts from an empty model, so a second call rebuilds the controls instead of adding duplicates.
// The hooks go in last, when the controls they reach exist.
void createSettingWindow() {
  CSettingsControls& c = getSettingWindow();
  c = CSettingsControls();
  AddControl(c, SettingsControlKind::Tab, kSettingsTab, 0, 0, Box(10, 10, 510, 38), "Audio\tMIDI\tController");
  c.Find(kSettingsTab).minimum = 1;
  c.Find(kSettingsTab).maximum = 3;
  // A pane's id, its pane number and the tab's value are the same number, 1 to 3; pane 0 marks
  // controls outside the panes.
  for (int32_t pane = 1; pane <= 3; ++pane) {
    AddControl(c, SettingsControlKind::Pane, kSettingsPane, pane, pane, Box(10, 38, 510, 262));
  }
  BuildAudioPane(c);
  BuildMidiPane(c);
  BuildControllerPane(c);
  AddControl(c, SettingsControlKind::Button, kSettingsCancel, 0, 0, Box(250, 274, 330, 302), "Cancel");
  AddControl(c, SettingsControlKind::Button, kSettingsSet, 0, 0, Box(340, 274, 420, 302), "Set");
  AddControl(c, SettingsControlKind::Button, kSettingsOK, 0, 0, Box(430, 274, 510, 302), "OK");
  // Must follow the last Add. Pane 0 (the tab and buttons) and pane 1 are shown, 2 and 3 hidden,
  // which agrees with the tab value set next.
  for (SettingsControl& control : c.All()) control.visible = control.pane <= 1;
  c.Find(kSettingsTab).value = 1;
  ResetSettingsWindowState();
  InstallRenderPathHooks();
}

#pragma once
// The user tunings: four octave scales of twelve notes and one scale with a
// value for every key, in cents. One keyboard of twelve fields edits the
// octave scale chosen in a list, another the octave of the all-notes scale
// chosen below it; a choice binds the same fields to other parameters.

#include "editor/pages/global/GlobalPageLayerBase.h"

class CHfcBmp;
class XEControlContainer;

class GlobalUserScaleLayer : public GlobalPageLayerBase {
public:
  static constexpr int kScaleListId = 0x100001;
  static constexpr int kOctaveSelectorId = 0x100002;
  static constexpr int kOctaveLabelId = 0x110000;
  static constexpr int kAllNotesLabelId = 0x120000;
  static constexpr int kFirstOctaveNote = static_cast<int>(0x81000000u);
  static constexpr int kFirstAllNotesKey = static_cast<int>(0x81000100u);
  static constexpr int kScaleCount = 4;
  static constexpr int kOctaveCount = 11;

  explicit GlobalUserScaleLayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;

  void OnUserOctaveChanged(int scale);
  // Octave 10 has eight keys (to G9): the other four fields are hidden and
  // bound to nothing.
  void OnAllNotesOctaveChanged(int octave);

  XEControlContainer* AllNotesKeyboard() const { return mAllNotesKeyboard; }

private:
  void CreateUserOctaveControls();
  void CreateAllNotesControls();
  void CreateOctaveEdit(XEControlCreater& creater, int firstId);

  XEControlContainer* mAllNotesKeyboard = nullptr;
  CHfcBmp* mOctaveBmp = nullptr;
  CHfcBmp* mOctave10Bmp = nullptr;
};

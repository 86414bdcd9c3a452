#pragma once
// The arpeggio pattern editor: the current sound's arpeggiator settings
// above, the setup of the pattern that arpeggiator plays below left, and a
// grid of 48 steps by 12 tones with the length bar, the step slider and the
// current step's four values on the right. The four step controls follow
// whichever step is current; the grid keeps its binding. Presets are shown,
// never changed.

#include "editor/pages/global/GlobalPageLayerBase.h"
#include "foundation/HfcGeometry.h"

#include <list>

class GlobalArpeggioPatternLayer : public GlobalPageLayerBase {
public:
  static constexpr int kPatternBoxId = 0x100000;
  static constexpr int kArpSelectLabelId = 0x100001;
  static constexpr int kStepSliderId = 0x100003;
  static constexpr int kStepFieldId = 0x100004;
  // Parameters of a pattern; a step's own ones are step × 256 + id.
  static constexpr int kArpType = 0x00;
  static constexpr int kLength = 0x02;
  static constexpr int kToneMode = 0x03;
  static constexpr int kFixedNoteMode = 0x04;
  static constexpr int kFixedNote = 0x05;
  static constexpr int kPitchOffset = 0x06;
  static constexpr int kGate = 0x07;
  static constexpr int kVelocity = 0x08;
  static constexpr int kFlam = 0x09;
  static constexpr int kFirstTone = 0x0A;
  static constexpr int kArpSelect = 0x16;
  static constexpr int kLegatoGate = 101;
  static constexpr int kFixedNoteToneMode = 1;
  static constexpr int kSteps = 48;
  static constexpr int kTones = 12;
  static constexpr int kPresets = 5;
  static constexpr int kCellPitch = 7;
  static constexpr int kGridTop = 147;

  explicit GlobalArpeggioPatternLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  // Showing re-synchronises every control: the switches the sound mode
  // hides are placed again after it.
  bool Show(bool redraw) override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int mods) override;
  // The names shown may have changed; the arpeggiator's pattern is chosen
  // again as well.
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;

  // The step edited from now on, within 0..47.
  void ChangedStep(int step);
  // The pattern the arpeggio-pattern section has selected, shown.
  void OnChangeSelectedArpPattern();
  // The step slider and field work on user patterns only.
  void UpdateControlStatus();
  // The A/B switch and the Latch check as the sound the instrument plays
  // allows: out of sight for a program (one arpeggiator, no latch), at their
  // places for a combination or a song.
  void PlaceSoundModeSwitches();
  // The look of column step's cells, or of every column for -1.
  void UpdatePatternSwitches(int step);

  // The id of the grid cell of that step and tone.
  static int CellId(int step, int tone) { return step << 8 | (kFirstTone + tone); }
  int GridLeft() const { return mGridLeft; }

private:
  void CreateArppegioControls();
  void CreateSetupControls();
  void CreateEditControls();
  // A caption and a control of the group, the control bound in the mode.
  void Row(XEControlCreater& group, int x, int y, int width, const char* text, CHfcControl* control, eMode mode,
           int paramId);

  int mGridLeft = 0;
  int mGridTop = 0;
  CHfcControl* mArpSelectSwitch = nullptr;
  CHfcControl* mArpSelectLabel = nullptr;
  CHfcControl* mLatchLabel = nullptr;
  CHfcControl* mLatchCheck = nullptr;
  tagHfcPoint mArpSelectHome{};
  tagHfcPoint mLatchHome{};
};

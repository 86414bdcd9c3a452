#pragma once
// The Combination's and the SEQ's common page: which arpeggiator each of
// the sixteen timbres or tracks plays through, the run switches and every
// setting of arpeggiators A and B, and the B functions of the four realtime
// knobs. One layout for both modes; each mode gives its ids and its menu.

#include "editor/pages/modes/CombiMultiLayerBase.h"

class CombiMultiCommonLayer : public CombiMultiLayerBase {
public:
  // Kinds of the page's controls (GetParamId's type).
  enum EType : int {
    kArpAssign = 0,  // of timbre or track index
    kArpRun = 1,     // of arpeggiator index (0 A, 1 B); so are 2-15
    kPattern = 2,
    kResolution = 3,
    kOctave = 4,
    kGate = 5,
    kVelocity = 6,
    kSwing = 7,
    kSort = 8,
    kKeySync = 9,
    kLatch = 10,
    kKeyboard = 11,
    kTopKey = 12,
    kBottomKey = 13,
    kTopVelocity = 14,
    kBottomVelocity = 15,
    kKnobB = 31,  // knob 1's B function; 32-34 knobs 2-4
  };

  CombiMultiCommonLayer(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists)
      : CombiMultiLayerBase(synth, mode, useTrackShiftLists) {}

  bool OnCreate() override;
  void OnActivate() override {}
  void OnDeactivate() override {}
  // The id of a control of the page; -1 for a type it has no control of.
  // The second argument is not used.
  virtual int GetParamId(int type, int unused, int index) = 0;

  // The page's 26 groups and their controls.
  void CreateSetupControls();

protected:
  // The id of type 1-15 of arpeggiator index whose record starts at
  // arpBase; -1 for any other type.
  static int ArpParamId(int arpBase, int type, int index);
};

class CombiCommonLayer : public CombiMultiCommonLayer {
public:
  explicit CombiCommonLayer(Z52407::IRemoteSynth* synth) : CombiMultiCommonLayer(synth, eModeCombiPlay, false) {}

  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int type, int unused, int index) override;
};

// On the SEQ's page the track numbers choose the current track, but the page
// neither marks it nor follows it.
class MultiCommonLayer : public CombiMultiCommonLayer {
public:
  explicit MultiCommonLayer(Z52407::IRemoteSynth* synth) : CombiMultiCommonLayer(synth, eModeMulti, false) {}

  bool OnCreate() override;
  bool OnDestroy() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth* synth, bool connected, bool flag) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void UpdateControlStatus() override {}
  int GetParamId(int type, int unused, int index) override;
};

#pragma once
// The Program tab's play page: an overview of the whole program in boxes
// (oscillator mode and voice assignment, pitch envelope, each oscillator's
// multisamples, filters, filter and amp envelopes and LFOs, the common LFO,
// the AMS mixer types, the arpeggiator and the effect chain) over five
// lower tabs of quick edits. The overview only shows: its controls report
// nothing to the model, its thumbnails are drawn from the parameters, and a
// click into a box opens the edit page and lower tab that edit that part;
// only the arpeggio pattern's box opens its picker instead.

#include "editor/shell/EditTabPageLayerBase.h"

class XEControlContainer;
class XEControlCreater;

class Z52407ProgPlayLayer : public EditTabPageLayerBase {
public:
  using EditTabPageLayerBase::CreateSublevelTab;
  // The page's own displays.
  static constexpr int kOSCModeSwitchId = 0x500000;
  static constexpr int kPitchEGGraphId = 0x500001;
  // The thumbnails of OSC1; OSC2's are 15 further on.
  static constexpr int kFilterAGraphId = 80197;
  static constexpr int kFilterBGraphId = 80198;
  static constexpr int kFilterEGGraphId = 80199;
  static constexpr int kAmpEGGraphId = 80200;
  static constexpr int kOSCGraphStride = 15;
  static constexpr int kOSC2Offset = 0x1000;

  // The boxes' click zones.
  enum EZone {
    kZoneBasic = 0,
    kZonePitchEG = 1,
    kZoneOSC1Multisample = 3,  // 3-6
    kZoneOSC2Multisample = 7,  // 7-10
    kZoneFilter = 11,          // 11, 12
    kZoneFilterEG = 13,        // 13, 14
    kZoneAmpEG = 15,           // 15, 16
    kZoneLFO = 17,             // 17, 18
    kZoneCommonLFO = 19,
    kZoneAMSMixer = 20,
    kZoneArp = 21,
    kZoneEffects = 22,
  };

  // The Program tab's pages the overview opens.
  enum EProgPage { kPageBasic = 1, kPagePitch, kPageFilter, kPageAmp, kPageLFOs, kPageAMS, kPageIFX, kPageMFX };

  // Where a click opens: a page of the Program tab and its lower tab.
  struct STarget {
    int page = -1;  // -1: nothing opens
    int tab = -1;
    bool operator==(const STarget&) const = default;
  };

  explicit Z52407ProgPlayLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  bool Show(bool redraw) override;
  // A click no control took: the box under it opens its edit page, while
  // the instrument is in program edit mode. Always taken.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                        const Z52407::SSoundIndex& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;

  // The effect box's ids, all of the program play data: kind 0 IFX type, 1
  // MFX type, 2 TFX type, 3 IFX on/off, 4 MFX on/off, 5 TFX on/off, 6 IFX
  // label, 7 MFX2 label; -1 for any other kind.
  virtual int GetParamId(int kind, int index) const;

  // The target of a click at (dx, dy) from the top-left corner of the box of
  // that zone.
  static STarget ZoneTarget(int zone, int dx, int dy);
  // The box of a zone; null when there is none.
  XEControlContainer* GetZoneBox(int zone) const;
  // Draws what is not bound: the oscillator-mode picture, the thumbnails and
  // the filter type pictures by routing.
  void UpdateOverViewControls();

private:
  void CreateOverViewControls();
  void CreateArpBox();
  void CreateFxNameBox();
  void CreateSublevelTab();

  // A box of its picture's size at (x, y) (w x h when given), whose factory
  // draws on that picture at the box's corner.
  XEControlContainer* AddBox(int zone, const char* picture, int x, int y, XEControlCreater* creater, int w = 0,
                             int h = 0);
  // Added and shown; heard by the page only when listened; registered with
  // the box when one is given; bound in mode (and synchronised) unless the
  // id is -1. Null passes through.
  CHfcControl* AddOverviewControl(CHfcControl* control, XEControlContainer* box, int mode, int paramId,
                                  bool listened = false);
  // A box's title in the overview's font.
  void AddBoxTitle(XEControlCreater* creater, XEControlContainer* box, const std::string& title, int width);

  // Levels are value x scale + shift, times twice the value (the sustain
  // hold always 198); an id of -1 reads as 0.
  void UpdateEnvelope(int graphId, const int* levelIds, const int* timeIds, int idOffset, int levelScale,
                      int levelShift);
  void UpdateFilters(int osc, int oscMode);
  void PlaceFilterTypes(int osc);

  XEControlContainer* mFilterContainer[2] = {};
};

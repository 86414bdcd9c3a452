#pragma once
// The timbre (Combination) or track (SEQ) parameter page: the scale of the
// whole combination or song in a small box, and a lower tab strip of five
// sub-pages built from layout forms that already hold every timbre's
// controls with their own ids: MIDI and oscillator, pitch and delay, filter
// and amplifier offsets, and the two pages of the MIDI filter.

#include "editor/pages/modes/CombiMultiLayerBase.h"

class CHfcWindow;

class CombiMultiTrackParamLayer : public CombiMultiLayerBase {
public:
  using CombiMultiLayerBase::CreateSublevelTab;
  static constexpr const char* kTabStrip = "Tab_Low_Combi_TimbreParam";
  static constexpr const char* kSubPageBackground = "Background_SubTab_Middle";
  static constexpr int kTabTop = 63;
  static constexpr int kTabWidth = 76;
  static constexpr int kSubPages = 5;

  CombiMultiTrackParamLayer(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists);

  using CTabPageLayer::Create;
  // Over the mode tabs' large page background; false without it.
  bool Create(CHfcWindow* window);

  // The scale box and the lower tab, then the base's part.
  bool OnCreate() override;

  // The scale's type (0), key (1) and random (2) parameters; -1 for any
  // other kind.
  virtual int GetParamId(int kind) = 0;

protected:
  // The form of each sub-page, in tab order.
  virtual const int* SubPageForms() const = 0;
  // A sub-page of the page's mode for the form at that place.
  virtual CTabPageLayer* NewSubPage(int index) = 0;

private:
  void CreateOtherSectionControls();
  void CreateSublevelTab();
};

// The Combination's timbre parameters.
class CombiTimbreParamLayer : public CombiMultiTrackParamLayer {
public:
  explicit CombiTimbreParamLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int kind) override;

protected:
  const int* SubPageForms() const override;
  CTabPageLayer* NewSubPage(int index) override;
};

// The SEQ's track parameters; four of its sub-pages follow the sequencer's
// start and stop.
class MultiTimbreParamLayer : public CombiMultiTrackParamLayer {
public:
  explicit MultiTimbreParamLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamId(int kind) override;

protected:
  const int* SubPageForms() const override;
  CTabPageLayer* NewSubPage(int index) override;
};

#pragma once
// The insert-effect page of the Combination and SEQ tabs: how the sixteen
// timbres or tracks feed the five insert effects (the routing picture, each
// effect's switch and type), and a lower tab with the timbres' buses, the
// insert effects' setup and one effect page for each of IFX1-IFX5. An
// effect page is rebuilt when its type, or the type of the effect before
// it, changes in the page's own sound.

#include "editor/pages/modes/CombiMultiLayerBase.h"

class CHfcWindow;
class EffectEditLayer;

class CombiMultiInsertFXLayerBase : public CombiMultiLayerBase {
public:
  using CombiMultiLayerBase::CreateSublevelTab;
  static constexpr int kIFXCount = 5;

  CombiMultiInsertFXLayerBase(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists);

  using CTabPageLayer::Create;
  // Over the mode tabs' large page background; false without it.
  bool Create(CHfcWindow* window);

  bool OnCreate() override;
  // Of the page's own sound section only: a timbre's or track's ids of the
  // same numbers are other parameters.
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void OnSectionReinitialized(Z52407::ISection* section) override;

  // IFX1's type; the switches follow the types, then the rest of the slots'
  // setup.
  int FXBaseId() const;
  int RoutingGraphId() const;
  EffectEditLayer* GetIFXEditLayer(int slot) const;

private:
  void CreateSetupControls();
  void CreateSublevelTab();
  Z52407::ISection* SoundSection() const;

  EffectEditLayer* mIFXEditLayer[kIFXCount] = {};
};

class CombiInsertFXLayer : public CombiMultiInsertFXLayerBase {
public:
  explicit CombiInsertFXLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
};

class MultiInsertFXLayer : public CombiMultiInsertFXLayerBase {
public:
  explicit MultiInsertFXLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
};

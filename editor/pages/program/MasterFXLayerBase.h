#pragma once
// What the master-effect pages of every mode share: the routing of the two
// master effects and the total effect with their types, switches, the two
// returns and the master level; the routing picture shows the master
// effects' chain, or the line of a double-size MFX1 that takes MFX2's
// place. The lower tab holds the chain page and one effect page each for
// MFX1, MFX2 and TFX. A page of a mode gives its parameter ids, its chain
// form and how far right its panel lies.

#include "editor/shell/EditTabPageLayerBase.h"

class CHfcWindow;
class EffectEditLayer;

class MasterFXLayerBase : public EditTabPageLayerBase {
public:
  using EditTabPageLayerBase::CreateSublevelTab;
  // The effect pages' order in the lower tab after the chain page.
  enum { kMFX1 = 0, kMFX2 = 1, kTFX = 2, kEffectPages = 3 };
  // What GetParamId is asked for.
  enum EParam {
    kMFX1Type = 0,
    kMFX2Type = 1,
    kTFXType = 2,
    kMFX1Switch = 3,
    kMFX2Switch = 4,
    kTFXSwitch = 5,
    kReturn1 = 6,
    kReturn2 = 7,
    kMaster = 8,
    kChain = 9,
    kMFX2Label = 11,
    kReturn2Label = 12,
  };

  // shift: how far right of the Combination and SEQ pages' places the
  // panel's controls lie.
  MasterFXLayerBase(Z52407::IRemoteSynth* synth, eMode mode, int chainFormId, int shift);

  using CTabPageLayer::Create;
  // Over "Background_MainTab_Large"; false when the picture or the layer
  // cannot be made.
  bool Create(CHfcWindow* window);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* buffer) override;
  // Of the page's own sound section only.
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;

  // The id of a parameter (or of a label's control) of the page; -1 for an
  // index outside 0-12 and for 10.
  virtual int GetParamId(int index) const = 0;
  EffectEditLayer* GetMasterFXEditLayer(int index) const;

private:
  void CreateSublevelTab();

  const int mChainFormId;
  const int mShift;
  EffectEditLayer* mMasterFXEditLayer[kEffectPages] = {};
};

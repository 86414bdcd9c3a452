#pragma once
// The value-list pickers with a category menu above the list: drum samples,
// effect types and multisamples. A menu choice lists only that category on
// the next idle tick.

#include "editor/browsers/RedBrowserBase.h"

// The menu exists when the sample's Mono/Stereo switch (the parameter just
// before the sample number) reads 0 or 1.
class DrumSampleBrowser : public RedBrowserBase {
public:
  DrumSampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  bool OnCreate() override;
  void InitListControl() override;
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudDrumKit; }
  bool isCategoryMenuAvailable() const { return mMonoStereo == 0 || mMonoStereo == 1; }

private:
  int mMonoStereo;
};

// The types of the chosen category that the slot accepts; "Double Size" is
// offered only to a slot whose type range reaches above 119.
class EffectBrowser : public RedBrowserBase {
public:
  EffectBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  bool OnCreate() override;
  void InitListControl() override;
};

// In the drum-kit flavour (an oscillator in drum mode) every value is listed
// and there is no menu; otherwise as the drum samples, by the oscillator's
// Mono/Stereo switch.
class MultisampleBrowser : public RedBrowserBase {
public:
  MultisampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                     bool drumKitFlavour);
  bool OnCreate() override;
  void InitListControl() override;
  bool isCategoryMenuAvailable() const { return !mDrumKitFlavour && (mMonoStereo == 0 || mMonoStereo == 1); }

private:
  bool mDrumKitFlavour;
  int mMonoStereo;
};

#pragma once
// The value-list pickers with a category menu above the list: drum samples,
// effect types and multisamples. A menu choice lists only that category on
// the next idle tick.

#include "editor/browsers/RedBrowserBase.h"

#include <cstdint>

// A sample list whose menu sorts the samples of the set that the sample's
// Mono/Stereo switch (the parameter just before the sample number) chooses;
// the menu exists only for set 0 or 1.
class SampleCategoryBrowser : public RedBrowserBase {
public:
  struct SCategories {
    const char* const* names;
    int count;
    int menuStyle;
    // The category of a value in a set, or -1.
    int32_t (*categoryOf)(int32_t set, int32_t value);
  };

  bool OnCreate() override;
  void InitListControl() override;
  bool isCategoryMenuAvailable() const { return mMenuAllowed && (mMonoStereo == 0 || mMonoStereo == 1); }

protected:
  SampleCategoryBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                        const SCategories& categories, bool menuAllowed);

private:
  const SCategories& mCategories;
  bool mMenuAllowed;
  int mMonoStereo;
};

class DrumSampleBrowser : public SampleCategoryBrowser {
public:
  DrumSampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudDrumKit; }
};

// In the drum-kit flavour (an oscillator in drum mode, listing kits) there is
// no menu and every value is listed.
class MultisampleBrowser : public SampleCategoryBrowser {
public:
  MultisampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                     bool drumKitFlavour);
};

// The types of the chosen category that the slot accepts; "Double Size" is
// offered only to a slot whose type range reaches above 119.
class EffectBrowser : public RedBrowserBase {
public:
  EffectBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  bool OnCreate() override;
  void InitListControl() override;
};

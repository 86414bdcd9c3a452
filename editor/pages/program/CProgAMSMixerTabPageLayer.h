#pragma once
// The lower tab page of an oscillator's two AMS mixers, built from its
// layout form: it names each mixer's title after the mixer's current type
// and shows the mixer's "Gate Control" heading only for the gate type. Which
// of a mixer's parameters show is the model's decision (it hides those the
// type does not use).

#include "editor/shell/CTabPageLayer.h"

class CProgAMSMixerTabPageLayer : public CTabPageLayer {
public:
  enum eAMSMixerType { kAPlusB, kAmtAxB, kOffset, kSmoothing, kShape, kQuantize, kGate, kTypeCount };
  // The title of a mixer is its type parameter's id plus the label offset;
  // its gate heading the title's id plus this.
  static constexpr int kGateHeadingOffset = 0x1000000;
  static constexpr int kTypeIds[4] = {0x1000, 0x1100, 0x2000, 0x2100};

  CProgAMSMixerTabPageLayer(Z52407::IRemoteSynth* synth, std::string name);

  // The form's page, its titles and gate headings set from the mixers'
  // types as it is made: no notice of a change may come before the user
  // sees it.
  bool Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName) override;

  // The title text of a type; null for a value that is no type.
  static const char* TypeTitle(int type);

  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;

  // The mixer is (type parameter id >> 8) + 47, so its title's id is
  // (mixer << 8) + 0xDC00. A type outside the table leaves the title empty
  // and the heading hidden.
  void UpdateAMSMixerType(int mixer, int type);
  void UpdateAMSMixerTypeAll();
};

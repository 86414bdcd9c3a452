#pragma once
// The parameter-value pickers' frame in the parameter skin: the value-list
// frame without the extra row, whose Cancel takes back only what the
// instrument restores when the audition ends.

#include "editor/browsers/ValuePickerFrame.h"

class ParamBrowserBase : public ValuePickerFrame {
public:
  ParamBrowserBase(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                   bool topArea);

  void DoCancel() override;
};

#pragma once
// The value-list pickers' frame in the red skin: Cancel ends the running
// audition without keeping it and then takes back what the member's Undo
// says (only when an audition ran), and closes the page in any case.

#include "editor/browsers/ValuePickerFrame.h"

class RedBrowserBase : public ValuePickerFrame {
public:
  RedBrowserBase(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                 bool topArea, bool extraRow);

  void DoCancel() override;
};

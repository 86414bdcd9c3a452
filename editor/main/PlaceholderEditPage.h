#pragma once
// A mode tab's page that has no content of its own yet: an edit page of the
// tab's mode over the mode tabs' large page background, which keeps the
// tab's place and order until the real page takes it.

#include "editor/shell/EditTabPageLayerBase.h"

class PlaceholderEditPage : public EditTabPageLayerBase {
public:
  PlaceholderEditPage(Z52407::IRemoteSynth* synth, eMode mode) : EditTabPageLayerBase(synth, mode) {}
};

#pragma once
// A sub-page of the drum kit page, built from a page layout form: its
// controls are bound to the parameters of the key being edited and follow
// the page to another key.

#include "editor/shell/CTabPageLayer.h"

#include <string>

class GlobalDrumKitLayer;

class CGlobalDrumkitTabPageLayer : public CTabPageLayer {
public:
  CGlobalDrumkitTabPageLayer(Z52407::IRemoteSynth* synth, GlobalDrumKitLayer* parent, const std::string& name)
      : CTabPageLayer(synth, name), mParent(parent) {}

  // Every bound control, the velocity-zone graph's proxies too, to the same
  // parameter of the key.
  void ChangeCurrentNote(int key);

  GlobalDrumKitLayer* mParent;
};

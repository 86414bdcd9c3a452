#pragma once
// The Combination tab's first page, the one a user plays with: the sixteen
// timbres' programs, pans and volumes with their number lights, the two
// arpeggiators' and the eight effect slots' overviews, and the timbre mixer
// below. A click on an overview box, while the instrument plays the
// combination, opens the edit page of what the box shows.

#include "editor/pages/modes/CombiMultiLayerBase.h"

// The Combination play page's family.
class CombiPlayLayer : public CombiMultiLayerBase {
public:
  explicit CombiPlayLayer(Z52407::IRemoteSynth* synth) : CombiMultiLayerBase(synth, eModeCombiPlay, false) {}
};

class Z52407CombiPlayLayer : public CombiPlayLayer {
public:
  explicit Z52407CombiPlayLayer(Z52407::IRemoteSynth* synth) : CombiPlayLayer(synth) {}

  using CHfcWindowLayer::OnHfcMouseLButtonDown;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // The id of a control of the page by its kind (PlayPageLayout::EKind) and
  // timbre or slot; -1 for any other kind.
  virtual int GetParamId(int kind, int index);
};

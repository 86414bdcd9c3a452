#pragma once
// The SEQ tab's first page: the Combination play page's overview for the
// sixteen tracks of the SEQ, whose rows also mark the current track, which
// a click on a track's number chooses.

#include "editor/pages/modes/CombiMultiLayerBase.h"

class MultiPlayLayer : public CombiMultiLayerBase {
public:
  explicit MultiPlayLayer(Z52407::IRemoteSynth* synth) : CombiMultiLayerBase(synth, eModeMulti, true) {}

  using CHfcWindowLayer::OnHfcMouseLButtonDown;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // The id of a control of the page by its kind (PlayPageLayout::EKind) and
  // track or slot; -1 for any other kind.
  virtual int GetParamId(int kind, int index) const;
};

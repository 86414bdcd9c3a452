#pragma once
// The Global tab's MIDI page: the instrument's global MIDI settings, and
// below them the external-control sets on a tab of their own. Its edits stay
// in the editor's copy of the global data until the user transmits it.

#include "editor/pages/global/GlobalPageLayerBase.h"

class GlobalMIDILayer : public GlobalPageLayerBase {
public:
  using GlobalPageLayerBase::CreateSublevelTab;
  // The page layout form of the external-control tab.
  static constexpr int kExternalControlForm = 0x451;

  explicit GlobalMIDILayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

  // The panels, the lower tab with its page, then the dump switch.
  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // Nothing on this page follows the connection.
  void OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) override {}

private:
  void CreateSublevelTab();
};

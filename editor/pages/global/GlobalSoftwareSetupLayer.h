#pragma once
// The editor's own settings, kept in the user's preferences and never sent
// to the instrument: what the host's song keeps and what is exchanged when
// the plug-in synchronises, the data file loaded at start, the MIDI ports
// remembered for the next start, and automatic local control.

#include "editor/pages/global/GlobalPageLayerBase.h"

#include <string>

class XEDropdownList;

class GlobalSoftwareSetupLayer : public GlobalPageLayerBase {
public:
  static constexpr int kMIDIInListId = static_cast<int>(0xFFFF0001u);
  static constexpr int kMIDIOutListId = static_cast<int>(0xFFFF0002u);
  // The longest port name the preferences keep whole.
  static constexpr size_t kLongestPortName = 32;

  explicit GlobalSoftwareSetupLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  // A port chosen in either list is remembered, unless it is the "(none)"
  // entry, a port not connected, or a name too long to keep whole.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  // In the notifier's call: the ports may have come or gone.
  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth* synth, bool connected, bool settled) override;

  void UpdateMIDIInDevice();
  void UpdateMIDIOutDevice();

private:
  bool CreateTotalRecallSettingControls();
  bool CreateMIDIAudioControls();
  bool CreateOtherControls();
  // The list filled from one side's ports, the port in use and the
  // remembered name (the setup parameter).
  void FillPortList(XEDropdownList* list, bool input);
  void ChoosePort(XEDropdownList* list, int item, bool input);

  XEDropdownList* mMIDIInList = nullptr;
  XEDropdownList* mMIDIOutList = nullptr;
};

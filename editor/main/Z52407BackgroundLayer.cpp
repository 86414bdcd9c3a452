#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/shell/CTabControl.h"

Z52407BackgroundLayer::Z52407BackgroundLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth)
    : BackgroundLayer(effect, synth) {}

Z52407BackgroundLayer::~Z52407BackgroundLayer() = default;

bool Z52407BackgroundLayer::OnCreate() {
  CreateMainPanel();
  CreateMainEditTabs();
  CreateBlueBrowsers();
  CreateUtilitySwitch();
  CreateKeyboardControl();
  CreateWheelControls();
  CreateLogoSwitches();
  mModeChangePending = true;
  mNeedRefresh = true;
  return XESynthLayer::OnCreate();
}

bool Z52407BackgroundLayer::OnDestroy() {
  XESynthLayer::OnDestroy();
  RemoveAllControls(true);
  return true;
}

void Z52407BackgroundLayer::OnIdle(unsigned long ms) {
  BackgroundLayer::OnIdle(ms);
  IdleLCDSwitches();
}

void Z52407BackgroundLayer::OnRefresh() { BackgroundLayer::OnRefresh(); }

void Z52407BackgroundLayer::OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  OnModeChanged();
  UpdateLogoSwitches();
}

void Z52407BackgroundLayer::OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) { OnModeChanged(); }

void Z52407BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth,
                                                             const Z52407::SSoundIndex& index) {
  BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(synth, index);
  mNeedRefresh = true;
}

int Z52407BackgroundLayer::GetGUIMode() { return -1; }

void Z52407BackgroundLayer::OnGUIModeChanged(int) {}

void Z52407BackgroundLayer::OnModeChanged() {}

void Z52407BackgroundLayer::SelectEditTabPage(int, int, int) {}

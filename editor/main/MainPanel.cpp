#include "editor/main/Z52407BackgroundLayer.h"

bool Z52407BackgroundLayer::CreateMainPanel() {
  CreateModeSelectSwitches();
  CreateMainLCD();
  CreateRTKnobSelectSwitches();
  CreateRealTimeKnobs();
  CreatePanelSwitches();
  return true;
}

bool Z52407BackgroundLayer::CreateModeSelectSwitches() { return true; }
bool Z52407BackgroundLayer::CreatePanelSwitches() { return true; }
bool Z52407BackgroundLayer::CreateUtilitySwitch() { return true; }
void Z52407BackgroundLayer::OnUtilitySwitch() {}

void Z52407BackgroundLayer::OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
void Z52407BackgroundLayer::OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
bool Z52407BackgroundLayer::OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
void Z52407BackgroundLayer::OnHfcCtrlBeginEdit(CHfcControl*) {}
void Z52407BackgroundLayer::OnHfcCtrlEndEdit(CHfcControl*) {}

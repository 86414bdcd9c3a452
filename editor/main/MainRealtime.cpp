#include "editor/main/Z52407BackgroundLayer.h"

bool Z52407BackgroundLayer::CreateRTKnobSelectSwitches() { return true; }
bool Z52407BackgroundLayer::CreateRealTimeKnobs() { return true; }
void Z52407BackgroundLayer::UpdateRealtimeControllers() {}
void Z52407BackgroundLayer::SetAutomation(int) {}
void Z52407BackgroundLayer::OnRTSelectSwitch(int) {}
void Z52407BackgroundLayer::OnExtCtrlSwitch() {}
void Z52407BackgroundLayer::OnRealtimeKnob(int, int) {}
void Z52407BackgroundLayer::OnArpSwitch(int, int) {}
void Z52407BackgroundLayer::OnRealtimeKnobGesture(int, bool) {}

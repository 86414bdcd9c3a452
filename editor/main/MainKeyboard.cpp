#include "editor/main/Z52407BackgroundLayer.h"

bool Z52407BackgroundLayer::CreateKeyboardControl() { return true; }
bool Z52407BackgroundLayer::CreateWheelControls() { return true; }
bool Z52407BackgroundLayer::CreateLogoSwitches() { return true; }
void Z52407BackgroundLayer::UpdateLogoSwitches() {}
void Z52407BackgroundLayer::OnMidiIn(unsigned char, unsigned char, unsigned char) {}
void Z52407BackgroundLayer::RegistLayerAsMIDIReceiver(XESynthLayer*, bool) {}
void Z52407BackgroundLayer::AllSoundOff() {}
void Z52407BackgroundLayer::OnKeyboardNote(int) {}
void Z52407BackgroundLayer::OnWheelMoved(CHfcControl*, int) {}
void Z52407BackgroundLayer::OnLogoSwitch(CHfcControl*) {}
int Z52407BackgroundLayer::GetPlayChannel() { return 0; }

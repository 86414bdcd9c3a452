#include "editor/main/Z52407BackgroundLayer.h"

bool Z52407BackgroundLayer::CreateMainLCD() { return true; }
void Z52407BackgroundLayer::UpdateMainLCD() {}
void Z52407BackgroundLayer::UpdateSoundDisplay() {}
void Z52407BackgroundLayer::UpdateTempoEdit() {}
void Z52407BackgroundLayer::UpdateSoundDisplaySeqRunning() {}
int Z52407BackgroundLayer::ChangeCurrentSound(Z52407::SSoundIndex&) { return 0; }
int Z52407BackgroundLayer::ProgramNumberInc() { return 0; }
int Z52407BackgroundLayer::ProgramNumberDec() { return 0; }
void Z52407BackgroundLayer::OnCategorySwitch(CHfcControl*) {}
void Z52407BackgroundLayer::OnProgramNumberChanged(int) {}
void Z52407BackgroundLayer::OnProgramNumberTyped(const char*) {}
void Z52407BackgroundLayer::OnTempoTyped(const char*) {}
void Z52407BackgroundLayer::OnCategorySwitchPressed(CHfcControl*) {}
void Z52407BackgroundLayer::OnBankSwitchPressed(CHfcControl*) {}
void Z52407BackgroundLayer::IdleLCDSwitches() {}

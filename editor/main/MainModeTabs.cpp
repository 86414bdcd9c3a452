#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/shell/CTabControl.h"

bool Z52407BackgroundLayer::CreateMainEditTabs() { return true; }
bool Z52407BackgroundLayer::CreateProgMainTab() { return true; }
bool Z52407BackgroundLayer::CreatePerfMainTab() { return true; }
bool Z52407BackgroundLayer::CreateMultiMainTab() { return true; }
bool Z52407BackgroundLayer::CreateGlobalMainTab() { return true; }
CTabControl* Z52407BackgroundLayer::CreateCombiMainTab() { return nullptr; }

CTabControl* Z52407BackgroundLayer::GetModeTab(int guiIndex) const {
  return guiIndex >= 0 && guiIndex < kGUICount ? mModeTabs[guiIndex] : nullptr;
}

void Z52407BackgroundLayer::OnModeTabPageChanged(CHfcControl*, int) {}
void Z52407BackgroundLayer::TrackShift(int) {}
void Z52407BackgroundLayer::UpdateTrackShiftSwitch() {}

#include "editor/main/Z52407BackgroundLayer.h"

bool Z52407BackgroundLayer::CreateBlueBrowsers() { return true; }
bool Z52407BackgroundLayer::OpenBlueBrowser(int) { return false; }
void Z52407BackgroundLayer::OpenRedBrowser(int, eMode, int) {}
void Z52407BackgroundLayer::OpenParamBrowser(int, eMode, int) {}
void Z52407BackgroundLayer::OpenWriteBrowser() {}
void Z52407BackgroundLayer::OpenRenameBrowser(int) {}
void Z52407BackgroundLayer::CloseModalBrowser() {}
void Z52407BackgroundLayer::OnSoundBrowserSwitch() {}

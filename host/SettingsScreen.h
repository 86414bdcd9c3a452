#pragma once
// The settings window on the display: the window's controls
// (host/SettingsWindow.h) drawn by their view in a top-level window of the
// program's own, titled "Settings". Closing it is the window's close box
// (the edits are kept for the next showing). Main thread only.

#include <cstdint>

constexpr const char* kSettingsScreenTitle = "Settings";

// Makes the window, not yet shown, on the display of $DISPLAY. Throws
// TQBNullException "settingWindow" when the display cannot be opened.
void CreateSettingsScreen();
void DestroySettingsScreen();
// Shows it in front of the program's other windows; hides it.
void ShowSettingsScreen();
void HideSettingsScreen();
bool SettingsScreenShown();
// The top-level's X id, 0 without the window.
uint64_t SettingsScreenWindowId();

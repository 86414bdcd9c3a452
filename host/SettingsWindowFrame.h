#pragma once
// The settings window's own top-level window on the display: the view of
// the window's model in its content area. Closing it with the window
// manager's close box only hides it (the edits stay); OK and Cancel hide it
// too. Main thread only, after createSettingWindow.

#include <cstdint>

// Makes the window (hidden) on the display (null: $DISPLAY) and installs
// the settings window's services; false when the display cannot be used,
// and the settings window then lives on without a screen.
bool OpenSettingsWindowFrame(const char* displayName = nullptr);
// Destroys it (at exit).
void CloseSettingsWindowFrame();

void ShowSettingsWindow();
void HideSettingsWindow();
bool SettingsWindowShown();
// The top-level's X id, 0 without one (what a dialog belongs to).
uint64_t SettingsWindowId();

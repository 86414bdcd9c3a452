#pragma once
// The standalone program's menus as its window's menu strip shows them: four
// menus of commands, each command enabled or not. The shell keeps the
// PLAY/STOP and LOCK/ULCK pairs in them (one of each pair enabled); whoever
// shows the menus is told after every change. Main thread only.

#include "platform/HostEvent.h"
#include "platform/MenuSystem.h"

#include <cstdint>
#include <functional>
#include <vector>

// The command ids the menus carry.
enum : uint32_t {
  kCommandOpenBank = platform::FourCC("open"),
  kCommandSaveBankAs = platform::FourCC("svas"),
  kCommandImportPreset = platform::FourCC("Impo"),
  kCommandExportPreset = platform::FourCC("Expo"),
  kCommandLockWindow = platform::FourCC("LOCK"),
  kCommandUnlockWindow = platform::FourCC("ULCK"),
  kCommandPlay = platform::FourCC("PLAY"),
  kCommandStop = platform::FourCC("STOP"),
  kCommandAbout = platform::FourCC("abou"),
  kCommandSettings = platform::FourCC("pref"),
  kCommandQuit = platform::FourCC("quit"),
};

// "pocketVERSAL Editor" (About..., Settings..., Quit), "File" (Open Bank...,
// Save Bank As..., Import Preset..., Export Preset...), "Audio" (Play, Stop),
// "Window" (Lock Window, Unlock Window); Play and Lock Window enabled.
const std::vector<platform::SMenuDefinition>& ProgramMenus();
// Every command's state back to the start's.
void ResetProgramMenus();

void EnableMenuCommand(uint32_t commandId, bool enabled);
// False also for an id no menu carries.
bool MenuCommandEnabled(uint32_t commandId);

// Called after each change of the menus (the window redraws its strip).
void SetProgramMenusChangedHandler(std::function<void()> changed);

// The pairs: one command enabled, its partner disabled.
void ShowAudioPlaying(bool playing);
void ShowWindowLocked(bool locked);

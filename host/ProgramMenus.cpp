/*
 * Keeps one set of menus for the whole program and changes the enabled state of its commands.
 * Changes go through EnableMenuCommand or ResetProgramMenus, which then call the one registered
 * handler, and the two Show functions build their pairs on the former.
 */
#include "host/ProgramMenus.h"

namespace {

std::vector<platform::SMenuDefinition> StartMenus() {
  using platform::SMenuItem;
  auto item = [](const char* text, uint32_t command, bool enabled = true) {
    SMenuItem result;
    result.text = text;
    result.commandId = command;
    result.enabled = enabled;
    return result;
  };
  return {
      {"pocketVERSAL Editor",
       {item("About...", kCommandAbout), item("Settings...", kCommandSettings), item("Quit", kCommandQuit)}},
      {"File",
       {item("Open Bank...", kCommandOpenBank), item("Save Bank As...", kCommandSaveBankAs),
        item("Import Preset...", kCommandImportPreset), item("Export Preset...", kCommandExportPreset)}},
      {"Audio", {item("Play", kCommandPlay), item("Stop", kCommandStop, false)}},
      {"Window", {item("Lock Window", kCommandLockWindow), item("Unlock Window", kCommandUnlockWindow, false)}},
  };
}

// Built on first use, so it does not depend on the order in which other static objects are
// initialised.
std::vector<platform::SMenuDefinition>& Menus() {
  static std::vector<platform::SMenuDefinition> menus = StartMenus();
  return menus;
}

std::function<void()>& ChangedHandler() {
  static std::function<void()> changed;
  return changed;
}

// The pointer holds only until ResetProgramMenus replaces the items.
platform::SMenuItem* FindItem(uint32_t commandId) {
  for (auto& menu : Menus())
    for (auto& item : menu.items)
      if (item.commandId == commandId) return &item;
  return nullptr;
}

}  // namespace

const std::vector<platform::SMenuDefinition>& ProgramMenus() { return Menus(); }

void ResetProgramMenus() {
  // Assigns into the same vector, so a reference from ProgramMenus stays good. The handler is
  // called even if nothing differed.
  Menus() = StartMenus();
  if (ChangedHandler()) ChangedHandler()();
}

void EnableMenuCommand(uint32_t commandId, bool enabled) {
  platform::SMenuItem* item = FindItem(commandId);
  // An unknown id or an unchanged state ends here, without a call of the handler.
  if (!item || item->enabled == enabled) return;
  item->enabled = enabled;
  if (ChangedHandler()) ChangedHandler()();
}

bool MenuCommandEnabled(uint32_t commandId) {
  const platform::SMenuItem* item = FindItem(commandId);
  return item && item->enabled;
}

void SetProgramMenusChangedHandler(std::function<void()> changed) { ChangedHandler() = std::move(changed); }

void ShowAudioPlaying(bool playing) {
  // Each command that changes calls the handler by itself, so one switch can bring two calls, the
  // first with only Stop updated.
  EnableMenuCommand(kCommandStop, playing);
  EnableMenuCommand(kCommandPlay, !playing);
}

void ShowWindowLocked(bool locked) {
  EnableMenuCommand(kCommandUnlockWindow, locked);
  EnableMenuCommand(kCommandLockWindow, !locked);
}

/*
 * Carries out the shell's menu commands: commandHandler lets through process commands that came
 * from a menu, and Act picks the action by the command's id. The status returned tells the event
 * system whether the command is done or still open to further handling. The shell's services are
 * optional callbacks, so each is tested before its call, and the menus are updated even when one
 * is absent.
 */
#include "host/ApplicationShell.h"
#include "host/Alerts.h"
#include "host/MidiManagerEntries.h"
#include "host/ProgramMenus.h"
#include "platform/HostEvent.h"

namespace {

// The lock pair changes the window and the menus but is left to the
// standard handling too, as the menu's own toggle is.
int32_t SetLock(bool locked) {
  const SShellServices& services = ShellServices();
  if (services.setEditWindowLock) services.setEditWindowLock(locked);
  ShowWindowLocked(locked);
  return platform::kEventNotHandledErr;
}

int32_t Play() {
  const SShellServices& services = ShellServices();
  // An absent callback counts as no device. The command is still handled, since the note has
  // answered it.
  if (!services.hasAudioDevice || !services.hasAudioDevice()) {
    ShowNoteAlert("Can not play Audio");
    return platform::kEventNoErr;
  }
  if (services.startGraph) services.startGraph();
  ShowAudioPlaying(true);
  return platform::kEventNoErr;
}

int32_t Stop() {
  const SShellServices& services = ShellServices();
  if (services.stopGraph) services.stopGraph();
  ShowAudioPlaying(false);
  return platform::kEventNoErr;
}

// Drops the entry's own result: the command counts as handled whatever came of it.
int32_t Handled(int32_t) { return platform::kEventNoErr; }

int32_t Act(uint32_t commandId) {
  switch (commandId) {
    case kCommandOpenBank: return Handled(VelmorHostMIDIManager_HandleBankOpen());
    case kCommandSaveBankAs: return Handled(VelmorHostMIDIManager_HandleBankSaveAs());
    case kCommandImportPreset: return Handled(VelmorHostMIDIManager_HandlePresetImport());
    case kCommandExportPreset: return Handled(VelmorHostMIDIManager_HandlePresetExport());
    case kCommandLockWindow: return SetLock(true);
    case kCommandUnlockWindow: return SetLock(false);
    case kCommandPlay: return Play();
    case kCommandStop: return Stop();
    case kCommandAbout: ShowVelmorAboutBox(); return platform::kEventNoErr;
    case kCommandSettings:
      if (ShellServices().showSettingsWindow) ShellServices().showSettingsWindow();
      return platform::kEventNoErr;
    default: return platform::kEventNotHandledErr;
  }
}

}  // namespace

int32_t commandHandler(const SShellCommand& command) {
  if (command.kind != kCommandProcessKind || !(command.attributes & kCommandFromMenu))
    return platform::kEventNotHandledErr;
  try {
    return Act(command.commandId);
  } catch (...) {
    // Keeps exceptions out of the event dispatch; a command that threw is reported as not handled.
    return platform::kEventNotHandledErr;
  }
}

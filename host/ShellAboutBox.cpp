/*
 * Builds the about text, one line for the host and one for the music unit, and shows it in an
 * alert; without a unit the second line repeats the host's name and version.
 */
#include "host/Alerts.h"
#include "host/ApplicationShell.h"

std::string VelmorAboutBoxText() {
  std::string unitName = HostName();
  std::string unitVersion = HostVersion();
  const SShellServices& services = ShellServices();
  if (const platform::IMusicUnit* unit = services.unit ? services.unit() : nullptr) {
    unitName = unit->Name();
    unitVersion = unit->Version();
  }
  // One empty part empties the whole text.
  if (HostName().empty() || HostVersion().empty() || unitName.empty() || unitVersion.empty()) return {};
  return "Host: " + HostName() + " version " + HostVersion() + "\nCore: " + unitName + " version " + unitVersion;
}

void ShowVelmorAboutBox() { TQBAlert::MessageAlert(VelmorAboutBoxText()); }

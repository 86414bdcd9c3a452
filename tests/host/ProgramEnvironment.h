#pragma once
// The environment a user's session gives the standalone program, of the
// test's own: a home and a configuration folder in the test's folder, a PATH
// of its bin folder alone (no dialog program unless the test puts one
// there), the virtual MIDI system, the display given (none when empty) and
// the folder where the program looks for the plug-in.

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// The folder that holds the plug-in bundle the build made.
inline std::string BuiltBundleFolder() { return std::filesystem::path(PV_BUNDLE_DIR).parent_path().string(); }

inline std::map<std::string, std::string> ProgramEnvironment(const CTempFolder& folder, const std::string& display,
                                                             const std::string& vstPath) {
  std::filesystem::create_directories(folder / "bin");
  std::filesystem::create_directories(folder / "config");
  std::map<std::string, std::string> environment = {{"HOME", folder.Path()},
                                                     {"XDG_CONFIG_HOME", folder / "config"},
                                                     {"PATH", folder / "bin"},
                                                     {"PV_MIDI", "virtual"},
                                                     {"VST_PATH", vstPath}};
  if (!display.empty()) environment["DISPLAY"] = display;
  // The system font library keeps its configuration for the life of the
  // process; the sanitizer build's program is not to call that a leak.
  environment["LSAN_OPTIONS"] = "suppressions=" + folder.Put("lsan.supp", "leak:libfontconfig.so\n");
  return environment;
}

}  // namespace testsupport

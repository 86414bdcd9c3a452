#pragma once
// What a module preloaded into a real host needs to know of the process it
// is in: whether it is the host the module was meant for (not what the host
// starts) and a file's path as the host's loader resolves it.

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace testsupport {

inline std::string ProgramName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, static_cast<size_t>(length));
  return program.substr(program.find_last_of('/') + 1);
}

// Whether this process is the program PV_PLANT_HOST names.
inline bool InPlantHost() {
  const char* host = getenv("PV_PLANT_HOST");
  return host != nullptr && ProgramName() == host;
}

inline std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return path != nullptr && realpath(path, resolved) != nullptr ? resolved : "";
}

}  // namespace testsupport

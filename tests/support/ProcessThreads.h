#pragma once
// The process's threads as /proc lists them, by id with the name each gave
// itself, for tests that show which threads a part of the program leaves
// running.

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testsupport {

// The kernel's mark of a task that has begun to exit (linux/sched.h).
constexpr unsigned long kTaskExiting = 0x00000004;

// Whether the thread still runs: one that has begun to exit runs none of the
// program's code any more, and one that has been joined may still be listed
// for a moment while the kernel tears it down.
inline bool StillRuns(const std::string& taskFolder) {
  std::ifstream statFile(taskFolder + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return false;  // gone meanwhile
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  unsigned long flags = 0;
  // state, parent, group, session, terminal, its group; then the flags
  for (int i = 0; i < 6; ++i) fields >> field;
  fields >> flags;
  return fields && (flags & kTaskExiting) == 0;
}

// The threads that still run, by id, with their names.
inline std::map<int, std::string> ProcessThreads() {
  std::map<int, std::string> threads;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return threads;
  while (const dirent* entry = readdir(dir)) {
    const int tid = std::atoi(entry->d_name);
    if (tid <= 0) continue;
    const std::string folder = "/proc/self/task/" + std::string(entry->d_name);
    if (!StillRuns(folder)) continue;
    std::ifstream comm(folder + "/comm");
    std::string name;
    std::getline(comm, name);
    threads[tid] = name;
  }
  closedir(dir);
  return threads;
}

// The names of the threads that run now and did not before, with their ids:
// "pv-midi-send (4711), ..."; empty when there are none.
inline std::string ThreadsSince(const std::map<int, std::string>& before) {
  std::string names;
  for (const auto& [tid, name] : ProcessThreads()) {
    if (before.count(tid) == 0) names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(tid) + ")";
  }
  return names;
}

}  // namespace testsupport

#pragma once
// The CPU time of each thread of a process, read from /proc: user and system
// time of every task, so that a thread's share of a core over a window can be
// told apart from the others' and from the machine's load.

#include <sys/types.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace benchsupport {

struct SThreadTimes {
  std::string name;
  double cpuSeconds = 0.0;  // on a CPU: user + system
  uint64_t switches = 0;    // voluntary context switches: its wake-ups
};

// Every thread of the process now, by thread id.
inline std::map<pid_t, SThreadTimes> ThreadTimes(pid_t pid) {
  std::map<pid_t, SThreadTimes> threads;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return threads;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const pid_t tid = static_cast<pid_t>(std::stol(entry->d_name));
    std::ifstream stat(folder + "/" + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The name is in parentheses and may hold spaces; the fields follow it.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    SThreadTimes times;
    times.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    uint64_t utime = 0, stime = 0;
    // Fields 3 on; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    times.cpuSeconds = static_cast<double>(utime + stime) / tick;
    // The scheduler's own count, in nanoseconds, where the kernel keeps it:
    // the ticks above are too coarse for a thread that runs a few
    // microseconds at a time.
    std::ifstream schedstat(folder + "/" + entry->d_name + "/schedstat");
    uint64_t onCpuNanos = 0;
    if (schedstat >> onCpuNanos) times.cpuSeconds = static_cast<double>(onCpuNanos) / 1e9;
    std::ifstream status(folder + "/" + entry->d_name + "/status");
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) times.switches = std::stoull(line.substr(24));
    }
    threads[tid] = times;
  }
  closedir(dir);
  return threads;
}

// A thread's share of a core between two readings, in percent; a thread
// that began in between counts from nothing.
struct SThreadShare {
  std::string name;
  double percent = 0.0;
  double wakeupsPerSecond = 0.0;
};

inline std::map<pid_t, SThreadShare> ThreadShares(const std::map<pid_t, SThreadTimes>& before,
                                                  const std::map<pid_t, SThreadTimes>& after, double seconds) {
  std::map<pid_t, SThreadShare> shares;
  for (const auto& [tid, times] : after) {
    const auto was = before.find(tid);
    const double cpu = times.cpuSeconds - (was != before.end() ? was->second.cpuSeconds : 0.0);
    const double switches =
        static_cast<double>(times.switches - (was != before.end() ? was->second.switches : 0));
    shares[tid] = {times.name, cpu / seconds * 100.0, switches / seconds};
  }
  return shares;
}

// One line per thread that used anything: "tid name percent% wakeups/s".
inline std::string Describe(const std::map<pid_t, SThreadShare>& shares) {
  std::ostringstream text;
  text.precision(3);
  for (const auto& [tid, share] : shares) {
    if (share.percent <= 0.0 && share.wakeupsPerSecond < 1.0) continue;
    text << "  " << tid << " " << share.name << ": " << share.percent << " % of a core, "
         << share.wakeupsPerSecond << " wake-ups/s\n";
  }
  return text.str();
}

}  // namespace benchsupport

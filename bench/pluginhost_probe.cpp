// One instantiation of the plug-in as a host makes it, in a fresh process:
// loads the shared object named by the first argument (now, as hosts do),
// calls its entry with a host callback and prints, on one line, the CPU time
// the process spent in the loading and in the entry (all its threads, in ms)
// and its resident memory with the effect open (MB). Then it closes the
// effect. The instance lock is the one named by the second argument.
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/plugin/PluginHost.h"

namespace {

double CpuMillis() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  testsupport::CTestHost host;
  const double start = CpuMillis();
  testsupport::CPluginLibrary library(argv[1]);
  if (!library.Loaded() || library.main == nullptr || library.setLockName == nullptr) return 3;
  const double loaded = CpuMillis();
  library.setLockName(argv[2]);
  const double entry = CpuMillis();
  testsupport::CPluginInstance effect(library.main(testsupport::CTestHost::Callback));
  const double made = CpuMillis();
  if (effect.effect == nullptr) return 4;
  std::printf("%.3f %.3f %.3f\n", loaded - start, made - entry, ResidentMegabytes());
  std::fflush(stdout);
  return 0;
}

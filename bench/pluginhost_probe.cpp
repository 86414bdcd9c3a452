// One instantiation of the plug-in as a host makes it, in a fresh process:
// loads the shared object named by the first argument (now, as hosts do),
// calls its entry with a host callback, opens the effect (effOpen) and prints,
// on one line, the CPU time the process spent in the loading and in the entry
// with the open (all its threads, in ms),
// its resident memory with the effect open (MB), then the entry's CPU split
// into user and system time (ms) and the page faults it took. Then it closes
// the effect. The instance lock is the one named by the second argument.
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchFigures.h"
#include "tests/plugin/PluginHost.h"

namespace {

double Millis(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

rusage Usage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

double CpuMillis(const rusage& usage) { return Millis(usage.ru_utime) + Millis(usage.ru_stime); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  testsupport::CTestHost host;
  const double start = CpuMillis(Usage());
  testsupport::CPluginLibrary library(argv[1]);
  if (!library.Loaded() || library.main == nullptr || library.setLockName == nullptr) return 3;
  const double loaded = CpuMillis(Usage());
  library.setLockName(argv[2]);
  const rusage entry = Usage();
  testsupport::CPluginInstance effect(library.main(testsupport::CTestHost::Callback));
  if (effect.effect == nullptr) return 4;
  effect.Send(platform::vst2::kEffOpen);
  const rusage made = Usage();
  std::printf("%.3f %.3f %.3f %.3f %.3f %ld\n", loaded - start, CpuMillis(made) - CpuMillis(entry),
              benchsupport::ResidentMegabytes(), Millis(made.ru_utime) - Millis(entry.ru_utime),
              Millis(made.ru_stime) - Millis(entry.ru_stime), made.ru_minflt - entry.ru_minflt);
  std::fflush(stdout);
  return 0;
}

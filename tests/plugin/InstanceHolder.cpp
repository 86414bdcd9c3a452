// Holds one effect of the plug-in until it is killed: loads the shared object
// named by its first argument, names the instance lock by the second, opens an
// effect, prints "ready" (or "refused" when it got none) and sleeps. Tests
// kill it to show that the single-instance lock dies with it.
#include <unistd.h>

#include <cstdio>

#include "tests/plugin/PluginHost.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  testsupport::CTestHost host;
  testsupport::CPluginLibrary library(argv[1]);
  if (!library.Loaded() || library.main == nullptr || library.setLockName == nullptr) return 3;
  if (library.setLockName(argv[2]) != 1) return 4;
  auto* effect = library.main(testsupport::CTestHost::Callback);
  std::printf("%s\n", effect != nullptr ? "ready" : "refused");
  std::fflush(stdout);
  for (;;) pause();
}

// A test's process as the program's tests are: it starts the standalone
// program named by PV_STARTED_PROGRAM as they do (ProgramProcess.h), in the
// rest of its own environment, says "program <id>" of its process on
// standard error, and waits for the program's end, or to be killed.

#include "tests/host/ProgramProcess.h"

#include <cstdio>
#include <map>
#include <string>

extern char** environ;

int main() {
  std::map<std::string, std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
  }
  const auto named = environment.find("PV_STARTED_PROGRAM");
  if (named == environment.end()) return 2;
  const std::string path = named->second;
  environment.erase(named);
  testsupport::CProgramProcess program(path, environment);
  if (!program.Started()) return 1;
  std::fprintf(stderr, "program %d\n", static_cast<int>(program.Pid()));
  std::fflush(stderr);
  program.Wait(std::chrono::seconds(300));
  return 0;
}

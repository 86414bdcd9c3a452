#pragma once
// Runs a test program with its output (standard output and error together)
// going to a log file, reading the output as it comes to follow its cases. A
// case that runs longer than the time allowed, or a program silent between
// cases for as long, is killed.

#include "tools/caserun/CaseMarks.h"

#include <string>
#include <utility>
#include <vector>

namespace caserun {

struct SWatchedEnd {
  bool started = false;     // the program could be started
  bool exited = false;      // it exited (rather than being killed by a signal)
  int code = 0;             // its exit status, or the signal that killed it
  bool timedOut = false;    // killed for taking too long
  std::string Describe() const;
};

// Replaces this process with the program `command` names (searched on the
// PATH); returns only when it cannot be started, after saying why on
// standard error.
void ExecCommand(const std::vector<std::string>& command);

class CWatchedRun {
public:
  CWatchedRun(std::vector<std::string> command, std::vector<std::pair<std::string, std::string>> environment,
              int caseTimeoutSeconds)
      : mCommand(std::move(command)), mEnvironment(std::move(environment)), mTimeoutSeconds(caseTimeoutSeconds) {}

  // Runs the program to its end, writing its output to logPath.
  SWatchedEnd Run(const std::string& logPath);
  const CCaseMarks& Marks() const { return mMarks; }

private:
  std::vector<std::string> mCommand;
  std::vector<std::pair<std::string, std::string>> mEnvironment;
  int mTimeoutSeconds;
  CCaseMarks mMarks;
};

}  // namespace caserun

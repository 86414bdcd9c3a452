#pragma once
// The standalone program's process as the tests that run it with its
// plug-in share it: one at a time, each waited for in its own time.

#include "tests/host/ProgramProcess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// Looks again and again (the program starts in its own time) until the
// condition holds or the program ends; false then.
inline bool Await(CProgramProcess& program, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    if (!program.Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// The program's plug-in takes the user's instance lock, which the program
// has no way to rename: the cases that run the program with its plug-in take
// turns, whatever process of the suite runs them.
class CProgramTurn {
public:
  CProgramTurn() {
    // The plug-in's own lock folder, which it takes only when closed to others.
    const std::string folder = "/tmp/pocketVERSAL-" + std::to_string(geteuid());
    mkdir(folder.c_str(), 0700);
    mFd = open((folder + "/standalone-program-tests.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mFd >= 0) flock(mFd, LOCK_EX);
  }
  ~CProgramTurn() {
    if (mFd >= 0) close(mFd);
  }
  CProgramTurn(const CProgramTurn&) = delete;
  CProgramTurn& operator=(const CProgramTurn&) = delete;

private:
  int mFd = -1;
};

}  // namespace testsupport

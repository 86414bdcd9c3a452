#pragma once
// The standalone program as a user starts it: a process of its own with an
// environment the test gives it whole (nothing of the test's own but the
// sanitizers' settings), its standard error kept, its exit status read.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class CProgramProcess {
public:
  CProgramProcess(const std::string& program, std::map<std::string, std::string> environment) {
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
      if (const char* value = std::getenv(keep)) environment.emplace(keep, value);
    std::vector<std::string> texts;
    for (const auto& [name, value] : environment) texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
      // A test killed on its time limit takes the program with it: left
      // running, it would hold the user's plug-in lock for the tests after.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      dup2(fds[1], 2);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) dup2(null, 0), dup2(null, 1);
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    close(fds[1]);
    mErr = fds[0];
    fcntl(mErr, F_SETFL, O_NONBLOCK);
  }
  ~CProgramProcess() {
    if (mPid > 0 && !mEnded) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    if (mErr >= 0) close(mErr);
  }
  CProgramProcess(const CProgramProcess&) = delete;
  CProgramProcess& operator=(const CProgramProcess&) = delete;

  bool Started() const { return mPid > 0; }

  pid_t Pid() const { return mPid; }

  // Waits for the end (a hang ends the wait after the limit); true when it
  // ended. The exit status is then in ExitStatus(), -signal when killed.
  bool Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!mEnded && std::chrono::steady_clock::now() < end) {
      Read(50);
      int status = 0;
      if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mEnded = true;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
    }
    Read(0);
    return mEnded;
  }
  bool Running() {
    if (mEnded) return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) != mPid) return true;
    mEnded = true;
    mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return false;
  }
  int ExitStatus() const { return mStatus; }
  // What it wrote to standard error so far.
  const std::string& StandardError() {
    Read(0);
    return mErrText;
  }

private:
  void Read(int waitMillis) {
    if (mErr < 0) return;
    pollfd fd{mErr, POLLIN, 0};
    if (poll(&fd, 1, waitMillis) <= 0) return;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(mErr, buffer, sizeof buffer)) > 0) mErrText.append(buffer, static_cast<size_t>(n));
  }

  pid_t mPid = -1;
  int mErr = -1;
  bool mEnded = false;
  int mStatus = -1;
  std::string mErrText;
};

}  // namespace testsupport

#pragma once
// Runs a program of the tests to its end in a child process: its standard
// output is collected, its standard error goes to a file, and a bound in real
// time ends it (killed) when it hangs.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct SEnded {
  bool exited = false;  // false also when it was killed at the bound
  int status = -1;      // the exit status, or minus the signal that ended it
  std::string output;
  std::string errors;
};

inline SEnded RunToItsEnd(const std::vector<std::string>& arguments, const std::string& errorsPath,
                          std::chrono::seconds bound) {
  SEnded ended;
  int out[2];
  if (arguments.empty() || pipe(out) != 0) return ended;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err);
  // The output ends when the program does; a program that hangs holds it
  // open, so the bound is kept while reading too.
  const auto deadline = std::chrono::steady_clock::now() + bound;
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() < deadline) {
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      ended.output.append(buffer, static_cast<size_t>(n));
      continue;
    }
    gone = waitpid(pid, &status, WNOHANG) == pid;
    if (!gone) usleep(100000);
  }
  if (!gone) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) ended.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  std::ifstream in(errorsPath);
  ended.errors.assign(std::istreambuf_iterator<char>(in), {});
  return ended;
}

}  // namespace testsupport

/*
 * Starts a program in a child process, copies its output from a pipe to the log and passes it on
 * line by line to the case marks. One loop does the reading, the reaping of the child and the time
 * limit, and the marks' progress is what restarts the clock. The marks are complete only once Run
 * has returned.
 */
#include "tools/caserun/WatchedRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace caserun {

namespace {

using Clock = std::chrono::steady_clock;

// Splits the output into lines for the case marks, remembering where each
// line began in the whole output.
class CLineSplitter {
public:
  explicit CLineSplitter(CCaseMarks& marks) : mMarks(marks) {}

  // Chunks may cut lines anywhere, so the unfinished tail waits in mPartial. Feeding "ab\ncd" and
  // then "e\n" reports "ab" from 0 to 3 and "cde" from 3 to 7; the end counts the newline. mOffset
  // stays at the chunk's start until the loop is done.
  void Feed(std::string_view bytes) {
    size_t from = 0;
    for (size_t newline; (newline = bytes.find('\n', from)) != std::string_view::npos; from = newline + 1) {
      mPartial.append(bytes.substr(from, newline - from));
      mMarks.Line(mPartial, mLineBegin, mOffset + newline + 1);
      mPartial.clear();
      mLineBegin = mOffset + newline + 1;
    }
    mPartial.append(bytes.substr(from));
    mOffset += bytes.size();
  }

  // A last line without a newline is still reported, ending where the output ends.
  void Finish() {
    if (!mPartial.empty())
      mMarks.Line(mPartial, mLineBegin, mOffset);
    mMarks.Finish(mOffset);
  }

private:
  CCaseMarks& mMarks;
  std::string mPartial;
  uint64_t mLineBegin = 0;
  uint64_t mOffset = 0;
};

// A pipe or file may take only part of the data, so the rest is tried again, as is a write
// interrupted by a signal.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

[[noreturn]] void ExecInChild(const std::vector<std::string>& command,
                              const std::vector<std::pair<std::string, std::string>>& environment, int output) {
  // The copies made by dup2 survive the exec, while the close-on-exec originals do not.
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  for (const auto& [name, value] : environment)
    setenv(name.c_str(), value.c_str(), 1);
  ExecCommand(command);
  // Reached only when the exec failed. The parent then sees a started program that exited with
  // status 127, and the reason is in the log, since standard error is already the pipe.
  _exit(127);
}

}  // namespace

void ExecCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command)
    argv.push_back(const_cast<char*>(arg.c_str()));
  // execvp needs the null at the end. The pointers borrow from command, which must hold at least
  // the program's name.
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
}

std::string SWatchedEnd::Describe() const {
  if (!started)
    return "could not be started";
  std::string text;
  if (exited)
    text = "exited with status " + std::to_string(code);
  else
    text = "was killed by signal " + std::to_string(code) + " (" + strsignal(code) + ")";
  if (timedOut)
    text += " after running too long";
  return text;
}

SWatchedEnd CWatchedRun::Run(const std::string& logPath) {
  SWatchedEnd end;
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int pipeEnds[2];
  if (log < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", logPath.c_str(), std::strerror(errno));
    if (log >= 0)
      close(log);
    return end;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0)
    ExecInChild(mCommand, mEnvironment, pipeEnds[1]);
  // While the parent held this write end open, read would never report the end of the output.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    close(log);
    return end;
  }
  end.started = true;

  CLineSplitter lines(mMarks);
  const auto allowed = std::chrono::seconds(mTimeoutSeconds);
  // The time of the last case's start or end, or of the start: a case, or
  // the time between cases, may last as long as allowed.
  auto since = Clock::now();
  size_t entriesSeen = 0;
  bool runningSeen = false;
  bool childEnded = false, outputEnded = false;
  int status = 0;
  char buffer[65536];
  while (!outputEnded) {
    pollfd readable{pipeEnds[0], POLLIN, 0};
    // Once the program has ended, only what it left in the pipe is read: a
    // process it started may hold the pipe open for ever.
    const int ready = poll(&readable, 1, childEnded ? 0 : 200);
    if (ready > 0) {
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        outputEnded = true;
      } else {
        WriteAll(log, buffer, static_cast<size_t>(got));
        lines.Feed(std::string_view(buffer, static_cast<size_t>(got)));
      }
    } else if (childEnded) {
      outputEnded = true;
    }
    // Once reaped, the child is neither waited for nor killed again, as its process number may be
    // reused.
    if (!childEnded && waitpid(child, &status, WNOHANG) == child)
      childEnded = true;
    const bool running = mMarks.Running() != nullptr;
    // Plain output does not restart the clock; only a new entry or a change in whether a case is
    // running does.
    if (mMarks.Entries().size() != entriesSeen || running != runningSeen) {
      entriesSeen = mMarks.Entries().size();
      runningSeen = running;
      since = Clock::now();
    }
    if (!childEnded && !end.timedOut && Clock::now() - since > allowed) {
      end.timedOut = true;
      kill(child, SIGKILL);
    }
  }
  // The pipe can end before the loop has seen the exit, and status must be filled before it is
  // decoded.
  if (!childEnded)
    waitpid(child, &status, 0);
  lines.Finish();
  close(pipeEnds[0]);
  close(log);
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return end;
}

}  // namespace caserun

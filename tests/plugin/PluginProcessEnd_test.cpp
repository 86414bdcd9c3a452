// A host process that ends with the effect still open and its editor shown
// (a host that quits at once, a scanner that never closes the effect): the
// process's exit handlers run while the plug-in's message thread has work
// queued, and the process still ends cleanly, with status 0 and nothing on
// standard error from the sanitizers.

#include "tests/plugin/EditorOnX11Fixture.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using editortest::PluginEditorOnX11;

constexpr int kRuns = 4;

struct SEnded {
  bool exited = false;
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs the holder in its exit mode and waits for it; only a hang meets the bound.
SEnded RunHolderToItsEnd(const std::string& lockName, const std::string& errorsPath) {
  SEnded ended;
  int out[2];
  if (pipe(out) != 0) return ended;
  const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out[0]);
    execl(PV_INSTANCE_HOLDER_PATH, PV_INSTANCE_HOLDER_PATH, PV_PLUGIN_PATH, lockName.c_str(), "exit",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err);
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) ended.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  bool gone = false;
  for (int waited = 0; waited < 1200 && !gone; ++waited) {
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
  std::ifstream in(errorsPath);
  ended.errors.assign(std::istreambuf_iterator<char>(in), {});
  return ended;
}

TEST_F(PluginEditorOnX11, AProcessThatEndsWithTheEffectAndItsEditorOpenExitsCleanly) {
  testsupport::CTempFolder folder;
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    const SEnded ended = RunHolderToItsEnd(lock.name + ".exit", folder / "errors.txt");
    EXPECT_EQ(ended.output, "ready\nleaving\n");
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
    EXPECT_EQ(ended.errors.find("runtime error"), std::string::npos) << ended.errors;
  }
}

}  // namespace

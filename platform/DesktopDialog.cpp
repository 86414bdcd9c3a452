#include "platform/DesktopDialog.h"

#include "platform/RunLoop.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr uint64_t kPollMicros = 20000;
constexpr size_t kMaxOutput = 64 * 1024;  // far more than one path

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// The glob patterns of a file-type entry; every file when it names none.
std::vector<std::string> Patterns(const std::string& pattern) {
  std::vector<std::string> out;
  std::string one;
  for (const char c : pattern + ";") {
    if (c == ';' || c == ' ' || c == ',') {
      if (!one.empty()) out.push_back(one);
      one.clear();
    } else {
      one += c;
    }
  }
  if (out.empty()) out.push_back("*");
  return out;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

// The name part of a path.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of a name, from its last dot at index 1 or later; empty when none.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Where the program's browser starts: absolute, so that it never reads as an option.
std::string StartPath(const SFileDialogRequest& request) {
  const std::string set = Environment("HOME");
  const std::string home = set.empty() || set[0] != '/' ? std::string("/") : set;
  if (request.kind == EFileDialogKind::kOpen || request.saveName.empty()) return home;
  if (request.saveName[0] == '/') return request.saveName;
  return (home == "/" ? "" : home) + "/" + request.saveName;
}

// The alert's text: the caption as its first line, the message below.
std::string AlertText(const SAlertRequest& request) {
  if (request.message.empty()) return request.title;
  return request.title.empty() ? request.message : request.title + "\n\n" + request.message;
}

class CDesktopRun : public IFileDialogRun {
public:
  explicit CDesktopRun(std::unique_ptr<CChildProcess> child) : mChild(std::move(child)) {}
  // The program cannot change a dialog it shows.
  bool SetSaveName(const std::string&) override { return false; }

private:
  std::unique_ptr<CChildProcess> mChild;
};

}  // namespace

SDialogProgram FindDialogProgram() {
  const std::string path = Environment("PATH");
  for (const auto& [kind, name] : {std::pair{EDialogProgram::kZenity, "zenity"},
                                    std::pair{EDialogProgram::kKdialog, "kdialog"}}) {
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find(':', start);
      if (end == std::string::npos) end = path.size();
      const std::string folder = end > start ? path.substr(start, end - start) : ".";
      const std::string candidate = folder + "/" + name;
      if (IsExecutableFile(candidate)) return {kind, candidate};
      start = end + 1;
    }
  }
  return {};
}

bool HasDesktopDisplay() { return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty(); }

std::vector<std::string> FileDialogArguments(EDialogProgram program, const SFileDialogRequest& request) {
  const bool save = request.kind == EFileDialogKind::kSave;
  const std::string title = request.title.empty() ? request.clientName : request.title;
  std::vector<std::string> args;
  if (program == EDialogProgram::kZenity) {
    args = {"zenity", "--file-selection"};
    if (save) args.insert(args.end(), {"--save", "--confirm-overwrite"});
    if (!title.empty()) args.push_back("--title=" + title);
    if (save) args.push_back("--filename=" + StartPath(request));
    for (const SFileDialogType& type : request.types) {
      std::string name = type.name;
      for (char& c : name) c = c == '|' ? ' ' : c;  // the bar ends the name
      args.push_back("--file-filter=" + name + " | " + Joined(Patterns(type.pattern), " "));
    }
  } else if (program == EDialogProgram::kKdialog) {
    args = {"kdialog"};
    if (!title.empty()) args.insert(args.end(), {"--title", title});
    args.push_back(save ? "--getsavefilename" : "--getopenfilename");
    args.push_back(StartPath(request));
    std::vector<std::string> filters;
    for (const SFileDialogType& type : request.types) {
      std::string name = type.name;
      for (char& c : name) c = c == '\n' ? ' ' : c;  // one line per entry
      filters.push_back(name + " (" + Joined(Patterns(type.pattern), " ") + ")");
    }
    if (!filters.empty()) args.push_back(Joined(filters, "\n"));
  }
  return args;
}

SFileDialogAnswer FileDialogAnswerFromOutput(const SFileDialogRequest& request, int32_t exitStatus,
                                             const std::string& output) {
  SFileDialogAnswer answer;
  std::string path = output;
  if (!path.empty() && path.back() == '\n') path.pop_back();
  // Only a clean exit with an absolute path is a decision.
  if (exitStatus != 0 || path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return answer;
  if (request.kind == EFileDialogKind::kSave && request.keepExtension) {
    const std::string proposed = Extension(BaseName(request.saveName));
    if (!proposed.empty() && Extension(BaseName(path)).empty()) path += proposed;
  }
  answer.confirmed = true;
  answer.path = path;
  return answer;
}

std::vector<std::string> AlertArguments(EDialogProgram program, const SAlertRequest& request) {
  const size_t buttons = request.buttons.size();
  const std::string text = AlertText(request);
  std::vector<std::string> args;
  if (program == EDialogProgram::kZenity) {
    args = {"zenity"};
    if (buttons <= 1) {
      const char* kind = request.kind == EAlertKind::kStop      ? "--error"
                         : request.kind == EAlertKind::kCaution ? "--warning"
                                                                : "--info";
      args.push_back(kind);
    } else {
      args.push_back("--question");
    }
    // Texts are shown as they are, never read as markup.
    args.insert(args.end(), {"--no-markup", "--title=" + request.title, "--text=" + text});
    if (buttons >= 1) args.push_back("--ok-label=" + request.buttons[0]);
    if (buttons >= 2) args.push_back("--cancel-label=" + request.buttons[1]);
    if (buttons >= 3) args.push_back("--extra-button=" + request.buttons[2]);
    if (buttons >= 2 && request.defaultItem == 2) args.push_back("--default-cancel");
  } else if (program == EDialogProgram::kKdialog) {
    args = {"kdialog", "--title", request.title};
    if (buttons <= 1) {
      args.push_back(request.kind == EAlertKind::kStop ? "--error" : request.kind == EAlertKind::kCaution ? "--sorry" : "--msgbox");
      args.push_back(text);
    } else {
      args.insert(args.end(), {buttons >= 3 ? "--yesnocancel" : "--yesno", text, "--yes-label", request.buttons[0],
                               "--no-label", request.buttons[1]});
      if (buttons >= 3) args.insert(args.end(), {"--cancel-label", request.buttons[2]});
    }
  }
  return args;
}

int32_t AlertItemFromExit(EDialogProgram program, const SAlertRequest& request, int32_t exitStatus,
                          const std::string& output) {
  const int32_t buttons = static_cast<int32_t>(request.buttons.size());
  const int32_t closed = request.cancelItem > 0 ? request.cancelItem : request.defaultItem;
  if (exitStatus == 0) return 1;
  if (program == EDialogProgram::kZenity && exitStatus == 1 && buttons >= 2) {
    // The extra button says its label on the output.
    std::string said = output;
    if (!said.empty() && said.back() == '\n') said.pop_back();
    if (buttons >= 3 && !said.empty()) return said == request.buttons[2] ? 3 : closed;
    return 2;
  }
  if (program == EDialogProgram::kKdialog && buttons >= 2 && (exitStatus == 1 || (exitStatus == 2 && buttons >= 3))) {
    return exitStatus + 1;
  }
  return closed;
}

std::unique_ptr<CChildProcess> CChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                                                    Done done) {
  int fds[2];
  if (arguments.empty() || pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return nullptr;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  std::unique_ptr<CChildProcess> child(new CChildProcess());
  child->mPid = pid;
  child->mOut = fds[0];
  child->mDone = std::move(done);
  child->mTimer = AddTimer(kPollMicros, kPollMicros, [c = child.get()](uint64_t) { c->Poll(); });
  return child;
}

CChildProcess::~CChildProcess() {
  if (mTimer) RemoveTimer(mTimer);
  if (mOut >= 0) close(mOut);
  if (mPid > 0) {
    kill(mPid, SIGTERM);
    while (waitpid(mPid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void CChildProcess::Poll() {
  auto drain = [this] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(mOut, buffer, sizeof buffer)) > 0) {
      if (mOutput.size() < kMaxOutput) mOutput.append(buffer, static_cast<size_t>(n));
    }
  };
  drain();
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) != mPid) return;
  drain();  // what it wrote just before it ended
  mPid = -1;
  RemoveTimer(mTimer);
  mTimer = 0;
  const int32_t exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const Done done = std::move(mDone);
  const std::string output = std::move(mOutput);
  done(exitStatus, output);  // may delete this
}

bool CDesktopFileDialogPresenter::Available() const {
  return HasDesktopDisplay() && FindDialogProgram().kind != EDialogProgram::kNone;
}

std::unique_ptr<IFileDialogRun> CDesktopFileDialogPresenter::Show(const SFileDialogRequest& request,
                                                                  IFileDialogEvents* events) {
  const SDialogProgram program = FindDialogProgram();
  if (program.kind == EDialogProgram::kNone) return nullptr;
  auto child = CChildProcess::Start(
      program.path, FileDialogArguments(program.kind, request),
      [events, request](int32_t status, const std::string& output) {
        events->OnFileDialogEnd(FileDialogAnswerFromOutput(request, status, output));
      });
  if (!child) return nullptr;
  return std::make_unique<CDesktopRun>(std::move(child));
}

bool CDesktopAlertPresenter::Available() const {
  return HasDesktopDisplay() && FindDialogProgram().kind != EDialogProgram::kNone;
}

int32_t CDesktopAlertPresenter::Present(const SAlertRequest& request) {
  const SDialogProgram program = FindDialogProgram();
  // A run ended from outside (the window that asked went away) counts as
  // the alert closed without a button.
  int32_t item = request.cancelItem > 0 ? request.cancelItem : request.defaultItem;
  bool ended = false;
  const uint64_t run = reinterpret_cast<uint64_t>(&ended);  // unique while this call runs
  auto child = CChildProcess::Start(program.path, AlertArguments(program.kind, request),
                                    [&](int32_t status, const std::string& output) {
                                      item = AlertItemFromExit(program.kind, request, status, output);
                                      ended = true;
                                      EndModal(run);
                                    });
  if (!child) return item;
  RunModal(run);
  return item;
}

}  // namespace platform

#include "platform/DesktopDialog.h"

#include "platform/Graphics2D.h"
#include "platform/RunLoop.h"
#include "platform/X11AlertWindow.h"
#include "platform/X11DialogOwner.h"
#include "platform/X11ProcessDialogs.h"
#include "platform/X11WindowHost.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr uint64_t kDialogPollMicros = 20000;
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

// The first entry whose patterns take the name, whatever the letters' case;
// -1 for none.
int32_t TypeOfName(const std::vector<SFileDialogType>& types, const std::string& name) {
  for (size_t i = 0; i < types.size(); ++i) {
    for (const std::string& pattern : Patterns(types[i].pattern)) {
      if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// The extension a pattern of the form "*.ext" gives its files; none for others.
std::string PatternExtension(const std::string& pattern) {
  const bool plain = pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                     pattern.find_first_of("*?[", 1) == std::string::npos;
  return plain ? pattern.substr(1) : std::string();
}

// Where the program's browser starts: absolute, so that it never reads as an option.
std::string StartPath(const SFileDialogRequest& request) {
  const std::string set = Environment("HOME");
  const std::string home = set.empty() || set[0] != '/' ? std::string("/") : set;
  if (request.kind == EFileDialogKind::kOpen || request.saveName.empty()) return home;
  if (request.saveName[0] == '/') return request.saveName;
  return (home == "/" ? "" : home) + "/" + request.saveName;
}

// Texts of the framework are Mac Roman; the programs take UTF-8 only.
std::string Utf8(const std::string& macRoman) { return MacRomanToUtf8(macRoman.data(), macRoman.size()); }

// A run of characters without a space longer than this is broken, so that
// the dialog stays inside the screen.
constexpr size_t kLongestWord = 60;

std::string BreakLongWords(const std::string& utf8) {
  std::string out;
  size_t run = 0;
  for (const char c : utf8) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (c == ' ' || c == '\n') {
      run = 0;
    } else if (!continuation && ++run > kLongestWord) {
      out += '\n';
      run = 1;
    }
    out += c;
  }
  return out;
}

// The alert's text: the caption as its first line, the message below.
std::string AlertText(const SAlertRequest& request) {
  const std::string title = Utf8(request.title), message = Utf8(request.message);
  if (message.empty()) return BreakLongWords(title);
  return BreakLongWords(title.empty() ? message : title + "\n\n" + message);
}

const char* IconName(EAlertKind kind) {
  switch (kind) {
    case EAlertKind::kStop: return "dialog-error";
    case EAlertKind::kCaution: return "dialog-warning";
    case EAlertKind::kNote: return "dialog-information";
    case EAlertKind::kPlain: return nullptr;
  }
  return nullptr;
}

class CDesktopRun : public IFileDialogRun {
public:
  CDesktopRun() = default;
  ~CDesktopRun() override { *mAlive = false; }
  void Take(std::unique_ptr<CChildProcess> child) { mChild = std::move(child); }
  // The program cannot change a dialog it shows.
  bool SetSaveName(const std::string&) override { return false; }
  // False once the run is deleted: its owner hears nothing more.
  std::shared_ptr<const bool> Alive() const { return mAlive; }

private:
  const std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
  std::unique_ptr<CChildProcess> mChild;
};

// The program ended without a decision the user made (an error status, a
// signal): the user is told, and the dialog ends with nothing taken.
void TellDialogFailed(const SFileDialogRequest& request, const std::string& program, int32_t status) {
  const std::string how = status < 0 ? "was stopped" : "failed with status " + std::to_string(status);
  fprintf(stderr, "pocketVERSAL %s dialog \"%s\": %s %s, nothing chosen\n",
          request.kind == EFileDialogKind::kOpen ? "open" : "save", request.title.c_str(), program.c_str(),
          how.c_str());
  SAlertRequest alert;
  alert.kind = EAlertKind::kStop;
  alert.title = "The file dialog failed.";
  alert.message = "The dialog program " + program + " " + how + " before you chose a file. Nothing was " +
                  (request.kind == EFileDialogKind::kOpen ? "opened" : "saved") + "; try again.";
  alert.buttons = {"OK"};
  RunAlert(alert);
}

// The program asked before replacing the file whose name the user typed, not
// the one the name's added extension makes: a file of that name is replaced
// only once the user says so. False when the user keeps it.
bool MayReplaceNamedFile(const SFileDialogRequest& request, const std::string& output,
                         const SFileDialogAnswer& answer) {
  if (request.kind != EFileDialogKind::kSave || !answer.confirmed) return true;
  std::string typed = output;
  if (!typed.empty() && typed.back() == '\n') typed.pop_back();
  struct stat info {};
  if (answer.path == typed || stat(answer.path.c_str(), &info) != 0) return true;
  SAlertRequest alert;
  alert.kind = EAlertKind::kCaution;
  alert.title = "\"" + BaseName(answer.path) + "\" already exists. Do you want to replace it?";
  alert.message = "The name you gave was completed with its type's extension, and a file of that name is already in "
                  "the folder. Replacing it overwrites what it holds.";
  alert.buttons = {"Replace", "Cancel"};
  alert.defaultItem = 2;
  alert.cancelItem = 2;
  return RunAlert(alert) == 1;
}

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

std::vector<std::string> FileDialogArguments(EDialogProgram program, const SFileDialogRequest& request,
                                             uint64_t transientFor) {
  const bool save = request.kind == EFileDialogKind::kSave;
  // A dialog the program is given no title for is called after the program.
  const std::string title = !request.title.empty()        ? request.title
                            : !request.clientName.empty() ? request.clientName
                            : save                        ? "Save"
                                                          : "Open";
  std::vector<std::string> args;
  if (program == EDialogProgram::kZenity) {
    args = {"zenity", "--file-selection"};
    if (save) args.insert(args.end(), {"--save", "--confirm-overwrite"});
    args.push_back("--title=" + title);
    if (save) args.push_back("--filename=" + StartPath(request));
    for (const SFileDialogType& type : request.types) {
      std::string name = type.name;
      for (char& c : name) c = c == '|' ? ' ' : c;  // the bar ends the name
      args.push_back("--file-filter=" + name + " | " + Joined(Patterns(type.pattern), " "));
    }
    if (transientFor) args.push_back("--attach=" + std::to_string(transientFor));
  } else if (program == EDialogProgram::kKdialog) {
    args = {"kdialog", "--title", title};
    if (transientFor) args.insert(args.end(), {"--attach", std::to_string(transientFor)});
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
  // The program never says which entry of its type menu was picked: the
  // name the user gave says it. A name none of them lists is of the entry
  // offered first, and a file to save gets that entry's extension.
  answer.typeIndex = TypeOfName(request.types, BaseName(path));
  if (answer.typeIndex < 0 && !request.types.empty()) {
    answer.typeIndex = 0;
    if (request.kind == EFileDialogKind::kSave) path += PatternExtension(Patterns(request.types[0].pattern)[0]);
  } else if (request.types.empty() && request.kind == EFileDialogKind::kSave && request.keepExtension) {
    const std::string proposed = Extension(BaseName(request.saveName));
    if (!proposed.empty() && Extension(BaseName(path)).empty()) path += proposed;
  }
  answer.confirmed = true;
  answer.path = path;
  return answer;
}

std::vector<std::string> AlertArguments(EDialogProgram program, const SAlertRequest& request, uint64_t transientFor) {
  const size_t buttons = request.buttons.size();
  const std::string text = AlertText(request);
  const std::string title = Utf8(request.title);
  std::vector<std::string> labels;
  for (const std::string& b : request.buttons) labels.push_back(Utf8(b));
  const std::string window = std::to_string(transientFor);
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
      // The question's own icon would hide the kind of the alert.
      if (IconName(request.kind)) args.push_back(std::string("--icon-name=") + IconName(request.kind));
    }
    // Texts are shown as they are, never read as markup.
    args.insert(args.end(), {"--no-markup", "--title=" + title, "--text=" + text});
    if (buttons >= 1) args.push_back("--ok-label=" + labels[0]);
    if (buttons >= 2) args.push_back("--cancel-label=" + labels[1]);
    if (buttons >= 3) args.push_back("--extra-button=" + labels[2]);
    if (buttons >= 2 && request.defaultItem == 2) args.push_back("--default-cancel");
    if (transientFor) args.push_back("--attach=" + window);
  } else if (program == EDialogProgram::kKdialog) {
    args = {"kdialog", "--title", title};
    if (transientFor) args.insert(args.end(), {"--attach", window});
    const bool warning = request.kind == EAlertKind::kStop || request.kind == EAlertKind::kCaution;
    if (buttons <= 1) {
      args.push_back(request.kind == EAlertKind::kStop ? "--error" : request.kind == EAlertKind::kCaution ? "--sorry" : "--msgbox");
      args.push_back(text);
    } else {
      const char* kind = buttons >= 3 ? (warning ? "--warningyesnocancel" : "--yesnocancel")
                                      : (warning ? "--warningyesno" : "--yesno");
      args.insert(args.end(), {kind, text, "--yes-label", labels[0], "--no-label", labels[1]});
      if (buttons >= 3) args.insert(args.end(), {"--cancel-label", labels[2]});
    }
  }
  return args;
}

bool FileDialogProgramFailed(int32_t exitStatus) { return exitStatus < 0 || exitStatus > 1; }

bool AlertProgramFailed(EDialogProgram program, int32_t exitStatus) {
  // The statuses a dialog program answers with; every other one (an error,
  // a signal) means the user saw no alert.
  if (program == EDialogProgram::kKdialog) return exitStatus < 0 || exitStatus > 2;
  return exitStatus < 0 || exitStatus > 1;
}

int32_t AlertItemFromExit(EDialogProgram program, const SAlertRequest& request, int32_t exitStatus,
                          const std::string& output) {
  const int32_t buttons = static_cast<int32_t>(request.buttons.size());
  const int32_t closed = request.cancelItem > 0 ? request.cancelItem : request.defaultItem;
  if (exitStatus == 0) return 1;
  if (program == EDialogProgram::kZenity && exitStatus == 1 && buttons >= 2) {
    // The extra button says its label on the output, in UTF-8 as it was given.
    std::string said = output;
    if (!said.empty() && said.back() == '\n') said.pop_back();
    if (buttons >= 3 && !said.empty()) return said == Utf8(request.buttons[2]) ? 3 : closed;
    return 2;
  }
  if (program == EDialogProgram::kKdialog && buttons >= 2 && (exitStatus == 1 || (exitStatus == 2 && buttons >= 3))) {
    return exitStatus + 1;
  }
  return closed;
}

std::unique_ptr<CChildProcess> CChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                                                    Done done, uint64_t transientFor) {
  int fds[2];
  if (arguments.empty() || pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  // Watched before the program starts, so that no window of its is missed.
  std::unique_ptr<CX11ProcessDialogs> dialogs = CX11ProcessDialogs::Watch(transientFor);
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
  child->mDialogs = std::move(dialogs);
  child->mTimer = AddTimer(kDialogPollMicros, kDialogPollMicros, [c = child.get()](uint64_t) { c->Poll(); });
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
  if (mDialogs) mDialogs->Adopt(mPid);
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) != mPid) return;
  drain();  // what it wrote just before it ended
  mPid = -1;
  RemoveTimer(mTimer);
  mTimer = 0;
  mDialogs.reset();
  const int32_t exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const Done done = std::move(mDone);
  const std::string output = std::move(mOutput);
  done(exitStatus, output);  // may delete this
}

std::unique_ptr<IFileDialogRun> CDesktopFileDialogPresenter::Show(const SFileDialogRequest& request,
                                                                  IFileDialogEvents* events) {
  const SDialogProgram program = FindDialogProgram();
  if (program.kind == EDialogProgram::kNone) return nullptr;
  auto run = std::make_unique<CDesktopRun>();
  const uint64_t owner = DialogOwnerWindow();
  auto child = CChildProcess::Start(
      program.path, FileDialogArguments(program.kind, request, owner),
      [events, request, name = BaseName(program.path), alive = run->Alive()](int32_t status, const std::string& output) {
        if (!FileDialogProgramFailed(status)) {
          SFileDialogAnswer answer = FileDialogAnswerFromOutput(request, status, output);
          // The question runs the loop: the owner may close the dialog meanwhile.
          if (!MayReplaceNamedFile(request, output, answer)) answer = SFileDialogAnswer{};
          if (*alive) EndFileDialog(events, answer);
          return;
        }
        // The alert runs the loop: the owner may close the dialog meanwhile.
        TellDialogFailed(request, name, status);
        if (*alive) events->OnFileDialogEnd(SFileDialogAnswer{});
      },
      owner);
  if (!child) return nullptr;
  run->Take(std::move(child));
  return run;
}

int32_t CDesktopAlertPresenter::Present(const SAlertRequest& request) {
  const SDialogProgram program = FindDialogProgram();
  const uint64_t owner = DialogOwnerWindow();
  // The press in an editor that asked holds the pointer until its release,
  // which would then never reach the alert's buttons.
  CX11WindowHost::ReleaseAllPointerGrabs();
  // A run ended from outside (the window that asked went away) counts as
  // the alert closed without a button.
  const int32_t closed = request.cancelItem > 0 ? request.cancelItem : request.defaultItem;
  if (program.kind != EDialogProgram::kNone) {
    int32_t item = closed;
    int32_t failedStatus = 0;
    bool ended = false;
    const uint64_t run = reinterpret_cast<uint64_t>(&ended);  // unique while this call runs
    auto child = CChildProcess::Start(program.path, AlertArguments(program.kind, request, owner),
                                      [&](int32_t status, const std::string& output) {
                                        if (AlertProgramFailed(program.kind, status)) failedStatus = status;
                                        else item = AlertItemFromExit(program.kind, request, status, output);
                                        ended = true;
                                        EndModal(run);
                                      },
                                      owner);
    if (child) RunModal(run);
    if (child && (!ended || failedStatus == 0)) return item;
    // The user saw nothing: that is no answer. Our own alert asks instead.
    if (child) {
      fprintf(stderr, "pocketVERSAL alert: %s failed (status %d); showing the alert itself\n", program.path.c_str(),
              failedStatus);
    } else {
      fprintf(stderr, "pocketVERSAL alert: %s cannot be started; showing the alert itself\n", program.path.c_str());
    }
  }
  const int32_t drawn = RunX11Alert(request, nullptr, owner);
  if (drawn != 0) return drawn;
  fprintf(stderr, "pocketVERSAL alert: no display to show \"%s\" on\n", request.title.c_str());
  return closed;
}

}  // namespace platform

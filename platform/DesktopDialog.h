#pragma once
// Dialogs through the desktop's own dialog program: zenity, else kdialog,
// whichever is found on PATH. The program runs without a shell, its
// arguments passed as a list, and its answer is read from a pipe while the
// run loop goes on; user data (titles, names, patterns) only ever travels as
// whole arguments.

#include "platform/Alert.h"
#include "platform/FileDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class CX11ProcessDialogs;

enum class EDialogProgram : int32_t { kNone, kZenity, kKdialog };

struct SDialogProgram {
  EDialogProgram kind = EDialogProgram::kNone;
  std::string path;  // the executable found on PATH
};

// The dialog program on PATH (zenity first); kind kNone when there is none.
SDialogProgram FindDialogProgram();
// Whether a display to show dialogs on is named ($DISPLAY or $WAYLAND_DISPLAY).
bool HasDesktopDisplay();

// The arguments (program name first) that ask the program for the dialog,
// transient for the window (0: none).
std::vector<std::string> FileDialogArguments(EDialogProgram program, const SFileDialogRequest& request,
                                             uint64_t transientFor = 0);
// The answer the program gave: its exit status (-1 when it did not exit
// normally) and its standard output.
SFileDialogAnswer FileDialogAnswerFromOutput(const SFileDialogRequest& request, int32_t exitStatus,
                                             const std::string& output);
// Whether the program failed rather than answered (a status other than a
// choice or a cancel, or a signal): the user is then told why, and the
// dialog ends with nothing chosen.
bool FileDialogProgramFailed(int32_t exitStatus);

// The arguments (program name first) that show the alert, transient for the
// window (0: none), with its texts in UTF-8, and the item the user chose, told
// by the program's exit status and output. An alert closed without a button
// answers its cancel item, else its default item. A status no dialog of the
// program answers with means the program failed.
std::vector<std::string> AlertArguments(EDialogProgram program, const SAlertRequest& request,
                                        uint64_t transientFor = 0);
bool AlertProgramFailed(EDialogProgram program, int32_t exitStatus);
int32_t AlertItemFromExit(EDialogProgram program, const SAlertRequest& request, int32_t exitStatus,
                          const std::string& output);

// A program run in the background. Its standard input and error are
// /dev/null, its standard output is collected; when it has ended, done hears
// its exit status and output on the run loop. Deleting the object before
// then ends the program, and done is not called. Given a window, every window
// the program shows that names no window it belongs to is made transient for
// that one (X11ProcessDialogs.h).
class CChildProcess {
public:
  using Done = std::function<void(int32_t exitStatus, const std::string& output)>;
  // Null when the program cannot be started.
  static std::unique_ptr<CChildProcess> Start(const std::string& path, const std::vector<std::string>& arguments,
                                              Done done, uint64_t transientFor = 0);
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

private:
  CChildProcess() = default;
  void Poll();

  int mPid = -1;
  int mOut = -1;
  std::unique_ptr<CX11ProcessDialogs> mDialogs;
  uint64_t mTimer = 0;
  std::string mOutput;
  Done mDone;
};

// File dialogs through the dialog program, transient for the window the user
// sees (as alerts are, below).
class CDesktopFileDialogPresenter : public IFileDialogPresenter {
public:
  // Null without a dialog program or when it cannot be started.
  std::unique_ptr<IFileDialogRun> Show(const SFileDialogRequest& request, IFileDialogEvents* events) override;
};

// Alerts through the dialog program, transient for the window of ours the
// user sees in front (X11DialogOwner.h); the run loop goes on while one is
// shown. Without a dialog program the alert is drawn by us
// (X11AlertWindow.h); so it is when the program cannot be started or fails,
// which is said on standard error.
class CDesktopAlertPresenter : public IAlertPresenter {
public:
  // The cancel item (else the default item) when nobody could be asked.
  int32_t Present(const SAlertRequest& request) override;
};

}  // namespace platform

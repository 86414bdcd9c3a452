#pragma once
// File dialogs: choosing a file to open, or a name and place to save. A
// presenter shows the dialog and tells the owner, later and on the main
// thread, of the file-type entries the user picks and of the user's decision.
//
// Without an installed presenter, dialogs go to the desktop's own dialog
// program (DesktopDialog.h) when there is one and a display to show it on.
// With a display but no such program (or one that cannot be started) an alert
// tells the user which package to install; one that fails instead of
// answering (an error status, a signal) is reported in an alert; without a
// display the dialog is said on standard error. Each cancels the dialog.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class EFileDialogKind : int32_t { kOpen, kSave };

// An entry of the dialog's file-type menu: its name and the file names it
// shows, glob patterns separated by ';' or spaces (empty: every file).
struct SFileDialogType {
  std::string name;
  std::string pattern;
};

struct SFileDialogRequest {
  EFileDialogKind kind = EFileDialogKind::kOpen;
  std::string title;
  std::string message;
  std::string clientName;
  std::vector<SFileDialogType> types;
  int32_t typeIndex = -1;  // the entry shown first; none outside the menu
  std::string saveName;    // the proposed name of a save dialog
  bool keepExtension = false;  // a save name typed without extension gets the proposed one's
  // Whether the browser lists an item; null lists every item.
  std::function<bool(const std::string& path, bool isFolder)> showItem;
};

struct SFileDialogAnswer {
  bool confirmed = false;
  std::string path;        // the file chosen, or the file to save
  int32_t typeIndex = -1;  // the file-type entry the user picked; -1 when none
};

// What the owner of a shown dialog hears, always on the main thread and never
// inside the call that showed the dialog.
class IFileDialogEvents {
public:
  virtual ~IFileDialogEvents() = default;
  virtual void OnFileDialogTypeChosen(int32_t index) = 0;
  // The last event; the owner may delete the run (and itself) inside it.
  virtual void OnFileDialogEnd(const SFileDialogAnswer& answer) = 0;
};

// Tells the owner of the answer: the type entry it names first, when it
// names one, then the end. The owner may delete the run inside.
void EndFileDialog(IFileDialogEvents* events, const SFileDialogAnswer& answer);

// A dialog being shown. Deleting it closes the dialog; no event follows.
class IFileDialogRun {
public:
  virtual ~IFileDialogRun() = default;
  // Replaces the name in a shown save dialog; false where the dialog cannot.
  virtual bool SetSaveName(const std::string& name) = 0;
};

class IFileDialogPresenter {
public:
  virtual ~IFileDialogPresenter() = default;
  // Null when the dialog cannot be shown; then no event follows.
  virtual std::unique_ptr<IFileDialogRun> Show(const SFileDialogRequest& request, IFileDialogEvents* events) = 0;
};

// Installs the presenter for the whole process; null restores the default.
void SetFileDialogPresenter(IFileDialogPresenter* presenter);
std::unique_ptr<IFileDialogRun> ShowFileDialog(const SFileDialogRequest& request, IFileDialogEvents* events);

// A presenter for tests that plays the user: queued answers are given to the
// next dialogs in turn, on the run loop; without one, a dialog stays shown
// until the test answers it.
class CScriptedFileDialogPresenter : public IFileDialogPresenter {
public:
  std::unique_ptr<IFileDialogRun> Show(const SFileDialogRequest& request, IFileDialogEvents* events) override;

  void QueueAnswer(const SFileDialogAnswer& answer) { mAnswers.push_back(answer); }
  // Every dialog shown, in order.
  const std::vector<SFileDialogRequest>& Requests() const { return mRequests; }
  // Whether a dialog is shown and waits for the user.
  bool Shown() const { return mShown != nullptr; }
  // The user picks a file-type entry, or decides, in the shown dialog.
  void ChooseType(int32_t index);
  void Answer(const SFileDialogAnswer& answer);
  // The name in the shown save dialog; asks the browser about an item.
  std::string SaveName() const;
  bool Lists(const std::string& path, bool isFolder) const;
  // Make the next Show fail.
  void FailNextShow() { mFailNext = true; }

  class CRun;

private:
  friend class CRun;
  std::deque<SFileDialogAnswer> mAnswers;
  std::vector<SFileDialogRequest> mRequests;
  CRun* mShown = nullptr;
  bool mFailNext = false;
};

}  // namespace platform

/*
 * Routes each file dialog request to the installed presenter or, when none is installed, to a
 * built-in one that tries the desktop's dialog program. Where that cannot work, a run with a
 * zero-delay timer delivers a cancelled answer, so the owner hears of it in the usual way. The
 * scripted presenter records requests and plays the user from a queue or by direct calls. In each
 * case the caller owns the returned run, and the events object must stay valid until the end event
 * or the run's deletion.
 */
#include "platform/FileDialog.h"

#include "platform/Alert.h"
#include "platform/DesktopDialog.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// Gives the answer on the run loop, never inside the call that showed the
// dialog; a first step (telling the user why there is no dialog) may run the
// loop itself, and the owner may have closed the dialog meanwhile.
class CAnsweringRun : public IFileDialogRun {
public:
  CAnsweringRun(IFileDialogEvents* events, const SFileDialogAnswer& answer, std::function<void()> first = nullptr)
      : mTimer(AddTimer(0, 0, [events, answer, first = std::move(first), alive = mAlive](uint64_t) {
          if (first) first();
          // Calls the end event directly, so a type index in the answer would not be announced;
          // the answers given here are default ones, with index -1.
          if (*alive) events->OnFileDialogEnd(answer);
        })) {}
  ~CAnsweringRun() override {
    *mAlive = false;
    RemoveTimer(mTimer);
  }
  bool SetSaveName(const std::string&) override { return true; }

private:
  // Must stay declared before mTimer: members are initialised in declaration order, and the
  // timer's callback copies this pointer. That copy keeps the flag readable after the run is gone.
  const std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
  const uint64_t mTimer;
};

const char* KindName(const SFileDialogRequest& request) {
  return request.kind == EFileDialogKind::kOpen ? "open" : "save";
}

// A display but no program that shows file dialogs: the user is told what to
// install, and the dialog counts as cancelled.
std::unique_ptr<IFileDialogRun> TellWhatToInstall(const SFileDialogRequest& request, IFileDialogEvents* events,
                                                  const std::string& why) {
  fprintf(stderr, "pocketVERSAL %s dialog \"%s\": %s, cancelled; install the zenity package\n", KindName(request),
          request.title.c_str(), why.c_str());
  return std::make_unique<CAnsweringRun>(events, SFileDialogAnswer{}, [] {
    SAlertRequest alert;
    alert.kind = EAlertKind::kCaution;
    alert.title = "Install zenity to choose files";
    alert.message =
        "Files are opened and saved through the desktop's file dialog, and no program that shows it (zenity or "
        "kdialog) could be started. Install the zenity package, then try again.";
    alert.buttons = {"OK"};
    RunAlert(alert);
  });
}

// The desktop's dialog program where there is a display. Without a display
// nobody can answer: what was asked is said, and the dialog cancelled.
class CDefaultFileDialogPresenter : public IFileDialogPresenter {
public:
  std::unique_ptr<IFileDialogRun> Show(const SFileDialogRequest& request, IFileDialogEvents* events) override {
    if (!HasDesktopDisplay()) {
      fprintf(stderr, "pocketVERSAL %s dialog \"%s\": no display, cancelled\n", KindName(request),
              request.title.c_str());
      return std::make_unique<CAnsweringRun>(events, SFileDialogAnswer{});
    }
    const SDialogProgram program = FindDialogProgram();
    if (program.kind == EDialogProgram::kNone) return TellWhatToInstall(request, events, "no zenity or kdialog on PATH");
    // A null run means the program was found but did not start, so the user gets the same alert as
    // when none is found.
    if (auto run = mDesktop.Show(request, events)) return run;
    return TellWhatToInstall(request, events, program.path + " cannot be started");
  }

private:
  CDesktopFileDialogPresenter mDesktop;
};

// Not owned: whoever installs a presenter keeps it alive until another one, or null, replaces it.
std::atomic<IFileDialogPresenter*> g_fileDialogPresenter{nullptr};

}  // namespace

void SetFileDialogPresenter(IFileDialogPresenter* presenter) { g_fileDialogPresenter.store(presenter); }

void EndFileDialog(IFileDialogEvents* events, const SFileDialogAnswer& answer) {
  // An answer with index 2 gives OnFileDialogTypeChosen(2) and then the end; the default -1 gives
  // the end alone.
  if (answer.typeIndex >= 0) events->OnFileDialogTypeChosen(answer.typeIndex);
  events->OnFileDialogEnd(answer);
}

std::unique_ptr<IFileDialogRun> ShowFileDialog(const SFileDialogRequest& request, IFileDialogEvents* events) {
  if (!events) return nullptr;
  static CDefaultFileDialogPresenter byDefault;
  IFileDialogPresenter* presenter = g_fileDialogPresenter.load();
  return (presenter ? *presenter : byDefault).Show(request, events);
}

class CScriptedFileDialogPresenter::CRun : public IFileDialogRun {
public:
  // Registers itself as the shown dialog, which the presenter's calls then reach. The presenter
  // must outlive the run, as the destructor uses it.
  CRun(CScriptedFileDialogPresenter* presenter, IFileDialogEvents* events, const SFileDialogRequest& request)
      : mPresenter(presenter), mEvents(events), mSaveName(request.saveName) {
    mPresenter->mShown = this;
  }
  ~CRun() override {
    if (mTimer) RemoveTimer(mTimer);
    // A later dialog may have taken the place already, and its registration must survive.
    if (mPresenter->mShown == this) mPresenter->mShown = nullptr;
  }
  bool SetSaveName(const std::string& name) override {
    mSaveName = name;
    return true;
  }
  void AnswerLater(const SFileDialogAnswer& answer) {
    mTimer = AddTimer(0, 0, [this, answer](uint64_t) {
      // Cleared before delivering, since the owner may delete this run inside the event and the
      // destructor would otherwise remove the timer that is firing.
      mTimer = 0;
      Deliver(answer);
    });
  }
  void ChooseType(int32_t index) { mEvents->OnFileDialogTypeChosen(index); }
  void Deliver(const SFileDialogAnswer& answer) {
    // Cleared first so that the owner can show another dialog inside the end event without its
    // registration being wiped afterwards.
    mPresenter->mShown = nullptr;
    EndFileDialog(mEvents, answer);  // may delete this
  }
  const std::string& SaveName() const { return mSaveName; }

private:
  CScriptedFileDialogPresenter* mPresenter;
  IFileDialogEvents* mEvents;
  std::string mSaveName;
  uint64_t mTimer = 0;
};

std::unique_ptr<IFileDialogRun> CScriptedFileDialogPresenter::Show(const SFileDialogRequest& request,
                                                                   IFileDialogEvents* events) {
  // Recorded before the failure check, so a refused request counts in Requests() too. A refusal
  // leaves the queued answers for later dialogs.
  mRequests.push_back(request);
  if (mFailNext) {
    mFailNext = false;
    return nullptr;
  }
  auto run = std::make_unique<CRun>(this, events, request);
  if (!mAnswers.empty()) {
    // The callback takes its own copy of the answer, so the queue entry can be dropped right
    // after.
    run->AnswerLater(mAnswers.front());
    mAnswers.pop_front();
  }
  return run;
}

void CScriptedFileDialogPresenter::ChooseType(int32_t index) {
  if (mShown) mShown->ChooseType(index);
}

void CScriptedFileDialogPresenter::Answer(const SFileDialogAnswer& answer) {
  // Delivers at once, inside this call, unlike a queued answer; does nothing when no dialog is
  // shown.
  if (mShown) mShown->Deliver(answer);
}

std::string CScriptedFileDialogPresenter::SaveName() const { return mShown ? mShown->SaveName() : std::string(); }

bool CScriptedFileDialogPresenter::Lists(const std::string& path, bool isFolder) const {
  // Asks the filter of the latest request, even after its dialog has ended.
  if (mRequests.empty() || !mRequests.back().showItem) return true;
  return mRequests.back().showItem(path, isFolder);
}

}  // namespace platform

#pragma once
// The application-modal alert: a presenter shows a request and answers the
// item the user chose (1 for the first button, 2 for the second, ...). With
// a display the default presenter shows it (DesktopDialog.h): through the
// desktop's dialog program when there is one, else drawn by us; without a
// display it writes the alert to standard error and answers the default
// button. Tests install a scripted presenter.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class EAlertKind : int32_t { kPlain, kNote, kCaution, kStop };

struct SAlertRequest {
  std::string title;                 // the bold first line
  std::string message;               // the explanatory text below it
  std::vector<std::string> buttons;  // the texts of items 1, 2, 3 in order
  EAlertKind kind = EAlertKind::kNote;
  int32_t defaultItem = 1;           // chosen with Return
  int32_t cancelItem = 0;            // chosen with Escape; 0 when none
};

class IAlertPresenter {
public:
  virtual ~IAlertPresenter() = default;
  // Shows the alert until the user chooses a button; returns its item.
  virtual int32_t Present(const SAlertRequest& request) = 0;
};

// Installs the presenter for the whole process; null restores the default.
// The caller keeps the object alive while it is installed.
void SetAlertPresenter(IAlertPresenter* presenter);

// Shows the alert through the installed presenter and returns the chosen item.
// A presenter answers 0 when nobody chose (its run was ended from outside):
// that counts as the cancel item where the request has one. Any other answer
// that names no button counts as the default item.
int32_t RunAlert(const SAlertRequest& request);

// A presenter for tests: records every request and answers the queued items in
// turn, the default item once the queue is empty.
class CScriptedAlertPresenter : public IAlertPresenter {
public:
  void QueueAnswer(int32_t item) { mAnswers.push_back(item); }
  const std::vector<SAlertRequest>& Requests() const { return mRequests; }
  int32_t Present(const SAlertRequest& request) override;

private:
  std::deque<int32_t> mAnswers;
  std::vector<SAlertRequest> mRequests;
};

}  // namespace platform

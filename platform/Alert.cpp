/*
 * Puts an alert to whoever can answer it and brings the answer back as a button number. RunAlert
 * is the way in: it uses the installed presenter if there is one, else picks the desktop or the
 * headless one for that call, and then turns an answer that names no button into the request's
 * cancel or default item. The scripted presenter stands in for the user.
 */
#include "platform/Alert.h"

#include "platform/DesktopDialog.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

const char* KindName(EAlertKind kind) {
  switch (kind) {
    case EAlertKind::kPlain: return "alert";
    case EAlertKind::kNote: return "note";
    case EAlertKind::kCaution: return "caution";
    case EAlertKind::kStop: return "stop";
  }
  return "alert";
}

// Without a display nobody can answer: say what was asked and take the default.
class CHeadlessAlertPresenter : public IAlertPresenter {
public:
  int32_t Present(const SAlertRequest& request) override {
    std::string buttons;
    for (const std::string& button : request.buttons) {
      buttons += buttons.empty() ? "" : ", ";
      buttons += "[" + button + "]";
    }
    // Items count from 1, so item 2 is buttons[1]. A default of 0 wraps to a huge index, which the
    // bounds test below turns into an empty text.
    const size_t index = static_cast<size_t>(request.defaultItem - 1);
    const std::string answer = index < request.buttons.size() ? request.buttons[index] : "";
    fprintf(stderr, "pocketVERSAL %s: %s\n  %s\n  buttons %s; no display, answering [%s]\n",
            KindName(request.kind), request.title.c_str(), request.message.c_str(), buttons.c_str(),
            answer.c_str());
    return request.defaultItem;
  }
};

CHeadlessAlertPresenter g_headless;
std::atomic<IAlertPresenter*> g_alertPresenter{nullptr};

}  // namespace

void SetAlertPresenter(IAlertPresenter* presenter) { g_alertPresenter.store(presenter); }

int32_t RunAlert(const SAlertRequest& request) {
  static CDesktopAlertPresenter desktop;
  // Read once, so that the null test and the call use the same pointer even if another thread
  // installs a presenter in between.
  IAlertPresenter* presenter = g_alertPresenter.load();
  if (!presenter) presenter = HasDesktopDisplay() ? static_cast<IAlertPresenter*>(&desktop) : &g_headless;
  const int32_t item = presenter->Present(request);
  // With two buttons, 1 and 2 pass; 0, 3 and -1 do not.
  const bool named = item >= 1 && static_cast<size_t>(item) <= request.buttons.size();
  if (named) return item;
  // Nobody chose: the run was ended from outside (the window that asked
  // closed), which is no consent to what was asked.
  if (item == 0 && request.cancelItem > 0) return request.cancelItem;
  return request.defaultItem;
}

int32_t CScriptedAlertPresenter::Present(const SAlertRequest& request) {
  mRequests.push_back(request);
  if (mAnswers.empty()) return request.defaultItem;
  const int32_t item = mAnswers.front();
  mAnswers.pop_front();
  return item;
}

}  // namespace platform

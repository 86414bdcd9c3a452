#pragma once
// An instrument's notice that asks a question while the user holds a menu on
// a display of the test's own, and the user who answers it: once a menu
// shows, a question with [OK] and [Cancel] is asked through the default
// alert; once the alert shows (and has the keyboard's focus, for a key), the
// user notes whether the menu is gone and the input free, and answers with a
// key or a click on a button.

#include "platform/Alert.h"
#include "platform/RunLoop.h"
#include "tests/platform/XvfbServer.h"

#include <cstdint>
#include <vector>

namespace xtest {

class CQuestionInMenu {
public:
  // key: the key the user answers with; NoSymbol for a click on the button.
  CQuestionInMenu(Display* d, KeySym key, int button) {
    mNotice = platform::AddTimer(kTick, kTick, [this, d](uint64_t) {
      if (asked || MenuWindows(d).empty()) return;
      asked = true;
      platform::SAlertRequest question;
      question.title = "Overwrite the instrument's memory?";
      question.buttons = {"OK", "Cancel"};
      question.cancelItem = 2;
      answer = platform::RunAlert(question);
    });
    mUser = platform::AddTimer(kTick, kTick, [this, d, key, button](uint64_t) {
      // A menu and an alert that hold each other up would hang the test:
      // after ten seconds every run ends, and the case fails on hung().
      if (++mTicks == kHang) platform::EndModalRunsFrom(0);
      const std::vector<Window> shown = DialogWindows(d);
      if (answered || shown.size() != 1) return;
      // The alert takes the keyboard's focus itself; the user types once it has.
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(d, &focus, &revert);
      if (key != NoSymbol && focus != shown[0]) return;
      answered = true;
      menuGone = MenuWindows(d).empty();
      inputFree = InputIsFree(d);
      if (key != NoSymbol) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, CurrentTime);
        XSync(d, False);
      } else {
        ClickAlertButton(d, shown[0], button);
      }
    });
  }
  ~CQuestionInMenu() {
    platform::RemoveTimer(mNotice);
    platform::RemoveTimer(mUser);
  }
  CQuestionInMenu(const CQuestionInMenu&) = delete;
  CQuestionInMenu& operator=(const CQuestionInMenu&) = delete;

  bool Hung() const { return mTicks >= kHang; }

  bool asked = false, answered = false;
  bool menuGone = false, inputFree = false;  // when the alert showed
  int32_t answer = 0;

private:
  static constexpr uint64_t kTick = 5000;
  static constexpr int kHang = 2000;
  uint64_t mNotice = 0, mUser = 0;
  int mTicks = 0;
};

}  // namespace xtest

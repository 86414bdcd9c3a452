#pragma once
// Pop-up menus on an X11 display: every panel of the menu is an
// override-redirect window of our own, drawn by the menu tracker, with the
// pointer and the keyboard grabbed while the menu is tracked. Tracking runs
// the run loop (its timers keep running) until the user decides, or until a
// modal run starts inside it (an alert): the menu ends before that run,
// nothing chosen, and lets go of the pointer and the keyboard.

#include "platform/PopupMenu.h"

#include <memory>

namespace platform {

class CX11MenuPresenter final : public IMenuPresenter {
public:
  // Connects to the display (null or empty: $DISPLAY); null when it cannot be
  // opened or its screen is not a 24-bit true-colour screen.
  static std::unique_ptr<CX11MenuPresenter> Create(const char* displayName);
  ~CX11MenuPresenter() override;
  CX11MenuPresenter(const CX11MenuPresenter&) = delete;
  CX11MenuPresenter& operator=(const CX11MenuPresenter&) = delete;

  // Nothing is chosen once the display went away.
  SPopupChoice Track(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) override;
  // The display went away; a new presenter connects afresh.
  bool Lost() const;

  struct SImpl;

private:
  explicit CX11MenuPresenter(std::unique_ptr<SImpl> impl);
  std::unique_ptr<SImpl> m;
};

}  // namespace platform

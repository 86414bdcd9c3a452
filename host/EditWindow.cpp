/*
 * Keeps one edit window and shows the hosted unit's view in it, using file-level state that the
 * functions share. createEditWindow and setEditUnit must both have supplied their part before
 * editSynth can open the view. From then on a repeating timer idles the view, and the unit's
 * answer sets the pace. Replacing the unit, reopening the view or destroying the window first goes
 * through CloseEditView, which stops the timer and closes the view.
 */
#include "host/EditWindow.h"

#include "foundation/TQBException.h"
#include "platform/RunLoop.h"

#include <cstdlib>
#include <memory>

namespace {

// The first size of the window, before a view gives its own.
constexpr int32_t kFirstWidth = 400;
constexpr int32_t kFirstHeight = 300;

std::unique_ptr<platform::CX11TopLevelWindow> carbonWindow;
// Borrowed, not owned: this code never deletes the unit.
platform::IMusicUnit* editUnit = nullptr;
// Stays set while a view is being replaced, which is how setEditUnit knows to open the new unit's
// view; viewOpen tracks the view itself.
bool editing = false;
bool editWindowLocked = false;
bool viewOpen = false;
// 0 means that no timer is running.
uint64_t idleTimer = 0;
bool idleOften = false;
std::function<void(int32_t)> quitHandler;
std::function<void(uint32_t)> commandHandler;

void IdleView();

// The old timer is removed first, so a change of pace never leaves two running.
void StartViewIdle(bool often) {
  if (idleTimer != 0) platform::RemoveTimer(idleTimer);
  idleOften = often;
  const uint64_t interval = often ? kEditViewIdleMicros : kEditViewRestIdleMicros;
  idleTimer = platform::AddTimer(interval, interval, [](uint64_t) { IdleView(); });
}

void IdleView() {
  if (!viewOpen || editUnit == nullptr) return;
  const bool often = editUnit->IdleView();
  // The timer is replaced only when the answer changes; otherwise the current one simply repeats.
  if (often != idleOften && idleTimer != 0) StartViewIdle(often);
}

// Can be called repeatedly: the cleared timer id and viewOpen make a second call do nothing.
void CloseEditView() {
  if (idleTimer != 0) platform::RemoveTimer(idleTimer);
  idleTimer = 0;
  if (viewOpen && editUnit != nullptr) editUnit->CloseView();
  viewOpen = false;
}

// What the window tells the program.
void editHandlerClose() {
  if (!carbonWindow) return;
  if (quitHandler) {
    quitHandler(0);
  } else {
    std::exit(0);
  }
}

void editHandlerCommand(uint32_t command) {
  if (commandHandler) commandHandler(command);
}

}  // namespace

void createEditWindow(std::vector<platform::SMenuDefinition> menus, const char* displayName) {
  // The old view and window go before the new window is made, so a failed creation leaves none.
  destroyEditWindow();
  carbonWindow = platform::CX11TopLevelWindow::Create(kEditWindowTitle, kFirstWidth, kFirstHeight, std::move(menus),
                                                      displayName);
  if (!carbonWindow) throw TQBNullException("editWindow", "the display cannot be opened");
  carbonWindow->SetCloseHandler(editHandlerClose);
  carbonWindow->SetCommandHandler(editHandlerCommand);
  // Applies a lock that was stored before this window existed.
  carbonWindow->SetLocked(editWindowLocked);
}

platform::CX11TopLevelWindow* getEditWindow() { return carbonWindow.get(); }

void destroyEditWindow() {
  // The view was opened inside this window's content, so it is closed while that window still
  // exists.
  CloseEditView();
  editing = false;
  carbonWindow.reset();
}

void editSynth() {
  if (editUnit == nullptr) throw TQBNullException("editUnit", nullptr);
  if (!carbonWindow) throw TQBNullException("editWindow", nullptr);
  // Both checks above come first, so a missing unit or window leaves an open view untouched. A
  // failure below leaves it closed.
  CloseEditView();
  int32_t width = 0, height = 0;
  const platform::MusicUnitStatus sized = editUnit->GetViewSize(&width, &height);
  if (sized == platform::kMusicUnitErrNotSupported) throw TQBNullException("editComponent", nullptr);
  if (sized != platform::kMusicUnitOk) throw TQBMacOSException(sized, "the unit gives no view size");
  carbonWindow->SetContentSize(width, height);
  const platform::MusicUnitStatus opened = editUnit->OpenView(carbonWindow->ContentWindowId());
  if (opened != platform::kMusicUnitOk) throw TQBMacOSException(opened, "the unit's view does not open");
  viewOpen = true;
  // The first idle comes soon: it sends the controllers' displays.
  StartViewIdle(true);
  carbonWindow->Centre();
  carbonWindow->Show();
  editing = true;
}

void setEditUnit(platform::IMusicUnit* unit) {
  // Must run before editUnit changes, because the close goes through the old pointer. Passing the
  // same unit again skips this step, though editSynth still reopens the view while editing.
  if (unit == nullptr || unit != editUnit) CloseEditView();
  editUnit = unit;
  if (editUnit == nullptr) {
    editing = false;
    return;
  }
  if (editing) editSynth();
}

void setEditWindowLock(bool locked) {
  // Stored before editSynth can throw, so the lock is kept even without a unit or window.
  editWindowLocked = locked;
  if (carbonWindow) carbonWindow->SetLocked(locked);
  editSynth();
}

bool isEditing() { return editing; }
bool isEditWindowLocked() { return editWindowLocked; }

void SetEditWindowQuitHandler(std::function<void(int32_t)> handler) { quitHandler = std::move(handler); }
void SetEditWindowCommandHandler(std::function<void(uint32_t)> handler) { commandHandler = std::move(handler); }

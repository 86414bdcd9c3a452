#pragma once
// Pop-up menus: a menu built at run time, tracked at a global point until the
// user chooses an item or dismisses the menu. The menu is drawn by us (see
// MenuTracker.h); a presenter puts it on a screen. Without a presenter the
// menu goes to the X display named by $DISPLAY when one answers, else to the
// headless default, which chooses nothing and says so on standard error.

#include "platform/WindowHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SPopupMenu;

struct SPopupItem {
  std::string text;  // Mac Roman bytes, always shown literally
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  uint32_t refCon = 0;                  // the owner's value, its command id
  std::shared_ptr<SPopupMenu> subMenu;  // kept alive while the item holds it
};

struct SPopupMenu {
  int32_t id = 0;
  std::vector<SPopupItem> items;
};

// An item the user can choose: enabled, not a separator, without a sub-menu.
inline bool IsChoosable(const SPopupItem& item) { return item.enabled && !item.separator && !item.subMenu; }

struct SPopupChoice {
  const SPopupMenu* menu = nullptr;  // the menu or sub-menu that holds the item
  int32_t item = -1;                 // 0-based; -1 when nothing was chosen
  bool Chosen() const { return menu && item >= 0; }
};

class IMenuPresenter {
public:
  virtual ~IMenuPresenter() = default;
  // Shows the menu at the global point, the anchor item (0-based) under the
  // point or, for an anchor outside the menu, its top-left corner at the
  // point, and tracks it until the user decides.
  virtual SPopupChoice Track(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) = 0;
};

// Installs the presenter for the whole process; null restores the default.
void SetMenuPresenter(IMenuPresenter* presenter);

// Tracks the menu through the installed presenter. A choice that is not a
// choosable item of the menu or of a sub-menu reachable from it counts as
// nothing chosen.
SPopupChoice TrackMenu(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem);

class CMenuTracker;

// A presenter without a screen for tests: the menu is laid out on a screen of
// the given size and the test plays the user on the tracker (pointer events,
// keys) from Play, which runs inside Track. A Play that leaves the tracker
// undecided dismisses the menu.
class COffscreenMenuPresenter : public IMenuPresenter {
public:
  COffscreenMenuPresenter(int32_t screenWidth, int32_t screenHeight)
      : mScreenWidth(screenWidth), mScreenHeight(screenHeight) {}
  SPopupChoice Track(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) override;

  std::function<void(CMenuTracker&)> Play;
  int32_t TrackCount() const { return mTrackCount; }

private:
  int32_t mScreenWidth, mScreenHeight;
  int32_t mTrackCount = 0;
};

}  // namespace platform

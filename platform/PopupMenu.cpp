/*
 * Shows a popup menu through a replaceable presenter and checks the answer before the caller sees
 * it. TrackMenu uses the installed presenter, or else an X11 one when a display answers, or else
 * one that chooses nothing.
 */
#include "platform/PopupMenu.h"

#include "platform/MenuTracker.h"
#include "platform/X11MenuPresenter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace platform {
namespace {

// Without a screen nobody can choose: say so and choose nothing.
class CHeadlessMenuPresenter : public IMenuPresenter {
public:
  SPopupChoice Track(const SPopupMenu& menu, int32_t, int32_t, int32_t) override {
    fprintf(stderr, "pocketVERSAL menu of %zu items: no display, nothing chosen\n", menu.items.size());
    return {};
  }
};

std::atomic<IMenuPresenter*> g_menuPresenter{nullptr};

IMenuPresenter& DefaultMenuPresenter() {
  static CHeadlessMenuPresenter headless;
  // A display that answers once keeps its menus for the process, until it
  // goes away: then the next menu connects afresh.
  static std::unique_ptr<CX11MenuPresenter> x11;
  static bool tried = false;
  // A failed connection is not tried again; only a lost one is.
  if (!tried || (x11 && x11->Lost())) {
    tried = true;
    x11 = getenv("DISPLAY") && *getenv("DISPLAY") ? CX11MenuPresenter::Create(nullptr) : nullptr;
  }
  return x11 ? static_cast<IMenuPresenter&>(*x11) : headless;
}

bool Reachable(const SPopupMenu& root, const SPopupMenu* menu) {
  // Submenus can be shared or form a cycle; each is expanded once.
  std::set<const SPopupMenu*> seen;
  std::vector<const SPopupMenu*> todo = {&root};
  while (!todo.empty()) {
    const SPopupMenu* m = todo.back();
    todo.pop_back();
    // Compares addresses only, so a stale pointer is never followed.
    if (m == menu) return true;
    if (!seen.insert(m).second) continue;
    for (const SPopupItem& item : m->items) {
      if (item.subMenu) todo.push_back(item.subMenu.get());
    }
  }
  return false;
}

}  // namespace

// The presenter is not owned and must outlive its use; null brings the default back.
void SetMenuPresenter(IMenuPresenter* presenter) { g_menuPresenter.store(presenter); }

SPopupChoice TrackMenu(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) {
  IMenuPresenter* presenter = g_menuPresenter.load();
  const SPopupChoice choice = (presenter ? *presenter : DefaultMenuPresenter()).Track(menu, x, y, anchorItem);
  // Reachability comes first because the next checks read through choice.menu.
  if (!choice.Chosen() || !Reachable(menu, choice.menu)) return {};
  // With 3 items, 0 to 2 pass and 3 yields an empty choice.
  if (static_cast<size_t>(choice.item) >= choice.menu->items.size()) return {};
  if (!IsChoosable(choice.menu->items[static_cast<size_t>(choice.item)])) return {};
  return choice;
}

SPopupChoice COffscreenMenuPresenter::Track(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) {
  ++mTrackCount;
  CMenuTracker tracker(menu, x, y, anchorItem, mScreenWidth, mScreenHeight);
  if (Play) Play(tracker);
  // Ends the tracking even if Play is unset or left the menu open.
  tracker.Dismiss();
  return tracker.Choice();
}

}  // namespace platform

/*
 * Keeps menu and menu bar definitions in registries and builds new heap objects from them on
 * request. Definitions must be registered before they are asked for. A bar is built menu by menu
 * through GetMenu, which copies the items, so later changes to a definition leave existing menus
 * alone. The bar in force is only pointed to, while its maker still owns it.
 */
#include "platform/MenuSystem.h"

#include <algorithm>
#include <map>
#include <utility>

namespace platform {

namespace {

std::map<int16_t, SMenuDefinition> gMenuResources;
std::map<int16_t, std::vector<int16_t>> gMenuBarResources;
std::map<std::pair<std::string, std::string>, std::vector<int16_t>> gNibMenuBars;
SHostMenuBar* gCurrentBar = nullptr;
uint32_t gAttributes = 0;
int16_t gMenuBarHeight = 0;

SHostMenuBar* MakeBar(const std::vector<int16_t>& menuIds) {
  auto bar = std::make_unique<SHostMenuBar>();
  for (int16_t id : menuIds) {
    std::unique_ptr<CHostMenu> menu(GetMenu(id));
    // One missing menu gives up the whole bar; the menus made so far are freed with it.
    if (!menu) return nullptr;
    bar->menus.push_back(std::move(menu));
  }
  return bar.release();
}

}  // namespace

// The pointer leads into the item vector, so appending or removing items can invalidate it.
SMenuItem* CHostMenu::Item(int32_t number) {
  return number >= 1 && number <= ItemCount() ? &mItems[static_cast<size_t>(number - 1)] : nullptr;
}

// The first match wins. Items without a command carry id 0, so a search for 0 finds the first of
// those.
int32_t CHostMenu::FindCommand(uint32_t commandId) const {
  for (size_t i = 0; i < mItems.size(); ++i) {
    if (mItems[i].commandId == commandId) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

void CHostMenu::RemoveItem(int32_t number) {
  // Item does the range check. Later items move down: after removing 2 of 3, the old item 3 is
  // number 2.
  if (Item(number)) mItems.erase(mItems.begin() + (number - 1));
}

void RegisterMenuResource(int16_t id, SMenuDefinition definition) { gMenuResources[id] = std::move(definition); }

void RegisterMenuBarResource(int16_t id, std::vector<int16_t> menuIds) { gMenuBarResources[id] = std::move(menuIds); }

void RegisterNibMenuBar(const std::string& nib, const std::string& name, std::vector<int16_t> menuIds) {
  gNibMenuBars[{nib, name}] = std::move(menuIds);
}

void ClearMenuDefinitions() {
  gMenuResources.clear();
  gMenuBarResources.clear();
  gNibMenuBars.clear();
}

CHostMenu* NewMenu(int16_t id, const std::string& title) { return new CHostMenu(id, title); }

CHostMenu* GetMenu(int16_t resourceId) {
  auto found = gMenuResources.find(resourceId);
  if (found == gMenuResources.end()) return nullptr;
  auto* menu = new CHostMenu(resourceId, found->second.title);
  for (const SMenuItem& item : found->second.items) menu->AppendItem(item);
  return menu;
}

void DisposeMenu(CHostMenu* menu) { delete menu; }

SHostMenuBar* GetNewMBar(int16_t resourceId) {
  auto found = gMenuBarResources.find(resourceId);
  return found == gMenuBarResources.end() ? nullptr : MakeBar(found->second);
}

SHostMenuBar* CreateMenuBarFromNib(const std::string& nib, const std::string& name) {
  auto found = gNibMenuBars.find({nib, name});
  return found == gNibMenuBars.end() ? nullptr : MakeBar(found->second);
}

void DisposeMenuBar(SHostMenuBar* bar) {
  // Cleared before the delete, so that CurrentMenuBar cannot return a dead bar.
  if (bar && bar == gCurrentBar) gCurrentBar = nullptr;
  delete bar;
}

void SetMenuBar(SHostMenuBar* bar) { gCurrentBar = bar; }

void ClearMenuBar() { gCurrentBar = nullptr; }

SHostMenuBar* CurrentMenuBar() { return gCurrentBar; }

uint32_t MenuManagerAttributes() { return gAttributes; }

void SetMenuManagerAttributes(uint32_t attributes) { gAttributes = attributes; }

int16_t GetMBarHeight() { return gMenuBarHeight; }

void SetMBarHeight(int16_t height) { gMenuBarHeight = height; }

}  // namespace platform

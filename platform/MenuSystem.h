#pragma once
// The application's menus and its menu bar: menus made in code or from the
// application's menu definitions (which stand for its menu resources and the
// menu bars of its interface files), the one menu bar in force, and the menu
// system's attributes. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SMenuItem {
  std::string text;
  bool checked = false;
  bool enabled = true;
  uint32_t commandId = 0;
};

struct SMenuDefinition {
  std::string title;
  std::vector<SMenuItem> items;
};

class CHostMenu {
public:
  CHostMenu(int16_t id, std::string title) : mId(id), mTitle(std::move(title)) {}
  int16_t Id() const { return mId; }
  const std::string& Title() const { return mTitle; }
  // Items are numbered from 1; null for a number without an item.
  SMenuItem* Item(int32_t number);
  int32_t ItemCount() const { return static_cast<int32_t>(mItems.size()); }
  void AppendItem(SMenuItem item) { mItems.push_back(std::move(item)); }
  // The item with the command id, 0 when none has it.
  int32_t FindCommand(uint32_t commandId) const;
  void RemoveItem(int32_t number);

private:
  int16_t mId;
  std::string mTitle;
  std::vector<SMenuItem> mItems;
};

struct SHostMenuBar {
  std::vector<std::unique_ptr<CHostMenu>> menus;
};

// The application's definitions, as its resources would hold them.
void RegisterMenuResource(int16_t id, SMenuDefinition definition);
void RegisterMenuBarResource(int16_t id, std::vector<int16_t> menuIds);
void RegisterNibMenuBar(const std::string& nib, const std::string& name, std::vector<int16_t> menuIds);
void ClearMenuDefinitions();

// Menus the caller owns and disposes; null when there is no such resource.
CHostMenu* NewMenu(int16_t id, const std::string& title);
CHostMenu* GetMenu(int16_t resourceId);
void DisposeMenu(CHostMenu* menu);

// Menu bars the caller owns and disposes; null when there is no definition
// or one of its menus is missing.
SHostMenuBar* GetNewMBar(int16_t resourceId);
SHostMenuBar* CreateMenuBarFromNib(const std::string& nib, const std::string& name);
// Disposing the bar in force leaves no bar in force.
void DisposeMenuBar(SHostMenuBar* bar);
void SetMenuBar(SHostMenuBar* bar);
void ClearMenuBar();
SHostMenuBar* CurrentMenuBar();

// The menu system's attributes; the Aqua layout bit says that the Quit item
// belongs to the application menu, which the system provides.
enum : uint32_t { kMenuAttrAquaLayout = 1u << 2 };
uint32_t MenuManagerAttributes();
void SetMenuManagerAttributes(uint32_t attributes);
// The height of the screen's menu bar, 0 where windows carry their menus.
int16_t GetMBarHeight();
void SetMBarHeight(int16_t height);

}  // namespace platform

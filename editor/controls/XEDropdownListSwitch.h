#pragma once
// A text switch with a list part at its right end: a press left of it is the
// switch's press; a press on it opens a menu of the items and reports the
// chosen index as event 0.

#include "editor/controls/XEDropdownList.h"

#include <string>
#include <vector>

using SXEDropdownListSwitchParam = tagHfcCtrlTextSwitchParam;

class XEDropdownListSwitch : public CHfcCtrlTextSwitch {
public:
  static constexpr int kListWidth = 22;

  bool Create(SXEDropdownListSwitchParam* param, int id, int subId);

  void AddItem(const char* text, bool redraw);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(mItems.size()); }
  int GetSelectedItemIndex() const { return mSelected; }
  // -1 for an index outside the items.
  void SetSelectedItemIndex(int index, bool redraw);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  void DrawText(CHfcDrawContext* ctx) override;

private:
  uint32_t mAltTextColour = 0xffffffff;
  int mListWidth = kListWidth;
  int mSelected = -1;
  std::vector<std::string> mItems;
  SXETextPlacement mText;
};

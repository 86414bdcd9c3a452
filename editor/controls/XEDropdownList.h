#pragma once
// The editor's choice box: one line with the short text of the current
// value's item; a press opens a pop-up menu of the items' long texts, item i
// standing for the value minimum + i. Unlike other controls it stores the
// chosen value itself before it reports it. Single menu entries may be
// greyed out through a caller-owned array of flags.

#include "editor/controls/XETextPlacement.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <cstdint>
#include <string>
#include <vector>

struct SXEDropdownListParam : tagHfcCtrlTextSwitchParam {
  int32_t textRightMargin;  // pixels at the right kept free of text
};

class XEDropdownList : public CHfcCtrlTextSwitch {
public:
  static constexpr int kNoItem = static_cast<int>(0x80000000u);
  // The box pictures' frame at their right edge, which the text keeps clear.
  static constexpr int kFrameWidth = 1;
  static constexpr int kTextClearance = 2;

  struct stItem {
    std::string text;       // in the menu
    std::string shortText;  // in the closed box
  };

  XEDropdownList();

  bool Create(SXEDropdownListParam* param, int id, int subId);

  // Every add makes the range 0 .. count - 1; a null short text is the text.
  void AddItem(const char* text, const char* shortText, bool redraw);
  void AddItem(const char* text, bool redraw);
  // No items, value -1; the range stays.
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(mItems.size()); }
  bool GetItemText(std::string& out, int index) const;
  // The text the closed box shows for the item.
  bool GetItemShortText(std::string& out, int index) const;
  // How the closed box draws a text: in its font, or its narrower face where
  // the font does not fit; from x, within width pixels (a wider text is cut).
  struct STextLayout {
    tagHfcBmpFontInfo* font;
    int x, width;
  };
  STextLayout LayoutText(const std::string& text) const;
  int GetSelectedItemIndex() { return GetIntValue(); }
  // Stores minimum + index; an index outside the items shows nothing.
  void SetSelectedItemIndex(int index, bool redraw);
  // The caller keeps the array alive while the control may read it.
  void SetEnableParameterList(bool* flags, int lastIndex);
  bool* GetEnableParameterList() const { return mEnableFlags; }
  void SetEnableIndex(int index, bool enabled);
  // An item that exists and is not greyed out.
  bool IsItemEnabled(int index) const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  // A value whose item does not exist becomes kNoItem.
  void SetIntValue(int v, bool redraw) override;
  // The number of items, not the stored maximum.
  int GetMaxIntValue() override { return GetItemCount(); }
  void DrawText(CHfcDrawContext* ctx) override;

private:
  // The item index of a value, or -1; computed in 64 bits.
  int ItemOf(int value) const;
  // One of the item's texts; empty and false for an index without an item.
  bool ItemPart(std::string stItem::*part, std::string& out, int index) const;
  // Where a text of that width starts and the pixels it has.
  void PlaceText(int textWidth, int* x, int* width) const;

  int mRightMargin = 10;
  std::vector<stItem> mItems;
  bool* mEnableFlags = nullptr;
  int mEnableLastIndex = 0;
  SXETextPlacement mText;
  int mFrames = 1;          // rows of one state in the strip
  bool mHasDisabledFrame = false;
  int mDisabledFrame = 0;
};

#pragma once
// The browsers' list: the framework's grid list with the editor's drawing
// and keys. Every redraw repaints the whole list over its background part;
// each cell is a fill for its state (selected, held, drop target) and a
// caption in a proportional bitmap font, where a character 13 advances to
// the next 40-pixel stop. The arrow keys move the selection through the
// grid (up and down skip disabled items), Return confirms (event 2), and the
// right button does nothing. Like the framework list it asks its listener to
// select (events 0 and 1) and never selects by itself.

#include "gui/controls/HfcCtrlList.h"

#include <cstdint>

struct tagHfcBmpFontInfo;

struct tagPVQCtrlListParamEx : tagHfcCtrlListParam {
  bool proportional;         // captions in `font` and `textColor`, else in the glyph cells
  // The proportional font (the framework record's `font` is the glyph
  // bitmap); its glyph strip is made the record's glyph bitmap.
  tagHfcBmpFontInfo* fontInfo;
  uint32_t textColor;
};

class CPVQCtrlList : public CHfcCtrlList {
public:
  // False for a null record or glyph bitmap, a width or height not above 0,
  // or no columns or lines.
  bool CreateEx(tagPVQCtrlListParamEx* param, int id, int subId);

  // The first selected item in list order, or null.
  CHfcCtrlListItem* GetSelectedItem() const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) override { return true; }
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // Character codes 13 Return, 28 left, 29 right, 30 up, 31 down.
  bool OnKeyDown(int ch, int key, int mods) override;
  bool OnKeyRepeat(int ch, int key, int mods) override { return OnKeyDown(ch, key, mods); }
  using CHfcCtrlList::DrawCell;
  void DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int index, int w, int h) override;

  bool GetProportional() const { return mProportional; }
  tagHfcBmpFontInfo* GetFont() const { return mFont; }
  uint32_t GetTextColor() const { return mTextColor; }

private:
  // The item an arrow key moves to from `sel`, without a hold mode.
  int ArrowTarget(int key, int sel) const;
  // The nearest held item from `sel` in steps of `step`, or -1.
  int NearestHeld(int sel, int step) const;
  bool Pick(int target);

  bool mProportional = false;
  tagHfcBmpFontInfo* mFont = nullptr;
  uint32_t mTextColor = 0;
};

#pragma once
// A text box over a bitmap with an increment and a decrement area, showing
// one text per value. A press on an area steps at once and again every
// 300 ms while held; a vertical drag elsewhere moves the value (0.1 step per
// pixel at full speed, 1 with shift). It stores each new value before
// reporting it, and takes the key focus on a press.

#include "gui/HfcControl.h"
#include "foundation/HfcGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct tagHfcBmpFontInfo;

struct SXEUpdownSelector {
  int32_t x, y;
  CHfcBmp* bmp;  // required: the control has its size
  tagHfcRect upRect, downRect;  // in the control's coordinates
  int32_t reserved[3];
  tagHfcBmpFontInfo* font;  // null: "FontHelvB11"
  uint32_t textColor;
};

class XEUpdownSelector : public CHfcControl {
public:
  static constexpr int kRepeatMs = 300;

  // False for a null record or bitmap.
  bool Create(const SXEUpdownSelector* param, int id, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void OnIdle(int elapsed) override;
  // A value outside the items becomes -1 (no text).
  void SetIntValue(int value, bool redraw) override;
  void SetPtrValue(void*, bool) override {}

  int AddItem(const std::string& text);
  int GetItemCount() const { return static_cast<int>(mItems.size()); }
  std::string GetItemText(int index) const;
  void SetItemText(int index, const std::string& text);
  void ClearAllItems();

private:
  // Steps, stores and reports when the value changed; true when it did.
  bool Step(int delta);

  tagHfcBmpFontInfo* mFont = nullptr;
  uint32_t mTextColor = 0;
  CHfcBmp* mBmp = nullptr;
  bool mPressed = false;
  tagHfcPoint mLastPoint = {0, 0};
  int mLastReported = 0;
  float mDragAcc = 0;
  float mDragStep = 0.1f, mFineDragStep = 1.0f;
  tagHfcRect mUpRect = {0, 0, 0, 0}, mDownRect = {0, 0, 0, 0};
  bool mLastStepDown = false;
  bool mDragged = false;
  std::vector<std::string> mItems;
};

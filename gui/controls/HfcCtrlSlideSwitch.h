#pragma once
// Selectors of n positions: a click or drag at a height (vertical) or across
// (horizontal) selects the position there, the top or leftmost band being
// the highest value. Both report the value under the pointer between a
// begin and an end of edit; the listener sets it back.

#include "gui/HfcControl.h"

#include <cstdint>

struct tagHfcCtrlSlideSwitchParam {
  int32_t x, y, w, h;  // 0: from the strip
  CHfcBmp* strip;      // required, one frame per position
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t positions;  // above 0
  int32_t reserved;
};

struct tagHfcCtrlHorizontalSlideSwitchParam {
  int32_t x, y, w, h;
  CHfcBmp* strip;
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t positions;
  int32_t reserved;
};

// What the two directions share; vertical or horizontal by construction.
class CHfcCtrlSlideSwitchBase : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int v, bool redraw) override;

  // The value under a control-local point.
  int PositionAt(int x, int y) const;
  // The picture of its positions, a frame each.
  CHfcBmp* GetStrip() const { return mParam.strip; }

protected:
  explicit CHfcCtrlSlideSwitchBase(bool vertical) : mVertical(vertical) {}
  bool CreateSlide(const tagHfcCtrlSlideSwitchParam& p, int id, int sub);

private:
  void ReportPosition(int x, int y);

  bool mVertical;
  tagHfcCtrlSlideSwitchParam mParam{};
  tagHfcPoint mPress = {0, 0};
};

class CHfcCtrlSlideSwitch : public CHfcCtrlSlideSwitchBase {
public:
  CHfcCtrlSlideSwitch() : CHfcCtrlSlideSwitchBase(true) {}
  bool Create(tagHfcCtrlSlideSwitchParam* param, int id, int sub);
};

class CHfcCtrlHorizontalSlideSwitch : public CHfcCtrlSlideSwitchBase {
public:
  CHfcCtrlHorizontalSlideSwitch() : CHfcCtrlSlideSwitchBase(false) {}
  bool Create(tagHfcCtrlHorizontalSlideSwitchParam* param, int id, int sub);
};

#pragma once
// A knob that also draws two arcs on its value scale around the pointer
// frame: a range arc and an amount arc, set by the owner. The scale runs
// 300 degrees clockwise over the top from 240 degrees (the minimum).

#include "gui/controls/HfcCtrlKnob.h"

#include <cstdint>

struct tagHfcCtrlAmtKnobParam : tagHfcCtrlKnobParam {
  int32_t marginX, marginY;  // ring around the pointer frame
  uint32_t rangeColor;
  uint32_t amountColor;
};

// What SetPtrValue takes: which end (0 range start, 1 amount start, 2 range
// end, 3 amount end) and its value.
struct tagHfcCtrlAmtKnobValue {
  int32_t which;
  int32_t value;
};

class CHfcCtrlAmtKnob : public CHfcCtrlKnob {
public:
  void Draw(CHfcDrawContext* ctx) override;
  void SetPtrValue(void* value, bool redraw) override;

  bool Create(tagHfcCtrlAmtKnobParam* param, int id, int sub);
  // Range start, amount start, range end, amount end.
  int GetEnd(int which) const;

private:
  void DrawArc(CHfcDrawContext* ctx, int from, int to, uint32_t colour);

  int mMarginX = 0, mMarginY = 0;
  int mFrameWidth = 1, mFrameHeight = 1;
  int mEnds[4] = {0, 0, 1, 0};  // range start, amount start, range end, amount end
  uint32_t mRangeColor = 0xFF000000;
  uint32_t mAmountColor = 0xFF00CFFF;
};

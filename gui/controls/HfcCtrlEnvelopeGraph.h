#pragma once
// An envelope of n points joined by lines: each point has a level
// (vertical) and a time (the horizontal length of the segment that ends at
// it). Dragging a point reports {index, level, time}; the owner sets the
// accepted values back.

#include "gui/HfcControl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct tagHfcCtrlEnvelopeGraphParam {
  int32_t x, y, w, h;  // w - s at least n - 1, h above s
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t points;     // n, at least 2
  int32_t pointSize;  // s, the side of a handle
  int32_t min, max;   // levels and times lie in [0, max]; max above 0
  uint32_t lineColor;
  uint32_t selectedFill, selectedFrame;
  uint32_t pointFill, pointFrame;
};

class CHfcCtrlEnvelopeGraph : public CHfcControl {
public:
  struct tagEnvelopeValue {
    int32_t index;
    int32_t level;
    int32_t time;
  };
  static constexpr int kNone = -2;
  static const tagHfcCtrlEnvelopeGraphParam sm_mInitParam;

  CHfcCtrlEnvelopeGraph() : mParam(sm_mInitParam) {}

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagEnvelopeValue, as SetEnvelopeValue.
  void SetPtrValue(void* value, bool redraw) override;

  bool Create(tagHfcCtrlEnvelopeGraphParam* param, int id, int sub);
  void SetEnvelopeValue(tagEnvelopeValue* v, bool redraw);
  void SetEnvelopeValue(int index, tagEnvelopeValue* v, bool redraw);
  bool GetEnvelopeValue(tagEnvelopeValue* v, int index) const;
  void SetEnvelopeAllValue(tagEnvelopeValue* v, bool redraw);
  bool GetEnvelopeAllValue(tagEnvelopeValue* array) const;
  // The point under a control-local point (the highest index wins), or kNone.
  int GetPointNumberFromPosition(const tagHfcPoint* p) const;
  void CalcPoints();
  tagHfcPoint GetPoint(int index) const { return mPoints[static_cast<size_t>(index)]; }

private:
  void Report(int index, int level, int time);

  tagHfcCtrlEnvelopeGraphParam mParam;
  std::vector<tagHfcPoint> mPoints;
  std::vector<tagEnvelopeValue> mValues;
  int mSelected = kNone;
};

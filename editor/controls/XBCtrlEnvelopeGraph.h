#pragma once
// An envelope drawn as points joined by straight lines over a background,
// with the area between the line and a baseline filled. Dragging a point
// changes its level (vertically) and its time (horizontally: the length of
// the segment that ends at it); the graph only reports the wanted point to
// its listener as a tagEnvelopeValue and the owner sets it back.
//
// Values are kept inside [minValue, maxValue], so that every point stays
// within the graph whatever an owner stores.

#include "editor/controls/XBPointGraph.h"

#include <cstdint>
#include <vector>

struct tagEnvelopeValue {
  int32_t index;  // 0 = the leftmost point
  int32_t level;  // larger is higher
  int32_t time;   // the segment from the previous point, as time / maxValue of a segment width
};

struct tagXBCtrlEnvelopeGraphParam {
  int32_t x, y;           // the graph origin in the layer
  int32_t width, height;  // above the point size: width - pointSize at least pointCount - 1
  CHfcBmp* backBmp;       // null: the area is cleared
  int32_t backX, backY;
  int32_t pointCount;  // at least 2
  int32_t pointSize;   // side of a point square
  CHfcBmp* labelBmp;   // six cells stacked, one per point; may be null
  int32_t minValue, maxValue;  // maxValue above 0 and not below minValue
  uint32_t lineColour, zoneColour, spareColour, spareColour2, pointFillColour, pointFrameColour;
  float spareFloat;
  float dragScale;        // one pixel with shift moves 0.5 / dragScale
  int32_t keyStepAdjust;  // left and right keys move the time by 2 - keyStepAdjust
  int32_t zoneMode;       // fill baseline: 1 the middle, 0 the bottom, else y 0 of the layer
  int32_t independentLevels;  // for the owner only
  const char* enablePoints;   // required: pointCount flags, nonzero = draggable
};

class CXBCtrlEnvelopeGraph : public CXBPointGraph {
public:
  static const tagXBCtrlEnvelopeGraphParam sm_mInitParam;

  CXBCtrlEnvelopeGraph() : mParam(sm_mInitParam) {}

  // As a press.
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void DrawFocus(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagEnvelopeValue, as SetEnvelopeValue.
  void SetPtrValue(void* value, bool redraw) override;

  // False for a null record, no area, fewer than two points, no point flags,
  // a point as large as the area or a range that cannot divide the layout;
  // the graph is then left as it was.
  bool Create(const tagXBCtrlEnvelopeGraphParam* param, int id, int subId);
  // Level and time are kept within the range.
  void SetEnvelopeValue(const tagEnvelopeValue* v, bool redraw);
  void SetEnvelopeValue(int index, const tagEnvelopeValue* v, bool redraw);
  bool GetEnvelopeValue(tagEnvelopeValue* v, int index) const;
  void SetEnvelopeAllValue(const tagEnvelopeValue* v, bool redraw);
  bool GetEnvelopeAllValue(tagEnvelopeValue* out) const;
  // Makes a point the dragged and the key-focus point (taking the key focus
  // when setFocus and the graph takes focus on a press). Only real points
  // are accepted.
  void SetActivePoint(int point, bool setFocus);
  void CalcPoints();
  // The enabled point under a position relative to the control's corner
  // (the last hit wins), or kNone.
  int GetPointNumberFromPosition(const tagHfcPoint* p) const override;

  const tagXBCtrlEnvelopeGraphParam& GetParam() const { return mParam; }
  // Relative to the graph origin.
  tagHfcPoint GetPoint(int index) const { return mPoints[static_cast<size_t>(index)]; }

protected:
  bool IsPoint(int i) const override { return i >= 0 && i < static_cast<int>(mValues.size()); }
  // h is the time, v the level.
  void PointValues(int i, int* h, int* v) const override;
  void ReportPoint(int i, int h, int v) override;
  void MoveAccumulators(float dx, float dy, int mods) override;

private:
  bool PointEnabled(int i) const { return mParam.enablePoints && mParam.enablePoints[i] != 0; }
  int Segment() const { return (mParam.width - mParam.pointSize) / (mParam.pointCount - 1); }
  void DrawZone(CHfcDrawContext* ctx);
  void DrawPoints(CHfcDrawContext* ctx);

  tagXBCtrlEnvelopeGraphParam mParam;
  std::vector<tagEnvelopeValue> mValues;
  std::vector<tagHfcPoint> mPoints;
};

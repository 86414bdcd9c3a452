#pragma once
// A filter's magnitude response over a background and an overlay, with one
// draggable point: across is the cutoff, up the resonance. The graph reports
// the wanted point to its listener as a tagFilterValue; the owner sets it
// back. The plain graph draws the response of a fourth-order high-pass
// family from a coefficient table; CXBCtrlRK07FilterGraph replaces it by a
// two-pole multimode filter.
//
// Values are kept inside [minValue, maxValue], so the point stays within the
// graph whatever an owner stores.

#include "editor/controls/XBPointGraph.h"

#include <cstdint>
#include <vector>

struct tagFilterValue {
  int32_t index;      // slot 0 (the point) or 1 (kept, never shown)
  int32_t resonance;  // vertical, larger is higher
  int32_t cutoff;     // horizontal
};

struct tagXBCtrlFilterGraphParam {
  int32_t x, y;           // the graph origin in the layer
  int32_t width, height;  // above the point size
  CHfcBmp* backBmp;       // null: the area is cleared
  CHfcBmp* overlayBmp;    // may be null
  int32_t backX, backY;
  int32_t filterType;  // 0 low-pass, 1 high-pass, 2 band-pass, 3 band-reject; others draw no curve
  int32_t pointSize;
  CHfcBmp* labelBmp;  // may be null
  int32_t minValue, maxValue;  // maxValue above 0 and not below minValue
  uint32_t lineColour, fillColour, spareColour, spareColour2, pointFillColour, pointFrameColour;
  float spareFloat;
  float dragScale;
  int32_t keyStepAdjust;  // left and right keys move the cutoff by 2 - keyStepAdjust
};

class CXBCtrlFilterGraph : public CXBPointGraph {
public:
  static const tagXBCtrlFilterGraphParam sm_mInitParam;

  CXBCtrlFilterGraph() : mParam(sm_mInitParam) {}

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void DrawFocus(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagFilterValue, as SetFilterValue.
  void SetPtrValue(void* value, bool redraw) override;

  int GetPointNumberFromPosition(const tagHfcPoint* p) const override;
  virtual void CalcPoints();
  virtual void DrawPoints(CHfcDrawContext* ctx);
  // The response for a converted cutoff c and a resonance q (the point's
  // resonance less 99).
  virtual void DrawCurve(CHfcDrawContext* ctx, int cutoff, int resonance, int type);
  virtual void DrawRegion(CHfcDrawContext* ctx);
  virtual void DrawFocusCalc(CHfcDrawContext* ctx, int point);
  // A parameter value (0-99; others are held to that range) to the curve's cutoff.
  virtual int ConvertCutoffValue(int value);

  // False for a null record, no area, a point as large as the area or a
  // range that cannot divide the layout; the graph is then left as it was.
  bool Create(const tagXBCtrlFilterGraphParam* param, int id, int subId);
  void SetFilterType(int type, bool redraw);
  int GetFilterType() const { return mFilterType; }
  // Resonance and cutoff are kept within the range.
  void SetFilterValue(const tagFilterValue* v, bool redraw);
  void SetFilterValue(int index, const tagFilterValue* v, bool redraw);
  bool GetFilterValue(tagFilterValue* v, int index) const;
  void SetFilterAllValue(const tagFilterValue* v, bool redraw);
  bool GetFilterAllValue(tagFilterValue* out) const;

  const tagXBCtrlFilterGraphParam& GetParam() const { return mParam; }
  // Relative to the graph origin.
  tagHfcPoint GetPoint() const { return mPoints.empty() ? tagHfcPoint{0, 0} : mPoints[0]; }

protected:
  bool IsPoint(int i) const override { return i >= 0 && i < mPointCount && !mValues.empty(); }
  // h is the cutoff, v the resonance.
  void PointValues(int i, int* h, int* v) const override;
  void ReportPoint(int i, int h, int v) override;
  void MoveAccumulators(float dx, float dy, int mods) override;

  // Draws one sample of a response curve at (X, Y) relative to the
  // control's corner; a level below -90 (or none) leaves a gap, and no line
  // crosses a gap. Start each curve with a fresh state.
  struct SCurveState {
    bool started = false;
    bool afterGap = true;
    float prevX = 0, prevY = 0;
  };
  void PlotSample(CHfcDrawContext* ctx, SCurveState& state, double level, float x, float y);

  tagXBCtrlFilterGraphParam mParam;

private:
  std::vector<tagFilterValue> mValues;
  std::vector<tagHfcPoint> mPoints;
  int mFilterType = 0;
  int mPointCount = 1;
};

// The editor's filter graph: the response of a two-pole multimode filter.
class CXBCtrlRK07FilterGraph : public CXBCtrlFilterGraph {
public:
  void DrawCurve(CHfcDrawContext* ctx, int cutoff, int resonance, int type) override;
  int ConvertCutoffValue(int value) override { return value; }

  // The loop gain g and the feedback k for a normalised cutoff x and
  // resonance q (both 0 to 1 over the parameter ranges).
  static void GenMMFCoef(double x, double q, double* g, double* k);
  // The numerator of the filter type: 0 low-pass, 1 high-pass, 2 band-pass,
  // 3 band-reject; all 0 for other types.
  static void GetBXCoef(int type, double g, double* b0, double* b1, double* b2);
};

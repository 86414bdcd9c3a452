#pragma once
// A display-only picture of four velocity lanes stacked from the top
// velocity down: each lane a shaded vertical bar, with crossfade shapes
// where a lane hands over to the next. The owner writes the lanes from
// parameters.

#include "gui/HfcControl.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct tagVeloZoneValue {
  int32_t index;                // lane 0-3, lane 0 at the top
  int32_t zoneOn;               // nonzero: the lane's bar is drawn
  int32_t bottomVelocity;
  int32_t xfadeRange;           // in velocity units
  int32_t xfadeCurve;           // 0 linear, 1 curved, else none
  int32_t graphTopVelocity;     // lane 0: the top of the whole graph
  int32_t graphBottomVelocity;  // lane 0: its bottom
  int32_t laneRange;            // maxValue - minValue + 1
  int32_t barWidth;
  int32_t barGap;
  int32_t linkedLane;  // 1: collapses while disabled, crossfades reach past it
  int32_t oscMode;     // lane 0: 0 single, 1 double, 2 drums (one lane)
  int32_t laneEnabled;  // lowest byte
  int32_t laneX;        // computed at each draw, as the two below
  int32_t laneTop;
  int32_t laneSpare;
  int32_t laneBottom;
};

struct tagXBCtrlVeloZoneGraphParam {
  int32_t x, y, width, height;
  int32_t spareValue;
  CHfcBmp* backBmp;
  int32_t backX, backY;
  int32_t recordCount;        // 0-4: the lanes the set and get calls reach
  int32_t minValue, maxValue;  // the velocity range; maxValue not below minValue
  uint32_t spareColour;
  float spareFloat;
};

class CXBCtrlVeloZoneGraph : public CHfcControl {
public:
  // The page's graph that greys out unless the program is a double one.
  static constexpr int kDoubleOnlyId = 75265;
  static const tagXBCtrlVeloZoneGraphParam sm_mInitParam;
  static const uint32_t sm_normalLineColorArray[8];

  CXBCtrlVeloZoneGraph() : mParam(sm_mInitParam) {}

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagVeloZoneValue, as SetVeloZoneValue.
  void SetPtrValue(void* value, bool redraw) override;
  virtual void Enabled();
  virtual void Disabled();

  // False for a null record, no area, more than four records or a velocity
  // range without values.
  bool Create(const tagXBCtrlVeloZoneGraphParam* param, int id, int subId);
  // Words 1-6 and 11.
  void SetVeloZoneValue(const tagVeloZoneValue* v, bool redraw);
  void SetVeloZoneValue(int index, const tagVeloZoneValue* v, bool redraw);
  // Words 1-4 of the lane, words 5, 6 and 11 of lane 0.
  bool GetVeloZoneValue(tagVeloZoneValue* v, int index) const;
  // v[i] into lane i for every lane the calls reach.
  void SetVeloZoneAllValue(const tagVeloZoneValue* v, bool redraw);
  bool GetVeloZoneAllValue(tagVeloZoneValue* out) const;
  void EnableGraph(bool on);
  // Lanes 0-3: the flag is kept and, while the graph is enabled, applied.
  void EnableSegment(int lane, bool on);
  void EnableClient(int lane) { EnableSegment(lane, true); }
  void DisableClient(int lane) { EnableSegment(lane, false); }
  void CalcPoints() {}
  // The y of a velocity in the field, relative to the control.
  int VerticalScaler(int velocity) const;
  // Places the lanes: their x, top and bottom.
  void CalculateClientRect();

  const tagVeloZoneValue& Lane(int i) const { return mRecords[static_cast<size_t>(i)]; }
  int LaneWidth() const { return mLaneWidth; }

private:
  bool SingleLane() const { return mRecords[0].oscMode == 2; }
  void DrawLines(CHfcDrawContext* ctx, int lane);

  tagXBCtrlVeloZoneGraphParam mParam;
  std::array<tagVeloZoneValue, 4> mRecords{};
  std::array<int32_t, 4> mLaneEnable{1, 1, 1, 1};
  tagHfcRect mField = {6, 6, 0, 0};
  int mLaneWidth = 2;
  int mMaxVelocity = 127, mMinVelocity = 0, mLaneRange = 128;
  bool mGraphEnabled = true;
};

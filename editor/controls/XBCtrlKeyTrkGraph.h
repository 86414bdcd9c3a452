#pragma once
// A display-only key-tracking curve over a keyboard strip: a level from -99
// to +99 over the 128 keys in five straight segments, set by three break
// keys and four slopes. The owner writes the four records from parameters.

#include "gui/HfcControl.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct tagKeyTrkValue {
  int32_t index;      // record 0-3
  int32_t key;        // 0-127
  int32_t intensity;  // -99..99 a slope; -100 and 100 a vertical step
  int32_t oscMode;    // record 0 only: 0 single, 1 double, 2 drums
};

struct tagXBCtrlKeyTrkGraphParam {
  int32_t x, y, width, height;
  int32_t spareValue;
  CHfcBmp* backBmp;  // the graph's background
  CHfcBmp* keyBmp;   // the keyboard strip drawn below the background
  int32_t backX, backY;  // in both bitmaps
  int32_t recordCount;   // 0-4: the records the set and get calls reach
  int32_t minValue, maxValue;
  int32_t slopeType;  // 2: the steep divisors
  uint32_t lineColour;
  float spareFloat;
};

class CXBCtrlKeyTrkGraph : public CHfcControl {
public:
  // The page's graphs that grey out unless the program is a double one.
  static constexpr int kDoubleOnlyIds[2] = {75011, 75013};
  static const tagXBCtrlKeyTrkGraphParam sm_mInitParam;

  CXBCtrlKeyTrkGraph() : mParam(sm_mInitParam) {}

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagKeyTrkValue, as SetKeyTrkValue.
  void SetPtrValue(void* value, bool redraw) override;

  // False for a null record, no area or more than four records.
  bool Create(const tagXBCtrlKeyTrkGraphParam* param, int id, int subId);
  // Keys are held to 0-127 and intensities to -100..100.
  void SetKeyTrkValue(const tagKeyTrkValue* v, bool redraw);
  void SetKeyTrkValue(int index, const tagKeyTrkValue* v, bool redraw);
  // The record's key and intensity with record 0's oscillator mode.
  bool GetKeyTrkValue(tagKeyTrkValue* v, int index) const;
  // v[i] into record i for every record.
  void SetKeyTrkAllValue(const tagKeyTrkValue* v, bool redraw);
  // Leaves the index words alone.
  bool GetKeyTrkAllValue(tagKeyTrkValue* out) const;
  void CalcPoints();

  // Segment n from start to end, as (key, level).
  tagHfcPoint SegmentStart(int n) const { return mSegStart[static_cast<size_t>(n)]; }
  tagHfcPoint SegmentEnd(int n) const { return mSegEnd[static_cast<size_t>(n)]; }
  const tagXBCtrlKeyTrkGraphParam& GetParam() const { return mParam; }

private:
  int Divisor(int intensity) const;
  void DrawLines(CHfcDrawContext* ctx);

  tagXBCtrlKeyTrkGraphParam mParam;
  std::array<tagKeyTrkValue, 4> mRecords{};
  std::array<tagHfcPoint, 5> mSegStart{};
  std::array<tagHfcPoint, 5> mSegEnd{};
  uint32_t mVeilColour = 0x80ffffff;
};

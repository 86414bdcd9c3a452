#pragma once
// The magnitude response of a chain of biquad bands drawn as a curve over a
// logarithmic frequency axis and a decibel axis, with one handle per band.
// Dragging a handle reports {0, band, frequency, gain} (limited to the edit
// limits); with option it reports {1, band, width value}.

#include "gui/HfcControl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct tagHfcCtrlEqGraphParam {
  int32_t x, y, w, h;  // above 0
  int32_t reserved1;
  CHfcBmp* background;
  int32_t bgX, bgY;
  int32_t reserved2;
  int32_t bands;  // 0 or more
  float showMinFreq, showMaxFreq;  // Hz, above 0, min below max
  float editMinFreq, editMaxFreq;
  float showMinGain, showMaxGain;  // dB, min below max
  float editMinGain, editMaxGain;
  uint32_t curveColor;
  uint32_t highlightFill, highlightFrame;
  uint32_t bandFill, bandFrame;
};

// A band: H(z) = (c0 + c1 z^-1 + c2 z^-2) / (1 + c3 z^-1 + c4 z^-2).
struct tagHfcCtrlEqBand {
  float frequency;
  float width;
  float gain;
  float c[5];
};

// Reports and SetPtrValue records: kind, band and up to five values.
// Kinds set: 0 frequency, 1 width, 2 gain, 3 the five coefficients, 4 sample
// rate, 5 the highlighted band.
struct tagHfcCtrlEqGraphValue {
  int32_t kind;
  int32_t band;
  float value[5];
};

class CHfcCtrlEqGraph : public CHfcControl {
public:
  static const tagHfcCtrlEqGraphParam sm_mInitParam;
  static const tagHfcCtrlEqBand sm_mInitEqCoef;

  CHfcCtrlEqGraph() : mParam(sm_mInitParam) {}

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetPtrValue(void* value, bool redraw) override;

  bool Create(tagHfcCtrlEqGraphParam* param, int id, int sub);
  // -1 off the shown axis.
  float GetFreqPosition(float frequency) const;
  float GetGainPosition(float gain) const;
  float GetPositionFreq(float x) const;
  float GetPositionGain(float y) const;
  // The summed response in dB, limited to the shown gains when asked.
  float GetGain(float frequency, bool limit) const;
  void GetBandPosition(int band, float* x, float* y) const;
  int GetPositionBand(float x, float y) const;
  void DrawXLine(CHfcDrawContext* ctx, float gain, uint32_t colour);
  void DrawYLine(CHfcDrawContext* ctx, float frequency, uint32_t colour);
  const tagHfcCtrlEqBand& GetBand(int band) const { return mBands[static_cast<size_t>(band)]; }
  int GetHighlightedBand() const { return mHighlighted; }

private:
  void ReportPoint();

  tagHfcCtrlEqGraphParam mParam;
  std::vector<tagHfcCtrlEqBand> mBands;
  float mLog0 = 0.0f, mLog1 = 1.0f;
  float mSampleRate = 44100.0f;
  int mDragged = -1;
  int mHighlighted = -1;
  float mFreqAccumulator = 0.0f, mGainAccumulator = 0.0f;
  float mWidthValue = 0.0f;
  tagHfcPoint mLast = {0, 0};
};

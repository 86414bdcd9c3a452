#pragma once
// The knob of the editor's pages: a meter of two images of the same ring, the
// unlit one below and the lit one above, of which only the segment between
// the origin value and the current value shows; the value text is centred in
// the control. All mouse, key and typed-entry behaviour is the base knob's.

#include "editor/controls/PVQCtrlKnob.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlKnob.h"

#include <cstdint>
#include <memory>

struct tagZ63lKnobParam {
  int32_t x, y, width, height;
  int32_t backX, backY;
  CHfcBmp* backBmp;  // erases the control; may be null
  int32_t minValue, maxValue, originValue;
  int32_t pixelsPerStep;  // read by the plain form only; above 0
  float centerX, centerY, radius, startAngle, endAngle, markHalfAngle;
  uint32_t trackColour, spareColour, modRangeColour, modMarkColour;
  CHfcBmp* meterBmp;      // the lit ring: the knob area
  CHfcBmp* meterBackBmp;  // the unlit ring; may be null
  int32_t knobX, knobY;
  int32_t cellWidth, cellHeight;
  CHfcBmp* fontBmp;
  int32_t textX, textY, textLength;
};

struct tagZ63lKnobParamEx {
  int32_t x, y, width, height;
  int32_t backX, backY;
  CHfcBmp* backBmp;
  int32_t minValue, maxValue, originValue;
  int32_t pixelsPerStep;  // not read
  float centerX, centerY, radius, startAngle, endAngle, markHalfAngle;
  uint32_t trackColour, spareColour, modRangeColour, modMarkColour;
  CHfcBmp* meterBmp;
  CHfcBmp* meterBackBmp;
  CHfcBmp* minMeterBmp;  // shown at the minimum with useMinMeter; may be null
  int32_t knobX, knobY;
  int32_t cellWidth, cellHeight;
  CHfcBmp* fontBmp;
  int32_t textX, textY, textLength;  // the display area: hit test and focus frame
  float dragStep, fineDragStep;
  int32_t keyStep;
  bool useMinMeter;
  bool proportionalFont;
  tagHfcBmpFontInfo* fontInfo;
  uint32_t textColour;
};

class XEKnob : public CPVQCtrlKnob {
public:
  // False only for a null record.
  bool CreateEx(const tagZ63lKnobParamEx* param, int id, int subId);
  // The plain drag; false for a null record or pixels per step not above 0.
  bool Create(const tagZ63lKnobParam* param, int id, int subId);

  // A new empty display text of that length at that place.
  void SetDispInfo(int textX, int textY, int length);
  void SetFontInfo(bool proportional, tagHfcBmpFontInfo* fontInfo, CHfcBmp* fontBmp);

  void Draw(CHfcDrawContext* ctx) override;
  virtual void DrawValue(CHfcDrawContext* ctx);
  virtual void DrawString(CHfcDrawContext* ctx);

  int GetTextX() const { return mTextX; }
  int GetTextY() const { return mTextY; }
  int GetTextLength() const { return mTextLength; }
  tagHfcBmpFontInfo* GetFontInfo() const { return mFontInfo; }
  float GetDragStep() const { return mDragStep; }
  float GetFineDragStep() const { return mFineDragStep; }
  int GetKeyStep() const { return mKeyStep; }
  CHfcBmp* GetMeterBmp() const { return mKnobBmp; }
  CHfcBmp* GetMeterBackBmp() const { return mMeterBackBmp; }

private:
  template <typename Record>
  void TakeShared(const Record& p);
  void PassFontToEngine();

  // Everything the lit ring's picture is made from.
  struct SRingKey {
    const CHfcBmp* meter = nullptr;
    const CHfcBmp* minMeter = nullptr;
    bool atMinMeter = false;
    int value = 0, origin = 0, min = 0, max = 0;
    float centerX = 0, centerY = 0, radius = 0, startAngle = 0, endAngle = 0, markHalfAngle = 0;
    bool operator==(const SRingKey&) const = default;
  };
  SRingKey RingKey() const;
  // The lit ring with the pies outside the lit segment cleared, into a new
  // buffer of the ring's size.
  void DrawRing(CHfcOffscreenContext& buffer) const;
  // The ring's picture, made again only when what it is made from changed: a
  // redraw at the same value (the page shown again, a focus change) copies it.
  std::unique_ptr<CHfcOffscreenContext> mRing;
  SRingKey mRingKey;

  int mBackX = 0, mBackY = 0;
  CHfcBmp* mBackBmp = nullptr;
  CHfcBmp* mMeterBackBmp = nullptr;
  CHfcBmp* mMinMeterBmp = nullptr;
  bool mUseMinMeter = false;
};

// A small slider on the framework's knob: in the linear drag mode the height
// of the pointer in the control picks the value, or with shift and a range
// of 128 or more one step per pixel. It stores the value itself.

class XERTCSlider : public CHfcCtrlKnob {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;

private:
  int mLastY = 0;
};

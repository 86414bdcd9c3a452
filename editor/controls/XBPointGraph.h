#pragma once
// What the editor's graphs with draggable points share: a press on a point
// starts a drag that reports the wanted point to the listener (BeginEdit,
// the point, a report on every move that changes it, the point again and
// EndEdit when the capture is lost), the arrow keys move the key-focus
// point, and the graph never moves a point itself. Each point has a
// horizontal value h (a time, a cutoff) and a vertical value v (a level, a
// resonance) within [minValue, maxValue].

#include "editor/controls/XBGraphSupport.h"
#include "gui/HfcControl.h"

class CXBPointGraph : public CHfcControl {
public:
  static constexpr int kNone = -2;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  // Always handled; a display-only graph does nothing else.
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  bool OnKeyDown(int key, int code, int mods) override;
  bool OnKeyRepeat(int key, int code, int mods) override;
  // Back to the constructed state: no point dragged or focused, not created.
  void Destroy() override;

  // The point under a position relative to the control's corner, or kNone.
  virtual int GetPointNumberFromPosition(const tagHfcPoint* p) const = 0;

  int GetActivePoint() const { return mActivePoint; }
  int GetFocusPoint() const { return mFocusPoint; }

  bool mReadOnly = false;  // ignores the mouse (thumbnails)

protected:
  struct SPointRules {
    int minValue = 0, maxValue = 0;
    int pointSize = 0;
    int keyStepAdjust = 0;      // the left and right keys move h by 2 - keyStepAdjust
    bool focusOnHookedPress = false;  // a press the listener takes still moves the key focus
    bool keepFocusAfterDrag = false;  // the dragged point becomes the key-focus point
    bool hookLostCapture = false;     // the listener hears of the lost capture
  };

  virtual bool IsPoint(int i) const = 0;
  virtual void PointValues(int i, int* h, int* v) const = 0;
  // Reports the point as the graph's value record.
  virtual void ReportPoint(int i, int h, int v) = 0;
  // Moves the drag accumulators by a captured move of (dx, dy) pixels.
  virtual void MoveAccumulators(float dx, float dy, int mods) = 0;

  // Whether the layout can divide by maxValue and the height left beside a
  // point, the drag by its scale, and values be held to the range.
  static bool Divisible(int minValue, int maxValue, int pointSize, int height, float dragScale) {
    return maxValue > 0 && minValue <= maxValue && pointSize >= 0 && height > pointSize && dragScale > 0;
  }
  // Creates the control around the graph area at (x, y): 2 pixels more to
  // the left and above, 4 to the right and below; enabled, hidden, no point
  // dragged or focused.
  void StartPoints(int x, int y, int w, int h, const SPointRules& rules, float dragScale, int id, int subId);
  void TakeOrGiveFocus();

  SPointRules mRules;
  int mActivePoint = kNone;
  int mFocusPoint = kNone;
  float mDragScale = 0;
  SXBPointDrag mDrag;
};

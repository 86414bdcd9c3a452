#pragma once
// A framed group of a page's controls: an area drawn over the page's
// background (a picture, or a fill colour), shown and hidden as a unit, with
// a white frame while it is the page's active group. The controls belong to
// the layer as well; the group only lists them.

#include <cstdint>
#include <vector>

class CHfcBmp;
class CHfcControl;
class XELayerBase;

class XEControlContainer {
public:
  virtual ~XEControlContainer() = default;

  // Appends the control unless already listed; the layer is not touched.
  void AddControl(CHfcControl* control);
  void Show(bool redraw);
  void Hide(bool redraw);
  // Into the layer's buffer, after its background and before its controls.
  void OnRefresh();

  std::vector<CHfcControl*> mControls;
  XELayerBase* mLayer = nullptr;
  int mId = -1;
  int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
  CHfcBmp* mBackBmp = nullptr;
  uint32_t mBrushColor = 0;  // 0xAARRGGBB; 0 = no fill
  bool mVisible = true;
  bool mActive = false;
  bool mFrame = false;
};

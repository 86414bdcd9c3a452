#pragma once
// The arpeggio pattern's length: a bar over "HorizontalValueBar_ArpLength_Back"
// filled as far as the value (0..127). A press and every captured move store
// and report x × values ÷ (width − 2), within the range.

#include "editor/controls/XECaptureControl.h"

class XEArpLengthBar : public XECaptureControl {
public:
  static constexpr uint32_t kFillColour = 0xff4e62db;
  static constexpr uint32_t kDisabledFillColour = 0x804e62db;

  // False when the back image is missing.
  bool Create(int x, int y, int id);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  void Draw(CHfcDrawContext* ctx) override;
  void SetIntValue(int value, bool redraw) override;

  // The filled length in pixels, within the bar.
  int FillWidth() const;

private:
  void Follow(int x) override;

  CHfcBmp* mBackBmp = nullptr;
};

#pragma once
// The press and release common to the editor's small pointer controls (key
// and octave selectors, slider, arpeggio length bar): a press is offered to
// the listener first and otherwise captures the mouse until the release,
// which the listener may also take.

#include "gui/HfcControl.h"

class XECaptureControl : public CHfcControl {
public:
  bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) override {
    if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
    ReleaseMouseCapture();
    return true;
  }

protected:
  // True when the listener took the press; else the mouse is captured.
  bool ListenerTookPress(int x, int y, int mods) {
    if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
    SetMouseCapture();
    return false;
  }
  bool ListenerTookMove(int x, int y, int mods) {
    return mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods);
  }
  void Report(int v) {
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  // Controls whose press and every captured move set the value from x.
  virtual void Follow(int) {}
  bool PressFollows(int x, int y, int mods) {
    if (!ListenerTookPress(x, y, mods)) Follow(x);
    return true;
  }
  bool MoveFollows(int x, int y, int mods) {
    if (ListenerTookMove(x, y, mods)) return true;
    if (!HasMouseCapture()) return false;
    Follow(x);
    return true;
  }
};

/*
 * Turns mouse, drag and listener calls into short text lines, so that a test can compare a vector
 * of strings to see who was reached and in which order. Handlers add their line first and then
 * answer, mostly from a public flag that the test sets, so the test decides whether an event
 * counts as taken. The objects hold the log by plain pointer and do not own it, so it must outlive
 * them. CDragControl differs from the plain loggers: it takes the mouse capture on a press, gives
 * it up on release and notes moves only in between.
 */
#pragma once
// Controls, layers and listeners that write what reaches them into one shared
// log, for the routing tests of the framework.

#include "gui/HfcControl.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace guitest {

using Log = std::vector<std::string>;

// Compares the four edges, not the sizes, so two empty rects at different places are not the same.
inline bool Same(const tagHfcRect& a, const tagHfcRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// There is no space after the comma: (3, -4) gives "3,-4".
inline std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A control that logs "<name> <event> <x,y>" and answers `takes` for the
// events it is asked about; it draws its rect in its colour.
class CLogControl : public CHfcControl {
public:
  CLogControl(Log* log, std::string name, uint32_t colour = 0xFF808080) : mLog(log), mName(std::move(name)), mColour(colour) {}

  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return Note("down", x, y); }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override { return Note("up", x, y); }
  bool OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int) override { return Note("rdown", x, y); }
  bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return Note("move", x, y); }
  // The delta is joined to the word: a control named "a" with delta -1 at (5, 6) logs "a wheel-1
  // 5,6".
  bool OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int, int delta, int) override {
    return Note("wheel" + std::to_string(delta), x, y);
  }
  bool OnHfcMouseLostCapture(CHfcMouse*) override {
    mLog->push_back(mName + " lost");
    return false;
  }
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
    return Drag("enter", x, y, effect);
  }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
    return Drag("in", x, y, effect);
  }
  // Answers false even when `takes` is set, unlike the layer's handler for the same event.
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override {
    mLog->push_back(mName + " leave");
    return false;
  }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
    return Drag("drop", x, y, effect);
  }
  void Draw(CHfcDrawContext* ctx) override {
    // Counted before the context is tested, so a call with a null context still raises the count
    // although nothing is painted.
    ++draws;
    if (!ctx) return;
    ctx->SetBrushColor(mColour);
    ctx->FillRect(&mRect);
  }
  void Erase(CHfcDrawContext* ctx) override {
    ++erases;
    if (ctx) ctx->ClearRect(&mRect);
  }

  // A created, enabled and shown control at the rect.
  void Place(int x, int y, int w, int h) {
    Create(x, y, w, h, 0);
    Enable(false);
    Show(false);
  }

  bool takes = true;
  int effect = 0;  // written by drag events that are taken
  int draws = 0;
  int erases = 0;

private:
  bool Note(const std::string& what, int x, int y) {
    mLog->push_back(mName + " " + what + " " + Point(x, y));
    return takes;
  }
  bool Drag(const std::string& what, int x, int y, int* out) {
    mLog->push_back(mName + " " + what + " " + Point(x, y));
    // A refused drag leaves the caller's effect as it was, and a null pointer is skipped.
    if (takes && out) *out = effect;
    return takes;
  }

  Log* mLog;
  std::string mName;
  uint32_t mColour;
};

// A layer that logs its own handlers and answers `takes`.
class CLogLayer : public CHfcWindowLayer {
public:
  CLogLayer(Log* log, std::string name) : mLog(log), mName(std::move(name)) {}

  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return Note("down", x, y); }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override { return Note("up", x, y); }
  bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return Note("move", x, y); }
  // The delta is left out here, so the line is just "wheel" and the point, unlike the control's.
  bool OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int, int, int) override { return Note("wheel", x, y); }
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*) override {
    return Note("enter", x, y);
  }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*) override {
    return Note("in", x, y);
  }
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override {
    mLog->push_back(mName + " leave");
    return takes;
  }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*) override { return Note("drop", x, y); }
  bool OnDestroy() override { return allowDestroy; }

  // False by default, the opposite of CLogControl: an event that gets as far as the layer is
  // logged but not claimed unless the test asks for it.
  bool takes = false;
  bool allowDestroy = true;

private:
  bool Note(const std::string& what, int x, int y) {
    mLog->push_back(mName + " " + what + " " + Point(x, y));
    return takes;
  }

  Log* mLog;
  std::string mName;
};

// A control listener that logs what the control reports.
class CLogListener : public CHfcControlListener {
public:
  explicit CLogListener(Log* log) : mLog(log) {}
  // Listener lines carry no control name, so reports from two controls that share a listener look
  // alike.
  void OnHfcCtrlIntValueChanged(CHfcControl*, int v) override { mLog->push_back("changed " + std::to_string(v)); }
  void OnHfcCtrlBeginEdit(CHfcControl*) override { mLog->push_back("begin"); }
  void OnHfcCtrlEndEdit(CHfcControl*) override { mLog->push_back("end"); }
  // Only notes the long press; the answer stays false whatever `takeKeys` says.
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) override {
    mLog->push_back("long");
    return false;
  }
  void OnHfcCtrlKeySetFocus(CHfcControl*) override { mLog->push_back("focus"); }
  void OnHfcCtrlKeyLostFocus(CHfcControl*) override { mLog->push_back("unfocus"); }
  // The character comes first and the key second: ch 65 with key 3 gives "listener key 65 3".
  bool OnHfcCtrlKeyDown(CHfcControl*, int ch, int key, int) override {
    mLog->push_back("listener key " + std::to_string(ch) + " " + std::to_string(key));
    return takeKeys;
  }
  bool OnHfcCtrlKeyChar(CHfcControl*, int ch) override {
    mLog->push_back("listener char " + std::to_string(ch));
    return takeKeys;
  }
  bool takeKeys = false;

private:
  Log* mLog;
};

// The mouse service for one test.
struct SMouseService {
  // Initialize here is paired with Uninitialize in the destructor. Do not copy the object, as each
  // copy would call Uninitialize again.
  explicit SMouseService(bool full = false) { CHfcMouse::Initialize(full); }
  ~SMouseService() { CHfcMouse::Uninitialize(); }
  // The instance is read anew on each use, so the guard never hands out a pointer kept from
  // earlier.
  CHfcMouse* operator->() const { return CHfcMouse::sm_pInstance; }
  CHfcMouse* get() const { return CHfcMouse::sm_pInstance; }
};

// A control that takes the mouse capture while its button is down.
class CDragControl : public CHfcControl {
public:
  explicit CDragControl(Log* log) : mLog(log) {}
  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override {
    // Capture is taken before the press is logged and before `onPress` runs, so the hook sees the
    // control as it is in mid-drag, and lines the hook adds come after "down".
    if (capture) SetMouseCapture();
    Note("down", x, y);
    // Tested first because calling an empty std::function throws.
    if (onPress) onPress();
    return true;
  }
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int) override { return Note("double", x, y); }
  bool OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int) override { return Note("rdown", x, y); }
  bool OnHfcMouseMButtonDown(CHfcMouse*, int x, int y, int) override { return Note("mdown", x, y); }
  bool OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int) override { return Note("rup", x, y); }
  bool OnHfcMouseMButtonUp(CHfcMouse*, int x, int y, int) override { return Note("mup", x, y); }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override {
    ReleaseMouseCapture();
    return Note("up", x, y);
  }
  bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override {
    // Without the capture a move is neither logged nor taken, so plain hovering adds no lines.
    return HasMouseCapture() ? Note("drag", x, y) : false;
  }
  bool OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta, int) override {
    // Axis and delta run together: axis 0 with delta -1 at (5, 6) gives "wheel0-1 5,6".
    return Note("wheel" + std::to_string(axis) + std::to_string(delta), x, y);
  }
  // What a press does after it was noted (opening a menu, say), and whether
  // the press takes the mouse capture first.
  std::function<void()> onPress;
  bool capture = true;

  void Draw(CHfcDrawContext* ctx) override {
    ctx->SetBrushColor(0xFFE0A020);
    ctx->FillRect(&mRect);
  }

private:
  bool Note(const std::string& what, int x, int y) {
    // No name is written, so two drag controls on one log cannot be told apart.
    mLog->push_back(what + " " + guitest::Point(x, y));
    return true;
  }
  Log* mLog;
};

}  // namespace guitest

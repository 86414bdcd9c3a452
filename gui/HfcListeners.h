#pragma once
// The five listener interfaces through which the framework reports events.
// Every operation has a body: event operations answer whether the event was
// handled (false by default, so it goes on to the next receiver: the layer
// beneath for the mouse, the one above for drags, finally the window and the
// host); notices do nothing.
//
// Coordinates are the receiver's own in the plain forms and global in the
// ...Global forms. Modifier flags: shift 1, command 2, option 4, control 8.

#include <cstdint>

class CHfcControl;
class CHfcMouse;
class CHfcKey;
class CHfcKeyFocus;
class CHfcDrag;
class CHfcDragFlavor;
struct SHfcRawMouseEvent;

enum : int {
  kHfcModShift = 1,
  kHfcModCommand = 2,
  kHfcModOption = 4,
  kHfcModControl = 8,
};

// What a control reports to its owner. A control never applies a value the
// user asks for: it reports it, and the owner sets it back.
class CHfcControlListener {
public:
  virtual ~CHfcControlListener() = default;

  virtual void OnHfcCtrlFloatValueChanged(CHfcControl*, float) {}
  virtual void OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
  virtual void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
  // Asks for the default value; true when one was written.
  virtual bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl*, float*) { return false; }
  virtual bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int*) { return false; }
  virtual bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl*, void*) { return false; }
  virtual void OnHfcCtrlBeginEdit(CHfcControl*) {}
  virtual void OnHfcCtrlEndEdit(CHfcControl*) {}
  // Mouse events in control-local points, offered before the control's own handling.
  virtual bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLostCapture(CHfcControl*) { return false; }
  virtual bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) { return false; }
  virtual bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) {
    return false;
  }
  virtual bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) {
    return false;
  }
  virtual bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) { return false; }
  virtual bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcCtrlKeyGetFocus(CHfcControl*) { return false; }
  virtual void OnHfcCtrlKeySetFocus(CHfcControl*) {}
  virtual void OnHfcCtrlKeyLostFocus(CHfcControl*) {}
  virtual bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyRepeat(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyChar(CHfcControl*, int) { return false; }
  // Control-specific events; each control defines its event numbers.
  virtual bool OnHfcCtrlEvent(CHfcControl*, int, int, void*) { return false; }
};

class CHfcMouseListener {
public:
  virtual ~CHfcMouseListener() = default;

  virtual bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMove(CHfcMouse*, int, int, int) { return false; }

  virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMoveGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMoveGlobal(CHfcMouse*) { return false; }

  // (mouse, x, y, axis, delta, mods); the last form without axis and delta.
  virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int, int) { return false; }
  virtual bool OnHfcMouseWheelMovedGlobal(CHfcMouse*, int, int, int, int, int) { return false; }
  virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int) { return false; }

  // The receiver no longer holds the mouse capture.
  virtual bool OnHfcMouseLostCapture(CHfcMouse*) { return false; }

  // Raw pointer moves and wheel events for registered listeners; true stops
  // the distribution.
  virtual bool OnHfcMouseMacMouseMove(CHfcMouse*, const SHfcRawMouseEvent*) { return false; }
  virtual bool OnHfcMouseMacMouseWheelMove(CHfcMouse*, const SHfcRawMouseEvent*) { return false; }
};

// The keyboard singleton's listener: (key service, character, key code).
class CHfcKeyListener {
public:
  virtual ~CHfcKeyListener() = default;
  virtual bool OnHfcKeyDown(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyUp(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyChar(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyGetFocus(CHfcKey*) { return false; }
  virtual bool OnHfcKeyLostFocus(CHfcKey*) { return false; }
};

// The holder of a window's keyboard focus: (focus, character, key code, mods).
class CHfcKeyFocusListener {
public:
  virtual ~CHfcKeyFocusListener() = default;
  virtual void OnHfcKeySetFocus(CHfcKeyFocus*) {}
  virtual void OnHfcKeyLostFocus(CHfcKeyFocus*) {}
  virtual bool OnHfcKeyDown(CHfcKeyFocus*, int, int, int) { return false; }
  // A held key repeats as a key-down unless the holder tells them apart.
  virtual bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int ch, int key, int mods) {
    return OnHfcKeyDown(focus, ch, key, mods);
  }
  virtual bool OnHfcKeyUp(CHfcKeyFocus*, int, int, int) { return false; }
  virtual bool OnHfcKeyChar(CHfcKeyFocus*, int) { return false; }
  virtual bool OnHfcKeyIsPointInside(CHfcKeyFocus*, int, int) { return false; }
};

// Drags: (drag service, flavours, x, y, mods, effect out: 0 none, 1 move,
// 2 copy, 3 link).
class CHfcDragListener {
public:
  virtual ~CHfcDragListener() = default;
  virtual bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) { return false; }
  virtual bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) {
    return false;
  }
  virtual bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) {
    return false;
  }
  virtual bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) { return false; }
  virtual bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
};

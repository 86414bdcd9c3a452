#pragma once
// One layer of a window's stack: a rectangle of the window with its own
// offscreen buffer and its own list of controls (not owned; later ones lie on
// top). The layer routes the mouse and drag events the window hands it to its
// controls and to its own handlers, and passes focus requests to the window.
//
// Coordinates: the layer's rect is in the window's coordinates, its controls'
// rects in the layer's. A point lies in a rect when left <= x < right and
// top <= y < bottom.

#include "foundation/HfcGeometry.h"
#include "gui/HfcListeners.h"

#include <cstddef>
#include <vector>

class CHfcControl;
class CHfcOffscreenContext;
class CHfcWindow;

class CHfcWindowLayer : public CHfcMouseListener,
                        public CHfcKeyListener,
                        public CHfcDragListener,
                        public CHfcKeyFocusListener {
public:
  CHfcWindowLayer() = default;
  CHfcWindowLayer(const CHfcWindowLayer&) = delete;
  CHfcWindowLayer& operator=(const CHfcWindowLayer&) = delete;
  // A layer still created is destroyed first.
  ~CHfcWindowLayer() override;

  // The global point made layer-local, then the pre-routing below.
  using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMoveGlobal;
  bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDownGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonUpGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonDownGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonUpGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) override;

  // A w x h buffer, the rect at (x, y), on the window's stack (not shown);
  // the result is OnCreate's.
  virtual bool Create(int x, int y, int w, int h, CHfcWindow* window);
  // Releases focus and capture, then (unless OnDestroy refuses) hides the
  // layer, removes its controls and deletes the buffer.
  virtual bool Destroy();
  // A new buffer size; with update the window repaints the old and new extent.
  virtual bool Resize(int w, int h, bool update);
  // A new place; a shown layer has the window repaint the old and new place.
  virtual bool Move(int x, int y, bool update);
  // The window repaints the layer's rect: now with update, else queued.
  virtual bool Show(bool update);
  virtual bool Hide(bool update);
  // Appends the control (twice if added twice), marking it for redraw; with
  // update it is drawn and copied to the window at once.
  virtual bool AddControl(CHfcControl* control, bool update);
  // False when absent; the others keep their order; nothing is repainted.
  virtual bool RemoveControl(CHfcControl* control, bool update);
  // Moves a listed control to the place in the drawing order (0 first, drawn
  // beneath all others; past the end, last); the others keep their order and
  // nothing is repainted. False when absent.
  bool MoveControlTo(CHfcControl* control, size_t index);
  virtual void RemoveAllControls();
  // The window paints r (layer coordinates), or the whole layer, now.
  virtual void Update(const tagHfcRect* r);
  virtual void Update();
  virtual bool OnCreate() { return true; }
  virtual bool OnDestroy() { return true; }
  virtual void OnRemoveFromParent(CHfcWindow* window);
  virtual void OnSizeChanging(int*, int*) {}
  virtual void OnSizeChanged(int, int) {}
  virtual void OnMoving(int*, int*) {}
  virtual void OnMoved(int, int) {}

  // Mouse routing in layer coordinates: the capture holder's own handler, else
  // the first visible and enabled control under the point (in the order they
  // were added) that takes it, else the layer's own handler.
  virtual bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseRButtonUp(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseMButtonDown(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseMButtonUp(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseMove(CHfcMouse* mouse, int x, int y, int mods);
  virtual bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods);

  // Drags on the layer itself (hooks, false), and the routing of global drags
  // to the visible controls.
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override { return false; }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                                          int* effect) override;
  bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                                       int* effect) override;
  bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) override;
  bool OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                              int* effect) override;

  int GetWidth() const;
  int GetHeight() const;
  int GetIndex() const;
  bool SetParentWindow(CHfcWindow* window);
  CHfcWindow* GetWindow() const { return mWindow; }
  CHfcOffscreenContext* GetBuffer() const { return mBuffer; }
  bool IsCreated() const { return mCreated; }
  bool IsVisible() const { return mVisible; }
  const tagHfcRect& GetRect() const { return mRect; }
  const std::vector<CHfcControl*>& GetControls() const { return mControls; }
  // Has the window recompose the whole layer, or a part of it (layer
  // coordinates): now with update, else queued.
  void CopyToWindow(bool update);
  void CopyToWindow(const tagHfcRect* r, bool update);
  void CopyToWindow(int x, int y, int w, int h, bool update);
  void SetControlsDirty(bool dirty);
  // While set, a control's unforced update keeps its mark instead of drawing:
  // the layer has a whole redraw coming that draws every control anyway.
  void DeferControlDrawing(bool defer) { mDeferControlDrawing = defer; }
  bool DefersControlDrawing() const { return mDeferControlDrawing; }
  // The last added control whose rect holds the point, or null.
  CHfcControl* FindControlByPosition(int x, int y, bool visibleOnly);
  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);
  void SetFocus(CHfcKeyFocusListener* listener);
  void ReleaseFocus(CHfcKeyFocusListener* listener);
  bool IsFocused(CHfcKeyFocusListener* listener);
  bool SetKeyFocus() { return false; }
  void ReleaseKeyFocus() {}

private:
  template <typename ControlCall, typename OwnCall>
  bool RouteMouse(int x, int y, ControlCall toControl, OwnCall toSelf);
  void DrawWindowRect(const tagHfcRect& windowRect, bool update);

  bool mCreated = false;
  tagHfcRect mRect = {0, 0, 0, 0};
  CHfcWindow* mWindow = nullptr;
  CHfcOffscreenContext* mBuffer = nullptr;
  bool mVisible = false;
  bool mDeferControlDrawing = false;
  std::vector<CHfcControl*> mControls;
};

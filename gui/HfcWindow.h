#pragma once
// The window of the retained-mode user interface: an ordered stack of layers
// (index 0 at the bottom) composed bottom to top through dirty rectangles,
// mouse events routed from the top layer down and drags from the bottom layer
// up, and one keyboard focus. Its native window is a window host: the screen
// surface it draws on at once, the pointer, timers, keys and drags.
//
// Window coordinates have their origin at the top left of the client area;
// the ...Global operations take global (screen) points.

#include "foundation/HfcGeometry.h"
#include "gui/HfcListeners.h"
#include "gui/HfcMacWindowEvents.h"
#include "gui/HfcReceivedDrag.h"
#include "platform/WindowHost.h"

#include <cstdint>
#include <vector>

class CHfcAppBase;
class CHfcDrawContext;
class CHfcKeyFocus;
class CHfcMenuBar;
class CHfcWindowLayer;

namespace platform {
class CDocumentWindow;
}

class CHfcWindow : public CHfcMouseListener,
                   public CHfcDragListener,
                   public CHfcMacWindowEvents,
                   private platform::IHostDragReceiver,
                   private platform::IHostPointerTarget {
public:
  // Update methods: one union rectangle, or a list of rectangles.
  enum : int { kUpdateUnion = 0, kUpdateList = 1 };

  CHfcWindow();
  CHfcWindow(const CHfcWindow&) = delete;
  CHfcWindow& operator=(const CHfcWindow&) = delete;
  ~CHfcWindow() override;

  // The window host to draw in (null: none), whose pointer events then reach
  // the window. Set by the embedding.
  void SetNativeWindow(platform::IWindowHost* host);
  platform::IWindowHost* GetNativeWindow() const { return mHost; }

  // Mouse: the Global forms record the press in the mouse service and call the
  // window-local forms, which offer the event to the visible layers under the
  // point from the top down until one takes it.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  using CHfcMouseListener::OnHfcMouseWheelMoved;
  bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) override;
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

  // Drags: offered to the visible layers from the bottom up, else to the
  // window's own local forms (false by default).
  bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                                          int* effect) override;
  bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                                       int* effect) override;
  bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) override;
  bool OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                              int* effect) override;

  // Layer stack; no layer is created or destroyed here.
  bool AddLayer(CHfcWindowLayer* layer, bool redraw);
  bool RemoveLayer(CHfcWindowLayer* layer, bool redraw);
  void RemoveAllLayers(bool redraw);
  bool ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw);
  // where 0 to the top, 1 to the bottom, anything else nowhere.
  bool OrderLayer(CHfcWindowLayer* layer, int where, bool redraw);
  // Moves a layer of the stack to that index (clamped to the stack), the
  // others keeping their order; false when the layer is not on the stack.
  bool MoveLayer(CHfcWindowLayer* layer, int index, bool redraw);
  int GetLayerIndex(const CHfcWindowLayer* layer) const;
  CHfcWindowLayer* GetLayerByIndex(int index) const;
  int GetLayerCount() const { return mLayerCount; }
  // Repaints now, or queues the rectangle (null or no argument: the client rectangle).
  void DrawLayers(tagHfcRect* rect, bool now);
  void DrawLayers(bool now) { DrawLayers(nullptr, now); }

  // Paints the rectangle (null: the client rectangle) at once.
  virtual void Update(tagHfcRect* rect);
  virtual void AddUpdateRect(const tagHfcRect* rect);
  // Paints what is queued and empties the queue.
  virtual void FlushUpdateRect();
  // 0 or 1; other values are ignored.
  void SetUpdateMethod(int method);
  int GetUpdateMethod() const { return mUpdateMethod; }
  const tagHfcRect& GetUnionRect() const { return mUnionRect; }
  const std::vector<tagHfcRect>& GetUpdateList() const { return mUpdateList; }
  virtual void GetClientRect(tagHfcRect* rect);
  // The client area in global coordinates.
  virtual void GetWindowRect(tagHfcRect* rect);
  int GetWidth();
  int GetHeight();
  virtual bool Resize(int w, int h, bool redraw);

  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);

  // Keyboard focus of the window.
  void SetFocus(CHfcKeyFocusListener* listener);
  // Releases the focus when listener is null or holds it.
  void ReleaseFocus(CHfcKeyFocusListener* listener);
  bool IsFocused(CHfcKeyFocusListener* listener);
  CHfcKeyFocus* GetKeyFocus() const { return mKeyFocus; }

  // A repeating timer calling OnTimer every ms milliseconds.
  bool SetTimer(int ms);
  void KillTimer();

  // For a window whose idle ticks stop while nothing changes (the VST
  // editor's); a window idled at a steady pace ignores both.
  // Any thread: work waits for the next idle tick (a notice queued, MIDI to
  // show), which must come soon.
  virtual void WakeIdle() {}
  // Loop thread, during an idle tick: the tick read a state that changes
  // without a notice (a connection under way, a progress window shown), so
  // the ticks must go on, if slowly, until it no longer asks.
  virtual void KeepIdlePolling() {}

  // Drag reception from the host: installed only while the drag service exists.
  bool MacInstallDragEventHandler();
  int MacUninstallDragEventHandler();
  static int MacDragEffectToDragCursor(int effect);
  static int MacDragEffectToDropAction(int effect);
  static int MacDragModifiersToKeyModifiers(uint32_t hostModifiers);

  virtual bool OnCreate() { return true; }
  // Removes every layer without redraw and the drag reception.
  virtual bool OnDestroy();
  // Composes the visible layers' buffers bottom to top into the rectangle.
  virtual void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect);
  virtual void OnUpdateWithoutFlushBuffer(CHfcDrawContext*, tagHfcRect*) {}
  virtual void OnPostUpdate(CHfcDrawContext* ctx, tagHfcRect* rect);
  virtual void OnSizeChanging(int*, int*) {}
  virtual void OnSizeChanged(int, int) {}
  virtual bool OnTimer() { return true; }

  // ---- the window of its own (an application's document window)

  // Makes a hidden document window whose content lies at (x, y) below the
  // menu bar and a 22-pixel title bar, w by h pixels. False when the object
  // has a window already, the window cannot be made or OnCreate refuses (the
  // window is then gone again). The menu bar, when given, comes into force.
  virtual bool Create(const char* title, int x, int y, int w, int h, unsigned attributes, CHfcMenuBar* menuBar,
                      CHfcWindow* parent, CHfcAppBase* app);
  // Disposes the window; its dispose event deletes this object.
  virtual bool Destroy();
  virtual bool Show();
  virtual bool Hide();
  // Brings the window to the front and activates it; always false.
  virtual bool Activate();
  virtual bool Collapse();
  virtual bool Expand();
  // At most 255 characters; the buffer of GetTitle takes 256 bytes.
  bool SetTitle(const char* title);
  bool GetTitle(char* title);
  // The front-most window object of all windows, visible or not, whose title
  // equals the text; null when none.
  virtual CHfcWindow* FindChildWindow(const char* title);
  // The window attribute bits the window accepts, always with the standard
  // handler bit.
  static unsigned MacAttrToWindowAttributes(unsigned attributes);
  // The handler of the window's events: the hook of the event's kind.
  static int32_t OnMacWindowEvent(platform::SHostEvent& event, CHfcWindow* window);

  platform::CDocumentWindow* GetMacWindow() const { return mMacWindow; }
  CHfcAppBase* GetOwnerApp() const { return mOwnerApp; }
  void SetOwnerApp(CHfcAppBase* app) { mOwnerApp = app; }
  CHfcWindow* GetParentWindow() const { return mParentWindow; }
  void SetParentWindow(CHfcWindow* parent) { mParentWindow = parent; }
  CHfcMenuBar* GetMenuBar() const { return mMenuBar; }

  // Hooks of the window's own events.
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  // True lets the collapse, expansion or close happen.
  virtual bool OnCollapse() { return true; }
  virtual bool OnExpand() { return true; }
  virtual bool OnClose() { return true; }
  // True when the size was written.
  virtual bool OnGetMinSize(int*, int*) { return false; }
  virtual bool OnGetMaxSize(int*, int*) { return false; }
  virtual void OnMoving(int*, int*) {}
  virtual void OnMoved(int, int) {}
  // The last call of a disposed window: deletes the object.
  virtual void OnPostDestroy() { delete this; }

  int32_t OnMacDrawContent(platform::SHostEvent& event) override;
  int32_t OnMacActivated(platform::SHostEvent& event) override;
  int32_t OnMacDeactivated(platform::SHostEvent& event) override;
  int32_t OnMacGetClickActivation(platform::SHostEvent& event) override;
  int32_t OnMacBoundsChanging(platform::SHostEvent& event) override;
  int32_t OnMacBoundsChanged(platform::SHostEvent& event) override;
  int32_t OnMacCollapse(platform::SHostEvent& event) override;
  int32_t OnMacExpand(platform::SHostEvent& event) override;
  int32_t OnMacClose(platform::SHostEvent& event) override;
  int32_t OnMacGetMinimumSize(platform::SHostEvent& event) override;
  int32_t OnMacGetMaximumSize(platform::SHostEvent& event) override;
  int32_t OnMacDispose(platform::SHostEvent& event) override;
  int32_t OnMacMouseDown(platform::SHostEvent& event) override;
  int32_t OnMacMouseUp(platform::SHostEvent& event) override;
  int32_t OnMacMouseMoved(platform::SHostEvent& event) override;
  int32_t OnMacMouseDragged(platform::SHostEvent& event) override;
  int32_t OnMacMouseWheelMoved(platform::SHostEvent& event) override;
  int32_t OnMacRawKeyDown(platform::SHostEvent& event) override;
  int32_t OnMacRawKeyRepeat(platform::SHostEvent& event) override;

protected:
  void AttachMenuBar(CHfcMenuBar* menuBar) { mMenuBar = menuBar; }

  // The view's pointer: a press goes to the window (a double click as such,
  // control with the primary button as the secondary button), moves and the
  // release to the capture holder or else the window, the release always as
  // the primary button's; the wheel to the window.
  void OnHostPointer(const platform::SHostPointerEvent& event) override;
  // What the input changed is shown at once, not on the next idle tick.
  void OnHostInputHandled() override { FlushUpdateRect(); }

private:
  void OnHostDragTracking(platform::EHostDragMessage message, const platform::SHostDrag& drag) override;
  void OnHostDragReceive(const platform::SHostDrag& drag) override;
  // Records the press in the mouse service and makes the point window-local.
  void RecordPress(CHfcMouse* mouse, tagHfcPoint* point, int mods);
  template <typename Call>
  bool RouteMouse(int x, int y, Call toLayer);
  void RepaintClient(bool redraw);
  // Forgets the document window without running its dispose hooks.
  void DropMacWindow();
  CHfcMouseListener* MouseTarget();
  int32_t OnMacRawKey(platform::SHostEvent& event);

  platform::IWindowHost* mHost = nullptr;
  CHfcWindowLayer** mLayers = nullptr;
  int32_t mLayerCount = 0;
  tagHfcRect mUnionRect = {0, 0, 0, 0};
  std::vector<tagHfcRect> mUpdateList;
  int mUpdateMethod = kUpdateUnion;
  CHfcKeyFocus* mKeyFocus = nullptr;
  uint64_t mTimer = 0;
  int mDragEffect = 0;
  bool mDragHandlers = false;
  CHfcReceivedDrag mReceivedDrag;  // of the drag from another program over the window
  CHfcAppBase* mOwnerApp = nullptr;
  CHfcWindow* mParentWindow = nullptr;
  platform::CDocumentWindow* mMacWindow = nullptr;
  CHfcMenuBar* mMenuBar = nullptr;
  // Set after each click dispatched, cleared on deactivation and on the
  // click-activation query: a click that activates is never a double click.
  bool mClickActivation = false;
};

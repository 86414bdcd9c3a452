#pragma once
// The base of every control. A control lives in one layer, draws itself into
// the layer's offscreen buffer and has the layer copy the drawn area to the
// window. It never changes its own value because of user input: it reports
// the wanted value to its listener, which sets the shown value back.
// Setters, Show, Hide, Enable, Disable and focus changes only set marks;
// drawing happens in Update.
//
// Coordinates: the rect is in the layer's coordinates; mouse handlers get
// control-local points, the ...Global forms global ones.

#include "foundation/HfcGeometry.h"
#include "gui/HfcListeners.h"

#include <cstdint>

class CHfcBmp;
class CHfcDrawContext;
class CHfcWindowLayer;

class CHfcControl : public CHfcMouseListener,
                    public CHfcKeyListener,
                    public CHfcKeyFocusListener,
                    public CHfcDragListener {
public:
  CHfcControl() = default;
  CHfcControl(const CHfcControl&) = delete;
  CHfcControl& operator=(const CHfcControl&) = delete;
  // A control still created is destroyed first; it leaves its layer in any case.
  ~CHfcControl() override;

  // The drag mode of knobs: 0 absolute circular, 1 relative circular, 2 linear.
  static int sm_iGlobalKnobMode;

  // While the control holds the mouse capture: false when disabled (not for
  // moves); else the point made local and the plain handler's answer.
  using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMoveGlobal;
  bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int mods) override;

  virtual void Initialize() {}
  // Releases focus and capture, leaves the parent layer, clears the rects.
  virtual void Destroy();
  // False when not created; else whether there is a parent (marked for
  // redraw with redraw).
  virtual bool Move(int x, int y, bool redraw);
  virtual bool Resize(int w, int h, bool redraw);
  // The base clears the control's rect when visible.
  virtual void Draw(CHfcDrawContext* ctx);
  // Corner marks without a focus margin, else frames growing opaque outwards.
  virtual void DrawFocus(CHfcDrawContext* ctx);
  virtual void Erase(CHfcDrawContext*) {}
  // Draws when marked (or forced) into the layer's buffer and copies the
  // area to the window: now, or queued with the window's pending rectangles.
  virtual void Update(bool force, bool copyToWindow);
  // An unforced update that waits for the layer's coming whole redraw.
  bool WaitsForLayerRedraw(bool force) const;
  virtual void Idle(int ms) { OnIdle(ms); }
  virtual void OnIdle(int) { Update(false, false); }
  virtual void SetBackBmp(CHfcBmp*, bool) {}
  virtual void Show(bool redraw);
  virtual void Hide(bool redraw);

  // Keys from the window's keyboard focus: the listener is offered each first.
  // The keyboard singleton's handlers of the same names stay callable.
  using CHfcKeyListener::OnHfcKeyLostFocus;
  using CHfcKeyListener::OnHfcKeyDown;
  using CHfcKeyListener::OnHfcKeyUp;
  using CHfcKeyListener::OnHfcKeyChar;
  void OnHfcKeySetFocus(CHfcKeyFocus* focus) override;
  void OnHfcKeyLostFocus(CHfcKeyFocus* focus) override;
  bool OnHfcKeyDown(CHfcKeyFocus* focus, int ch, int key, int mods) override;
  bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int ch, int key, int mods) override;
  bool OnHfcKeyUp(CHfcKeyFocus* focus, int ch, int key, int mods) override;
  bool OnHfcKeyChar(CHfcKeyFocus* focus, int ch) override;
  bool OnHfcKeyIsPointInside(CHfcKeyFocus* focus, int x, int y) override;

  // The base only reads and stores: no clamping, no redraw marks.
  virtual float GetFloatValue() { return mFloatValue; }
  virtual void SetFloatValue(float v, bool) { mFloatValue = v; }
  virtual float GetMinFloatValue() { return mFloatMin; }
  virtual void SetMinFloatValue(float v) { mFloatMin = v; }
  virtual float GetMaxFloatValue() { return mFloatMax; }
  virtual void SetMaxFloatValue(float v) { mFloatMax = v; }
  virtual int GetIntValue() { return mIntValue; }
  virtual void SetIntValue(int v, bool) { mIntValue = v; }
  virtual int GetMinIntValue() { return mIntMin; }
  virtual void SetMinIntValue(int v, bool) { mIntMin = v; }
  virtual int GetMaxIntValue() { return mIntMax; }
  virtual void SetMaxIntValue(int v, bool) { mIntMax = v; }
  virtual void* GetPtrValue() { return nullptr; }
  virtual void SetPtrValue(void*, bool) {}
  virtual bool GetParameter(int, void**) { return false; }
  virtual void SetParameter(int, int, void*, bool) {}
  virtual void OnRemoveFromParent(CHfcWindowLayer*) { mParent = nullptr; }

  // Drags in local coordinates, routed by the layer.
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override { return false; }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }

  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFocused() {}
  virtual void OnLostFocus() {}
  virtual void OnKeySetFocus() {}
  virtual void OnKeyLostFocus() {}
  virtual bool OnKeyDown(int, int, int) { return false; }
  virtual bool OnKeyRepeat(int, int, int) { return false; }
  virtual bool OnKeyUp(int, int, int) { return false; }
  virtual bool OnKeyChar(int) { return false; }

  // Created, hidden, marked for redraw, not enabled.
  bool Create(int x, int y, int w, int h, int id);
  void SetBackColor(uint32_t colour, bool redraw);
  void Enable(bool redraw);
  void Disable(bool redraw);
  // Gives the window's keyboard focus to the control (index -1 releases it).
  void SetFocus(int index);
  void ReleaseFocus();
  // Releases the focus the listener holds in the window (null: whoever holds it).
  void ReleaseFocus(CHfcKeyFocusListener* listener);
  bool IsFocused();
  // Never below 0.
  void SetFocusMergin(int margin);
  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);
  int ClipIntValueRange(int v);
  float ClipFloatValueRange(float v);
  bool SetKeyFocus();
  void ReleaseKeyFocus();
  bool SetMouseCapture();
  void ReleaseMouseCapture();
  bool HasMouseCapture() const;
  // Adds to the press counter; reaching 500 tells the listener of a long press once.
  void UpdateMouseDownCounter(int n);
  void SetMouseCursorForMouseDown();
  // 1.0 within 100 ms of the previous call, else 50 / min(ms, 1600).
  float GetMouseDeltaRatio();
  // pixels x 0.1 with shift, else pixels x the ratio.
  float GetMouseDelta(int pixels, int mods);
  // Strokes of n pixels from the corners of (l, t)-(r, b) along its edges,
  // inwards, with the context's pen.
  static void DrawCornerMarks(CHfcDrawContext* ctx, int l, int t, int r, int b, int n);

  int GetWidth() const { return mRect.right - mRect.left; }
  int GetHeight() const { return mRect.bottom - mRect.top; }
  CHfcWindowLayer* GetParent() const { return mParent; }
  void SetParent(CHfcWindowLayer* layer) { mParent = layer; }

  tagHfcRect mRect = {0, 0, 0, 0};
  tagHfcRect mFocusRect = {0, 0, 0, 0};
  int mId = 0;
  int mSubId = -1;
  CHfcControlListener* mListener = nullptr;
  float mFloatValue = 0.0f;
  float mFloatMin = 0.0f;
  float mFloatMax = 1.0f;
  int mIntValue = 0;
  int mIntMin = 0;
  int mIntMax = 1;
  bool mCreated = false;
  bool mVisible = false;
  bool mEnabled = false;
  bool mTakeFocusOnClick = false;
  bool mNeedsRedraw = true;
  bool mNeedsErase = false;
  int mMouseDownCounter = 0;
  uint32_t mBackColor = 0;
  int mPressCursor = -1;
  bool mDragInside = false;
  uint32_t mFocusColor = 0xFFBDFF00;
  int mFocusIndex = -1;
  float mDisabledAlpha = 0.5f;
  uint32_t mLastDeltaTime = 0;
  int mFocusMargin = 0;

private:
  void SetRect(int left, int top, int right, int bottom);
  CHfcWindowLayer* mParent = nullptr;
};

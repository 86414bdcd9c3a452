/*
 * Keeps one layer's buffer, rect and control list in step with the window that composes it, and
 * sends input to the right receiver. Drawing requests given in layer coordinates are shifted by
 * the rect's origin and passed to the window; nothing is painted here directly. Global mouse and
 * drag points travel the other way, through GlobalToLocal, then to the controls in list order, and
 * last to the layer's own handler. Create must succeed before the layer can be moved, shown,
 * hidden or converted against, and Destroy brings it back to the uncreated state.
 */
#include "gui/HfcWindowLayer.h"

#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"

#include <algorithm>

// The call is qualified because a subclass's overrides are already out of reach in a base
// destructor. A subclass that needs its own OnDestroy to run must have Destroy called earlier. The
// window check then matters for a layer that got its window through SetParentWindow without being
// created.
CHfcWindowLayer::~CHfcWindowLayer() {
  if (mCreated) CHfcWindowLayer::Destroy();
  if (mWindow) mWindow->RemoveLayer(this, false);
  delete mBuffer;
}

bool CHfcWindowLayer::Create(int x, int y, int w, int h, CHfcWindow* window) {
  // The new buffer is tested before any member changes, so a failed Create leaves the previous
  // buffer, rect and window as they were.
  auto* buffer = new CHfcOffscreenContext(w, h);
  if (!buffer->HasPort()) {
    delete buffer;
    return false;
  }
  delete mBuffer;
  mBuffer = buffer;
  HfcSetRect(&mRect, x, y, x + w, y + h);
  mWindow = window;
  mCreated = true;
  // Buffer, rect, window and mCreated are all set by now, so AddLayer and OnCreate meet a usable
  // layer.
  if (window) window->AddLayer(this, false);
  return OnCreate();
}

bool CHfcWindowLayer::Destroy() {
  if (!mCreated) return false;
  // This happens before OnDestroy is asked, so a layer that refuses to be destroyed has still lost
  // focus and capture.
  if (mWindow) mWindow->ReleaseFocus(static_cast<CHfcKeyFocusListener*>(this));
  if (CHfcKey::sm_pInstance && CHfcKey::sm_pInstance->GetListener() == static_cast<CHfcKeyListener*>(this)) {
    CHfcKey::sm_pInstance->OnKeyLostFocus();
  }
  if (CHfcMouse::sm_pInstance && CHfcMouse::sm_pInstance->GetCapture() == static_cast<CHfcMouseListener*>(this)) {
    CHfcMouse::sm_pInstance->ReleaseCapture();
  }
  if (!OnDestroy()) return false;
  // Hide does nothing once mCreated is false and repaints mRect through mWindow, so it has to run
  // before those are cleared. The controls also go while the window is known, so a focus release
  // made through this layer still reaches it.
  Hide(false);
  RemoveAllControls();
  // A destroyed layer must not stay on the window's stack, where the window
  // would go on composing it.
  if (mWindow) mWindow->RemoveLayer(this, false);
  delete mBuffer;
  mBuffer = nullptr;
  mWindow = nullptr;
  mRect = {0, 0, 0, 0};
  mCreated = false;
  return true;
}

void CHfcWindowLayer::DrawWindowRect(const tagHfcRect& windowRect, bool update) {
  if (!mWindow) return;
  // DrawLayers takes a non-const pointer, and callers pass mRect itself, so the window works on a
  // copy.
  tagHfcRect r = windowRect;
  mWindow->DrawLayers(&r, update);
}

bool CHfcWindowLayer::Resize(int w, int h, bool update) {
  if (!mBuffer) return false;
  // The old size must be read before the buffer is resized, because GetWidth and GetHeight read
  // the bitmap.
  const int oldW = GetWidth();
  const int oldH = GetHeight();
  // The hook may change w and h, and the changed values are what the buffer and the rect get.
  OnSizeChanging(&w, &h);
  if (!mBuffer->Resize(w, h)) return false;
  mRect.right = mRect.left + w;
  mRect.bottom = mRect.top + h;
  OnSizeChanged(w, h);
  if (update) {
    // Taking the larger of each side covers both extents: a layer at (10, 20) going from 100 x 50
    // to 60 x 80 repaints (10, 20) to (110, 100).
    DrawWindowRect({mRect.left, mRect.top, mRect.left + std::max(w, oldW), mRect.top + std::max(h, oldH)}, true);
  }
  return true;
}

bool CHfcWindowLayer::Move(int x, int y, bool update) {
  if (!mCreated) return false;
  // The old place is kept for the repaint below. The size comes from the buffer, so OnMoving can
  // change the target position but not the extent.
  const tagHfcRect old = mRect;
  const int w = GetWidth();
  const int h = GetHeight();
  OnMoving(&x, &y);
  HfcSetRect(&mRect, x, y, x + w, y + h);
  OnMoved(x, y);
  // A hidden layer only changes its rect. A visible one repaints both places in one request, which
  // uncovers what lay beneath the old place.
  if (mVisible) {
    tagHfcRect both;
    HfcUnionRect(&both, &old, &mRect);
    DrawWindowRect(both, update);
  }
  return true;
}

bool CHfcWindowLayer::Show(bool update) {
  if (!mCreated) return false;
  // The flag changes before the repaint request, so a window that draws at once finds the new
  // state. Hide keeps the same order.
  mVisible = true;
  DrawWindowRect(mRect, update);
  return true;
}

bool CHfcWindowLayer::Hide(bool update) {
  if (!mCreated) return false;
  mVisible = false;
  DrawWindowRect(mRect, update);
  return true;
}

// The list holds a plain pointer, so the control must outlive its entry here. The parent is set
// before Update, so a control drawn at once already knows its layer.
bool CHfcWindowLayer::AddControl(CHfcControl* control, bool update) {
  if (!control) return false;
  control->SetParent(this);
  mControls.push_back(control);
  control->mNeedsRedraw = true;
  if (update) control->Update(true, true);
  return true;
}

bool CHfcWindowLayer::RemoveControl(CHfcControl* control, bool) {
  const auto it = std::find(mControls.begin(), mControls.end(), control);
  if (it == mControls.end()) return false;
  control->ReleaseFocus();
  control->OnRemoveFromParent(this);
  control->SetParent(nullptr);
  // The position is looked up again because the calls above run the control's code, which may add
  // controls and so invalidate the first iterator. For a control listed twice, one entry goes.
  mControls.erase(std::find(mControls.begin(), mControls.end(), control));
  return true;
}

bool CHfcWindowLayer::MoveControlTo(CHfcControl* control, size_t index) {
  const auto it = std::find(mControls.begin(), mControls.end(), control);
  if (it == mControls.end()) return false;
  mControls.erase(it);
  // The index counts places after the control has been taken out. With A, B, C, moving A to 2
  // leaves B, C and inserts at 2, giving B, C, A; an index of 9 is cut to 2 and gives the same.
  mControls.insert(mControls.begin() + static_cast<std::ptrdiff_t>(std::min(index, mControls.size())), control);
  return true;
}

void CHfcWindowLayer::RemoveAllControls() {
  // Works from the top control down, with the same steps as RemoveControl. The entry is popped
  // after the hook, so OnRemoveFromParent must leave the list alone: pop_back drops whatever is
  // last by then.
  while (!mControls.empty()) {
    CHfcControl* control = mControls.back();
    control->ReleaseFocus();
    control->OnRemoveFromParent(this);
    control->SetParent(nullptr);
    mControls.pop_back();
  }
}

void CHfcWindowLayer::Update(const tagHfcRect* r) {
  if (!mCreated || !mWindow || !r) return;
  // Layer to window coordinates: for a layer at (100, 50), the part (0, 0, 20, 10) becomes (100,
  // 50, 120, 60).
  tagHfcRect moved = {r->left + mRect.left, r->top + mRect.top, r->right + mRect.left, r->bottom + mRect.top};
  mWindow->Update(&moved);
}

void CHfcWindowLayer::Update() {
  const tagHfcRect whole = {0, 0, GetWidth(), GetHeight()};
  Update(&whole);
}

// Only the link to the window is cut. Buffer, rect, controls and mCreated stay, while GetIndex
// gives -1 and repaint requests do nothing until a window is set again.
void CHfcWindowLayer::OnRemoveFromParent(CHfcWindow* window) {
  if (window) window->ReleaseFocus(nullptr);
  mWindow = nullptr;
}

// The bitmap's size is the layer's size, and mRect follows it. Without a buffer the result is 0.
int CHfcWindowLayer::GetWidth() const { return mBuffer && mBuffer->GetBmp() ? mBuffer->GetBmp()->GetWidth() : 0; }

int CHfcWindowLayer::GetHeight() const {
  return mBuffer && mBuffer->GetBmp() ? mBuffer->GetBmp()->GetHeight() : 0;
}

int CHfcWindowLayer::GetIndex() const { return mWindow ? mWindow->GetLayerIndex(this) : -1; }

// Stores the pointer without putting the layer on the window's stack. Null is refused, so
// detaching goes through OnRemoveFromParent or Destroy.
bool CHfcWindowLayer::SetParentWindow(CHfcWindow* window) {
  if (!window) return false;
  mWindow = window;
  return true;
}

void CHfcWindowLayer::CopyToWindow(bool update) { CopyToWindow(0, 0, GetWidth(), GetHeight(), update); }

void CHfcWindowLayer::CopyToWindow(const tagHfcRect* r, bool update) {
  if (!mCreated || !mWindow || !r) return;
  // The part is not clipped to the layer, so a larger r asks the window for area outside it.
  DrawWindowRect({r->left + mRect.left, r->top + mRect.top, r->right + mRect.left, r->bottom + mRect.top}, update);
}

void CHfcWindowLayer::CopyToWindow(int x, int y, int w, int h, bool update) {
  const tagHfcRect r = {x, y, x + w, y + h};
  CopyToWindow(&r, update);
}

void CHfcWindowLayer::SetControlsDirty(bool dirty) {
  for (CHfcControl* c : mControls) c->mNeedsRedraw = dirty;
}

CHfcControl* CHfcWindowLayer::FindControlByPosition(int x, int y, bool visibleOnly) {
  // Searches from the top down, while RouteMouse offers events from the bottom up, so the two can
  // pick different controls where rects overlap. Disabled controls are found here too.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    if ((!visibleOnly || (*it)->mVisible) && HfcRectHolds((*it)->mRect, x, y)) return *it;
  }
  return nullptr;
}

bool CHfcWindowLayer::GlobalToLocal(tagHfcPoint* point) {
  if (!mCreated || !point) return false;
  // Two steps: global to window, then window to layer. For a layer at (100, 50), the window point
  // (130, 70) becomes (30, 20). LocalToGlobal undoes them in reverse order.
  if (mWindow) mWindow->GlobalToLocal(point);
  point->x -= mRect.left;
  point->y -= mRect.top;
  return true;
}

bool CHfcWindowLayer::LocalToGlobal(tagHfcPoint* point) {
  if (!mCreated || !point) return false;
  point->x += mRect.left;
  point->y += mRect.top;
  if (mWindow) mWindow->LocalToGlobal(point);
  return true;
}

void CHfcWindowLayer::SetFocus(CHfcKeyFocusListener* listener) {
  if (mWindow) mWindow->SetFocus(listener);
}

void CHfcWindowLayer::ReleaseFocus(CHfcKeyFocusListener* listener) {
  if (mWindow) mWindow->ReleaseFocus(listener);
}

bool CHfcWindowLayer::IsFocused(CHfcKeyFocusListener* listener) { return mWindow && mWindow->IsFocused(listener); }

// ---- mouse routing

template <typename ControlCall, typename OwnCall>
bool CHfcWindowLayer::RouteMouse(int x, int y, ControlCall toControl, OwnCall toSelf) {
  // While the layer holds the capture its controls are passed over, even those under the pointer,
  // and the point may lie outside the layer, with negative values.
  if (CHfcMouse::sm_pInstance && CHfcMouse::sm_pInstance->GetCapture() == static_cast<CHfcMouseListener*>(this)) {
    return toSelf(x, y);
  }
  // By index: a handler may add or remove controls.
  for (size_t i = 0; i < mControls.size(); ++i) {
    CHfcControl* c = mControls[i];
    // Handlers get the point relative to their control: (35, 22) over a control at (30, 20)
    // arrives as (5, 2). A false result lets the search go on, and c is not used after its handler
    // ran.
    if (c->mVisible && c->mEnabled && HfcRectHolds(c->mRect, x, y) &&
        toControl(c, x - c->mRect.left, y - c->mRect.top)) {
      return true;
    }
  }
  return toSelf(x, y);
}

// Each use defines a pair: the Pre form routes a layer-local point, and the global form converts
// the point and calls Pre. That call is virtual, so a subclass overriding Pre also sees the global
// events.
#define HFC_LAYER_ROUTE(Pre, Handler, GlobalForm)                                                        \
  bool CHfcWindowLayer::Pre(CHfcMouse* mouse, int x, int y, int mods) {                                  \
    return RouteMouse(                                                                                   \
        x, y, [&](CHfcControl* c, int lx, int ly) { return c->Handler(mouse, lx, ly, mods); },            \
        [&](int lx, int ly) { return Handler(mouse, lx, ly, mods); });                                   \
  }                                                                                                      \
  bool CHfcWindowLayer::GlobalForm(CHfcMouse* mouse, int x, int y, int mods) {                           \
    tagHfcPoint p = {x, y};                                                                              \
    GlobalToLocal(&p);                                                                                   \
    return Pre(mouse, p.x, p.y, mods);                                                                   \
  }

HFC_LAYER_ROUTE(PreMouseLButtonDown, OnHfcMouseLButtonDown, OnHfcMouseLButtonDownGlobal)
HFC_LAYER_ROUTE(PreMouseLButtonDoubleClick, OnHfcMouseLButtonDoubleClick, OnHfcMouseLButtonDoubleClickGlobal)
HFC_LAYER_ROUTE(PreMouseLButtonUp, OnHfcMouseLButtonUp, OnHfcMouseLButtonUpGlobal)
HFC_LAYER_ROUTE(PreMouseRButtonDown, OnHfcMouseRButtonDown, OnHfcMouseRButtonDownGlobal)
HFC_LAYER_ROUTE(PreMouseRButtonDoubleClick, OnHfcMouseRButtonDoubleClick, OnHfcMouseRButtonDoubleClickGlobal)
HFC_LAYER_ROUTE(PreMouseRButtonUp, OnHfcMouseRButtonUp, OnHfcMouseRButtonUpGlobal)
HFC_LAYER_ROUTE(PreMouseMButtonDown, OnHfcMouseMButtonDown, OnHfcMouseMButtonDownGlobal)
HFC_LAYER_ROUTE(PreMouseMButtonDoubleClick, OnHfcMouseMButtonDoubleClick, OnHfcMouseMButtonDoubleClickGlobal)
HFC_LAYER_ROUTE(PreMouseMButtonUp, OnHfcMouseMButtonUp, OnHfcMouseMButtonUpGlobal)
HFC_LAYER_ROUTE(PreMouseMove, OnHfcMouseMove, OnHfcMouseMoveGlobal)
#undef HFC_LAYER_ROUTE

bool CHfcWindowLayer::PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) {
  // Written out by hand because axis and delta don't fit the macro's signature; the routing is the
  // same.
  return RouteMouse(
      x, y, [&](CHfcControl* c, int lx, int ly) { return c->OnHfcMouseWheelMoved(mouse, lx, ly, axis, delta, mods); },
      [&](int lx, int ly) { return OnHfcMouseWheelMoved(mouse, lx, ly, axis, delta, mods); });
}

bool CHfcWindowLayer::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  return PreMouseWheelMoved(mouse, p.x, p.y, axis, delta, mods);
}

// ---- drag routing

bool CHfcWindowLayer::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                         int mods, int* effect) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  for (size_t i = 0; i < mControls.size(); ++i) {
    CHfcControl* c = mControls[i];
    if (!c->mVisible || !HfcRectHolds(c->mRect, p.x, p.y)) continue;
    // Marked before the handler runs and left marked if it declines, so the control later gets
    // tracking and leave calls. Unlike mouse routing, drags also reach disabled controls.
    c->mDragInside = true;
    if (c->OnHfcDragTrackingEnterWindow(drag, flavor, p.x - c->mRect.left, p.y - c->mRect.top, mods, effect)) {
      return true;
    }
  }
  return OnHfcDragTrackingEnterWindow(drag, flavor, p.x, p.y, mods, effect);
}

bool CHfcWindowLayer::OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                      int mods, int* effect) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  bool taken = false;
  for (size_t i = 0; i < mControls.size(); ++i) {
    CHfcControl* c = mControls[i];
    if (!c->mVisible) continue;
    if (HfcRectHolds(c->mRect, p.x, p.y)) {
      // Once a control has taken the drag, others under the pointer get nothing, but the loop goes
      // on so that controls the pointer has left are still told.
      if (taken) continue;
      const int lx = p.x - c->mRect.left, ly = p.y - c->mRect.top;
      if (c->mDragInside) {
        taken = c->OnHfcDragTrackingInWindow(drag, flavor, lx, ly, mods, effect);
      } else {
        // A control the drag reaches between two calls gets enter in place of tracking. Moving
        // from A to B sends A a leave and B an enter in the same pass, in list order, so B's enter
        // can come first.
        taken = c->OnHfcDragTrackingEnterWindow(drag, flavor, lx, ly, mods, effect);
        c->mDragInside = true;
      }
    } else if (c->mDragInside) {
      c->OnHfcDragTrackingLeaveWindow(drag);
      c->mDragInside = false;
    }
  }
  return taken || OnHfcDragTrackingInWindow(drag, flavor, p.x, p.y, mods, effect);
}

bool CHfcWindowLayer::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
  for (size_t i = 0; i < mControls.size(); ++i) {
    CHfcControl* c = mControls[i];
    if (c->mVisible && c->mDragInside) c->OnHfcDragTrackingLeaveWindow(drag);
  }
  // A separate pass after the handlers clears the marks of hidden controls as well, so no stale
  // mark survives into the next drag.
  for (CHfcControl* c : mControls) c->mDragInside = false;
  return OnHfcDragTrackingLeaveWindow(drag);
}

bool CHfcWindowLayer::OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods,
                                             int* effect) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  bool taken = false;
  for (size_t i = 0; i < mControls.size() && !taken; ++i) {
    CHfcControl* c = mControls[i];
    if (!c->mVisible || !HfcRectHolds(c->mRect, p.x, p.y)) continue;
    if (c->OnHfcDragReceive(drag, flavor, p.x - c->mRect.left, p.y - c->mRect.top, mods, effect)) {
      // Clearing the mark keeps the loop below from sending a leave to the control that received
      // the drop. The other marked controls do get one, before the layer's own handler is tried.
      c->mDragInside = false;
      taken = true;
    }
  }
  for (size_t i = 0; i < mControls.size(); ++i) {
    CHfcControl* c = mControls[i];
    if (c->mDragInside && c->mVisible) c->OnHfcDragTrackingLeaveWindow(drag);
    c->mDragInside = false;
  }
  return taken || OnHfcDragReceive(drag, flavor, p.x, p.y, mods, effect);
}

/*
 * Keeps a window's ordered stack of layers, paints it through a platform window host and routes
 * input to it. Update and FlushUpdateRect wrap the host's surface in a draw context, let OnUpdate
 * copy the layer buffers into it and give the host the areas to present. Mouse events become
 * window-local and go down the stack; host drag messages go up it and leave their answer in
 * mDragEffect. The layer array and mHost are shared by these paths, and painting, timers and focus
 * do nothing until SetNativeWindow has set a host.
 */
#include "gui/HfcWindow.h"

#include "foundation/HfcMemory.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcDrag.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKeyFocus.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindowLayer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Edges count as inside, so two equal rectangles contain each other and AddUpdateRect drops an
// exact duplicate.
bool Contains(const tagHfcRect& outer, const tagHfcRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

// The key focus object lives as long as the window, which is why the focus methods use mKeyFocus
// without a null check.
CHfcWindow::CHfcWindow() : mKeyFocus(new CHfcKeyFocus()) {}

CHfcWindow::~CHfcWindow() {
  DropMacWindow();
  // mHost stays set through the next steps because KillTimer and MacUninstallDragEventHandler
  // reach the host through it.
  if (mHost) mHost->SetPointerTarget(nullptr);
  KillTimer();
  MacUninstallDragEventHandler();
  // Layers left on the stack are not the window's: they only lose their window.
  while (mLayerCount > 0) RemoveLayer(mLayers[mLayerCount - 1], false);
  // Deleted only after the layers are gone: their OnRemoveFromParent hooks receive this window and
  // may still call its focus methods.
  delete mKeyFocus;
  // RecordPress stores this window in the mouse service's mPressWindow, so the service has to drop
  // it before the object goes.
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ForgetWindow(this);
}

// Everything tied to the old host is undone while mHost still points to it: the timer id and the
// drag receiver belong to that host. Neither is set up again on the new one, so the caller has to
// call SetTimer and MacInstallDragEventHandler afterwards. Setting the same host again changes
// nothing.
void CHfcWindow::SetNativeWindow(platform::IWindowHost* host) {
  if (host == mHost) return;
  KillTimer();
  MacUninstallDragEventHandler();
  ReleaseFocus(nullptr);
  if (mHost) mHost->SetPointerTarget(nullptr);
  mHost = host;
  if (mHost) mHost->SetPointerTarget(this);
}

// ---- layer stack

int CHfcWindow::GetLayerIndex(const CHfcWindowLayer* layer) const {
  for (int i = 0; i < mLayerCount; ++i) {
    if (mLayers[i] == layer) return i;
  }
  return -1;
}

CHfcWindowLayer* CHfcWindow::GetLayerByIndex(int index) const {
  return index >= 0 && index < mLayerCount ? mLayers[index] : nullptr;
}

// Paints at once through Update and leaves the queue alone, so rectangles added by AddUpdateRect
// still wait for the next flush.
void CHfcWindow::RepaintClient(bool redraw) {
  if (!redraw) return;
  tagHfcRect client = {0, 0, 0, 0};
  GetClientRect(&client);
  Update(&client);
}

// The new layer goes on top, at index mLayerCount. Null and a layer already on the stack are
// refused.
bool CHfcWindow::AddLayer(CHfcWindowLayer* layer, bool redraw) {
  if (!layer || GetLayerIndex(layer) >= 0) return false;
  const size_t bytes = sizeof(CHfcWindowLayer*) * static_cast<size_t>(mLayerCount + 1);
  auto** grown = static_cast<CHfcWindowLayer**>(mLayers ? HfcMemRealloc(mLayers, bytes) : HfcMemAlloc(bytes));
  // mLayers and mLayerCount are changed only once the larger array exists, so a failed allocation
  // leaves the stack as it was.
  if (!grown) return false;
  mLayers = grown;
  mLayers[mLayerCount++] = layer;
  layer->SetParentWindow(this);
  RepaintClient(redraw);
  return true;
}

bool CHfcWindow::RemoveLayer(CHfcWindowLayer* layer, bool redraw) {
  const int index = GetLayerIndex(layer);
  if (index < 0) return false;
  // The hook runs while the layer is still on the stack, so it can still find its own index in
  // this window.
  layer->OnRemoveFromParent(this);
  // The hook may have changed the stack.
  const int at = GetLayerIndex(layer);
  // The hook took the layer off itself: the call counts as done, with no repaint from here.
  if (at < 0) return true;
  // Closes the gap and keeps the order: taking B (at 1) out of A B C D moves C and D down to
  // indexes 1 and 2.
  std::copy(mLayers + at + 1, mLayers + mLayerCount, mLayers + at);
  --mLayerCount;
  // From here on the layer is off the stack whatever is returned; false reports only that the
  // array could not be shrunk.
  bool ok = true;
  if (mLayerCount == 0) {
    HfcMemFree(mLayers);
    mLayers = nullptr;
  } else if (auto** shrunk = static_cast<CHfcWindowLayer**>(
                 HfcMemRealloc(mLayers, sizeof(CHfcWindowLayer*) * static_cast<size_t>(mLayerCount)))) {
    mLayers = shrunk;
  } else {
    ok = false;  // the larger array stays in use
  }
  RepaintClient(redraw);
  return ok;
}

// Goes from the top down without repainting in between, so the redraw shows the empty stack once
// instead of each step.
void CHfcWindow::RemoveAllLayers(bool redraw) {
  while (mLayerCount > 0) RemoveLayer(mLayers[mLayerCount - 1], false);
  RepaintClient(redraw);
}

// The new layer takes over the old one's index. The array keeps its size, so nothing is allocated
// and only the first checks can fail.
bool CHfcWindow::ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw) {
  const int index = GetLayerIndex(oldLayer);
  if (!newLayer || index < 0) return false;
  oldLayer->OnRemoveFromParent(this);
  mLayers[index] = newLayer;
  newLayer->SetParentWindow(this);
  RepaintClient(redraw);
  return true;
}

bool CHfcWindow::OrderLayer(CHfcWindowLayer* layer, int where, bool redraw) {
  // The exception never leaves this method: a layer that is not on the stack is logged and
  // reported as false.
  try {
    const int index = GetLayerIndex(layer);
    if (index < 0) throw std::runtime_error("Layer is not found.");
    if (where == 0) {
      // The layers above move down by one: with A B C D and index 1 the result is A C D B. The
      // branch for 1 gives B A C D instead.
      std::rotate(mLayers + index, mLayers + index + 1, mLayers + mLayerCount);
    } else if (where == 1) {
      std::rotate(mLayers, mLayers + index, mLayers + index + 1);
    }
  } catch (const std::exception& e) {
    HfcDebugPrintf("%s\n", e.what());
    return false;
  }
  RepaintClient(redraw);
  return true;
}

bool CHfcWindow::MoveLayer(CHfcWindowLayer* layer, int index, bool redraw) {
  const int from = GetLayerIndex(layer);
  if (from < 0) return false;
  // A found layer means at least one entry, so the upper bound is never below 0. With four layers,
  // index 9 becomes 3.
  const int to = std::clamp(index, 0, mLayerCount - 1);
  // The rotated range covers only the positions between the two indexes. In A B C D, moving D to 1
  // gives A D B C, and moving B to 3 gives A C D B.
  if (to < from) {
    std::rotate(mLayers + to, mLayers + from, mLayers + from + 1);
  } else {
    std::rotate(mLayers + from, mLayers + from + 1, mLayers + to + 1);
  }
  RepaintClient(redraw);
  return true;
}

void CHfcWindow::DrawLayers(tagHfcRect* rect, bool now) {
  if (now) {
    Update(rect);
  } else {
    AddUpdateRect(rect);
  }
}

// ---- painting

void CHfcWindow::Update(tagHfcRect* rect) {
  if (!mHost) return;
  tagHfcRect client = {0, 0, 0, 0};
  GetClientRect(&client);
  tagHfcRect* area = rect ? rect : &client;
  const platform::SPixelBuffer surface = mHost->Surface();
  platform::IWindowHost* host = mHost;
  // Copied by value because OnUpdate gets a pointer to the area and could change it; the present
  // callback keeps the rectangle that was asked for.
  const tagHfcRect shown = *area;
  // Edges become origin and size for the host: 10, 20, 110, 70 is presented as 100 by 50 at (10,
  // 20).
  CHfcDrawContext ctx(&surface, [host, shown] {
    host->PresentRects({{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top}});
  });
  OnUpdate(&ctx, area);
  OnPostUpdate(&ctx, area);
}

// Only queues; nothing is painted until FlushUpdateRect. Null stands for the whole client area.
void CHfcWindow::AddUpdateRect(const tagHfcRect* rect) {
  tagHfcRect r = {0, 0, 0, 0};
  if (rect) {
    r = *rect;
  } else {
    GetClientRect(&r);
  }
  if (mUpdateMethod == kUpdateUnion) {
    // An empty union, as a flush leaves it, is replaced rather than joined, so that its corner at
    // (0, 0) does not stretch the area.
    if (mUnionRect.right - mUnionRect.left < 1) {
      mUnionRect = r;
    } else {
      HfcUnionRect(&mUnionRect, &mUnionRect, &r);
    }
    return;
  }
  // A rectangle inside a queued one adds nothing, and one that encloses a queued one takes its
  // place. Rectangles that merely overlap are both kept, so their common part is painted twice.
  for (tagHfcRect& entry : mUpdateList) {
    if (Contains(entry, r)) return;
    if (Contains(r, entry)) {
      entry = r;
      return;
    }
  }
  mUpdateList.push_back(r);
}

void CHfcWindow::FlushUpdateRect() {
  if (mUpdateMethod == kUpdateUnion) {
    tagHfcRect r = mUnionRect;
    // Emptied before painting, so a rectangle queued from within OnUpdate is kept for the next
    // flush instead of being wiped.
    mUnionRect = {0, 0, 0, 0};
    if (r.right - r.left > 0 && r.bottom - r.top > 0) Update(&r);
    return;
  }
  std::vector<tagHfcRect> list;
  // The swap empties the queue before painting, for the same reason as with the union. It also
  // happens without a host, so the queued rectangles are then dropped.
  list.swap(mUpdateList);
  if (!mHost || list.empty()) return;
  tagHfcRect client = {0, 0, 0, 0};
  GetClientRect(&client);
  const platform::SPixelBuffer surface = mHost->Surface();
  platform::IWindowHost* host = mHost;
  // Only the painted rectangles travel to the screen.
  std::vector<platform::SPresentRect> painted;
  // The callback reads painted by reference when it runs, so the vector is declared before the
  // context and filled before the flush.
  CHfcDrawContext ctx(&surface, [host, &painted] { host->PresentRects(painted); });
  for (const tagHfcRect& entry : list) {
    // Clips the entry to the client area: with a 300 by 200 client, -10, 20, 50, 250 becomes 0,
    // 20, 50, 200.
    tagHfcRect r = {std::max(entry.left, client.left), std::max(entry.top, client.top),
                    std::min(entry.right, client.right), std::min(entry.bottom, client.bottom)};
    // An entry wholly outside the client area has nothing to paint.
    if (r.right <= r.left || r.bottom <= r.top) continue;
    // The list path clears the area before the layers are composed; the union path goes through
    // Update, which does not.
    ctx.ClearRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    OnUpdate(&ctx, &r);
    painted.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  // One flush serves all entries. OnPostUpdate is not called on this path, so an override of it
  // sees only paints made through Update.
  ctx.Flush();
}

// Rectangles stay in the store of the method they were queued under, and a flush reads only the
// current method's store, so flush before switching.
void CHfcWindow::SetUpdateMethod(int method) {
  if (method == kUpdateUnion || method == kUpdateList) mUpdateMethod = method;
}

// Without a host the rectangle is left untouched, which is why callers here start from zeros;
// GetWidth and GetHeight then return 0.
void CHfcWindow::GetClientRect(tagHfcRect* rect) {
  if (!mHost || !rect) return;
  HfcSetRect(rect, 0, 0, mHost->ClientWidth(), mHost->ClientHeight());
}

void CHfcWindow::GetWindowRect(tagHfcRect* rect) {
  if (!mHost || !rect) return;
  HfcSetRect(rect, mHost->ClientLeft(), mHost->ClientTop(), mHost->ClientLeft() + mHost->ClientWidth(),
             mHost->ClientTop() + mHost->ClientHeight());
}

int CHfcWindow::GetWidth() {
  tagHfcRect r = {0, 0, 0, 0};
  GetClientRect(&r);
  return r.right - r.left;
}

int CHfcWindow::GetHeight() {
  tagHfcRect r = {0, 0, 0, 0};
  GetClientRect(&r);
  return r.bottom - r.top;
}

bool CHfcWindow::Resize(int w, int h, bool) { return mHost && mHost->Resize(w, h); }

void CHfcWindow::OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) {
  if (!ctx || !rect) return;
  for (int i = 0; i < mLayerCount; ++i) {
    CHfcWindowLayer* layer = mLayers[i];
    if (!layer->IsVisible() || !layer->GetBuffer()) continue;
    const tagHfcRect& lr = layer->GetRect();
    // The last two arguments are where the area starts inside the layer: an area at x 50 over a
    // layer at x 30 reads from 20. They are negative when the area starts before the layer, as
    // nothing is clipped here.
    layer->GetBuffer()->CopyToContext(ctx, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                                      rect->left - lr.left, rect->top - lr.top);
  }
}

void CHfcWindow::OnPostUpdate(CHfcDrawContext* ctx, tagHfcRect*) {
  if (ctx) ctx->Flush();
}

// ---- coordinates and focus

bool CHfcWindow::GlobalToLocal(tagHfcPoint* point) {
  if (!mHost || !point) return false;
  point->x -= mHost->ClientLeft();
  point->y -= mHost->ClientTop();
  return true;
}

bool CHfcWindow::LocalToGlobal(tagHfcPoint* point) {
  if (!mHost || !point) return false;
  point->x += mHost->ClientLeft();
  point->y += mHost->ClientTop();
  return true;
}

void CHfcWindow::SetFocus(CHfcKeyFocusListener* listener) {
  if (mHost) mKeyFocus->SetFocus(listener, mHost);
}

void CHfcWindow::ReleaseFocus(CHfcKeyFocusListener* listener) {
  // A listener that does not hold the focus is ignored, so it cannot take the focus away from
  // another one.
  if (!listener || mKeyFocus->GetListener() == listener) mKeyFocus->ReleaseFocus();
}

bool CHfcWindow::IsFocused(CHfcKeyFocusListener* listener) {
  return mKeyFocus->HasSystemFocus() && mKeyFocus->GetListener() == listener;
}

bool CHfcWindow::SetTimer(int ms) {
  // A running timer keeps its old interval; call KillTimer first to change it.
  if (mTimer) return true;
  if (!mHost || ms <= 0) return false;
  // The callback holds a bare pointer to this window, so the timer must be stopped before the
  // window goes, as the destructor does. An id of 0 means that no timer runs.
  mTimer = mHost->StartTimer(static_cast<uint32_t>(ms), [this] { OnTimer(); });
  return mTimer != 0;
}

void CHfcWindow::KillTimer() {
  if (mTimer && mHost) mHost->StopTimer(mTimer);
  mTimer = 0;
}

bool CHfcWindow::OnDestroy() {
  RemoveAllLayers(false);
  return MacUninstallDragEventHandler() == 0;
}

// ---- mouse

void CHfcWindow::RecordPress(CHfcMouse* mouse, tagHfcPoint* point, int mods) {
  // Kept before the conversion, since the record stores the point in both forms. The conversion
  // comes before the null check so that the caller gets a local point even without a mouse
  // service.
  const tagHfcPoint global = *point;
  GlobalToLocal(point);
  if (!mouse) return;
  mouse->mPressWindow = this;
  mouse->mPressPoint = global;
  mouse->mPressPointInWindow = *point;
  mouse->mPressModifiers = mods;
}

template <typename Call>
bool CHfcWindow::RouteMouse(int x, int y, Call toLayer) {
  // The index is capped to the layer count before each decrement, so it stays in range when a
  // handler removes layers: at index 4, a stack cut to two layers continues at 1.
  for (int i = mLayerCount - 1; i >= 0; --i) {
    CHfcWindowLayer* layer = mLayers[i];
    const tagHfcRect& r = layer->GetRect();
    // The layer gets the point relative to its own corner: (50, 30) over a layer at (40, 10)
    // arrives as (10, 20).
    if (layer->IsVisible() && HfcRectHolds(r, x, y) && toLayer(layer, x - r.left, y - r.top)) return true;
    // A handler may have changed the stack.
    i = std::min(i, mLayerCount);
  }
  return false;
}

#define HFC_WINDOW_ROUTE(Local, Pre, GlobalForm)                                                          \
  bool CHfcWindow::Local(CHfcMouse* mouse, int x, int y, int mods) {                                      \
    return RouteMouse(x, y, [&](CHfcWindowLayer* l, int lx, int ly) { return l->Pre(mouse, lx, ly, mods); }); \
  }                                                                                                       \
  bool CHfcWindow::GlobalForm(CHfcMouse* mouse, int x, int y, int mods) {                                 \
    tagHfcPoint p = {x, y};                                                                               \
    RecordPress(mouse, &p, mods);                                                                         \
    return Local(mouse, p.x, p.y, mods);                                                                  \
  }

// Each line defines a window-local method and its Global form. The Global form calls the local one
// virtually, so overriding the local form covers both. Moves and releases pass through RecordPress
// as well, so the mouse record follows them too.
HFC_WINDOW_ROUTE(OnHfcMouseLButtonDown, PreMouseLButtonDown, OnHfcMouseLButtonDownGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseLButtonDoubleClick, PreMouseLButtonDoubleClick, OnHfcMouseLButtonDoubleClickGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseLButtonUp, PreMouseLButtonUp, OnHfcMouseLButtonUpGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseRButtonDown, PreMouseRButtonDown, OnHfcMouseRButtonDownGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseRButtonDoubleClick, PreMouseRButtonDoubleClick, OnHfcMouseRButtonDoubleClickGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseRButtonUp, PreMouseRButtonUp, OnHfcMouseRButtonUpGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseMButtonDown, PreMouseMButtonDown, OnHfcMouseMButtonDownGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseMButtonDoubleClick, PreMouseMButtonDoubleClick, OnHfcMouseMButtonDoubleClickGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseMButtonUp, PreMouseMButtonUp, OnHfcMouseMButtonUpGlobal)
HFC_WINDOW_ROUTE(OnHfcMouseMove, PreMouseMove, OnHfcMouseMoveGlobal)
#undef HFC_WINDOW_ROUTE

bool CHfcWindow::OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) {
  return RouteMouse(
      x, y, [&](CHfcWindowLayer* l, int lx, int ly) { return l->PreMouseWheelMoved(mouse, lx, ly, axis, delta, mods); });
}

bool CHfcWindow::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) {
  tagHfcPoint p = {x, y};
  // Converts the point directly instead of through RecordPress, so turning the wheel leaves the
  // recorded press alone.
  GlobalToLocal(&p);
  return OnHfcMouseWheelMoved(mouse, p.x, p.y, axis, delta, mods);
}

// ---- drags

#define HFC_WINDOW_DRAG(GlobalForm, LocalForm)                                                             \
  bool CHfcWindow::GlobalForm(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mods, int* effect) { \
    for (int i = 0; i < mLayerCount; ++i) {                                                                 \
      if (mLayers[i]->IsVisible() && mLayers[i]->GlobalForm(drag, flavor, x, y, mods, effect)) return true; \
    }                                                                                                       \
    tagHfcPoint p = {x, y};                                                                                 \
    GlobalToLocal(&p);                                                                                      \
    return LocalForm(drag, flavor, p.x, p.y, mods, effect);                                                 \
  }

// Layers get the global point and are not hit-tested here, only checked for visibility; the point
// is made local just for the window's own handler.
HFC_WINDOW_DRAG(OnHfcDragTrackingEnterWindowGlobal, OnHfcDragTrackingEnterWindow)
HFC_WINDOW_DRAG(OnHfcDragTrackingInWindowGlobal, OnHfcDragTrackingInWindow)
HFC_WINDOW_DRAG(OnHfcDragReceiveGlobal, OnHfcDragReceive)
#undef HFC_WINDOW_DRAG

bool CHfcWindow::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
  // The window does not remember which layer took the enter, so the leave is offered afresh from
  // the bottom.
  for (int i = 0; i < mLayerCount; ++i) {
    if (mLayers[i]->IsVisible() && mLayers[i]->OnHfcDragTrackingLeaveWindowGlobal(drag)) return true;
  }
  return OnHfcDragTrackingLeaveWindow(drag);
}

bool CHfcWindow::MacInstallDragEventHandler() {
  // Without the drag service nothing is installed and the present state is returned.
  if (!CHfcDrag::sm_pInstance) return mDragHandlers;
  if (mDragHandlers) return true;
  mDragHandlers = mHost && mHost->SetDragReceiver(this);
  return mDragHandlers;
}

int CHfcWindow::MacUninstallDragEventHandler() {
  if (!mDragHandlers) return 0;
  // Cleared before the host is asked, so even after a failure (-1) a second call returns 0.
  mDragHandlers = false;
  return mHost && mHost->SetDragReceiver(nullptr) ? 0 : -1;
}

int CHfcWindow::MacDragEffectToDragCursor(int effect) {
  switch (effect) {
    case CHfcDragFlavor::kEffectCopy: return 1;
    case CHfcDragFlavor::kEffectLink: return 2;
    // A move has no cursor of its own and gets 0 like other values, though
    // MacDragEffectToDropAction does report it as a move.
    default: return 0;
  }
}

int CHfcWindow::MacDragEffectToDropAction(int effect) {
  switch (effect) {
    case CHfcDragFlavor::kEffectMove: return platform::kHostDropMove;
    case CHfcDragFlavor::kEffectCopy: return platform::kHostDropCopy;
    case CHfcDragFlavor::kEffectLink: return platform::kHostDropAlias;
    default: return platform::kHostDropNone;
  }
}

int CHfcWindow::MacDragModifiersToKeyModifiers(uint32_t m) {
  // Drag handlers see only shift, command and option; other modifiers are masked off.
  return CHfcMouse::MacConvertKeyModifiers(m) & (kHfcModShift | kHfcModCommand | kHfcModOption);
}

// The flavour set is built when a drag enters and serves its moves and its
// drop (gui/HfcReceivedDrag.h).
void CHfcWindow::OnHostDragTracking(platform::EHostDragMessage message, const platform::SHostDrag& drag) {
  if (!CHfcDrag::sm_pInstance) return;
  // Starts from 0 for each message, so an effect set by an earlier one does not carry over when no
  // handler writes it.
  mDragEffect = 0;
  const int mods = MacDragModifiersToKeyModifiers(drag.modifiers);
  switch (message) {
    case platform::EHostDragMessage::kEnterWindow:
      OnHfcDragTrackingEnterWindowGlobal(CHfcDrag::sm_pInstance, mReceivedDrag.Enter(drag), drag.x, drag.y, mods,
                                         &mDragEffect);
      break;
    case platform::EHostDragMessage::kInWindow:
      OnHfcDragTrackingInWindowGlobal(CHfcDrag::sm_pInstance, mReceivedDrag.Current(drag), drag.x, drag.y, mods,
                                      &mDragEffect);
      break;
    case platform::EHostDragMessage::kLeaveWindow:
      OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag::sm_pInstance);
      mReceivedDrag.ReleaseSoon();
      break;
  }
  // The handlers' return values are not used: the effect they wrote decides the cursor. The host
  // is checked here because a handler may have detached it.
  if (mHost) mHost->SetCursor(MacDragEffectToDragCursor(mDragEffect));
}

void CHfcWindow::OnHostDragReceive(const platform::SHostDrag& drag) {
  if (!CHfcDrag::sm_pInstance) return;
  mDragEffect = 0;
  OnHfcDragReceiveGlobal(CHfcDrag::sm_pInstance, mReceivedDrag.Current(drag), drag.x, drag.y,
                         MacDragModifiersToKeyModifiers(drag.modifiers), &mDragEffect);
  // Released only after the handlers have returned, because they work on the flavour taken from
  // it.
  mReceivedDrag.Release();
  if (mHost) {
    mHost->SetCursor(MacDragEffectToDragCursor(mDragEffect));
    // Tells the host the outcome of the drop: an effect other than move, copy or link is reported
    // as kHostDropNone.
    mHost->SetDropAction(MacDragEffectToDropAction(mDragEffect));
  }
}

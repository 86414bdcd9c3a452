/*
 * Gives controls their shared behaviour: geometry, redraw and erase marks, focus, mouse capture
 * and value limits. Idle time reaches Update through OnIdle; Update acts on the marks, drawing
 * into the parent layer's buffer and asking the layer to copy the area. Key events go to the
 * listener first and to the control's own handler if it declines. Create must have run before
 * Show, Enable, Move or SetFocus take effect, and drawing and focus also need a parent layer.
 */
#include "gui/HfcControl.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kLongPress = 500;

}  // namespace

int CHfcControl::sm_iGlobalKnobMode = 2;

CHfcControl::~CHfcControl() {
  // A derived class's override of Destroy cannot run from here, as the derived part is already
  // gone; cleanup it needs must happen before this destructor.
  if (mCreated) CHfcControl::Destroy();
  // A layer may hold a control that was never created: it must not keep it.
  if (mParent) mParent->RemoveControl(this, false);
}

void CHfcControl::SetRect(int left, int top, int right, int bottom) {
  HfcSetRect(&mRect, left, top, right, bottom);
  // The focus rect is rebuilt with each change: with a margin of 3, left 10 and right 50 become 7
  // and 53.
  HfcSetRect(&mFocusRect, left - mFocusMargin, top - mFocusMargin, right + mFocusMargin, bottom + mFocusMargin);
}

bool CHfcControl::Create(int x, int y, int w, int h, int id) {
  SetRect(x, y, x + w, y + h);
  mId = id;
  mCreated = true;
  mVisible = false;
  mNeedsRedraw = true;
  return true;
}

void CHfcControl::Destroy() {
  // Focus goes first: ReleaseFocus does nothing once the parent is gone or mCreated is false.
  ReleaseFocus();
  // The cast matters because each listener base has its own address inside the control; the
  // comparison needs the CHfcKeyListener one.
  if (CHfcKey::sm_pInstance && CHfcKey::sm_pInstance->GetListener() == static_cast<CHfcKeyListener*>(this)) {
    CHfcKey::sm_pInstance->OnKeyLostFocus();
  }
  ReleaseMouseCapture();
  if (mParent) mParent->RemoveControl(this, true);
  mRect = {0, 0, 0, 0};
  mFocusRect = {0, 0, 0, 0};
  mCreated = false;
}

bool CHfcControl::Move(int x, int y, bool redraw) {
  if (!mCreated) return false;
  SetRect(x, y, x + GetWidth(), y + GetHeight());
  // The new position is already stored here, so false for a missing parent does not mean that the
  // move was dropped.
  if (!mParent) return false;
  if (redraw) mNeedsRedraw = true;
  return true;
}

bool CHfcControl::Resize(int w, int h, bool redraw) {
  if (!mCreated) return false;
  SetRect(mRect.left, mRect.top, mRect.left + w, mRect.top + h);
  if (!mParent) return false;
  if (redraw) mNeedsRedraw = true;
  return true;
}

void CHfcControl::Draw(CHfcDrawContext* ctx) {
  if (ctx && mVisible) ctx->ClearRect(mRect.left, mRect.top, GetWidth(), GetHeight());
}

void CHfcControl::DrawCornerMarks(CHfcDrawContext* ctx, int l, int t, int r, int b, int n) {
  // Two strokes from each corner along its edges, inwards.
  const int corners[4][6] = {{l, t, l + n, t, l, t + n},
                             {r, t, r - n, t, r, t + n},
                             {l, b, l + n, b, l, b - n},
                             {r, b, r - n, b, r, b - n}};
  for (const auto& c : corners) {
    ctx->MoveTo(c[0], c[1]);
    ctx->LineTo(c[2], c[3]);
    ctx->MoveTo(c[0], c[1]);
    ctx->LineTo(c[4], c[5]);
  }
}

void CHfcControl::DrawFocus(CHfcDrawContext* ctx) {
  if (!ctx || !mCreated || !mVisible || mFocusColor == 0) return;
  if (mFocusMargin == 0) {
    ctx->SetPenColor(mFocusColor);
    // Right and bottom are exclusive, so the last column and row of the control lie one less.
    DrawCornerMarks(ctx, mRect.left, mRect.top, mRect.right - 1, mRect.bottom - 1, 3);
    return;
  }
  const uint32_t alpha = mFocusColor >> 24;
  for (int i = 0; i < mFocusMargin; ++i) {
    // Alpha rises in equal steps to the full value on the outermost frame: alpha 255 with a margin
    // of 4 gives 63, 127, 191, 255.
    const uint32_t a = alpha * static_cast<uint32_t>(i + 1) / static_cast<uint32_t>(mFocusMargin);
    ctx->SetPenColor((a << 24) | (mFocusColor & 0xFFFFFF));
    const tagHfcRect frame = {mRect.left - (i + 1), mRect.top - (i + 1), mRect.right + i + 1, mRect.bottom + i + 1};
    ctx->FrameRect(&frame);
  }
}

void CHfcControl::Update(bool force, bool copyToWindow) {
  // With a margin the copied area takes in the focus frames, which lie outside mRect.
  const tagHfcRect area = mFocusMargin != 0 ? mFocusRect : mRect;
  if (mVisible) {
    // Returning here keeps the mark, so a later update still draws. Force overrides the mark and
    // the layer's wait, but not a missing parent.
    if ((!force && !mNeedsRedraw) || !mParent || WaitsForLayerRedraw(force)) return;
    // Cleared before Draw, so that a mark set while drawing survives for the next update.
    mNeedsRedraw = false;
    Draw(mParent->GetBuffer());
  } else {
    if (!mNeedsErase || !mParent) return;
    mNeedsErase = false;
    Erase(mParent->GetBuffer());
  }
  mParent->CopyToWindow(&area, copyToWindow);
}

bool CHfcControl::WaitsForLayerRedraw(bool force) const {
  return !force && mParent && mParent->DefersControlDrawing();
}

void CHfcControl::Show(bool redraw) {
  if (!mCreated) return;
  mVisible = true;
  if (redraw) mNeedsRedraw = true;
}

void CHfcControl::Hide(bool redraw) {
  if (!mCreated) return;
  // Only a change from visible to hidden leaves something to erase; force plays no part in that
  // erase.
  if (mVisible) {
    mVisible = false;
    mNeedsErase = true;
  }
  if (redraw) mNeedsRedraw = true;
}

bool CHfcControl::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int mods) {
  if (!mEnabled) return false;
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  return OnHfcMouseLButtonDown(mouse, p.x, p.y, mods);
}

bool CHfcControl::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int mods) {
  if (!mEnabled) return false;
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  return OnHfcMouseLButtonDoubleClick(mouse, p.x, p.y, mods);
}

bool CHfcControl::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int mods) {
  if (!mEnabled) return false;
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  return OnHfcMouseLButtonUp(mouse, p.x, p.y, mods);
}

bool CHfcControl::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int mods) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  return OnHfcMouseMove(mouse, p.x, p.y, mods);
}

void CHfcControl::OnHfcKeySetFocus(CHfcKeyFocus*) {
  mNeedsRedraw = true;
  if (mListener) mListener->OnHfcCtrlKeySetFocus(this);
  OnKeySetFocus();
}

void CHfcControl::OnHfcKeyLostFocus(CHfcKeyFocus*) {
  // Index and mark change before the callbacks, so a listener that reads them finds the focus
  // already gone.
  mFocusIndex = -1;
  mNeedsRedraw = true;
  if (mListener) mListener->OnHfcCtrlKeyLostFocus(this);
  OnKeyLostFocus();
}

bool CHfcControl::OnHfcKeyDown(CHfcKeyFocus*, int ch, int key, int mods) {
  // True from the listener ends the matter, and OnKeyDown is not called; repeat, up and character
  // events follow the same rule.
  if (mListener && mListener->OnHfcCtrlKeyDown(this, ch, key, mods)) return true;
  return OnKeyDown(ch, key, mods);
}

bool CHfcControl::OnHfcKeyRepeat(CHfcKeyFocus*, int ch, int key, int mods) {
  if (mListener && mListener->OnHfcCtrlKeyRepeat(this, ch, key, mods)) return true;
  return OnKeyRepeat(ch, key, mods);
}

bool CHfcControl::OnHfcKeyUp(CHfcKeyFocus*, int ch, int key, int mods) {
  if (mListener && mListener->OnHfcCtrlKeyUp(this, ch, key, mods)) return true;
  return OnKeyUp(ch, key, mods);
}

bool CHfcControl::OnHfcKeyChar(CHfcKeyFocus*, int ch) {
  if (mListener && mListener->OnHfcCtrlKeyChar(this, ch)) return true;
  return OnKeyChar(ch);
}

bool CHfcControl::OnHfcKeyIsPointInside(CHfcKeyFocus*, int x, int y) {
  tagHfcPoint p = {x, y};
  GlobalToLocal(&p);
  // The far edges are outside: a width of 40 accepts x from 0 to 39.
  return p.x >= 0 && p.x < GetWidth() && p.y >= 0 && p.y < GetHeight();
}

void CHfcControl::SetBackColor(uint32_t colour, bool redraw) {
  mBackColor = colour;
  if (redraw) mNeedsRedraw = true;
}

void CHfcControl::Enable(bool redraw) {
  // Enabling twice returns here, so OnEnabled runs only on a real change.
  if (!mCreated || mEnabled) return;
  mEnabled = true;
  OnEnabled();
  if (redraw) mNeedsRedraw = true;
}

void CHfcControl::Disable(bool redraw) {
  if (!mCreated || !mEnabled) return;
  mEnabled = false;
  OnDisabled();
  if (redraw) mNeedsRedraw = true;
}

void CHfcControl::SetFocus(int index) {
  if (!mCreated || !mParent) return;
  if (index == -1) {
    ReleaseFocus();
    return;
  }
  mParent->SetFocus(static_cast<CHfcKeyFocusListener*>(this));
  // Stored after the layer's call, because a loss of focus reported to this control during it
  // would reset the index to -1.
  mFocusIndex = index;
  mNeedsRedraw = true;
}

void CHfcControl::ReleaseFocus() { ReleaseFocus(static_cast<CHfcKeyFocusListener*>(this)); }

void CHfcControl::ReleaseFocus(CHfcKeyFocusListener* listener) {
  if (!mCreated || !mParent) return;
  mParent->ReleaseFocus(listener);
  // Whatever listener was passed, it is this control's index that is reset.
  mFocusIndex = -1;
  mNeedsRedraw = true;
}

bool CHfcControl::IsFocused() { return mParent && mParent->IsFocused(static_cast<CHfcKeyFocusListener*>(this)); }

void CHfcControl::SetFocusMergin(int margin) {
  mFocusMargin = std::max(margin, 0);
  // Same rect again, only to rebuild the focus rect from the new margin.
  SetRect(mRect.left, mRect.top, mRect.right, mRect.bottom);
}

bool CHfcControl::GlobalToLocal(tagHfcPoint* point) {
  if (!point) return false;
  // The layer converts to its own coordinates first, then the rect's corner is taken off: layer
  // point (30, 25) with the corner at (10, 5) gives (20, 20). LocalToGlobal undoes the steps in
  // reverse order.
  if (mParent) mParent->GlobalToLocal(point);
  point->x -= mRect.left;
  point->y -= mRect.top;
  return true;
}

bool CHfcControl::LocalToGlobal(tagHfcPoint* point) {
  if (!point) return false;
  point->x += mRect.left;
  point->y += mRect.top;
  if (mParent) mParent->LocalToGlobal(point);
  return true;
}

// The limits come from the virtual getters, so overrides count. The upper limit is applied last
// and wins if the two are crossed.
int CHfcControl::ClipIntValueRange(int v) { return std::min(std::max(v, GetMinIntValue()), GetMaxIntValue()); }

float CHfcControl::ClipFloatValueRange(float v) {
  return std::min(std::max(v, GetMinFloatValue()), GetMaxFloatValue());
}

bool CHfcControl::SetKeyFocus() {
  CHfcKey* key = CHfcKey::sm_pInstance;
  // False also when the control already has the keys: true means that the focus was requested now.
  if (!key || key->GetListener() == static_cast<CHfcKeyListener*>(this) || !mParent) return false;
  CHfcWindow* window = mParent->GetWindow();
  key->SetFocus(this, window ? window->GetNativeWindow() : nullptr);
  return true;
}

void CHfcControl::ReleaseKeyFocus() {
  CHfcKey* key = CHfcKey::sm_pInstance;
  if (key && key->GetListener() == static_cast<CHfcKeyListener*>(this)) key->OnKeyLostFocus();
}

bool CHfcControl::HasMouseCapture() const {
  return CHfcMouse::sm_pInstance &&
         CHfcMouse::sm_pInstance->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

bool CHfcControl::SetMouseCapture() {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (!mouse || HasMouseCapture() || !mParent || !mParent->GetWindow()) return false;
  mouse->SetCapture(this, mParent->GetWindow());
  return true;
}

void CHfcControl::ReleaseMouseCapture() {
  // The check keeps a control from ending another's capture, and also covers a missing mouse
  // object.
  if (HasMouseCapture()) CHfcMouse::sm_pInstance->ReleaseCapture();
}

void CHfcControl::UpdateMouseDownCounter(int n) {
  // Past the threshold the counter stands still, which limits the report to one per press until
  // the counter is reset.
  if (mMouseDownCounter >= kLongPress) return;
  // Summed in 64 bits so that a large n cannot overflow: 480 + 30 gives 510 and reports.
  const int64_t sum = static_cast<int64_t>(mMouseDownCounter) + n;
  mMouseDownCounter = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
  if (mMouseDownCounter >= kLongPress && mListener) mListener->OnHfcCtrlMouseLButtonLongDown(this, 0, 0, 0);
}

void CHfcControl::SetMouseCursorForMouseDown() {
  if (mPressCursor >= 0) CHfcMouse::SetCursorById(mPressCursor);
}

float CHfcControl::GetMouseDeltaRatio() {
  const uint32_t t = HfcGetSystemTimeMs();
  const uint32_t p = mLastDeltaTime;
  mLastDeltaTime = t;
  // The first test also catches a clock that wrapped, where the unsigned difference would mislead.
  // A gap of 200 ms gives 0.25, and 1600 ms or more gives 0.03125.
  if (t <= p || t - p <= 100) return 1.0f;
  return 50.0f / static_cast<float>(std::min<uint32_t>(t - p, 1600));
}

float CHfcControl::GetMouseDelta(int pixels, int mods) {
  // Called even when shift makes the ratio unused, as it also records the time for the next call.
  // After 200 ms, 10 pixels give 2.5, or 1.0 with shift.
  const float ratio = GetMouseDeltaRatio();
  return static_cast<float>(pixels) * ((mods & kHfcModShift) ? 0.1f : ratio);
}

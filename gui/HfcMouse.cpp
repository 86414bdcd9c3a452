/*
 * Routes the application's pointer events either to the one capture holder or to the registered
 * listeners, and sets cursors on the window last pressed. HandleEvent is the entrance, and the
 * mode fixed at construction chooses the path. The capture consists of two parts, a listener that
 * receives calls and a window whose host grabs the pointer, and SetCapture and ReleaseCapture
 * change them together. The windows write the public press fields, which the cursor and pointer
 * queries depend on.
 */
#include "gui/HfcMouse.h"

#include "gui/HfcListeners.h"
#include "gui/HfcSingleton.h"
#include "gui/HfcWindow.h"
#include "platform/WindowHost.h"

#include <algorithm>

CHfcMouse* CHfcMouse::sm_pInstance = nullptr;
int CHfcMouse::sm_iRefCount = 0;
int CHfcMouse::m_iNumCursors = 0;
int CHfcMouse::m_piMacCursorId[CHfcMouse::kCursorCount] = {};

bool CHfcMouse::Initialize(bool full) {
  // The cursor table is filled before the object is constructed. The mode goes in through the
  // constructor alone, so an Initialize that finds the instance already there does not change it.
  return HfcSingletonStart(sm_pInstance, sm_iRefCount, [full] {
    MacLoadOemCursors();
    return new CHfcMouse(full);
  });
}

bool CHfcMouse::Uninitialize() { return HfcSingletonStop(sm_pInstance, sm_iRefCount); }

void CHfcMouse::MacLoadOemCursors() {
  // Each index maps to the same number, so for now an index and its cursor id are equal.
  for (int i = 0; i < kCursorCount; ++i) m_piMacCursorId[i] = i;
  m_iNumCursors = kCursorCount;
}

void CHfcMouse::SetCursorById(int id) {
  // Ids from 128 become -1, which the range test in SetCursorByIndex rejects. Ids 18 to 127 pass
  // here and are rejected there by the cursor count.
  if (id >= 128) id = -1;
  SetCursorByIndex(id);
}

void CHfcMouse::SetCursorByIndex(int index) {
  // Until the table is loaded the count is 0, so every index is out of range. No cursor can be set
  // before a window has recorded itself as the press window.
  if (index < 0 || index >= m_iNumCursors || !sm_pInstance || !sm_pInstance->mPressWindow) return;
  if (platform::IWindowHost* host = sm_pInstance->mPressWindow->GetNativeWindow()) {
    host->SetCursor(m_piMacCursorId[index]);
  }
}

int CHfcMouse::LoadCursor(int) { return 0; }

int CHfcMouse::MacConvertKeyModifiers(uint32_t m) {
  // Each known bit is translated by itself and the others are dropped: command with shift gives 2
  // + 1 = 3.
  int out = 0;
  if (m & platform::kHostModCommand) out |= kHfcModCommand;
  if (m & platform::kHostModShift) out |= kHfcModShift;
  if (m & platform::kHostModOption) out |= kHfcModOption;
  if (m & platform::kHostModControl) out |= kHfcModControl;
  return out;
}

void CHfcMouse::SetCaptureWindow(CHfcWindow* window) {
  platform::IWindowHost* before = mCaptureWindow ? mCaptureWindow->GetNativeWindow() : nullptr;
  platform::IWindowHost* after = window ? window->GetNativeWindow() : nullptr;
  if (before == after) return;
  // The old host lets go before the new one grabs, so the two grabs do not overlap.
  if (before) before->ReleasePointer();
  if (after) after->GrabPointer();
  mCaptureWindow = window;
}

void CHfcMouse::SetCapture(CHfcMouseListener* listener, CHfcWindow* window) {
  // The new holder and window are in place before the previous holder is told, so GetCapture
  // called from that callback already gives the new holder.
  CHfcMouseListener* previous = mCapture;
  mCapture = listener;
  SetCaptureWindow(window);
  if (previous) previous->OnHfcMouseLostCapture(this);
}

void CHfcMouse::ReleaseCapture() {
  if (!mCapture) return;
  // Unlike in SetCapture, the holder is still registered while it is told. It must not call
  // ReleaseCapture from the callback, which would tell it again, nor take a new capture there,
  // which the next two lines would clear.
  mCapture->OnHfcMouseLostCapture(this);
  mCapture = nullptr;
  SetCaptureWindow(nullptr);
}

void CHfcMouse::GetPoint(tagHfcPoint* point) {
  if (!point) return;
  platform::IWindowHost* host = mPressWindow ? mPressWindow->GetNativeWindow() : nullptr;
  // Without a press window or a host the caller's point keeps its old value, so it should be
  // initialised first.
  if (host) host->GetPointer(&point->x, &point->y);
}

void CHfcMouse::ForgetWindow(CHfcWindow* window) {
  // Just the window pointers are dropped here; the listener that holds the capture is not told and
  // stays the holder.
  if (mPressWindow == window) mPressWindow = nullptr;
  if (mCaptureWindow == window) SetCaptureWindow(nullptr);
}

void CHfcMouse::MacAddEventListener(CHfcMouseListener* listener) {
  mListenerLock.Lock();
  mListeners.push_back(listener);
  mListenerLock.Unlock();
}

void CHfcMouse::MacRemoveEventListener(CHfcMouseListener* listener) {
  mListenerLock.Lock();
  const auto it = std::find(mListeners.begin(), mListeners.end(), listener);
  // Adding does not look for duplicates and this erases the first match only, so a listener added
  // twice has to be removed twice.
  if (it != mListeners.end()) mListeners.erase(it);
  mListenerLock.Unlock();
}

int CHfcMouse::HandleEvent(const SHfcRawMouseEvent& event) {
  // In light mode moves go to the registered listeners through OnMacMouseMoved2; in full mode they
  // go to the capture holder through OnMacMouseMoved. Wheel events reach the listeners in both
  // modes.
  if (!mFull) {
    if (event.kind == kEventWheelMoved) return OnMacMouseWheelMoved(event);
    if (event.kind == kEventMoved) return OnMacMouseMoved2(event);
    return kNotHandled;
  }
  switch (event.kind) {
    case kEventDown: return OnMacMouseDown(event);
    case kEventUp: return OnMacMouseUp(event);
    case kEventMoved: return OnMacMouseMoved(event);
    case kEventDragged: return OnMacMouseDragged(event);
    case kEventWheelMoved: return OnMacMouseWheelMoved(event);
    default: return kNotHandled;
  }
}

void CHfcMouse::OnLostCaptureBySystem() { ReleaseCapture(); }

int CHfcMouse::OnMacMouseDown(const SHfcRawMouseEvent&) { return kNotHandled; }

int CHfcMouse::OnMacMouseUp(const SHfcRawMouseEvent& event) {
  // Only the primary button ends a gesture. The event is reported as not handled even after the
  // holder was called, so it also takes its normal way.
  if (mCapture && event.button == 1) {
    mCapture->OnHfcMouseLButtonUpGlobal(this, event.x, event.y, MacConvertKeyModifiers(event.modifiers));
  }
  return kNotHandled;
}

int CHfcMouse::OnMacMouseMoved(const SHfcRawMouseEvent& event) {
  if (!mCapture) return kNotHandled;
  const bool taken =
      mCapture->OnHfcMouseMoveGlobal(this, event.x, event.y, MacConvertKeyModifiers(event.modifiers));
  return taken ? kHandled : kNotHandled;
}

int CHfcMouse::OnMacMouseDragged(const SHfcRawMouseEvent& event) {
  // The holder's answer is ignored for drags, whereas for plain moves it decides between handled
  // and not handled.
  if (mCapture) mCapture->OnHfcMouseMoveGlobal(this, event.x, event.y, MacConvertKeyModifiers(event.modifiers));
  return kNotHandled;
}

void CHfcMouse::Distribute(const SHfcRawMouseEvent& event, bool wheel) {
  // Held while the listeners run: they may add or remove listeners on this thread.
  mListenerLock.Lock();
  // An index with the size read again on each turn stays valid when a listener changes the vector,
  // where an iterator could be invalidated. A listener appended during the loop is offered the
  // same event.
  for (size_t i = 0; i < mListeners.size(); ++i) {
    CHfcMouseListener* l = mListeners[i];
    if (wheel ? l->OnHfcMouseMacMouseWheelMove(this, &event) : l->OnHfcMouseMacMouseMove(this, &event)) break;
  }
  mListenerLock.Unlock();
}

int CHfcMouse::OnMacMouseWheelMoved(const SHfcRawMouseEvent& event) {
  Distribute(event, true);
  return kNotHandled;
}

int CHfcMouse::OnMacMouseMoved2(const SHfcRawMouseEvent& event) {
  Distribute(event, false);
  return kNotHandled;
}

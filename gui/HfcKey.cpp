/*
 * Passes keys from the keyboard singleton to its one listener and hands back the listener's own
 * answer. SetFocus opens that path and OnKeyLostFocus closes it.
 */
#include "gui/HfcKey.h"

#include "gui/HfcListeners.h"
#include "gui/HfcSingleton.h"

CHfcKey* CHfcKey::sm_pInstance = nullptr;
int CHfcKey::sm_iRefCount = 0;

bool CHfcKey::Initialize() {
  return HfcSingletonStart(sm_pInstance, sm_iRefCount, [] { return new CHfcKey(); });
}

bool CHfcKey::Uninitialize() { return HfcSingletonStop(sm_pInstance, sm_iRefCount); }

void CHfcKey::SetFocus(CHfcKeyListener* listener, void* target) {
  if (listener == mListener) return;
  mListener = listener;
  mTarget = target;
  if (mListener) mListener->OnHfcKeyGetFocus(this);
}

void CHfcKey::ReleaseFocus() {}

bool CHfcKey::OnKeyDown(int ch, int key) { return mListener && mListener->OnHfcKeyDown(this, ch, key); }

bool CHfcKey::OnKeyUp(int ch, int key) { return mListener && mListener->OnHfcKeyUp(this, ch, key); }

bool CHfcKey::OnKeyChar(int ch, int key) { return mListener && mListener->OnHfcKeyChar(this, ch, key); }

void CHfcKey::OnKeyLostFocus() {
  // Listener and target are cleared before the notice, so a listener that calls SetFocus from
  // inside it does not have its new focus wiped afterwards.
  CHfcKeyListener* listener = mListener;
  mListener = nullptr;
  mTarget = nullptr;
  if (listener) listener->OnHfcKeyLostFocus(this);
}

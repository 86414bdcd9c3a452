#include "gui/HfcKey.h"

#include "gui/HfcListeners.h"

CHfcKey* CHfcKey::sm_pInstance = nullptr;
int CHfcKey::sm_iRefCount = 0;

bool CHfcKey::Initialize() {
  if (sm_iRefCount++ == 0) sm_pInstance = new CHfcKey();
  return sm_pInstance != nullptr;
}

bool CHfcKey::Uninitialize() {
  if (sm_iRefCount <= 0) return false;
  if (--sm_iRefCount == 0) {
    delete sm_pInstance;
    sm_pInstance = nullptr;
  }
  return true;
}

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
  CHfcKeyListener* listener = mListener;
  mListener = nullptr;
  mTarget = nullptr;
  if (listener) listener->OnHfcKeyLostFocus(this);
}

/*
 * Connects one window host to one listener for the keyboard. SetFocus makes this object the host's
 * key target, the host then calls OnHostKey and OnHostKeyFocus, and these translate and forward to
 * the listener. Detach undoes the connection for a release, a change of holder or window, and
 * destruction.
 */
#include "gui/HfcKeyFocus.h"

#include "gui/HfcListeners.h"
#include "gui/HfcMouse.h"

CHfcKeyFocus::~CHfcKeyFocus() {
  mListener = nullptr;  // nobody is told: the window is going away
  Detach();
}

int CHfcKeyFocus::MacConvertCharCode(uint8_t ch) {
  // Bytes from 0x80 up turn negative: 0xE9 becomes -23, which OnHostKey's printable range then
  // shuts out.
  const int c = static_cast<int8_t>(ch);
  return c == 3 ? 13 : c;
}

int CHfcKeyFocus::MacConvertKeyCode(int32_t code) {
  switch (code) {
    case platform::kHostKeyBackspace: return 8;
    case platform::kHostKeyEscape: return 27;
    case platform::kHostKeyEnter: return 13;
    case platform::kHostKeyForwardDelete: return 46;
    case platform::kHostKeyLeft: return 37;
    case platform::kHostKeyRight: return 39;
    case platform::kHostKeyDown: return 40;
    case platform::kHostKeyUp: return 38;
    default: return 0;
  }
}

int CHfcKeyFocus::MacConvertKeyModifiers(uint32_t modifiers) { return CHfcMouse::MacConvertKeyModifiers(modifiers); }

void CHfcKeyFocus::Attach(platform::IWindowHost* window) {
  mWindow = window;
  mWindow->SetKeyTarget(this);
}

void CHfcKeyFocus::Detach() {
  if (!mWindow) return;
  platform::IWindowHost* window = mWindow;
  // The host's notice of the loss comes through the key target, so the target is removed only
  // after the drop.
  window->DropKeyFocus();  // tells the holder, when there still is one
  window->SetKeyTarget(nullptr);
  mWindow = nullptr;
}

bool CHfcKeyFocus::SetFocus(CHfcKeyFocusListener* listener, platform::IWindowHost* window) {
  if (!listener || !window) return false;
  if (listener != mListener || window != mWindow) {
    // Runs while mListener is still the old holder, so the loss reaches that one and not the
    // newcomer.
    Detach();
    mListener = listener;
    Attach(window);
  }
  SetSystemKeyFocus();
  return true;
}

void CHfcKeyFocus::ReleaseFocus() {
  CHfcKeyFocusListener* listener = mListener;
  if (!listener) return;
  // Cleared first so that the drop in Detach finds no listener and the holder is told only once.
  mListener = nullptr;
  listener->OnHfcKeyLostFocus(this);
  Detach();
}

void CHfcKeyFocus::SetSystemKeyFocus() {
  if (mWindow && !mWindow->HasKeyFocus()) mWindow->TakeKeyFocus();
}

void CHfcKeyFocus::OnHostKeyFocus(bool gained) {
  mHasSystemFocus = gained;
  if (!mListener) return;
  if (gained) {
    mListener->OnHfcKeySetFocus(this);
  } else {
    mListener->OnHfcKeyLostFocus(this);
  }
}

bool CHfcKeyFocus::OnHostKey(platform::EHostKeyEvent event, uint8_t ch, int32_t keyCode, uint32_t modifiers) {
  if (!mListener) return false;
  const int c = MacConvertCharCode(ch);
  const int key = MacConvertKeyCode(keyCode);
  const int mods = MacConvertKeyModifiers(modifiers);
  if (event == platform::EHostKeyEvent::kUp) return mListener->OnHfcKeyUp(this, c, key, mods);
  // A press or repeat can make two calls: 'A' (0x41) gives the key call and then OnHfcKeyChar,
  // while Enter (13) gives the key call alone. Either one answering true counts as handled.
  bool handled = event == platform::EHostKeyEvent::kDown ? mListener->OnHfcKeyDown(this, c, key, mods)
                                                         : mListener->OnHfcKeyRepeat(this, c, key, mods);
  // The listener may have let go of the focus while it handled the key.
  if (mListener && c >= 0x20 && c <= 0x7E) handled = mListener->OnHfcKeyChar(this, c) || handled;
  return handled;
}

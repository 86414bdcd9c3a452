#pragma once
// The keyboard focus of one window: whichever CHfcKeyFocusListener holds it
// receives the window's keys, translated into the framework's character
// codes, key codes and modifier flags, and is told when the window gains or
// loses the system's keyboard focus.
//
// The focus object is the window host's key target while a listener holds
// the focus, and it asks the host for the system focus; keys arrive from the
// host (OnHostKey) and focus changes too (OnHostKeyFocus).

#include "platform/WindowHost.h"

#include <cstdint>

class CHfcKeyFocusListener;

class CHfcKeyFocus : private platform::IHostKeyTarget {
public:
  CHfcKeyFocus() = default;
  CHfcKeyFocus(const CHfcKeyFocus&) = delete;
  CHfcKeyFocus& operator=(const CHfcKeyFocus&) = delete;
  virtual ~CHfcKeyFocus();

  // Gives the focus to the listener for the window (a window host). False for
  // a null listener or window, or when the window takes no key target. The
  // same listener again only asks for the system focus back.
  bool SetFocus(CHfcKeyFocusListener* listener, platform::IWindowHost* window);
  // The holder is told it lost the focus and forgotten; no key reaches it after.
  void ReleaseFocus();
  void SetSystemKeyFocus();

  CHfcKeyFocusListener* GetListener() const { return mListener; }
  bool HasSystemFocus() const { return mHasSystemFocus; }

  // Translations from the host's key events.
  static int MacConvertCharCode(uint8_t ch);    // signed; 3 becomes 13
  static int MacConvertKeyCode(int32_t code);   // 8, 13, 27, 37 to 40, 46; else 0
  static int MacConvertKeyModifiers(uint32_t modifiers);

private:
  bool OnHostKey(platform::EHostKeyEvent event, uint8_t ch, int32_t keyCode, uint32_t modifiers) override;
  void OnHostKeyFocus(bool gained) override;
  void Attach(platform::IWindowHost* window);
  void Detach();

  CHfcKeyFocusListener* mListener = nullptr;
  bool mHasSystemFocus = false;
  platform::IWindowHost* mWindow = nullptr;  // the host whose key target this is
};

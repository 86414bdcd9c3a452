#pragma once
// What an X key press means to the framework: the one-byte character of the
// classic event records (Mac Roman; the keys without text have control
// characters of their own, such as 28 for the left arrow) and the key code of
// the keys the framework names.

#include <cstdint>

namespace platform {

struct SX11Key {
  uint8_t ch = 0;          // 0: the key gives no character
  int32_t keyCode = -1;    // -1: a key the framework does not name
};

// The host modifiers of an X event's state: Control is command, Shift shift,
// Alt and AltGr option, Super control.
uint32_t X11HostModifiers(unsigned state);

// The key a keysym stands for. Keys without text come from one table; text
// keys give their character in Mac Roman (0 when it has none there).
SX11Key X11Key(unsigned long keysym);

}  // namespace platform

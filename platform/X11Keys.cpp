#include "platform/X11Keys.h"

#include "platform/Graphics2D.h"
#include "platform/WindowHost.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <iterator>

namespace platform {

namespace {

// The keys without text: their keysyms, the keypad's forms included, and the
// character and key code each reaches the framework with.
struct SKeyRow {
  unsigned long keysym;
  uint8_t ch;
  int32_t keyCode;
};

constexpr SKeyRow kKeys[] = {
    {XK_Return, 13, kHostKeyReturn},
    {XK_KP_Enter, 3, kHostKeyEnter},
    {XK_Tab, 9, kHostKeyTab},
    {XK_ISO_Left_Tab, 9, kHostKeyTab},  // shift-tab
    {XK_KP_Tab, 9, kHostKeyTab},
    {XK_BackSpace, 8, kHostKeyBackspace},
    {XK_Escape, 27, kHostKeyEscape},
    {XK_Delete, 127, kHostKeyForwardDelete},
    {XK_KP_Delete, 127, kHostKeyForwardDelete},
    {XK_Home, 1, kHostKeyHome},
    {XK_KP_Home, 1, kHostKeyHome},
    {XK_End, 4, kHostKeyEnd},
    {XK_KP_End, 4, kHostKeyEnd},
    {XK_Prior, 11, kHostKeyPageUp},
    {XK_KP_Prior, 11, kHostKeyPageUp},
    {XK_Next, 12, kHostKeyPageDown},
    {XK_KP_Next, 12, kHostKeyPageDown},
    {XK_Left, 28, kHostKeyLeft},
    {XK_KP_Left, 28, kHostKeyLeft},
    {XK_Right, 29, kHostKeyRight},
    {XK_KP_Right, 29, kHostKeyRight},
    {XK_Up, 30, kHostKeyUp},
    {XK_KP_Up, 30, kHostKeyUp},
    {XK_Down, 31, kHostKeyDown},
    {XK_KP_Down, 31, kHostKeyDown},
};

// The Unicode character of a text keysym; 0 for other keysyms.
uint32_t KeysymCharacter(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<uint32_t>(keysym);
  if ((keysym & 0xFF000000ul) == 0x01000000ul) return static_cast<uint32_t>(keysym & 0x00FFFFFFul);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<uint32_t>('0' + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    case XK_EuroSign: return 0x20AC;
    default: return 0;
  }
}

// The X modifiers and what they stand for. Window managers take drags with
// Alt (and some with Super) for moving windows, so option also comes from
// AltGr, which they leave alone; control's one gesture, the control-click,
// is the secondary button's click as well.
struct SModifierRow {
  unsigned mask;
  uint32_t host;
};
constexpr SModifierRow kModifiers[] = {
    {ShiftMask, kHostModShift},
    {ControlMask, kHostModCommand},
    {Mod1Mask, kHostModOption},   // Alt
    {Mod5Mask, kHostModOption},   // AltGr
    {Mod4Mask, kHostModControl},  // Super
};

}  // namespace

uint32_t X11HostModifiers(unsigned state) {
  uint32_t m = 0;
  for (const SModifierRow& row : kModifiers) {
    if (state & row.mask) m |= row.host;
  }
  return m;
}

SX11Key X11Key(unsigned long keysym) {
  for (const SKeyRow& row : kKeys) {
    if (row.keysym == keysym) return {row.ch, row.keyCode};
  }
  return {UnicodeToMacRoman(KeysymCharacter(keysym)), -1};
}

}  // namespace platform

// What X keysyms mean to the framework: the keys without text by their table,
// text keys by their Mac Roman character.

#include <gtest/gtest.h>

#include "platform/WindowHost.h"
#include "platform/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <ios>

namespace {

using namespace platform;

TEST(X11Keys, KeysWithoutTextHaveTheirCharactersAndCodes) {
  struct SCase {
    unsigned long keysym;
    int ch;
    int32_t keyCode;
  };
  // Keypad keys give the same pair as their main-block twins, except Enter: XK_Return is 13 and
  // XK_KP_Enter is 3, so callers can tell them apart. Shift+Tab usually arrives as XK_ISO_Left_Tab
  // and has to count as Tab.
  const SCase cases[] = {
      {XK_Return, 13, kHostKeyReturn},       {XK_KP_Enter, 3, kHostKeyEnter},
      {XK_Tab, 9, kHostKeyTab},              {XK_ISO_Left_Tab, 9, kHostKeyTab},
      {XK_BackSpace, 8, kHostKeyBackspace},  {XK_Escape, 27, kHostKeyEscape},
      {XK_Delete, 127, kHostKeyForwardDelete}, {XK_KP_Delete, 127, kHostKeyForwardDelete},
      {XK_Home, 1, kHostKeyHome},            {XK_KP_Home, 1, kHostKeyHome},
      {XK_End, 4, kHostKeyEnd},              {XK_KP_End, 4, kHostKeyEnd},
      {XK_Prior, 11, kHostKeyPageUp},        {XK_KP_Prior, 11, kHostKeyPageUp},
      {XK_Next, 12, kHostKeyPageDown},       {XK_KP_Next, 12, kHostKeyPageDown},
      {XK_Left, 28, kHostKeyLeft},           {XK_KP_Left, 28, kHostKeyLeft},
      {XK_Right, 29, kHostKeyRight},         {XK_KP_Right, 29, kHostKeyRight},
      {XK_Up, 30, kHostKeyUp},               {XK_KP_Up, 30, kHostKeyUp},
      {XK_Down, 31, kHostKeyDown},           {XK_KP_Down, 31, kHostKeyDown},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
  for (const SCase& c : cases) {
    const SX11Key key = X11Key(c.keysym);
    EXPECT_EQ(key.ch, c.ch) << XKeysymToString(c.keysym);
    EXPECT_EQ(key.keyCode, c.keyCode) << XKeysymToString(c.keysym);
  }
}

TEST(X11Keys, TextKeysGiveTheirMacRomanCharacter) {
  struct SCase {
    unsigned long keysym;
    int ch;
  };
  // Passing a Latin-1 keysym through unchanged would fail here: XK_eacute is 0xE9 but must give
  // 0x8E. The Unicode keysym is 0x1000000 plus the code point, so 0x1002022 is U+2022. A ch of 0
  // means no character.
  const SCase cases[] = {
      {XK_space, 0x20},      {XK_a, 'a'},        {XK_A, 'A'},        {XK_asciitilde, 0x7E},
      {XK_KP_7, '7'},        {XK_KP_Add, '+'},   {XK_eacute, 0x8E},  {XK_udiaeresis, 0x9F},
      {XK_EuroSign, 0xDB},   {0x1002022, 0xA5},  // the bullet as a Unicode keysym
      {XK_onequarter, 0},    // not in Mac Roman
      {XK_F1, 0},            {XK_Shift_L, 0},    {0, 0},
  };
  for (const SCase& c : cases) {
    const SX11Key key = X11Key(c.keysym);
    // Shown in hex because the last row, keysym 0, has no name to print.
    EXPECT_EQ(key.ch, c.ch) << std::hex << c.keysym;
    // -1 marks a key without a host key code, even when ch is 0 too, as for XK_F1.
    EXPECT_EQ(key.keyCode, -1) << std::hex << c.keysym;
  }
}

}  // namespace

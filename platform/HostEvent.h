#pragma once
// The events that the application's windows, dialogs and the application
// itself receive from the toolkit: a class and a kind in the classic numbering,
// with the parameters of every kind in one record. A handler answers kEventNoErr
// when it handled the event, kEventNotHandledErr to let the default handling
// run; the handlers of some kinds write results back into the record.

#include <cstdint>

namespace platform {

constexpr uint32_t FourCC(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
         (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

enum : uint32_t {
  kEventClassWindow = FourCC("wind"),
  kEventClassMouse = FourCC("mous"),
  kEventClassKeyboard = FourCC("keyb"),
  kEventClassCommand = FourCC("cmds"),
};

enum : int32_t { kEventNoErr = 0, kEventNotHandledErr = -9874 };

// Window kinds that carry results or that the toolkit sends itself.
enum : uint32_t {
  kEventWindowActivated = 5,
  kEventWindowDeactivated = 6,
  kEventWindowGetClickActivation = 7,
  kEventWindowBoundsChanging = 26,
  kEventWindowBoundsChanged = 27,
  kEventWindowClose = 72,
  kEventWindowClosed = 73,
  kEventWindowGetMinimumSize = 81,
  kEventWindowGetMaximumSize = 82,
  kEventWindowDispose = 1005,
};

// Bits of a bounds change: the size, the origin.
enum : uint32_t { kBoundsChangeSize = 4, kBoundsChangeOrigin = 8 };

struct SHostRect {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

struct SHostEvent {
  uint32_t eventClass = 0;
  uint32_t kind = 0;

  // Pointer events: the global point, modifier bits of WindowHost.h, the
  // button (1 primary, 2 secondary, 3 middle), the click count, the wheel.
  int32_t x = 0;
  int32_t y = 0;
  uint32_t modifiers = 0;
  int32_t button = 1;
  int32_t clickCount = 1;
  int32_t wheelAxis = 0;
  int32_t wheelDelta = 0;

  // Key events: the key's character code and its key code.
  uint8_t charCode = 0;
  int32_t keyCode = 0;

  // Command events: the command id.
  uint32_t commandId = 0;

  // Bounds events: the bounds (read and written back) and what changed.
  SHostRect bounds;
  uint32_t boundsChange = 0;

  // Results: the size limit (h the width, v the height) and the click
  // activation.
  int16_t sizeH = 0;
  int16_t sizeV = 0;
  int32_t clickActivation = 0;

  // Frame drawing: the part drawn.
  int32_t partCode = 0;
};

}  // namespace platform

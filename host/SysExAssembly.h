#pragma once
// Collects one controller message at a time from received bytes: from F0 to
// F7, at most 128 bytes, its second byte 7E or 42. A longer or foreign
// message is dropped as a whole.

#include "host/ControllerProtocol.h"

#include <cstdint>

class SysExAssembly {
public:
  // True when byte completed a message (then Message() and Length() hold it
  // until the next byte).
  bool Feed(uint8_t byte);
  const uint8_t* Message() const { return mBuffer; }
  int32_t Length() const { return mLength; }
  void Reset() { mLength = 0; }

private:
  uint8_t mBuffer[ControllerProtocol::kMaxSysExLength] = {};
  int32_t mLength = 0;
  bool mComplete = false;
};

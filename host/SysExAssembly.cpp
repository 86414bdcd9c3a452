#include "host/SysExAssembly.h"

bool SysExAssembly::Feed(uint8_t byte) {
  if (mComplete) {
    mComplete = false;
    mLength = 0;
  }
  constexpr int32_t kMax = ControllerProtocol::kMaxSysExLength;
  if (byte == 0xF0) {
    mBuffer[0] = byte;
    mLength = 1;
  } else if (mLength == 0) {
    // Outside a message: nothing to collect.
  } else if (mLength == kMax) {
    mLength = 0;  // too long, even with its end
  } else if (byte == 0xF7) {
    mBuffer[mLength++] = byte;
    mComplete = true;
  } else if (mLength == 1 && byte != 0x7E && byte != 0x42) {
    mLength = 0;
  } else {
    mBuffer[mLength++] = byte;
  }
  return mComplete;
}
